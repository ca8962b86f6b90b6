// The scene every frame benchmark draws, and the lines the intersection benchmark uses.
#pragma once

#include <vector>

#include "geometry/vec3.h"
#include "render/canvas.h"
#include "render/frame.h"
#include "render/ray_pass.h"
#include "render/scene.h"
#include "render/sliders.h"

namespace quorvex::bench {

// Grid resolution 64, camera X 20 and camera Z 30, the other sliders at their start
// values: 4,096 rays, 4,096 chords and 4,096 markers.
inline SliderPositions FrameSliders() {
  SliderPositions s;
  s.gridRes = 64;
  s.camXDegrees = 20;
  s.camZDegrees = 30;
  return s;
}

// Both boxes ticked.
inline CheckBoxes FrameBoxes() { return {true, true}; }

// One whole redraw of the picture at W x H: the scene of FrameSliders, then the frame.
inline void DrawBenchFrame(Canvas& canvas, int W, int H) {
  DrawFrame(canvas, W, H, MakeScene(FrameSliders()), FrameBoxes());
}

// A line through the focal point F and a grid point G.
struct Line {
  Vec3 F, G;
};

// The lines of the rays of four real frames at grid resolution 32, 4,096 in all: the
// start values (every line meets the cube), a focal point swung and far away with a wide
// grid, a focal point inside the cube, and a grid through the cube's centre.
std::vector<Line> RealFrameLines();

// The lines of the rays of four frames full of ties at grid resolution 32, 4,096 in all:
// 45 and 90 degree angles, which send many rays through the cube's edges and corners.
std::vector<Line> EdgeFrameLines();

}  // namespace quorvex::bench
