// The checks of a VolumeBox.
#include "geometry/volume_box.h"

namespace quorvex {

// Tests the axes in x, y, z order and returns the first fault found as a string literal, which the
// caller must not free.
const char* VolumeBoxFault(const VolumeBox& box) {
  for (int a = 0; a < 3; ++a) {
    if (!InExactRange(box.lo[a]) || !InExactRange(box.hi[a])) {
      return "a corner of the box is not 0 or of magnitude 1e-30 to 1e30";
    }
    // Equal corners fail too, as a flat box holds no voxels.
    if (!(box.lo[a] < box.hi[a])) return "the box's lo is not below its hi on every axis";
    if (box.n[a] < 1 || box.n[a] > kMaxBoxVoxels) {
      return "the voxels along an axis are not from 1 to 4096";
    }
  }
  return nullptr;
}

}  // namespace quorvex
