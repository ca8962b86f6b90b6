// BM_DrawScene: the window's whole redraw, with and without a pinned ray.
#pragma once

namespace quorvex::bench {

// Registers BM_DrawScene/1600x1200, and BM_DrawScene/1600x1200/pinned with the middle
// ray of the grid pinned. Needs the QApplication to exist when it runs.
void RegisterSceneWindowBenchmark();

}  // namespace quorvex::bench
