// The text of a ray.
#include "products/ray_text.h"

#include <vector>

#include "products/hits_csv.h"
#include "products/line_integrals.h"
#include "products/ray_explanation.h"
#include "render/number_text.h"

namespace quorvex {

namespace {

// Builds the text of one ray by appending to a single string. RayText writes the ray's two points
// and its hits, then the chord or the reason there is none; the overload with a grid adds the
// voxel path, worked out from the same two points. Each later line brings its own "\n" in front,
// so parts join without one at the end.
void AppendPoint(std::string& out, Vec3 p) {
  out += '(';
  AppendCoordinates(out, p, ", ");
  out += ')';
}

}  // namespace

std::string RayText(const RayRecord& ray) {
  std::string out = "Ray row ";
  AppendInt(out, ray.row);
  out += ", column ";
  AppendInt(out, ray.column);
  out += "\nFocal point ";
  AppendPoint(out, ray.focal);
  out += "\nGrid point ";
  AppendPoint(out, ray.grid);
  if (ray.hits.count == 0) return out + "\nMisses the cube";
  for (int k = 0; k < ray.hits.count; ++k) {
    out += "\nHit ";
    AppendInt(out, k + 1);
    out += " on ";
    out += FaceName(ray.faces.face[k]);
    out += " at ";
    AppendPoint(out, ray.hits.hits[k]);
  }
  if (const std::optional<float> chord = ChordLength(ray.hits)) {
    out += "\nChord ";
    AppendFloat(out, *chord);
  } else {
    // A miss has returned above, which matters because OneHitReason answers only for lines with
    // one hit.
    out += "\nNo chord: " + OneHitReason(ray.focal, ray.grid);
  }
  return out;
}

std::string RayText(const RayRecord& ray, int voxels) {
  std::string out = RayText(ray);
  if (voxels == 0) return out;
  std::vector<VoxelStep> path;
  VoxelPath(ray.focal, ray.grid, voxels, path);
  AppendVoxelPathText(out, path, voxels);
  return out;
}

void AppendVoxelPathText(std::string& out, std::span<const VoxelStep> path, int N) {
  out += "\nVoxel grid ";
  AppendInt(out, N);
  out += ": ";
  AppendInt(out, static_cast<long long>(path.size()));
  out += path.size() == 1 ? " voxel" : " voxels";
  // Six lines at most: a long path shows how it enters and how it leaves the cube.
  constexpr std::size_t kEachEnd = 3;
  const bool whole = path.size() <= 2 * kEachEnd;
  for (std::size_t s = 0; s < path.size(); ++s) {
    const VoxelStep& v = path[s];
    if (!whole && s == kEachEnd) out += "\n...";
    // With 7 voxels, s = 3 gives only the "..." and s = 4 to 6 are written. The subtraction cannot
    // wrap, since a shortened path has at least 7 voxels.
    if (!whole && s >= kEachEnd && s < path.size() - kEachEnd) continue;
    out += "\nVoxel ";
    AppendInt(out, static_cast<long long>(s + 1));
    out += " (";
    AppendInt(out, v.i);
    out += ", ";
    AppendInt(out, v.j);
    out += ", ";
    AppendInt(out, v.k);
    out += ") ";
    AppendFloat(out, v.length);
  }
  out += "\nVoxel lengths sum ";
  // Sums the whole path, including voxels hidden behind the "...".
  AppendFloat(out, PathLength(path));  // as --line-integrals adds them
}

}  // namespace quorvex
