// The CSV of the rays' voxel paths.
#include "products/voxel_paths_csv.h"

#include "products/text_chunks.h"
#include "products/voxel_side.h"
#include "render/number_text.h"

namespace quorvex {

// Turns each ray's voxel path into CSV lines. The encoder checks the grid side before anything
// reaches the sink, puts the header in the buffer, then alternates between working out a path and
// appending its lines, offering the buffer to the sink after every ray.
void AppendVoxelPathLines(std::string& out, const RayRecord& ray,
                          std::span<const VoxelStep> path) {
  for (std::size_t s = 0; s < path.size(); ++s) {
    const VoxelStep& v = path[s];
    AppendInt(out, ray.row);
    out += ',';
    AppendInt(out, ray.column);
    out += ',';
    AppendInt(out, (long long)s);
    out += ',';
    AppendInt(out, v.i);
    out += ',';
    AppendInt(out, v.j);
    out += ',';
    AppendInt(out, v.k);
    out += ',';
    AppendFloat(out, v.length);
    out += '\n';
  }
}

WriteResult EncodeVoxelPathsCsv(const FrameProducts& made, const ByteSink& sink) {
  if (std::string problem = VoxelSideProblem(made.voxels); !problem.empty()) {
    return WriteFailure(std::move(problem));
  }
  TextChunks text(sink);
  text.text += kVoxelPathsCsvHeader;
  text.text += '\n';
  std::vector<VoxelStep> path;
  for (const RayRecord& r : made.rays) {
    VoxelPath(r.focal, r.grid, made.voxels, path);
    AppendVoxelPathLines(text.text, r, path);
    if (!text.Pass()) return {};
  }
  // Sends what never filled a chunk; for a frame without rays that is the header alone.
  text.PassAll();
  return {};
}

}  // namespace quorvex
