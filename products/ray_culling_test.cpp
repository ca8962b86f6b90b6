// The culling keeps every ray that meets a box: each pixel whose ray has a path through a
// block lies in the view's rectangle, each ray given with a path passes MayMeet; and it
// culls, or it would save nothing.
#include "products/ray_culling.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace quorvex {
namespace {

struct Block {
  VolumeBox box;
  VoxelWindow window;
};

// Blocks of a few voxels at random places in a box, with the box's planes as their faces.
std::vector<Block> Blocks(std::mt19937& rng, int count) {
  const VolumeBox box{{-60, -35, -50}, {55, 45, 30}, {23, 16, 20}};
  std::vector<Block> blocks;
  for (int b = 0; b < count; ++b) {
    VoxelWindow w;
    for (int a = 0; a < 3; ++a) {
      std::uniform_int_distribution<int> at(0, box.n[a] - 1), size(1, 6);
      w.lo[a] = at(rng);
      w.hi[a] = std::min(box.n[a], w.lo[a] + size(rng));
    }
    blocks.push_back({box, w});
  }
  return blocks;
}

TEST(RayCulling, EveryPixelWhoseRayMeetsABlockIsInTheRectangle) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> angle(-180, 180);
  std::vector<VoxelStep> path;
  int inside = 0, culled = 0;
  for (const Beam beam : {Beam::Cone, Beam::Parallel}) {
    for (const RayExtent extent : {RayExtent::Segment, RayExtent::Line}) {
      for (const double so : {400.0, 40.0}) {  // the source outside the box, or inside it
        Trajectory t{so, 150, {14, 17}, 9, 8};
        t.tiltDegrees = 11;
        t.offsetU = 6;
        const std::vector<double> angles = {angle(rng), angle(rng), angle(rng)};
        std::vector<View> views = TrajectoryViews(angles, t);
        if (beam == Beam::Parallel) {
          for (View& v : views) {
            for (int a = 0; a < 3; ++a) v.source[a] = v.centre[a] - v.source[a];
          }
        }
        for (const Block& block : Blocks(rng, 12)) {
          const BoxGrid grid(block.box);
          const auto [lo, hi] = CornersOf(grid, block.window);
          const RayExtent walked = beam == Beam::Parallel ? RayExtent::Line : extent;
          for (const View& view : views) {
            const PixelRect rect = PixelsMeeting(view, beam, walked, t.detector, lo, hi);
            culled += (rect.row1 - rect.row0) * (rect.col1 - rect.col0) < 14 * 17;
            for (int row = 0; row < 14; ++row) {
              for (int col = 0; col < 17; ++col) {
                const RayEnds ends = ViewRay(view, beam, t.detector, row, col);
                ASSERT_TRUE(BoxPath(grid, ends.from, ends.to, walked, block.window, path));
                if (path.empty()) continue;
                ++inside;
                ASSERT_TRUE(row >= rect.row0 && row < rect.row1 && col >= rect.col0 &&
                            col < rect.col1)
                    << "beam " << int(beam) << " line " << int(walked) << " source " << so
                    << " pixel " << row << "," << col;
              }
            }
          }
        }
      }
    }
  }
  EXPECT_GT(inside, 1000);
  EXPECT_GT(culled, 100);
}

TEST(RayCulling, EveryRayGivenThatMeetsABlockMayMeetIt) {
  std::mt19937 rng(32);
  std::uniform_real_distribution<double> u(-90, 90);
  std::vector<VoxelStep> path;
  int inside = 0, culled = 0;
  for (const Block& block : Blocks(rng, 40)) {
    const BoxGrid grid(block.box);
    const auto [lo, hi] = CornersOf(grid, block.window);
    for (int r = 0; r < 300; ++r) {
      RayEnds ray{{u(rng), u(rng), u(rng)}, {u(rng), u(rng), u(rng)}};
      if (r % 5 == 0) ray.to[1] = ray.from[1] = lo[1];  // in a face plane of the block
      for (const RayExtent extent : {RayExtent::Segment, RayExtent::Line}) {
        ASSERT_TRUE(BoxPath(grid, ray.from, ray.to, extent, block.window, path));
        const bool may = MayMeet(ray, extent, lo, hi);
        inside += !path.empty();
        culled += !may;
        ASSERT_TRUE(path.empty() || may) << r;
      }
    }
  }
  EXPECT_GT(inside, 300);
  EXPECT_GT(culled, 3000);
}

}  // namespace
}  // namespace quorvex
