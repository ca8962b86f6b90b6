/*
 * Holds the pixel, ray, view and trajectory functions to numbers worked out by hand, and to
 * properties such as periodicity and rigid turning where no short exact answer exists. Inputs are
 * mostly small binary fractions, so results can be compared with plain equality; tolerances appear
 * where a general angle or a division brings in rounding. The trajectory tests start from one
 * plain circular setup, change a few of its numbers on a local copy, and turn single angles into
 * views through the same batch function that callers use. The fault tests are tables in which a
 * null text means the input is usable. The tests share no mutable state, so their order does not
 * matter.
 */
#include "geometry/scanner_rays.h"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace quorvex {
namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// Bit equality: EXPECT_EQ would let -0 pass for +0.
void ExpectSameBits(double expected, double actual) {
  EXPECT_EQ(std::bit_cast<std::uint64_t>(expected), std::bit_cast<std::uint64_t>(actual))
      << expected << " vs " << actual;
}

// The overloads nest: a view is compared as four vectors and a vector as three doubles, so two
// views match only if all 12 numbers have the same bit pattern.
void ExpectSameBits(const Vec3d& expected, const Vec3d& actual) {
  for (int i = 0; i < 3; ++i) ExpectSameBits(expected[i], actual[i]);
}

void ExpectSameBits(const View& expected, const View& actual) {
  ExpectSameBits(expected.source, actual.source);
  ExpectSameBits(expected.centre, actual.centre);
  ExpectSameBits(expected.u, actual.u);
  ExpectSameBits(expected.v, actual.v);
}

// Compares by value, so -0 passes for 0. The tables below rely on that: turning (-100, 0) by 90
// degrees gives x = 0 * -100 - 1 * 0, which is -0, while the table says 0. A NaN on either side
// fails.
void ExpectVec(const Vec3d& expected, const Vec3d& actual) {
  EXPECT_EQ(expected[0], actual[0]);
  EXPECT_EQ(expected[1], actual[1]);
  EXPECT_EQ(expected[2], actual[2]);
}

double Dot(const Vec3d& a, const Vec3d& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

Vec3d Cross(const Vec3d& a, const Vec3d& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

double Length(const Vec3d& a) { return std::sqrt(Dot(a, a)); }

// The two points must differ, as equal ones would divide zero by zero. The callers pass a source
// and a detector centre at least 150 apart.
Vec3d UnitFromTo(const Vec3d& from, const Vec3d& to) {
  Vec3d d = {to[0] - from[0], to[1] - from[1], to[2] - from[2]};
  const double n = Length(d);
  return {d[0] / n, d[1] / n, d[2] / n};
}

// Runs the batch function on a single angle. An empty result makes at(0) throw, which fails the
// test instead of reading past the end.
View ViewAt(double angle, const Trajectory& t) {
  const double angles[] = {angle};
  return TrajectoryViews(angles, t).at(0);
}

// Distances and pixel sizes that are small dyadic numbers, so exact results can be written out.
Trajectory Plain() {
  // The braces zero the members without a default, and the offsets, tilt and pitch take their
  // declared 0. The result is a flat, centred, circular scan until a test changes it.
  Trajectory t{};
  t.sourceOrigin = 100;
  t.originDetector = 50;
  t.detector = {3, 5};
  t.pixelV = 0.5;
  t.pixelU = 0.25;
  return t;
}

// Compared by bits because negating a zero remainder would leave -0. For 180 the remainder is 0
// after two quarter turns, and the negated sine must still come back as +0; the -0.0 input checks
// the same without any turn. 1e6 quarter turns are a multiple of 4, so they act like 0.
TEST(CosSinDegrees, QuarterTurnsAreExactWithPositiveZeros) {
  struct Case {
    double degrees, cos, sin;
  };
  const Case cases[] = {
      {0, 1, 0},
      {90, 0, 1},
      {180, -1, 0},
      {270, 0, -1},
      {360, 1, 0},
      {-90, 0, -1},
      {-180, -1, 0},
      {-270, 0, 1},
      {450, 0, 1},
      {720, 1, 0},
      {-720, 1, 0},
      {-0.0, 1, 0},
      {-360, 1, 0},
      {1e6 * 90, 1, 0},
      // 2^46 + 1 quarter turns: the quotient is far beyond an int, only its low bits count.
      {90.0 * (std::ldexp(1.0, 46) + 1), 0, 1},
  };
  for (const Case& c : cases) {
    const CosSin r = CosSinDegrees(c.degrees);
    ExpectSameBits(c.cos, r.cos);
    ExpectSameBits(c.sin, r.sin);
  }
}

TEST(CosSinDegrees, WholeTurnsApartGiveTheSameBits) {
  // 45, -45 and -135 lie halfway between two quarter-turn counts. std::remquo settles such ties
  // towards the even count, and adding whole turns adds a multiple of 4, so the tie falls the same
  // way: 45 is 0.5 quarter turns and 405 is 4.5, and both leave a remainder of 45.
  const double angles[] = {30, -17.25, 44.5, 45, -45, 0.125, 123.375, 89.75, -135, 359.5};
  const double turns[] = {-1000, -3, -1, 1, 2, 7, 1000, std::ldexp(1.0, 20), std::ldexp(1.0, 40)};
  for (const double a : angles) {
    const CosSin base = CosSinDegrees(a);
    for (const double k : turns) {
      const double shifted = a + 360 * k;
      // The claim holds only if the shifted angle is itself exact, so this stops the test when the
      // sum was rounded. The angles are multiples of 1/8 and the largest sum is below 2^49, which
      // needs at most 52 bits of the 53 in a double. A new angle with finer fractions could break
      // that.
      ASSERT_EQ(shifted - 360 * k, a) << "not an exact double: " << a << " + 360 * " << k;
      const CosSin r = CosSinDegrees(shifted);
      ExpectSameBits(base.cos, r.cos);
      ExpectSameBits(base.sin, r.sin);
    }
  }
}

TEST(CosSinDegrees, QuarterTurnSwapsAndNegatesThePair) {
  // Angles strictly inside (-45, 45), so each shifted angle reduces to the same remainder.
  for (double a = -44.75; a < 45; a += 0.25) {
    const CosSin base = CosSinDegrees(a);
    const CosSin q1 = CosSinDegrees(a + 90), q2 = CosSinDegrees(a + 180);
    const CosSin q3 = CosSinDegrees(a + 270), qm1 = CosSinDegrees(a - 90);
    // Value equality is needed here, not bit equality: at a = 0 the function returns +0 for the
    // cosine of 90, while -base.sin is -0. The identities are the usual ones, such as cos(a + 90)
    // = -sin(a), and they must hold exactly because both sides come from the same remainder.
    EXPECT_EQ(q1.cos, -base.sin) << a;
    EXPECT_EQ(q1.sin, base.cos) << a;
    EXPECT_EQ(q2.cos, -base.cos) << a;
    EXPECT_EQ(q2.sin, -base.sin) << a;
    EXPECT_EQ(q3.cos, base.sin) << a;
    EXPECT_EQ(q3.sin, -base.cos) << a;
    // A quarter turn back is the same as three forward, so the negative count has to reduce to the
    // same case as 270.
    EXPECT_EQ(qm1.cos, q3.cos) << a;
    EXPECT_EQ(qm1.sin, q3.sin) << a;
  }
}

TEST(CosSinDegrees, AgreesWithTheLibraryOnRadians) {
  // std::cos of degrees * pi / 180 carries the rounding of a radian argument up to 4 pi,
  // about 2e-15; the reduced form is at least as close.
  for (double d = -720; d <= 720; d += 0.25) {
    const CosSin r = CosSinDegrees(d);
    const double radians = d * 3.14159265358979323846 / 180;
    EXPECT_NEAR(r.cos, std::cos(radians), 3e-15) << d;
    EXPECT_NEAR(r.sin, std::sin(radians), 3e-15) << d;
    // Near 1 the tolerance admits one double above (2.2e-16 away) and three below (1.1e-16 apart),
    // so it checks the pair's own consistency more tightly than the two comparisons with the
    // library.
    EXPECT_NEAR(r.cos * r.cos + r.sin * r.sin, 1.0, 4e-16) << d;
  }
  // These allow a few units in the last place, because 30 degrees has no exact radian value and
  // its sine need not come out as exactly 0.5.
  EXPECT_DOUBLE_EQ(CosSinDegrees(30).sin, 0.5);
  EXPECT_DOUBLE_EQ(CosSinDegrees(60).cos, 0.5);
  EXPECT_DOUBLE_EQ(CosSinDegrees(-45).sin, -std::sqrt(0.5));
}

TEST(CosSinDegrees, NonFiniteGivesNaN) {
  for (const double d : {kNaN, kInf, -kInf}) {
    const CosSin r = CosSinDegrees(d);
    // NaN compares unequal to itself, so an equality check could not be used here.
    EXPECT_TRUE(std::isnan(r.cos)) << d;
    EXPECT_TRUE(std::isnan(r.sin)) << d;
  }
}

TEST(PixelCentre, OffsetsFromTheDetectorMiddle) {
  // u and v have components on more than one axis, and rows != cols, so a swapped row and
  // column, or a wrong middle, shows.
  const View view{{-10, 0, 0}, {1, 2, 3}, {0.5, 1, 0}, {0, 0.25, 2}};
  struct Case {
    DetectorShape detector;
    int row, col;
    Vec3d expected;
  };
  // First row worked through: cu = 0 - 0.5 * 3 = -1.5 and rv = 0 - 0.5 * 2 = -1, so x = 1 - 0.75 +
  // 0 = 0.25, y = 2 - 1.5 - 0.25 = 0.25 and z = 3 + 0 - 2 = 1. Even counts put the middle between
  // two pixels, which is where the halves come from.
  const Case cases[] = {
      {{3, 4}, 0, 0, {0.25, 0.25, 1}},  // cu -1.5, rv -1
      {{3, 4}, 2, 3, {1.75, 3.75, 5}},  // cu 1.5, rv 1
      {{3, 4}, 1, 1, {0.75, 1.5, 3}},   // cu -0.5, rv 0
      {{3, 4}, 1, 2, {1.25, 2.5, 3}},   // cu 0.5, rv 0
      {{3, 4}, -1, 4, {2.25, 4, -1}},   // outside the detector: cu 2.5, rv -2
      {{1, 1}, 0, 0, {1, 2, 3}},        // the one pixel is the centre
      {{2, 1}, 1, 0, {1, 2.125, 4}},    // cu 0, rv 0.5
      {{1, 2}, 0, 0, {0.75, 1.5, 3}},   // cu -0.5, rv 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.detector.rows << "x" << c.detector.cols << " (" << c.row
                                    << ", " << c.col << ")");
    ExpectVec(c.expected, PixelCentre(view, c.detector, c.row, c.col));
  }
}

TEST(PixelCentre, SumsCentrePlusColumnStepFirstThenRowStep) {
  // In x: 1 + 2^-53 rounds to 1 (a tie, to even), and so does the second 2^-53; summing
  // the two steps first would give 1 + 2^-52 instead.
  const double e = std::ldexp(1.0, -52);
  const View view{{0, 0, 0}, {1, 0, 0}, {e, 1, 0}, {e, 0, 1}};
  // In a 2 x 2 detector pixel (1, 1) has cu = rv = 0.5, so each step adds e / 2 = 2^-53 to x. The
  // unit components in y and z show that both steps really were taken.
  const Vec3d p = PixelCentre(view, {2, 2}, 1, 1);
  EXPECT_EQ(p[0], 1.0);
  EXPECT_EQ(p[1], 0.5);
  EXPECT_EQ(p[2], 0.5);
}

// Pixel (1, 2) has cu = 0.5 and rv = 0, so its centre is (1.25, 2.5, 3). The cone ray ends there.
// The parallel ray starts there and adds (10, -4, 2) as it stands, without scaling it to unit
// length, to reach (11.25, -1.5, 5).
TEST(ViewRay, ConeRunsFromTheSourceParallelAlongTheDirection) {
  const View view{{10, -4, 2}, {1, 2, 3}, {0.5, 1, 0}, {0, 0.25, 2}};
  const DetectorShape detector{3, 4};
  const RayEnds cone = ViewRay(view, Beam::Cone, detector, 1, 2);
  ExpectVec({10, -4, 2}, cone.from);
  ExpectVec({1.25, 2.5, 3}, cone.to);
  const RayEnds parallel = ViewRay(view, Beam::Parallel, detector, 1, 2);
  ExpectVec({1.25, 2.5, 3}, parallel.from);
  ExpectVec({11.25, -1.5, 5}, parallel.to);
}

// Each count is tested on its own, so a positive product of two bad counts could not be taken as
// proof of pixels, and the int limits check that extreme values are judged by sign alone.
TEST(DetectorFault, NeedsAtLeastOnePixel) {
  struct Case {
    DetectorShape detector;
    bool fault;
  };
  const Case cases[] = {{{1, 1}, false}, {{1000, 3}, false},   {{0, 4}, true},
                        {{4, 0}, true},  {{-3, 2}, true},      {{INT_MIN, 5}, true},
                        {{0, 0}, true},  {{INT_MAX, 1}, false}};
  for (const Case& c : cases) {
    // EXPECT_STREQ compares the text rather than the pointer, and takes a null as equal only to
    // another null, so one line covers both the usable and the faulty rows.
    EXPECT_STREQ(DetectorFault(c.detector), c.fault ? "the detector has no pixels" : nullptr)
        << c.detector.rows << "x" << c.detector.cols;
  }
}

TEST(ViewFault, Table) {
  // A good view is source (-10, 0, 0), centre (5, 0, 0), u (0, 1, 0), v (0, 0, 1); each
  // row changes some of it.
  struct Case {
    const char* name;
    Vec3d source, centre, u, v;
    Beam beam;
    const char* fault;
  };
  // One component of the zero vector is -0.0, so a zero check that looked at bit patterns would
  // miss it.
  const Vec3d s{-10, 0, 0}, c{5, 0, 0}, u{0, 1, 0}, v{0, 0, 1}, zero{0, -0.0, 0};
  const Beam cone = Beam::Cone, par = Beam::Parallel;
  const char* nonFinite = "a view holds a NaN or infinite number";
  const char* parallel = "u and v are parallel";
  // Rows with two faults at once, such as a NaN next to a zero u or both steps zero, fix the order
  // in which the checks run. The row with steps of very different size needs a scale for each
  // vector: dividing both by 1e300 would turn the 1e-300 step into zero and call the pair
  // parallel.
  const Case cases[] = {
      {"good cone", s, c, u, v, cone, nullptr},
      {"good parallel", s, c, u, v, par, nullptr},
      {"NaN source", {-10, kNaN, 0}, c, u, v, cone, nonFinite},
      {"inf centre", s, {5, 0, kInf}, u, v, cone, nonFinite},
      {"-inf u", s, c, {-kInf, 1, 0}, v, par, nonFinite},
      {"NaN v", s, c, u, {0, 0, kNaN}, cone, nonFinite},
      {"NaN before zero u", s, c, zero, {kNaN, 0, 1}, cone, nonFinite},
      {"u zero", s, c, zero, v, cone, "u is zero"},
      {"v zero", s, c, u, zero, par, "v is zero"},
      {"both zero", s, c, zero, zero, cone, "u is zero"},
      {"opposite", s, c, {1, 2, 3}, {-2, -4, -6}, cone, parallel},
      // The plain cross product of these overflows to inf - inf = NaN, never zero.
      {"huge parallel", s, c, {1e200, 1e200, 1e200}, {1e200, 1e200, 1e200}, cone, parallel},
      // The plain cross product of these underflows to zero.
      {"tiny pixels", s, c, {0, 1e-200, 0}, {0, 0, 1e-200}, cone, nullptr},
      {"huge pixels", s, c, {0, 1e300, 0}, {1e300, 0, 1e300}, cone, nullptr},
      {"steps of very different size", s, c, {0, 1e-300, 0}, {0, 0, 1e300}, cone, nullptr},
      {"zero direction", zero, c, u, v, par, "the direction is zero"},
      {"cone source at the origin", zero, c, u, v, cone, nullptr},
      {"cone source on the detector plane", {5, 3, 0}, c, u, v, cone, nullptr},
      {"direction within the detector plane", {0, 1, 0}, c, u, v, par, nullptr},
  };
  for (const Case& k : cases) {
    EXPECT_STREQ(ViewFault({k.source, k.centre, k.u, k.v}, k.beam), k.fault) << k.name;
  }
}

TEST(TrajectoryFault, Table) {
  struct Case {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. Each receives a
    // fresh usable trajectory, so the row shows everything that makes it differ from a good one.
    void (*change)(Trajectory&);
    const char* fault;
  };
  const char* nonFinite = "a trajectory holds a NaN or infinite number";
  const char* pixel = "a pixel size is not positive";
  const char* notBeyond = "the detector is not beyond the source";
  const char* axis = "the source is not away from the axis";
  // The source is 100 from the axis, so originDetector = -100 puts the detector exactly at the
  // source and is refused, while -99.5 is just inside the limit. Offsets and pitch may be negative
  // and the tilt may exceed a full turn; they only have to be finite.
  const Case cases[] = {
      {"good", [](Trajectory&) {}, nullptr},
      {"everything set",
       [](Trajectory& t) {
         t.offsetU = -3;
         t.offsetV = 2;
         t.tiltDegrees = 400;
         t.pitch = -7;
       },
       nullptr},
      {"no rows", [](Trajectory& t) { t.detector.rows = 0; }, "the detector has no pixels"},
      {"detector before NaN",
       [](Trajectory& t) {
         t.detector.cols = -1;
         t.sourceOrigin = kNaN;
       },
       "the detector has no pixels"},
      {"NaN sourceOrigin", [](Trajectory& t) { t.sourceOrigin = kNaN; }, nonFinite},
      {"inf originDetector", [](Trajectory& t) { t.originDetector = kInf; }, nonFinite},
      {"NaN pixelV", [](Trajectory& t) { t.pixelV = kNaN; }, nonFinite},
      {"-inf pixelU", [](Trajectory& t) { t.pixelU = -kInf; }, nonFinite},
      {"NaN offsetV", [](Trajectory& t) { t.offsetV = kNaN; }, nonFinite},
      {"inf offsetU", [](Trajectory& t) { t.offsetU = kInf; }, nonFinite},
      {"NaN tilt", [](Trajectory& t) { t.tiltDegrees = kNaN; }, nonFinite},
      {"inf pitch", [](Trajectory& t) { t.pitch = kInf; }, nonFinite},
      {"source on the axis", [](Trajectory& t) { t.sourceOrigin = 0; }, axis},
      {"negative sourceOrigin", [](Trajectory& t) { t.sourceOrigin = -1; }, axis},
      {"detector at the source", [](Trajectory& t) { t.originDetector = -100; }, notBeyond},
      {"detector behind the source", [](Trajectory& t) { t.originDetector = -150; }, notBeyond},
      {"detector between source and axis", [](Trajectory& t) { t.originDetector = -99.5; },
       nullptr},
      {"detector on the axis", [](Trajectory& t) { t.originDetector = 0; }, nullptr},
      {"zero pixelV", [](Trajectory& t) { t.pixelV = 0; }, pixel},
      {"negative pixelU", [](Trajectory& t) { t.pixelU = -0.1; }, pixel},
  };
  for (const Case& c : cases) {
    Trajectory t = Plain();
    c.change(t);
    EXPECT_STREQ(TrajectoryFault(t), c.fault) << c.name;
  }
}

TEST(TrajectoryViews, ExactAtQuarterTurns) {
  struct Case {
    double angle;
    Vec3d source, centre, u;
  };
  // At 90 degrees c = 0 and s = 1, so (-100, 0) turns to (0, -100) and the column step (0, 0.25)
  // to (-0.25, 0). The row step lies along the axis and is the same at every angle, which is why
  // the table leaves it out.
  const Case cases[] = {
      {0, {-100, 0, 0}, {50, 0, 0}, {0, 0.25, 0}},
      {90, {0, -100, 0}, {0, 50, 0}, {-0.25, 0, 0}},
      {180, {100, 0, 0}, {-50, 0, 0}, {0, -0.25, 0}},
      {-90, {0, 100, 0}, {0, -50, 0}, {0.25, 0, 0}},
  };
  const Trajectory t = Plain();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const View view = ViewAt(c.angle, t);
    ExpectVec(c.source, view.source);
    ExpectVec(c.centre, view.centre);
    ExpectVec(c.u, view.u);
    ExpectVec({0, 0, 0.5}, view.v);
  }
}

TEST(TrajectoryViews, OneViewPerAngleInOrder) {
  const Trajectory t = Plain();
  EXPECT_TRUE(TrajectoryViews({}, t).empty());
  // Deliberately unsorted, so a result put in order of angle would show.
  const double angles[] = {90, 0, -90};
  const std::vector<View> views = TrajectoryViews(angles, t);
  // Has to stop the test on a mismatch, since the lines below index three elements.
  ASSERT_EQ(views.size(), 3u);
  ExpectVec({0, -100, 0}, views[0].source);
  ExpectVec({-100, 0, 0}, views[1].source);
  ExpectVec({0, 100, 0}, views[2].source);
}

// Offset and tilt are both set so that every step of building a view is covered. The pitch stays
// 0: any other value would give each turn its own height. Even the heights match in bits, because
// 0 * -270 / 360 is -0 and the added + 0 makes it +0.
TEST(TrajectoryViews, CircularViewsWholeTurnsApartAreIdentical) {
  Trajectory t = Plain();
  t.offsetU = 1.5;
  t.offsetV = -0.75;
  t.tiltDegrees = 12.5;
  const double groups[][4] = {{90, 450, -270, 90 + 360 * 1000.0},
                              {37.5, 397.5, -322.5, 37.5 - 360 * 77.0},
                              {0, 360, -720, 3600}};
  for (const auto& group : groups) {
    const View first = ViewAt(group[0], t);
    for (const double angle : group) {
      SCOPED_TRACE(angle);
      ExpectSameBits(first, ViewAt(angle, t));
    }
  }
}

TEST(TrajectoryViews, HelicalHeightFollowsTheUnreducedAngle) {
  Trajectory t = Plain();
  t.pitch = 8;
  struct Case {
    double angle, z;
  };
  // The height is 8 * angle / 360, so 450 gives 10 where the reduced angle 90 would give 2.
  const Case cases[] = {{0, 0}, {90, 2}, {-180, -4}, {450, 10}, {720, 16}, {45, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const View view = ViewAt(c.angle, t);
    EXPECT_EQ(view.source[2], c.z);
    EXPECT_EQ(view.centre[2], c.z);
    EXPECT_EQ(view.u[2], 0);
    ExpectVec({0, 0, 0.5}, view.v);
  }
  // 450 turns as 90 does, one pitch higher.
  const View v90 = ViewAt(90, t), v450 = ViewAt(450, t);
  // Only x and y are compared, as the heights of the source and the centre differ: 2 at 90 degrees
  // and 10 at 450.
  for (int i = 0; i < 2; ++i) {
    ExpectSameBits(v90.source[i], v450.source[i]);
    ExpectSameBits(v90.centre[i], v450.centre[i]);
  }
  ExpectSameBits(v90.u, v450.u);
}

TEST(TrajectoryViews, OffsetMovesEveryPixelCentreAlongTheUntiltedSteps) {
  Trajectory plain = Plain(), moved = Plain();
  moved.offsetU = 3;
  moved.offsetV = -2;
  // At 90 degrees the columns run along -x; at 0 along +y; rows along +z at any angle.
  struct Case {
    double angle;
    Vec3d shift;
  };
  // The column direction is (-s, c, 0), so at 90 degrees an offset of 3 along it moves the
  // detector by (-3, 0, 0), and the offset of -2 always acts along z.
  const Case cases[] = {{90, {-3, 0, -2}}, {0, {0, 3, -2}}, {180, {0, -3, -2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.angle);
    const View a = ViewAt(c.angle, plain), b = ViewAt(c.angle, moved);
    // An offset moves the detector alone: the pixel steps and the source must keep their bits, so
    // every pixel shifts by the same amount.
    ExpectSameBits(a.u, b.u);
    ExpectSameBits(a.v, b.v);
    ExpectSameBits(a.source, b.source);
    for (int row = 0; row < plain.detector.rows; ++row) {
      for (int col = 0; col < plain.detector.cols; ++col) {
        const Vec3d p = PixelCentre(a, plain.detector, row, col);
        const Vec3d q = PixelCentre(b, plain.detector, row, col);
        // The subtraction gives the shift exactly because all coordinates here are small multiples
        // of 1/8.
        ExpectVec(c.shift, {q[0] - p[0], q[1] - p[1], q[2] - p[2]});
      }
    }
  }
}

TEST(TrajectoryViews, TiltByQuarterTurnsIsExact) {
  // At angle 0 the central ray runs along +x: a right-handed turn takes +y to +z, +z to -y.
  struct Case {
    double tilt;
    Vec3d u, v;
  };
  // For tilt 90 the formula keeps only k x w, as cos t is exactly 0 and the steps are
  // perpendicular to k: (1, 0, 0) x (0, 0.25, 0) = (0, 0, 0.25) and (1, 0, 0) x (0, 0, 0.5) = (0,
  // -0.5, 0).
  const Case cases[] = {{90, {0, 0, 0.25}, {0, -0.5, 0}},
                        {-90, {0, 0, -0.25}, {0, 0.5, 0}},
                        {180, {0, -0.25, 0}, {0, 0, -0.5}},
                        {360, {0, 0.25, 0}, {0, 0, 0.5}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tilt);
    Trajectory t = Plain();
    t.tiltDegrees = c.tilt;
    const View view = ViewAt(0, t);
    ExpectVec(c.u, view.u);
    ExpectVec(c.v, view.v);
    // The tilt axis passes through the centre, so the centre stays put.
    ExpectVec({50, 0, 0}, view.centre);
  }
}

TEST(TrajectoryViews, TiltTurnsRigidlyAboutTheRayThroughTheCentre) {
  struct Case {
    double offsetU, offsetV;
  };
  const Case cases[] = {{0, 0}, {7, -3}, {-20, 11.5}};
  const double tilt = 30;
  for (const Case& c : cases) {
    for (const double angle : {0.0, 37.5, 123.25, -200.0}) {
      SCOPED_TRACE(testing::Message()
                   << "offset " << c.offsetU << ", " << c.offsetV << " angle " << angle);
      Trajectory flat = Plain();
      flat.offsetU = c.offsetU;
      flat.offsetV = c.offsetV;
      flat.pitch = 5;
      Trajectory tilted = flat;
      tilted.tiltDegrees = tilt;
      const View a = ViewAt(angle, flat), b = ViewAt(angle, tilted);
      ExpectSameBits(a.source, b.source);
      ExpectSameBits(a.centre, b.centre);
      // Taken from the flat view, but it is the axis of both, since source and centre were just
      // found to have the same bits.
      const Vec3d k = UnitFromTo(a.source, a.centre);
      const double pu = flat.pixelU, pv = flat.pixelV;
      EXPECT_NEAR(Length(b.u), pu, 1e-15);
      EXPECT_NEAR(Length(b.v), pv, 1e-15);
      EXPECT_NEAR(Dot(b.u, b.v), 0, 1e-15);
      // A turn about k leaves the component along k alone. With offsets it is not zero: at angle 0
      // with offsets (7, -3), k is (150, 7, -3) / 150.19 and u . k is about 0.0117, so comparing
      // with the flat view is the check that works in every case.
      EXPECT_NEAR(Dot(b.u, k), Dot(a.u, k), 1e-15);
      EXPECT_NEAR(Dot(b.v, k), Dot(a.v, k), 1e-15);
      // Only an unmoved detector faces the ray squarely. Source and centre share one height, so
      // this holds in spite of the pitch.
      if (c.offsetU == 0 && c.offsetV == 0) {
        EXPECT_NEAR(Dot(b.u, k), 0, 1e-15);
        EXPECT_NEAR(Dot(b.v, k), 0, 1e-15);
        // Perpendicular to the axis, u turns by the full tilt, right-handed about k.
        EXPECT_NEAR(Dot(a.u, b.u) / (pu * pu), std::sqrt(0.75), 1e-14);
        // With both vectors of length pu and perpendicular to k, u x u' along k is pu^2 sin 30,
        // hence 0.5; the sign fixes the direction of the turn, which the cosine check cannot see.
        EXPECT_NEAR(Dot(Cross(a.u, b.u), k) / (pu * pu), 0.5, 1e-14);
      }
    }
  }
}

TEST(TrajectoryViews, MiddlePixelRayOfAnOddDetectorMeetsTheAxis) {
  Trajectory t = Plain();
  t.detector = {5, 7};
  t.pitch = 4;
  for (const double tilt : {0.0, 17.0}) {
    t.tiltDegrees = tilt;
    for (const double angle : {0.0, 12.5, 90.0, 200.25, -33.0, 1000.0}) {
      SCOPED_TRACE(testing::Message() << "tilt " << tilt << " angle " << angle);
      const View view = ViewAt(angle, t);
      // In a 5 x 7 detector pixel (2, 3) has cu = rv = 0, so its centre equals the detector's
      // centre exactly, whatever the tilt.
      const RayEnds ray = ViewRay(view, Beam::Cone, t.detector, 2, 3);
      ExpectVec(view.centre, ray.to);
      // The axis lies sourceOrigin / (sourceOrigin + originDetector) of the way along.
      const double f = t.sourceOrigin / (t.sourceOrigin + t.originDetector);
      const double z = t.pitch * angle / 360;
      for (int i = 0; i < 3; ++i) {
        const double point = ray.from[i] + f * (ray.to[i] - ray.from[i]);
        EXPECT_NEAR(point, i == 2 ? z : 0.0, 1e-12) << i;
      }
    }
  }
}

TEST(TrajectoryViews, ViewsOfAUsableTrajectoryAreUsable) {
  Trajectory t = Plain();
  t.offsetU = -4;
  t.offsetV = 2.5;
  t.tiltDegrees = -7.5;
  t.pitch = 3;
  std::vector<double> angles;
  for (double a = -400; a <= 400; a += 7.25) angles.push_back(a);
  // Checked first because the views of a faulty trajectory hold unspecified numbers, and the
  // checks below would then mean nothing.
  ASSERT_EQ(TrajectoryFault(t), nullptr);
  const std::vector<View> views = TrajectoryViews(angles, t);
  ASSERT_EQ(views.size(), angles.size());
  for (std::size_t i = 0; i < views.size(); ++i) {
    EXPECT_EQ(ViewFault(views[i], Beam::Cone), nullptr) << angles[i];
    // Turning and tilting must not stretch the steps, so their lengths remain the pixel pitches at
    // angles over more than two full turns.
    EXPECT_NEAR(Length(views[i].u), t.pixelU, 1e-15) << angles[i];
    EXPECT_NEAR(Length(views[i].v), t.pixelV, 1e-15) << angles[i];
  }
}

// TrajectoryFault never sees the angles, so a bad one can be caught only in the finished view. The
// circular setup is covered too: with pitch 0 the height 0 * infinity is NaN.
TEST(TrajectoryViews, NonFiniteAngleGivesAViewTheCheckRejects) {
  const Trajectory t = Plain();
  for (const double angle : {kNaN, kInf, -kInf}) {
    EXPECT_STREQ(ViewFault(ViewAt(angle, t), Beam::Cone), "a view holds a NaN or infinite number")
        << angle;
  }
}

}  // namespace
}  // namespace quorvex
