// The numbers of one ray as text: what the window's tooltip and ray panel show.
#pragma once

#include <string>

#include "render/ray_record.h"

namespace quorvex {

// Lines joined by "\n", none after the last; indices from 0 as in the CSV of --hits,
// points as "(x, y, z)" with each coordinate the shortest decimal that reads back to
// the same float, faces named as in that CSV, hits in the method's face order:
//   Ray row 2, column 3
//   Focal point (-200, 0, 0)
//   Grid point (200, 40, 0)
//   Hit 1 on x- at (-100, 10, 0)
//   Hit 2 on x+ at (100, 30, 0)
//   Chord 200.997513
// With one accepted hit the second hit and the chord give way to a sentence saying why
// there is only one; with none, "Misses the cube".
std::string RayText(const RayRecord& ray);

}  // namespace quorvex
