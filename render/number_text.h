// Numbers as text for the data outputs: the shortest decimal that reads back to the same
// float, and plain integers, appended without any locale.
#pragma once

#include <string>
#include <string_view>

#include "geometry/vec3.h"

namespace quorvex {

// The shortest decimal text that reads back to exactly v, as std::to_chars writes it
// (ShortestDecimal): 200, -80,
// 10.000002, 1e-28, -0.
void AppendFloat(std::string& out, float v);

// The shortest decimal text that reads back to exactly v, for values worked out in
// double and never stored: 0.75, 1.0000000000000002.
void AppendDouble(std::string& out, double v);

void AppendInt(std::string& out, long long v);

// A point's three coordinates with AppendFloat, separator between them: "," in the CSV,
// ", " inside the parentheses of a ray's text.
void AppendCoordinates(std::string& out, Vec3 p, std::string_view separator);

}  // namespace quorvex
