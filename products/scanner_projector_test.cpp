// The scanner's projector: the frame's rays through it give the frame projector's bits;
// forward of ones is each ray's length inside the box for circular, helical, parallel and
// explicit rays; one hot voxel of an uneven box shows the axes' order; the adjoint; the
// same bits on any thread count; the faults.
#include "products/scanner_projector.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <stdexcept>
#include <utility>
#include <vector>

#include "products/frame_products.h"
#include "products/projector.h"
#include "products/projector_test.h"
#include "render/scene.h"

namespace quorvex {
namespace {

using testing::FrameRays;
using testing::RandomFloats;
using testing::SameBits;

ScannerRays Given(const VolumeBox& box, std::vector<RayEnds> rays = {}) {
  ScannerRays s;
  s.box = box;
  s.rays = std::move(rays);
  return s;
}
ScannerRays Viewed(const VolumeBox& box, Beam beam, std::vector<View> views,
                   DetectorShape detector) {
  ScannerRays s;
  s.box = box;
  s.beam = beam;
  s.views = std::move(views);
  s.detector = detector;
  return s;
}

std::size_t Voxels(const VolumeBox& box) { return std::size_t(box.n[0]) * box.n[1] * box.n[2]; }

// The frame's rays as rays given one by one, their float ends exactly, over the cube's
// box with whole lines: the frame projector's products, bit for bit.
TEST(ScannerProjector, TheFramesRaysGiveTheFrameProjectorsBits) {
  const int N = 12;
  const std::vector<RayRecord> frame = FrameRays(9);
  ScannerRays scanner = Given(CubeBox(N));
  scanner.extent = RayExtent::Line;
  for (const RayRecord& r : frame) {
    scanner.rays.push_back({{r.focal.x, r.focal.y, r.focal.z}, {r.grid.x, r.grid.y, r.grid.z}});
  }
  const std::vector<float> volume = RandomFloats(std::size_t(N) * N * N, 3);
  const std::vector<float> values = RandomFloats(frame.size(), 4);
  std::vector<float> want(frame.size()), got(frame.size());
  ForwardProject(frame, N, volume, want, 2);
  ForwardProject(scanner, volume, got, 2);
  EXPECT_TRUE(SameBits(got, want));
  std::vector<float> backWant(volume.size()), backGot(volume.size());
  BackProject(frame, N, values, backWant, 2);
  BackProject(scanner, values, backGot, 2);
  EXPECT_TRUE(SameBits(backGot, backWant));
}

// The length of the segment (or line) from -> to inside the box, clipped axis by axis in
// long double: independent of the walk, exact to far below a float's rounding.
long double LengthInside(const VolumeBox& box, const RayEnds& ray, RayExtent extent) {
  long double lo = extent == RayExtent::Segment ? 0 : -INFINITY;
  long double hi = extent == RayExtent::Segment ? 1 : INFINITY, norm2 = 0;
  for (int a = 0; a < 3; ++a) {
    const long double s = ray.from[a], d = (long double)ray.to[a] - s;
    norm2 += d * d;
    if (d == 0) {
      if (!(s >= box.lo[a] && s < box.hi[a])) return 0;
      continue;
    }
    const long double t0 = (box.lo[a] - s) / d, t1 = (box.hi[a] - s) / d;
    lo = std::max(lo, std::min(t0, t1));
    hi = std::min(hi, std::max(t0, t1));
  }
  return lo < hi ? (hi - lo) * std::sqrt(norm2) : 0;
}

struct GeometryCase {
  const char* what;
  ScannerRays scanner;
};

std::vector<GeometryCase> Geometries() {
  const VolumeBox uneven{{-60, -35, -20}, {50, 45, 16}, {11, 8, 9}};
  std::vector<GeometryCase> cases;
  const std::vector<double> angles = {0, 12.5, 90, 181.25, -33, 359.5};
  {
    Trajectory t{300, 200, {7, 9}, 9.5, 11.25};
    t.offsetV = 6;
    t.offsetU = -13;
    t.tiltDegrees = 4;
    cases.push_back({"circular, offset and tilted",
                     Viewed(uneven, Beam::Cone, TrajectoryViews(angles, t), t.detector)});
  }
  {
    Trajectory t{40, 150, {5, 6}, 14, 17};  // the source inside the box
    t.pitch = 25;
    cases.push_back({"helical, the source inside",
                     Viewed(uneven, Beam::Cone, TrajectoryViews(angles, t), t.detector)});
  }
  {
    Trajectory t{500, 100, {6, 7}, 10, 12};
    std::vector<View> views = TrajectoryViews(angles, t);
    for (View& v : views) {
      for (int a = 0; a < 3; ++a) v.source[a] = v.centre[a] - v.source[a];  // the direction
    }
    cases.push_back({"parallel", Viewed(uneven, Beam::Parallel, views, t.detector)});
  }
  {
    ScannerRays given = Given(uneven);
    std::mt19937 rng(27);
    std::uniform_real_distribution<double> u(-90, 90);
    for (int r = 0; r < 200; ++r)
      given.rays.push_back({{u(rng), u(rng), u(rng)}, {u(rng), u(rng), u(rng)}});
    cases.push_back({"rays given, segments", given});
    given.extent = RayExtent::Line;
    cases.push_back({"rays given, lines", given});
  }
  return cases;
}

TEST(ScannerProjector, ForwardOfOnesIsEachRaysLengthInsideTheBox) {
  for (const GeometryCase& c : Geometries()) {
    ASSERT_EQ(ScannerRaysFault(c.scanner), nullptr) << c.what;
    const std::vector<float> ones(Voxels(c.scanner.box), 1.0f);
    std::vector<float> projection(RayCount(c.scanner), -1.0f);
    ForwardProject(c.scanner, ones, projection, 2);
    int inside = 0;
    for (std::size_t r = 0; r < projection.size(); ++r) {
      const long double want =
          LengthInside(c.scanner.box, RayAt(c.scanner, r), ExtentOf(c.scanner));
      inside += want > 0;
      // Each step's length rounds once to float, the double sum once more.
      ASSERT_NEAR(projection[r], double(want), double(want) * 40 * 0x1p-24 + 1e-9)
          << c.what << " ray " << r;
    }
    EXPECT_GT(inside, int(projection.size()) / 4) << c.what;
  }
}

// One hot voxel in a box of 5 x 3 x 4 voxels of different sizes: a parallel ray along
// each axis through its centre meets it, and only the rays through it do.
TEST(ScannerProjector, OneHotVoxelShowsTheOrderOfTheAxes) {
  const VolumeBox box{{0, 0, 0}, {10, 30, 8}, {5, 3, 4}};  // voxels 2 x 10 x 2
  const int i = 3, j = 0, k = 2;                           // centre (7, 5, 5)
  std::vector<float> volume(Voxels(box), 0.0f);
  volume[(std::size_t(k) * 3 + j) * 5 + i] = 1;
  const struct {
    Vec3d from, to;
    double want;
  } rays[] = {
      {{-5, 5, 5}, {20, 5, 5}, 2},   // along x
      {{7, -5, 5}, {7, 50, 5}, 10},  // along y
      {{7, 5, -5}, {7, 5, 20}, 2},   // along z
      {{5, 7, 5}, {5, 7, 20}, 0},    // x and y swapped
      {{7, 5, 3}, {7, 50, 3}, 0},    // a voxel lower in z
  };
  ScannerRays scanner = Given(box);
  for (const auto& r : rays) scanner.rays.push_back({r.from, r.to});
  std::vector<float> projection(std::size(rays));
  ForwardProject(scanner, volume, projection, 1);
  for (std::size_t r = 0; r < std::size(rays); ++r) EXPECT_EQ(projection[r], rays[r].want) << r;
}

// <A x, y> = <x, A^T y>, and the products' bits on 1, 2 and 5 threads agree.
TEST(ScannerProjector, BackIsTheTransposeWithTheSameBitsOnAnyThreads) {
  for (const GeometryCase& c : Geometries()) {
    const std::vector<float> x = RandomFloats(Voxels(c.scanner.box), 5);
    const std::vector<float> y = RandomFloats(RayCount(c.scanner), 6);
    std::vector<float> ax(y.size()), aty(x.size());
    ForwardProject(c.scanner, x, ax, 1);
    BackProject(c.scanner, y, aty, 1);
    double left = 0, right = 0, scale = 0;
    for (std::size_t r = 0; r < y.size(); ++r)
      left += double(ax[r]) * y[r], scale += std::abs(double(ax[r]) * y[r]);
    for (std::size_t v = 0; v < x.size(); ++v) right += double(x[v]) * aty[v];
    EXPECT_NEAR(left, right, scale * 1e-5) << c.what;
    for (const int threads : {2, 5}) {
      std::vector<float> ax2(y.size()), aty2(x.size());
      ForwardProject(c.scanner, x, ax2, threads);
      BackProject(c.scanner, y, aty2, threads);
      EXPECT_TRUE(SameBits(ax2, ax)) << c.what << " " << threads;
      EXPECT_TRUE(SameBits(aty2, aty)) << c.what << " " << threads;
    }
  }
}

// The matrix's rows are the paths: multiplying a volume by it in each row's order gives
// forward's bits, with either width of index.
TEST(ScannerProjector, TheMatrixRowsAreThePathsForwardSums) {
  for (const GeometryCase& c : Geometries()) {
    const std::size_t rays = RayCount(c.scanner), entries = ScannerEntries(c.scanner);
    std::vector<std::int64_t> starts(rays + 1), columns(entries);
    std::vector<std::int32_t> starts32(rays + 1), columns32(entries);
    std::vector<float> values(entries), values32(entries);
    FillScannerCsr<std::int64_t>(c.scanner, starts, columns, values);
    FillScannerCsr<std::int32_t>(c.scanner, starts32, columns32, values32);
    EXPECT_EQ(std::size_t(starts[rays]), entries) << c.what;
    EXPECT_TRUE(std::equal(columns.begin(), columns.end(), columns32.begin())) << c.what;
    EXPECT_TRUE(SameBits(values, values32)) << c.what;
    const std::vector<float> x = RandomFloats(Voxels(c.scanner.box), 8);
    std::vector<float> want(rays), got(rays);
    ForwardProject(c.scanner, x, want, 1);
    for (std::size_t r = 0; r < rays; ++r) {
      double sum = 0;
      for (auto e = starts[r]; e < starts[r + 1]; ++e)
        sum += double(values[std::size_t(e)]) * x[std::size_t(columns[std::size_t(e)])];
      got[r] = float(sum);
    }
    EXPECT_TRUE(SameBits(got, want)) << c.what;
  }
}

// Over a volume of several blocks, back's sums block by block are the sums of the whole
// volume in ray order, bit for bit: for cone views (segments and lines, the source
// inside), parallel views and rays given, with rays of value 0 among them.
TEST(ScannerProjector, BackBlockByBlockIsTheWholeVolumesSum) {
  const VolumeBox box{
      {-70, -40, -45}, {70, 40, 45}, {2 * kBackBlockSide + 7, kBackBlockSide + 3, 40}};
  const std::vector<double> angles = {0, 37.5, 90, 211, -100};
  std::vector<ScannerRays> cases;
  for (const double so : {300.0, 20.0}) {  // outside the volume, and inside
    Trajectory t{so, 200, {9, 13}, 16, 19};
    t.tiltDegrees = 7;
    cases.push_back(Viewed(box, Beam::Cone, TrajectoryViews(angles, t), t.detector));
    cases.back().extent = so < 100 ? RayExtent::Line : RayExtent::Segment;
  }
  {
    // One view: few rays meet each block, which is then summed row by row (the views
    // above meet every block with many, summed whole).
    Trajectory t{300, 200, {9, 13}, 16, 19};
    const std::vector<double> one = {211};
    cases.push_back(Viewed(box, Beam::Cone, TrajectoryViews(one, t), t.detector));
  }
  {
    Trajectory t{500, 100, {8, 11}, 14, 17};
    std::vector<View> views = TrajectoryViews(angles, t);
    for (View& v : views) {
      for (int a = 0; a < 3; ++a) v.source[a] = v.centre[a] - v.source[a];
    }
    cases.push_back(Viewed(box, Beam::Parallel, views, t.detector));
  }
  {
    std::mt19937 rng(28);
    std::uniform_real_distribution<double> u(-120, 120);
    std::vector<RayEnds> rays;
    for (int r = 0; r < 300; ++r)
      rays.push_back({{u(rng), u(rng), u(rng)}, {u(rng), u(rng), u(rng)}});
    cases.push_back(Given(box, rays));
  }
  for (const ScannerRays& scanner : cases) {
    std::vector<float> values = RandomFloats(RayCount(scanner), 9);
    for (std::size_t r = 0; r < values.size(); r += 7) values[r] = 0;
    std::vector<double> sums(Voxels(box), 0.0);
    ForEachScannerPath(scanner, [&](std::size_t r, const std::vector<VoxelStep>& path) {
      for (const VoxelStep& v : path) {
        sums[(std::size_t(v.k) * box.n[1] + v.j) * box.n[0] + v.i] += double(v.length) * values[r];
      }
    });
    std::vector<float> want(sums.size());
    for (std::size_t v = 0; v < sums.size(); ++v) want[v] = float(sums[v]);
    for (const int threads : {1, 3}) {
      std::vector<float> got(want.size(), -1.0f);
      BackProject(scanner, values, got, threads);
      EXPECT_TRUE(SameBits(got, want))
          << int(scanner.beam) << " " << scanner.views.size() << " " << threads;
    }
  }
}

TEST(ScannerProjector, FaultsAndRaysOutsideTheExactRange) {
  Trajectory t{300, 200, {2, 2}, 1, 1};
  const std::vector<double> angles = {0};
  ScannerRays scanner = Viewed(CubeBox(4), Beam::Cone, TrajectoryViews(angles, t), t.detector);
  EXPECT_EQ(ScannerRaysFault(scanner), nullptr);
  ScannerRays noPixels = scanner;
  noPixels.detector = {0, 3};
  EXPECT_NE(ScannerRaysFault(noPixels), nullptr);
  ScannerRays flat = scanner;
  flat.views[0].v = flat.views[0].u;
  EXPECT_NE(ScannerRaysFault(flat), nullptr);
  ScannerRays badBox = scanner;
  badBox.box.hi[2] = badBox.box.lo[2];
  EXPECT_NE(ScannerRaysFault(badBox), nullptr);

  ScannerRays given = Given(CubeBox(4));
  given.rays = {{{-150, 0, 0}, {150, 0, 0}}, {{-150, 1e-40, 0}, {150, 0, 0}}};
  std::vector<float> volume(64, 1.0f), projection(2);
  EXPECT_THROW(ForwardProject(given, volume, projection, 2), std::domain_error);
  EXPECT_THROW(BackProject(given, projection, volume, 1), std::domain_error);
}

}  // namespace
}  // namespace quorvex
