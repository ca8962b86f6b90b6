// Tests of the drag's mapping from pointer distance to angles.
#include "products/drag_turn.h"

#include <climits>

#include <gtest/gtest.h>

#include "geometry/degrees.h"
#include "geometry/ray_grid.h"
#include "geometry/vec3.h"
#include "render/camera.h"

namespace quorvex {
namespace {

TEST(TurnedAngle, WrapsFrom180ToMinus179AndBack) {
  struct Case {
    int angle;
    long long delta;
    int expected;
  };
  const Case cases[] = {
      {0, 0, 0},          {0, 37, 37},         {0, -37, -37},       {179, 1, 180},
      {180, 1, -179},     {-179, -1, 180},     {170, 20, -170},     {-170, -20, 170},
      {0, 180, 180},      {0, -180, 180},      {0, 360, 0},         {0, -360, 0},
      {5, 725, 10},       {5, -725, 0},        {-180, 0, -180},     {-180, 1, -179},
      {-180, -1, 179},    {180, 0, 180},       {90, 359, 89},
      {0, INT_MAX, 127},  {0, -static_cast<long long>(INT_MIN), 128},  {0, INT_MIN, -128},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TurnedAngle(c.angle, c.delta), c.expected) << c.angle << " + " << c.delta;
  }
}

TEST(DragTurn, OneDegreePerPixelCountedFromThePress) {
  const TurnAngles press{10, -20};
  struct Case {
    int dx, dy;
    int horizontal, vertical;
  };
  const Case cases[] = {
      {0, 0, 10, -20},    // back at the press point: the press's angles
      {1, 0, 11, -20},    {-1, 0, 9, -20},    {0, 1, 10, -21},   {0, -1, 10, -19},
      {30, 40, 40, -60},  {170, 0, 180, -20}, {171, 0, -179, -20},
      {0, -200, 10, 180}, {0, -201, 10, -179}, {-190, 160, 180, 180},
  };
  for (const Case& c : cases) {
    const TurnAngles a = DragTurn(press, c.dx, c.dy);
    EXPECT_EQ(a.horizontal, c.horizontal) << c.dx << ", " << c.dy;
    EXPECT_EQ(a.vertical, c.vertical) << c.dx << ", " << c.dy;
  }
}

TEST(DragTurn, NearestFaceFollowsThePointer) {
  // The centre of the face nearest the viewer, turned by the camera angles a drag of a
  // few pixels gives from rest, moves the way the pointer moved.
  const Vec3 nearFace{0, -100, 0};
  auto offset = [&](TurnAngles a) {
    // Horizontal is the camera's Z angle, vertical its X angle.
    return ProjectPoint(nearFace, DegToRad(a.vertical), 0.0f, DegToRad(a.horizontal), 400, 300);
  };
  const ScreenOffset rest = offset({});
  const ScreenOffset right = offset(DragTurn({}, 10, 0));
  const ScreenOffset down = offset(DragTurn({}, 0, 10));
  EXPECT_GT(right.dx, rest.dx);
  EXPECT_EQ(right.dy, rest.dy);
  EXPECT_GT(down.dy, rest.dy);
  EXPECT_EQ(down.dx, rest.dx);
}

TEST(DragTurn, FocalPointSwingsWithThePointer) {
  // With Shift, horizontal is the focal Z angle and vertical the focal Y angle. The focal
  // point starts on the -x axis; dragging down moves it down the picture (+z), dragging
  // right swings it towards the viewer (-y), the way the camera's turn carries the
  // cube's left side when dragged right.
  auto focal = [](TurnAngles a) {
    return FocalPoint(200.0f, MakeFocalTrig(DegToRad(a.horizontal), DegToRad(a.vertical), 0.0f));
  };
  const Vec3 rest = focal({});
  EXPECT_EQ(rest.z, 0.0f);
  EXPECT_GT(focal(DragTurn({}, 0, 10)).z, 0.0f);
  EXPECT_LT(focal(DragTurn({}, 0, -10)).z, 0.0f);
  EXPECT_LT(focal(DragTurn({}, 10, 0)).y, 0.0f);
  EXPECT_GT(focal(DragTurn({}, -10, 0)).y, 0.0f);
}

}  // namespace
}  // namespace quorvex
