// The text of a ray.
#include "products/ray_text.h"

#include "products/hits_csv.h"
#include "render/number_text.h"

namespace quorvex {

namespace {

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
    out +=
        "\nThe method accepted only this point: its half-open rule counts the planes x, y, z = "
        "+100 as outside, so a line that leaves through an edge or a corner, or lies in such a "
        "plane, meets the cube once.";
  }
  return out;
}

}  // namespace quorvex
