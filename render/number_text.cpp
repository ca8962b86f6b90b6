// Numbers as text.
#include "render/number_text.h"

#include <charconv>

namespace quorvex {

void AppendFloat(std::string& out, float v) {
  char text[32];  // the longest shortest float, "-1.17549435e-38", is 15 characters
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
  out.append(text, r.ptr);
}

void AppendDouble(std::string& out, double v) {
  char text[32];  // the longest shortest double, "-2.2250738585072014e-308", is 24 characters
  const std::to_chars_result r = std::to_chars(text, text + sizeof text, v);
  out.append(text, r.ptr);
}

void AppendInt(std::string& out, long long v) {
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
