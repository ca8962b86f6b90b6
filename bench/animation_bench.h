// BM_Animation: a sweep of 360 frames written as an APNG, beside the single frames it is
// made of.
#pragma once

namespace quorvex::bench {

// The frames of the animation benchmarks: the benchmark frame (bench_scene.h) with its
// focal Z angle swept from -180 to 179 in steps of 1.
inline constexpr int kAnimationFrames = 360;

// Registers BM_Animation/360x400x300 (the whole sweep drawn and encoded into a sink that
// counts the bytes), BM_SweepFrame/400x300 (one frame of the same sweep drawn on the
// raster, going round them) and BM_SweepFramePng/400x300 (the same, encoded as the PNG
// --output writes).
void RegisterAnimationBenchmarks();

}  // namespace quorvex::bench
