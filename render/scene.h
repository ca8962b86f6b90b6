// The input of one redraw: the ten slider positions, the SceneParams derived from them,
// and the ten caption texts.
#pragma once

#include <array>
#include <string>

namespace quorvex {

// The ten slider positions, named after their sliders; the defaults are the start values.
struct SliderPositions {
  int TBfaz = 0;   // focal Z angle, degrees, -180 .. 180
  int TBfay = 0;   // focal Y angle
  int TBfax = 0;   // focal X angle
  int TBfd = 200;  // focal distance, 0 .. 1000
  int TBmn = 5;    // grid resolution, 1 .. 64
  int TBmsz = 200; // grid size, 0 .. 1000
  int TBmd = 200;  // grid distance, 0 .. 1000
  int TBax = 0;    // camera X angle, degrees, -180 .. 180
  int TBay = 0;    // camera Y angle
  int TBaz = 0;    // camera Z angle
};

// The values one redraw works with: angles in radians, all stored as floats.
struct SceneParams {
  float FocalZ, FocalY, FocalX;
  float FocalDist;
  int GridRes;
  float GridSize, GridDist;
  float CamX, CamY, CamZ;
  float GridCenter;  // (GridRes - 1) * 0.5, the fractional index of the grid's centre
  float GridResF;    // GridRes as a float
};

SceneParams MakeSceneParams(const SliderPositions& positions);

// The labels in the order their captions are written.
inline constexpr std::array<const char*, 10> kCaptionLabels = {
    "LblFz", "LblFy", "LblFx", "LblFdst", "LblGres", "LblGsize", "LblGdst", "LblCax", "LblCay", "LblCaz"};

// The ten captions, in the order of kCaptionLabels: "Foc. Z (0 deg):" and so on.
std::array<std::string, 10> MakeCaptions(const SceneParams& params);

// A number as a whole number, rounded to nearest, a leading "-" when negative, no
// separators; never "-0".
std::string FormatWhole(double value);

}  // namespace quorvex
