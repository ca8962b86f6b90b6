// The lines of real frames.
#include "bench/bench_scene.h"

#include "geometry/ray_grid.h"

namespace quorvex::bench {

namespace {

// The lines of every ray of the frames, each at grid resolution 32.
std::vector<Line> FrameLines(std::vector<SliderPositions>& frames) {
  std::vector<Line> lines;
  // Each frame gives 32 x 32 = 1024 lines, so the four frames of either caller make the 4,096 that
  // BM_Intersect insists on and wraps round with a mask of 4095.
  lines.reserve(frames.size() * 1024);
  for (SliderPositions& s : frames) {
    // Has to be set before MakeScene reads the sliders; it overwrites the caller's element.
    s.gridRes = 32;
    const Scene scene = MakeScene(s);
    const SceneParams& p = scene.params;
    for (int i = 0; i < p.GridRes; ++i) {
      for (int j = 0; j < p.GridRes; ++j) {
        // The lines of one frame stay together and share one F. BM_IntersectBatches relies on
        // this: it passes only the first line's F for 16 lines, and 1024 is a multiple of 16.
        lines.push_back({scene.focal, GridPoint(i, j, p.GridCenter, p.GridResF, p.GridSize,
                                                p.GridDist, scene.trig)});
      }
    }
  }
  return lines;
}

}  // namespace

std::vector<Line> RealFrameLines() {
  // frames[0] is left at the start values.
  std::vector<SliderPositions> frames(4);
  frames[1].focalZDegrees = 30;
  frames[1].focalYDegrees = 20;
  frames[1].focalDist = 500;
  frames[1].gridSize = 600;
  frames[2].focalDist = 50;
  frames[2].gridSize = 1000;
  frames[3].focalXDegrees = 45;
  frames[3].focalYDegrees = -60;
  frames[3].gridDist = 0;
  frames[3].gridSize = 400;

  return FrameLines(frames);
}

std::vector<Line> EdgeFrameLines() {
  std::vector<SliderPositions> frames(4);
  frames[0].focalZDegrees = 45;
  frames[1].focalZDegrees = 45;
  frames[1].focalYDegrees = 45;
  frames[2].focalZDegrees = -90;
  frames[2].focalXDegrees = 45;
  frames[3].focalZDegrees = 45;
  frames[3].gridDist = 0;
  frames[3].gridSize = 400;
  return FrameLines(frames);
}

}  // namespace quorvex::bench
