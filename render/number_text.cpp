// Numbers as text.
#include "render/number_text.h"

#include <charconv>

#include "render/shortest_decimal.h"

namespace quorvex {

void AppendFloat(std::string& out, float v) {
  char text[kShortestDecimalMax];
  // v stays a float here: widened to double, 0.1f would come out as 0.10000000149011612.
  out.append(text, ShortestDecimal(text, v));
}

void AppendDouble(std::string& out, double v) {
  char text[kShortestDecimalMax];
  out.append(text, ShortestDecimal(text, v));
}

void AppendInt(std::string& out, long long v) {
  // The longest value, -9223372036854775808, takes 20 characters, so to_chars cannot run out of
  // room and r.ec goes unread.
  char text[24];
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
  out.append(text, r.ptr);
}

void AppendCoordinates(std::string& out, Vec3 p, std::string_view separator) {
  AppendFloat(out, p.x);
  out += separator;
  AppendFloat(out, p.y);
  out += separator;
  AppendFloat(out, p.z);
}

}  // namespace quorvex
