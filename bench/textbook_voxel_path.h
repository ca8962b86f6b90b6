// The textbook traversal the exact voxel path is measured against: every plane's crossing
// parameter in double, the three axes' lists merged, each piece's voxel taken at its
// midpoint. Fast and common, and wrong where rounding decides (see VoxelPath).
#pragma once

#include <vector>

#include "geometry/vec3.h"
#include "geometry/voxel_path.h"

namespace quorvex::bench {

// The pieces of the line through F and G inside the cube, as VoxelPath lists them; merged
// keeps the crossing parameters from one call to the next.
void TextbookVoxelPath(Vec3 F, Vec3 G, int N, std::vector<VoxelStep>& path,
                       std::vector<double>& merged);

}  // namespace quorvex::bench
