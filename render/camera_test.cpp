#include "render/camera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>

#include "geometry/degrees.h"
#include "geometry/rounding.h"
#include "render/primitives.h"

namespace quorvex {
namespace {

struct Case {
  Vec3 p;
  float dx, dy;
  int px, py;
};

TEST(ProjectPoint, WorkedExamplesAt400x300) {
  const Case cases[] = {
      {{0, 0, 0}, 0, 0, 200, 150},
      {{100, 100, 100}, 63.157894f, 63.157894f, 263, 213},
      {{100, 100, -100}, 63.157894f, -63.157894f, 263, 86},
      {{-100, 100, 100}, -63.157894f, 63.157894f, 136, 213},
      {{100, -100, 100}, 92.307693f, 92.307693f, 292, 242},
      {{-100, -100, -100}, -92.307693f, -92.307693f, 107, 57},
      {{100, -1000, 0}, -85.714287f, 0, 114, 150},  // behind the eye: mirrored
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.p.x << " " << c.p.y << " " << c.p.z);
    const ScreenOffset o = ProjectPoint(c.p, 0, 0, 0, 400, 300);
    EXPECT_EQ(o.dx, c.dx);
    EXPECT_EQ(o.dy, c.dy);
    const std::optional<Pixel> px = PixelOf(o, 400, 300);
    ASSERT_TRUE(px);
    EXPECT_EQ(px->x, c.px);
    EXPECT_EQ(px->y, c.py);
  }
}

TEST(ProjectPoint, CameraTurnOfNinetyDegreesTruncatesTowardZero) {
  // (100, 0, 0) turned by Z = 90 lands a hair left of the centre: 199.9999972 -> 199.
  const ScreenOffset o = ProjectPoint({100, 0, 0}, 0, 0, DegToRad(90), 400, 300);
  EXPECT_NEAR(o.dx, -0.0000027607, 1e-10);
  const std::optional<Pixel> px = PixelOf(o, 400, 300);
  ASSERT_TRUE(px);
  EXPECT_EQ(px->x, 199);
  EXPECT_EQ(px->y, 150);
}

TEST(ProjectPoint, ScaleAndCentreFollowTheImageSize) {
  EXPECT_EQ(MakeCamera(0, 0, 0, 400, 300).V, 0.75f);
  EXPECT_EQ(MakeCamera(0, 0, 0, 401, 301).V, 0.75249999761581421f);
  EXPECT_EQ(MakeCamera(0, 0, 0, 300, 400).V, 0.75f);  // the smaller side, either way
  const std::optional<Pixel> centre = PixelOf(ProjectPoint({0, 0, 0}, 0, 0, 0, 401, 301), 401, 301);
  ASSERT_TRUE(centre);
  EXPECT_EQ(centre->x, 200);
  EXPECT_EQ(centre->y, 150);

  // On a 1600 x 1200 image the perspective is stronger: the near corner falls off the image.
  const std::optional<Pixel> far = PixelOf(ProjectPoint({100, 100, 100}, 0, 0, 0, 1600, 1200), 1600, 1200);
  const std::optional<Pixel> near = PixelOf(ProjectPoint({100, -100, 100}, 0, 0, 0, 1600, 1200), 1600, 1200);
  ASSERT_TRUE(far && near);
  EXPECT_EQ(far->x, 971);
  EXPECT_EQ(far->y, 771);
  EXPECT_EQ(near->x, 2000);
  EXPECT_EQ(near->y, 1800);
}

TEST(ProjectPoint, ZeroSizedImageProjectsEverythingToTheCentre) {
  const Vec3 points[] = {{100, -100, 100}, {-735, 12, 999}, {0, -1000, 0}};
  const int sizes[][2] = {{0, 0}, {0, 300}, {400, 0}};
  for (const auto& s : sizes) {
    for (const Vec3 p : points) {
      const ScreenOffset o = ProjectPoint(p, 0.3f, -1.2f, 2.0f, s[0], s[1]);
      EXPECT_EQ(o.dx, 0.0f);
      EXPECT_EQ(o.dy, 0.0f);
    }
  }
}

TEST(ProjectPoint, AtTheEyeThereIsNoPixel) {
  // A 1600-pixel side scales by 4, which puts the eye (scaled depth -400) on the
  // cube's near face y = -100: D is exactly 0 there.
  const Camera cam = MakeCamera(0, 0, 0, 1600, 1600);
  const ScreenOffset o = ProjectPoint({100, -100, 100}, cam);
  EXPECT_TRUE(std::isnan(o.dx));
  EXPECT_TRUE(std::isnan(o.dy));
  EXPECT_FALSE(PixelOf(o, 1600, 1600));

  // Beside the eye the offsets are finite but far outside the 32-bit range: no pixel.
  const ScreenOffset beside = ProjectPoint({100, -99.99999f, 0}, cam);
  EXPECT_TRUE(std::isfinite(beside.dx));
  EXPECT_GT(std::fabs(beside.dx), 2147483648.0f);
  EXPECT_FALSE(PixelOf(beside, 1600, 1600));
}

TEST(PixelsOf, TruncatesTowardZeroWithinThe32BitRange) {
  struct Row {
    double v;
    std::optional<int> expected;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Row rows[] = {
      {2.5, 2},
      {-1.5, -1},
      {-0.999, 0},
      {199.9999972, 199},
      {2147483647.9, 2147483647},
      {2147483648.0, std::nullopt},
      {-2147483648.9, -2147483647 - 1},
      {-2147483649.0, std::nullopt},
      {1e300, std::nullopt},
      {inf, std::nullopt},
      {-inf, std::nullopt},
      {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
  };
  // On an image of no size the centre is 0, so the sum is the offset itself; the other
  // lane and the other coordinate hold a value that always fits.
  for (const Row& r : rows) {
    const PixelPair p = PixelsOf(OffsetLanes{Double2{r.v, 1.0}, Double2{1.0, r.v}}, 0, 0);
    EXPECT_EQ(p.a ? std::optional<int>(p.a->x) : std::nullopt, r.expected) << r.v;
    EXPECT_EQ(p.b ? std::optional<int>(p.b->y) : std::nullopt, r.expected) << r.v;
  }
}

// Points around the cube, on its faces, beside and at the eye of a 1600-pixel square
// (scaled depth -400 is y = -100 there), and far away.
Vec3 AnyPoint(std::mt19937& rng) {
  const auto coordinate = [&] {
    switch (std::uniform_int_distribution<int>(0, 5)(rng)) {
      case 0: return 100.0f;
      case 1: return -100.0f;
      case 2: return -99.99999f;
      case 3: return float(std::uniform_int_distribution<int>(-1000, 1000)(rng));
      default: return std::uniform_real_distribution<float>(-300.0f, 300.0f)(rng);
    }
  };
  return {coordinate(), coordinate(), coordinate()};
}

Camera AnyCamera(std::mt19937& rng) {
  const auto angle = [&] { return DegToRad(std::uniform_int_distribution<int>(-180, 180)(rng)); };
  const int side = std::uniform_int_distribution<int>(0, 3)(rng) == 0
                       ? 1600
                       : std::uniform_int_distribution<int>(0, 4000)(rng);
  const bool zeroAngles = std::uniform_int_distribution<int>(0, 3)(rng) == 0;
  return zeroAngles ? MakeCamera(0, 0, 0, side, 1600)
                    : MakeCamera(angle(), angle(), angle(), side,
                                 std::uniform_int_distribution<int>(0, 4000)(rng));
}

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool SamePixel(std::optional<Pixel> p, std::optional<Pixel> q) {
  return p.has_value() == q.has_value() && (!p || (p->x == q->x && p->y == q->y));
}

// The pixel of an offset written out: the truncation of each sum when it is finite and
// fits in 32 bits, decided without converting.
std::optional<Pixel> PlainPixel(ScreenOffset o, int W, int H) {
  const double x = std::trunc(double(W / 2) + o.dx), y = std::trunc(double(H / 2) + o.dy);
  const auto fits = [](double t) { return std::isfinite(t) && t >= -2147483648.0 && t <= 2147483647.0; };
  if (!fits(x) || !fits(y)) return std::nullopt;
  return Pixel{int(x), int(y)};
}

// The projection written out step by step, one point at a time.
ScreenOffset PlainProjection(Vec3 p, const Camera& c) {
  const Vec3 r = RotateZYX(p, c.z, c.y, c.x);
  const double V = c.V;
  const float qx = RoundToFloat(V * r.x), qy = RoundToFloat(V * r.y), qz = RoundToFloat(V * r.z);
  const double D = 1.0 + 0.0025 * qy;
  if (D == 0.0) return {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()};
  return {RoundToFloat(qx / D), RoundToFloat(qz / D)};
}

// Points are projected two at a time, each in its own lane; every lane must give what the
// written-out projection gives, whatever the other lane holds, the eye included.
TEST(ProjectLanes, EachLaneIsThePlainProjectionOfItsPoint) {
  std::mt19937 rng(2026);
  int atTheEye = 0;
  for (int k = 0; k < 100000; ++k) {
    const Camera camera = AnyCamera(rng);
    const Vec3 a = AnyPoint(rng), b = AnyPoint(rng);
    const ScreenOffset plainA = PlainProjection(a, camera), plainB = PlainProjection(b, camera);
    atTheEye += std::isnan(plainA.dx);
    const OffsetLanes pair = ProjectLanes(a, b, camera);
    const ScreenOffset one = ProjectPoint(a, camera);
    ASSERT_TRUE(SameBits(float(pair.dx[0]), plainA.dx) && SameBits(float(pair.dy[0]), plainA.dy) &&
                SameBits(float(pair.dx[1]), plainB.dx) && SameBits(float(pair.dy[1]), plainB.dy) &&
                SameBits(one.dx, plainA.dx) && SameBits(one.dy, plainA.dy))
        << "case " << k;

    const PixelPair pixels = PixelsOf(camera, a, b);
    const std::optional<Pixel> plainPixelA = PlainPixel(plainA, camera.W, camera.H);
    EXPECT_TRUE(SamePixel(pixels.a, plainPixelA)) << "case " << k;
    EXPECT_TRUE(SamePixel(pixels.b, PlainPixel(plainB, camera.W, camera.H))) << "case " << k;
    EXPECT_TRUE(SamePixel(PixelOf(camera, a), plainPixelA)) << "case " << k;
    EXPECT_TRUE(SamePixel(PixelOf(plainA, camera.W, camera.H), plainPixelA)) << "case " << k;
  }
  EXPECT_GT(atTheEye, 0) << "no case reached the eye";
}

}  // namespace
}  // namespace quorvex
