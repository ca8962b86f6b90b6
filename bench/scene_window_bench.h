// BM_DrawScene: the window's whole redraw.
#pragma once

namespace quorvex::bench {

// Registers BM_DrawScene/1600x1200. Needs the QApplication to exist when it runs.
void RegisterSceneWindowBenchmark();

}  // namespace quorvex::bench
