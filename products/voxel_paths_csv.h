// The voxel path of every ray as CSV text: one line per voxel a ray's line runs through.
#pragma once

#include <span>
#include <vector>

#include "geometry/voxel_path.h"
#include "io/write_file.h"
#include "products/frame_products.h"
#include "render/ray_record.h"

namespace quorvex {

// The columns, in order.
inline constexpr char kVoxelPathsCsvHeader[] = "row,column,step,i,j,k,length";

// Appends the CSV lines of one ray's path: "row,column,step,i,j,k,length" with steps from
// 0 along the path and the length as the shortest decimal that reads back to the same
// float (as in the --hits CSV). An empty path gives no line.
void AppendVoxelPathLines(std::string& out, const RayRecord& ray,
                          std::span<const VoxelStep> path);

// The header, then every ray's lines in the order of made.rays, each path worked out on
// an N-grid, N = made.voxels, and forgotten once written: the text goes to the sink a
// chunk at a time, so no more than one path and one chunk are ever held. Fails when
// made.voxels is outside kMinVoxels ... kMaxVoxels.
WriteResult EncodeVoxelPathsCsv(const FrameProducts& made, const ByteSink& sink);

}  // namespace quorvex
