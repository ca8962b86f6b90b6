// The record of a ray pass as CSV text: one header line, then one line per ray.
#pragma once

#include <span>
#include <string>

#include "io/write_file.h"
#include "products/frame_products.h"
#include "render/ray_record.h"

namespace quorvex {

// The columns, in order.
inline constexpr char kHitsCsvHeader[] =
    "row,column,focal_x,focal_y,focal_z,grid_x,grid_y,grid_z,count,"
    "hit0_x,hit0_y,hit0_z,hit0_face,hit1_x,hit1_y,hit1_z,hit1_face,chord";

// "x-", "x+", "y-", "y+", "z-" or "z+": a letter first, so that no spreadsheet takes a
// face for a formula.
const char* FaceName(Face face);

// RFC 4180 text with "\n" line ends, the last line's included: the header, then one line
// per ray in the order given. Coordinates are the stored floats as the shortest decimal
// that reads back to the same float; the fields of a hit that does not exist are empty,
// and so is the chord (ChordLength) unless there are two hits. No field ever needs quotes.
std::string HitsCsv(std::span<const RayRecord> rays);

// HitsCsv of made.rays: the encoder of quorvex-render --hits and of Export ray data….
WriteResult EncodeHitsCsv(const FrameProducts& made, const ByteSink& sink);

}  // namespace quorvex
