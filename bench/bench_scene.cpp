// The lines of real frames.
#include "bench/bench_scene.h"

#include "geometry/ray_grid.h"

namespace quorvex::bench {

namespace {

// The lines of every ray of the frames, each at grid resolution 32.
std::vector<Line> FrameLines(std::vector<SliderPositions>& frames) {
  std::vector<Line> lines;
  lines.reserve(frames.size() * 1024);
  for (SliderPositions& s : frames) {
    s.TBmn = 32;
    const Scene scene = MakeScene(s);
    const SceneParams& p = scene.params;
    for (int i = 0; i < p.GridRes; ++i) {
      for (int j = 0; j < p.GridRes; ++j) {
        lines.push_back({scene.focal, GridPoint(i, j, p.GridCenter, p.GridResF, p.GridSize,
                                                p.GridDist, scene.trig)});
      }
    }
  }
  return lines;
}

}  // namespace

std::vector<Line> RealFrameLines() {
  std::vector<SliderPositions> frames(4);
  frames[1].TBfaz = 30;
  frames[1].TBfay = 20;
  frames[1].TBfd = 500;
  frames[1].TBmsz = 600;
  frames[2].TBfd = 50;
  frames[2].TBmsz = 1000;
  frames[3].TBfax = 45;
  frames[3].TBfay = -60;
  frames[3].TBmd = 0;
  frames[3].TBmsz = 400;

  return FrameLines(frames);
}

std::vector<Line> EdgeFrameLines() {
  std::vector<SliderPositions> frames(4);
  frames[0].TBfaz = 45;
  frames[1].TBfaz = 45;
  frames[1].TBfay = 45;
  frames[2].TBfaz = -90;
  frames[2].TBfax = 45;
  frames[3].TBfaz = 45;
  frames[3].TBmd = 0;
  frames[3].TBmsz = 400;
  return FrameLines(frames);
}

}  // namespace quorvex::bench
