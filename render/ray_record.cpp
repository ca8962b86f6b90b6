// The chord of a ray.
#include "render/ray_record.h"

#include <cmath>

#include "geometry/rounding.h"

namespace quorvex {

std::optional<float> ChordLength(const BoxHits& hits) {
  // With one hit, hits[1] carries no meaning, so a touching ray gets no length; two equal hits
  // still give 0, not nothing.
  if (hits.count != 2) return std::nullopt;
  const Vec3 a = hits.hits[0], b = hits.hits[1];
  const double dx = double(b.x) - a.x;
  const double dy = double(b.y) - a.y;
  const double dz = double(b.z) - a.z;
  return RoundToFloat(std::sqrt(dx * dx + dy * dy + dz * dz));
}

}  // namespace quorvex
