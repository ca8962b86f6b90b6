// BM_DrawScene: the window's whole redraw, with and without a pinned ray.
#pragma once

namespace quorvex::bench {

// Registers BM_DrawScene/1600x1200, BM_DrawScene/1600x1200/pinned with the middle ray of
// the grid pinned, and BM_DrawScene/1600x1200/ratio2 with the window on the second
// screen, whose device pixel ratio is 2 (the picture drawn at 3200 x 2400). Needs the
// QApplication to exist when it runs, on the screens of kBenchScreens.
void RegisterSceneWindowBenchmark();

// The offscreen platform's screens for the benchmarks, as its configfile reads them: the
// first of ratio 1, the second of ratio 2.
inline constexpr const char* kBenchScreens =
    "{ \"screens\": [ { \"name\": \"one\", \"x\": 0, \"y\": 0, \"width\": 4096, \"height\": 3072, "
    "\"logicalDpi\": 96, \"dpr\": 1 }, { \"name\": \"two\", \"x\": 4096, \"y\": 0, \"width\": 8192, "
    "\"height\": 6144, \"logicalDpi\": 96, \"dpr\": 2 } ] }\n";

}  // namespace quorvex::bench
