// The rays of the benchmark frame (FrameSliders, grid 64 x 64) as DrawProducts records
// them, row after row: made once, shared by the benchmarks that walk or project them.
#pragma once

#include <vector>

#include "bench/bench_scene.h"
#include "products/frame_products.h"

namespace quorvex::bench {

inline const std::vector<RayRecord>& FrameRays() {
  static const std::vector<RayRecord> rays = [] {
    std::vector<RayRecord> r;
    ProductTargets to;
    to.rays = &r;
    DrawProducts(MakeScene(FrameSliders()), FrameBoxes(), 1, 1, to);
    return r;
  }();
  return rays;
}

}  // namespace quorvex::bench
