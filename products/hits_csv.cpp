// The CSV text of a ray pass's record.
#include "products/hits_csv.h"

#include <span>

#include "render/number_text.h"

namespace quorvex {

// Turns ray records into CSV text and hands that text to a byte sink. HitsCsv builds the whole
// text in one string, taking face names from FaceName, and EncodeHitsCsv passes it on in a single
// call. Each line has the header's 18 fields, whatever the number of hits.
const char* FaceName(Face face) {
  switch (face) {
    case Face::XMinus: return "x-";
    case Face::XPlus: return "x+";
    case Face::YMinus: return "y-";
    case Face::YPlus: return "y+";
    case Face::ZMinus: return "z-";
    case Face::ZPlus: return "z+";
  }
  // Reached only by a value that is none of the six enumerators.
  return "?";
}

std::string HitsCsv(std::span<const RayRecord> rays) {
  std::string out;
  // About 190 bytes make a line with two hits.
  out.reserve(sizeof kHitsCsvHeader + rays.size() * 192);
  out += kHitsCsvHeader;
  out += '\n';
  for (const RayRecord& r : rays) {
    AppendInt(out, r.row);
    out += ',';
    AppendInt(out, r.column);
    out += ',';
    AppendCoordinates(out, r.focal, ",");
    out += ',';
    AppendCoordinates(out, r.grid, ",");
    out += ',';
    AppendInt(out, r.hits.count);
    for (int k = 0; k < 2; ++k) {
      out += ',';
      if (k < r.hits.count) {
        AppendCoordinates(out, r.hits.hits[k], ",");
        out += ',';
        out += FaceName(r.faces.face[k]);
      } else {
        // With the comma written above, these three delimit four empty fields, so the later
        // columns keep their places.
        out += ",,,";
      }
    }
    out += ',';
    if (const std::optional<float> chord = ChordLength(r.hits)) AppendFloat(out, *chord);
    out += '\n';
  }
  return out;
}

WriteResult EncodeHitsCsv(const FrameProducts& made, const ByteSink& sink) {
  const std::string csv = HitsCsv(made.rays);
  sink(std::as_bytes(std::span(csv)));
  return {};
}

}  // namespace quorvex
