// Numbers as text for the data outputs: the shortest decimal that reads back to the same
// float, and plain integers, appended without any locale.
#pragma once

#include <string>

namespace quorvex {

// The shortest decimal text that reads back to exactly v (std::to_chars): 200, -80,
// 10.000002, 1e-28, -0.
void AppendFloat(std::string& out, float v);

void AppendInt(std::string& out, long long v);

}  // namespace quorvex
