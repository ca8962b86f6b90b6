// Slider degrees to radians and back.
#pragma once

namespace quorvex {

// degrees * (1/180) * pi in double, rounded once to float. Rounding the product in
// single precision instead changes 216 of the 361 slider positions.
float DegToRad(int degrees);

// radians * 180 * (1/pi) in double, not rounded: RadToDeg(DegToRad(d)) is d within
// a few millionths, so a caption rounded to whole degrees shows d again.
double RadToDeg(float radians);

}  // namespace quorvex
