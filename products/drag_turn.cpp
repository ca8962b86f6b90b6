// The drag's angles.
#include "products/drag_turn.h"

namespace quorvex {

int TurnedAngle(int angle, long long delta) {
  if (delta == 0) return angle;
  // A pointer far off screen may give any int: the sum is kept in 64 bits.
  long long turned = (angle + delta % 360 + 179) % 360;
  if (turned < 0) turned += 360;
  return static_cast<int>(turned) - 179;
}

TurnAngles DragTurn(TurnAngles atPress, int dx, int dy) {
  // The camera's Z turn moves a point at y = -100 by +100 sin(angle) in x, to the right;
  // its X turn moves it by -100 sin(angle) in z, and z points down. The focal Z and Y
  // turns swing the focal point the same ways about the cube's centre.
  return {TurnedAngle(atPress.horizontal, dx), TurnedAngle(atPress.vertical, -static_cast<long long>(dy))};
}

}  // namespace quorvex
