// Turning the scene with the mouse: a drag's distance from its press point to the two
// angles it sets. Plain arithmetic, no Qt.
#pragma once

namespace quorvex {

// The two slider angles a drag turns, in degrees: the one that follows the pointer
// horizontally and the one that follows it vertically (which two, with Shift or without,
// the slider table says: DraggedBy in render/sliders.h).
struct TurnAngles {
  int horizontal = 0;
  int vertical = 0;
};

// An angle moved by delta degrees, within -179 .. 180: one step past 180 is -179 and one
// step below -179 is 180. A delta of 0 gives the angle back as it was, -180 included.
int TurnedAngle(int angle, long long delta);

// The angles for a pointer dx, dy logical pixels right of and below the press point,
// one degree per pixel, from the angles at the press. Right turns the horizontal angle
// up and down turns the vertical angle down: at rest, the cube's face nearest the
// viewer (y = -100) then moves with the pointer, and so does the focal point.
TurnAngles DragTurn(TurnAngles atPress, int dx, int dy);

}  // namespace quorvex
