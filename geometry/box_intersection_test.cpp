#include "geometry/box_intersection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <numbers>
#include <random>

#include "geometry/box_intersection_plain_test.h"
#include "geometry/chord_mend.h"

namespace quorvex {
namespace {

struct Case {
  const char* name;
  Vec3 F, G;
  int count;
  Vec3 hit0, hit1;  // only the first `count` are compared
};

BoxHits SlopeMethodHits(Vec3 F, Vec3 G) { return SlopeMethod(F, G).hits; }

void ExpectHits(const Case& c, BoxHits (*intersect)(Vec3, Vec3) = IntersectLineBox) {
  SCOPED_TRACE(c.name);
  const BoxHits h = intersect(c.F, c.G);
  ASSERT_EQ(h.count, c.count);
  const Vec3 expected[2] = {c.hit0, c.hit1};
  for (int k = 0; k < c.count; ++k) {
    EXPECT_EQ(h.hits[k].x, expected[k].x) << "hit " << k;
    EXPECT_EQ(h.hits[k].y, expected[k].y) << "hit " << k;
    EXPECT_EQ(h.hits[k].z, expected[k].z) << "hit " << k;
  }
}

constexpr Vec3 kAny{0, 0, 0};

TEST(IntersectLineBox, WorkedExamples) {
  const Case cases[] = {
      {"along the x axis", {-200, 0, 0}, {200, 0, 0}, 2, {-100, 0, 0}, {100, 0, 0}},
      {"enters x = -100, leaves z = +100", {-300, 20, -60}, {100, 20, 140}, 2,
       {-100, 20, 40}, {20, 20, 100}},
      {"single-precision slopes move the last digits", {-240, -100, -80}, {180, 80, 190}, 2,
       {-100, -40, 10.000002f}, {40.000004f, 20.000006f, 100}},
      {"misses", {-200, 0, 0}, {0, 300, 0}, 0, kAny, kAny},
  };
  for (const Case& c : cases) ExpectHits(c);
}

TEST(IntersectLineBox, HitsFollowFaceOrderAndTheWholeLine) {
  const Case cases[] = {
      {"reversed direction", {200, 0, 0}, {-200, 0, 0}, 2, {-100, 0, 0}, {100, 0, 0}},
      {"both points beyond x = +100", {300, 0, 0}, {400, 0, 0}, 2, {-100, 0, 0}, {100, 0, 0}},
      {"F = G at the centre", {0, 0, 0}, {0, 0, 0}, 2, {-100, 0, 0}, {100, 0, 0}},
      {"F = G outside in y", {0, 150, 0}, {0, 150, 0}, 0, kAny, kAny},
  };
  for (const Case& c : cases) ExpectHits(c);
}

TEST(IntersectLineBox, RangeIsHalfOpenOnFacesEdgesAndCorners) {
  const Case cases[] = {
      {"line in plane y = -100", {-200, -100, 0}, {200, -100, 0}, 2,
       {-100, -100, 0}, {100, -100, 0}},
      {"line in plane y = +100", {-200, 100, 0}, {200, 100, 0}, 0, kAny, kAny},
      {"along edge y = z = -100", {-200, -100, -100}, {200, -100, -100}, 2,
       {-100, -100, -100}, {100, -100, -100}},
      {"along edge y = -100, z = +100", {-200, -100, 100}, {200, -100, 100}, 0, kAny, kAny},
      {"touching a +100 edge", {-300, 0, 0}, {100, 0, 200}, 1, {-100, 0, 100}, kAny},
      {"touching the edge x = y = -100 from outside: its one point twice", {-200, 0, 0},
       {0, -200, 0}, 2, {-100, -100, 0}, {-100, -100, 0}},
      {"touching the corner (-100, -100, -100) from outside", {-200, 0, 0}, {0, -200, -200}, 2,
       {-100, -100, -100}, {-100, -100, -100}},
  };
  for (const Case& c : cases) ExpectHits(c);
}

// Where the line runs through the cube and the slope method misses an end of its stretch
// there, the two ends replace the method's hits: each on the first face through it, in
// face order.
TEST(IntersectLineBox, LinesThroughEdgesAndCornersGetBothEnds) {
  const Case cases[] = {
      {"through the edge x = y = -100 and out through x = y = +100", {-200, -200, 0}, {0, 0, 0}, 2,
       {-100, -100, 0}, {100, 100, 0}},
      // z = +100 rounded as x = +100's formula rounds it (its slope z/xy is just below
      // 1/sqrt(2)), as the method would have.
      {"the space diagonal", {-200, -200, -200}, {200, 200, 200}, 2, {-100, -100, -100},
       {100, 100, 99.9999924f}},
      {"in through x = -100, out through the edge x = y = +100", {-300, -100, 0}, {100, 100, 0}, 2,
       {-100, 0, 0}, {100, 100, 0}},
      {"in the face x = -100 with F on it, along y", {-100, 0, 0}, {-100, 300, 0}, 2,
       {-100, -100, 0}, {-100, 100, 0}},
      {"in the face x = -100 with F on it, along z", {-100, 50, 20}, {-100, 50, 300}, 2,
       {-100, 50, -100}, {-100, 50, 100}},
      {"along the edge x = y = -100", {-100, -100, -300}, {-100, -100, 300}, 2,
       {-100, -100, -100}, {-100, -100, 100}},
  };
  for (const Case& c : cases) ExpectHits(c);

  // In through the edge x = y = -100 at z = -50, out through z = +100 at (-50, -50, 100):
  // the method stops with that edge point twice and never tries z = +100.
  const BoxHitsOnFaces r = IntersectLineBoxOnFaces({-200, -200, -350}, {0, 0, 250});
  ASSERT_EQ(r.hits.count, 2);
  EXPECT_EQ(r.faces.face[0], Face::XMinus);
  EXPECT_EQ(r.faces.face[1], Face::ZPlus);
  EXPECT_EQ(r.hits.hits[0].x, -100.0f);
  EXPECT_EQ(r.hits.hits[0].y, -100.0f);
  EXPECT_NEAR(r.hits.hits[0].z, -50.0f, 1e-4f);
  EXPECT_NEAR(r.hits.hits[1].x, -50.0f, 1e-4f);
  EXPECT_NEAR(r.hits.hits[1].y, -50.0f, 1e-4f);
  EXPECT_EQ(r.hits.hits[1].z, 100.0f);
}

// The slope method itself keeps what it reads as: the same point twice, a later face not
// tried, F itself from a line in a face plane, one hit at a +100 edge.
TEST(SlopeMethod, KeepsItsOwnResultsAtEdgesAndCorners) {
  const Case cases[] = {
      {"through edge x = y = -100 twice", {-200, -200, 0}, {0, 0, 0}, 2,
       {-100, -100, 0}, {-100, -100, 0}},
      {"space diagonal", {-200, -200, -200}, {200, 200, 200}, 2,
       {-100, -100, -100}, {-100, -100, -100}},
      {"exit point never reported", {-200, -200, -350}, {0, 0, 250}, 2,
       {-100, -100, -50.000015f}, {-100, -100, -50.000015f}},
      {"leaving through the edge x = y = +100", {-300, -100, 0}, {100, 100, 0}, 1, {-100, 0, 0}, kAny},
      {"face x = -100, along y", {-100, 0, 0}, {-100, 300, 0}, 2, {-100, 0, 0}, {-100, -100, 0}},
      {"face x = -100, along z", {-100, 50, 20}, {-100, 50, 300}, 2, {-100, 50, 20}, {-100, 50, -100}},
  };
  for (const Case& c : cases) ExpectHits(c, SlopeMethodHits);
}

TEST(IntersectLineBox, LinesParallelToAnAxisUseTheSentinel) {
  const Case cases[] = {
      {"x axis, inside", {-200, 30, -40}, {200, 30, -40}, 2, {-100, 30, -40}, {100, 30, -40}},
      {"x axis, outside", {-200, 150, 0}, {200, 150, 0}, 0, kAny, kAny},
      {"z axis", {30, 40, -200}, {30, 40, 200}, 2, {30, 40, -100}, {30, 40, 100}},
  };
  for (const Case& c : cases) ExpectHits(c);

  // Parallel to y: x is F.x + (+-100 - F.y) / 1e30, not exactly F.x.
  const BoxHits h = IntersectLineBox({0, -200, 0}, {0, 200, 0});
  ASSERT_EQ(h.count, 2);
  EXPECT_FLOAT_EQ(h.hits[0].x, 1e-28f);
  EXPECT_EQ(h.hits[0].y, -100.0f);
  EXPECT_EQ(h.hits[0].z, 0.0f);
  EXPECT_FLOAT_EQ(h.hits[1].x, 3e-28f);
  EXPECT_EQ(h.hits[1].y, 100.0f);
  EXPECT_EQ(h.hits[1].z, 0.0f);
}

TEST(IntersectLineBox, LineInAPlusFacePlaneKeepsTheMethodsResult) {
  const Case cases[] = {
      {"face x = +100, along y", {100, 0, 0}, {100, 300, 0}, 1, {100, 0, 0}, kAny},
      {"face y = +100, along x", {-200, 100, 30}, {200, 100, 30}, 0, kAny, kAny},
  };
  for (const Case& c : cases) ExpectHits(c);
}

TEST(IntersectLineBox, NonFiniteInputMeetsNothing) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const Vec3 bad[] = {{nan, 0, 0}, {0, nan, 0}, {0, 0, nan}, {inf, 0, 0}, {0, -inf, 0}, {0, 0, inf}};
  for (const Vec3 b : bad) {
    EXPECT_EQ(IntersectLineBox(b, {0, 0, 0}).count, 0);
    EXPECT_EQ(IntersectLineBox({0, 0, 0}, b).count, 0);
  }
}

// Whatever the line, every reported hit lies on the surface: one coordinate exactly
// +-100, the others in [-100, 100).
TEST(IntersectLineBox, EveryHitLiesOnTheSurfaceForRandomAndExtremeLines) {
  std::mt19937 rng(20261215);
  std::uniform_real_distribution<float> near(-400.0f, 400.0f);
  std::uniform_int_distribution<std::uint32_t> bits;
  auto randomFloat = [&](int k) {
    if (k % 3 != 0) return near(rng);
    std::uint32_t b = bits(rng);
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
  };
  auto onSurface = [](Vec3 h) {
    const float c[3] = {h.x, h.y, h.z};
    int onFace = 0;
    for (float v : c) {
      if (v == -100.0f || v == 100.0f) ++onFace;
      else if (!(v >= -100.0f && v < 100.0f)) return false;
    }
    return onFace >= 1;
  };
  for (int k = 0; k < 200000; ++k) {
    const Vec3 F{randomFloat(k), randomFloat(k + 1), randomFloat(k + 2)};
    const Vec3 G{randomFloat(k + 3), randomFloat(k + 4), randomFloat(k + 5)};
    const BoxHits h = IntersectLineBox(F, G);
    ASSERT_GE(h.count, 0);
    ASSERT_LE(h.count, 2);
    for (int i = 0; i < h.count; ++i) {
      ASSERT_TRUE(onSurface(h.hits[i])) << F.x << " " << F.y << " " << F.z << " / " << G.x
                                        << " " << G.y << " " << G.z;
    }
  }
}

// Coordinates that steer the method into each of its branches: on the faces and the
// cube's planes through the centre, signed zeros, sentinel-sized and tiny values,
// non-finite ones, and plain values around the cube.
float Steering(std::mt19937& rng) {
  static const float special[] = {0.0f, -0.0f, 100.0f, -100.0f, 50.0f, -50.0f, 200.0f, -200.0f,
                                  99.99999f, -99.99999f, 100.00001f, 1e-30f, -1e-30f, 1e30f,
                                  -1e30f, 3e38f, std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(),
                                  std::numeric_limits<float>::denorm_min()};
  const int kind = std::uniform_int_distribution<int>(0, 9)(rng);
  if (kind < 3) return special[std::uniform_int_distribution<int>(0, 18)(rng)];
  if (kind < 5) return float(std::uniform_int_distribution<int>(-300, 300)(rng));
  if (kind < 6) {
    const std::uint32_t b = std::uniform_int_distribution<std::uint32_t>()(rng);
    float f;
    std::memcpy(&f, &b, sizeof f);
    return f;
  }
  return std::uniform_real_distribution<float>(-400.0f, 400.0f)(rng);
}

void ExpectPlainResult(const BoxHits& h, Vec3 F, Vec3 G) {
  const BoxHits plain = plain::IntersectLineBox(F, G);
  ASSERT_EQ(h.count, plain.count) << F.x << " " << F.y << " " << F.z << " / " << G.x << " "
                                  << G.y << " " << G.z;
  for (int i = 0; i < plain.count; ++i) {
    ASSERT_EQ(std::memcmp(&h.hits[i], &plain.hits[i], sizeof(Vec3)), 0)
        << F.x << " " << F.y << " " << F.z << " / " << G.x << " " << G.y << " " << G.z
        << ", entry " << i << ": " << h.hits[i].x << " " << h.hits[i].y << " " << h.hits[i].z
        << " against " << plain.hits[i].x << " " << plain.hits[i].y << " " << plain.hits[i].z;
  }
}

// The slope method must be the plain method's bit for bit, its count and the hits it
// counts; and the faces it names are those whose candidates FaceCandidate works out.
TEST(SlopeMethod, GivesThePlainMethodsResultBitForBit) {
  std::mt19937 rng(515);
  for (int k = 0; k < 100000; ++k) {
    const Vec3 F{Steering(rng), Steering(rng), Steering(rng)};
    Vec3 G{Steering(rng), Steering(rng), Steering(rng)};
    // Lines along an axis or in a plane of the cube: G shares coordinates with F.
    const int share = std::uniform_int_distribution<int>(0, 7)(rng);
    if (share & 1) G.x = F.x;
    if (share & 2) G.y = F.y;
    if ((share & 4) && share != 7) G.z = F.z;
    const BoxHitsOnFaces method = SlopeMethod(F, G);
    ExpectPlainResult(method.hits, F, G);
    for (int i = 0; i < method.hits.count; ++i) {
      const Vec3 c = FaceCandidate(F, G, method.faces.face[i]);
      ASSERT_EQ(std::memcmp(&c, &method.hits.hits[i], sizeof(Vec3)), 0)
          << F.x << " " << F.y << " " << F.z << " / " << G.x << " " << G.y << " " << G.z;
    }
    if (testing::Test::HasFatalFailure()) return;
  }
}

// A coordinate on the cube's planes and edges, or near them, to make lines through
// edges and corners common; otherwise Steering's.
float OnTheGrid(std::mt19937& rng) {
  if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) return Steering(rng);
  return 50.0f * float(std::uniform_int_distribution<int>(-6, 6)(rng));
}

// Lines the fuzzer found where the filter once let a wrong result through: distances in
// the xy- and xz-planes that round to a subnormal float, or past the largest one.
TEST(IntersectLineBox, IsTheExactCheckWhereTheMethodsDistancesLeaveTheNormalFloats) {
  const struct {
    Vec3 F, G;
  } lines[] = {
      {{0x1p-145f, 0, 0x1.fep-142f}, {0x1.b2p-142f, 0x1.fep-142f, 0}},
      {{-0x1.f00072p-12f, -0x1.000014p+7f, 0x1.f00072p-106f},
       {-0x1.560202p+127f, -0x1.fef2p+127f, 0x1.62a1eep+127f}},
  };
  for (const auto& line : lines) {
    const BoxHits got = IntersectLineBox(line.F, line.G);
    const BoxHits want = CheckChord(line.F, line.G, SlopeMethod(line.F, line.G)).hits.hits;
    ASSERT_EQ(got.count, want.count);
    EXPECT_EQ(got.count, 2);  // both lines run through the cube
    for (int h = 0; h < want.count; ++h) EXPECT_EQ(std::memcmp(&got.hits[h], &want.hits[h], sizeof(Vec3)), 0);
  }
}

// Every line's result, for one line and for a batch of lines through one point, with and
// without the faces, is the exact check of the slope method's result: the filter in
// front of the check lets through every line the check would mend.
TEST(IntersectLineBox, IsTheExactCheckOfTheSlopeMethodForEveryLine) {
  std::mt19937 rng(2512);
  int mended = 0;
  for (int k = 0; k < 100000; ++k) {
    const Vec3 F{OnTheGrid(rng), OnTheGrid(rng), OnTheGrid(rng)};
    Vec3 G[3];
    for (Vec3& g : G) {
      g = {OnTheGrid(rng), OnTheGrid(rng), OnTheGrid(rng)};
      const int share = std::uniform_int_distribution<int>(0, 7)(rng);
      if (share & 1) g.x = F.x;
      if (share & 2) g.y = F.y;
      if ((share & 4) && share != 7) g.z = F.z;
    }
    BoxHits batch[3], facedBatch[3];
    BoxFaces faces[3];
    IntersectLineBoxes(F, G, 3, batch);
    IntersectLineBoxes(F, G, 3, facedBatch, faces);
    for (int i = 0; i < 3; ++i) {
      const ChordCheck check = CheckChord(F, G[i], SlopeMethod(F, G[i]));
      mended += check.mended;
      const BoxHits& want = check.hits.hits;
      const BoxHitsOnFaces one = IntersectLineBoxOnFaces(F, G[i]);
      const BoxHits* results[] = {&batch[i], &facedBatch[i], &one.hits};
      for (const BoxHits* got : results) {
        ASSERT_EQ(got->count, want.count) << F.x << " " << F.y << " " << F.z << " / " << G[i].x
                                          << " " << G[i].y << " " << G[i].z;
        for (int h = 0; h < want.count; ++h) {
          ASSERT_EQ(std::memcmp(&got->hits[h], &want.hits[h], sizeof(Vec3)), 0);
        }
      }
      for (int h = 0; h < want.count; ++h) {
        ASSERT_EQ(faces[i].face[h], check.hits.faces.face[h]);
        ASSERT_EQ(one.faces.face[h], check.hits.faces.face[h]);
      }
    }
  }
  // The sample must reach the mend, or it shows nothing about the filter.
  EXPECT_GT(mended, 1000);
}

// A coordinate at or near the cube's planes, where the filter's bounds fall: +-100 moved
// in or out by nothing, a few float steps, or the hundredths around the margin the
// common case leaves inside the faces; or a plain value.
float NearThePlanes(std::mt19937& rng) {
  static const float offsets[] = {0, 1e-5f, 1e-3f, 0.015f, 0.019f, 0.021f, 0.03f, 1};
  const int kind = std::uniform_int_distribution<int>(0, 5)(rng);
  if (kind == 0) return std::uniform_real_distribution<float>(-150.0f, 150.0f)(rng);
  const float offset = offsets[std::uniform_int_distribution<int>(0, 7)(rng)];
  const float toward = kind % 2 == 0 ? -1.0f : 1.0f;  // in or out
  const float face = kind < 4 ? 100.0f : -100.0f;
  float v = face - toward * offset * (face > 0 ? 1.0f : -1.0f);
  for (int steps = std::uniform_int_distribution<int>(0, 2)(rng); steps > 0; --steps) {
    v = std::nextafter(v, toward > 0 ? 0.0f : 2 * face);
  }
  return v;
}

// Lines from focal points turned by multiples of 45 degrees, near the cube and far from
// it (past the reach the filter's common case takes), through points on and beside the
// cube's faces, edges and corners: the method's hits near the edges and its candidates
// just beside the faces. Whatever the filter lets pass without the exact check, the exact
// check would have kept.
TEST(IntersectLineBox, IsTheExactCheckAtEdgesCornersAndTheFiltersMargins) {
  const double distances[] = {50, 100 * std::sqrt(2.0), 200, 500, 1000, 2040, 2060, 5000};
  std::mt19937 rng(4545);
  int mended = 0, nearTheBorder = 0, lines = 0;
  for (const double d : distances) {
    for (int a = 0; a < 8; ++a) {
      for (int b = -2; b <= 2; ++b) {
        const double turn = a * std::numbers::pi / 4, tilt = b * std::numbers::pi / 4;
        const Vec3 F{float(d * std::cos(turn) * std::cos(tilt)),
                     float(d * std::sin(turn) * std::cos(tilt)), float(d * std::sin(tilt))};
        Vec3 G[16];
        for (int round = 0; round < 16; ++round) {
          for (Vec3& g : G) g = {NearThePlanes(rng), NearThePlanes(rng), NearThePlanes(rng)};
          BoxHits batch[16];
          BoxFaces faces[16];
          IntersectLineBoxes(F, G, 16, batch, faces);
          for (int i = 0; i < 16; ++i) {
            const ChordCheck check = CheckChord(F, G[i], SlopeMethod(F, G[i]));
            const BoxHitsOnFaces one = IntersectLineBoxOnFaces(F, G[i]);
            const BoxHitsOnFaces& want = check.hits;
            ++lines;
            mended += check.mended;
            for (int h = 0; h < want.hits.count; ++h) {
              const Vec3 p = want.hits.hits[h];
              nearTheBorder += std::abs(p.x) != 100 && std::abs(p.x) > 99.97f;
            }
            ASSERT_EQ(one.hits.count, want.hits.count) << F.x << " " << F.y << " " << F.z << " / "
                                                       << G[i].x << " " << G[i].y << " " << G[i].z;
            ASSERT_EQ(batch[i].count, want.hits.count);
            for (int h = 0; h < want.hits.count; ++h) {
              ASSERT_EQ(std::memcmp(&one.hits.hits[h], &want.hits.hits[h], sizeof(Vec3)), 0);
              ASSERT_EQ(std::memcmp(&batch[i].hits[h], &want.hits.hits[h], sizeof(Vec3)), 0);
              ASSERT_EQ(one.faces.face[h], want.faces.face[h]);
              ASSERT_EQ(faces[i].face[h], want.faces.face[h]);
            }
          }
        }
      }
    }
  }
  // The sweep must reach both the mend and the band just inside the faces where the
  // filter's margins lie, or it shows nothing about them.
  EXPECT_GT(mended, lines / 100);
  EXPECT_GT(nearTheBorder, lines / 100);
}

// --- The face that accepted each hit ---

struct FaceCase {
  const char* name;
  Vec3 F, G;
  int count;
  Face face0, face1;  // only the first `count` are compared
};

void ExpectFaces(const FaceCase& c) {
  SCOPED_TRACE(c.name);
  const BoxHitsOnFaces r = IntersectLineBoxOnFaces(c.F, c.G);
  ASSERT_EQ(r.hits.count, c.count);
  const Face expected[2] = {c.face0, c.face1};
  for (int k = 0; k < c.count; ++k) EXPECT_EQ(r.faces.face[k], expected[k]) << "hit " << k;
  BoxHits batchHits[1];
  BoxFaces batchFaces[1];
  IntersectLineBoxes(c.F, &c.G, 1, batchHits, batchFaces);
  ASSERT_EQ(batchHits[0].count, c.count);
  for (int k = 0; k < c.count; ++k) EXPECT_EQ(batchFaces[0].face[k], expected[k]) << "batch hit " << k;
}

constexpr Face kNoFace = Face::XMinus;

TEST(IntersectLineBoxOnFaces, NamesTheFaceEachHitWasAcceptedOn) {
  using enum Face;
  const FaceCase cases[] = {
      {"along the x axis", {-200, 0, 0}, {200, 0, 0}, 2, XMinus, XPlus},
      {"reversed direction keeps face order", {200, 0, 0}, {-200, 0, 0}, 2, XMinus, XPlus},
      {"enters x = -100, leaves z = +100", {-300, 20, -60}, {100, 20, 140}, 2, XMinus, ZPlus},
      {"parallel to y", {0, -200, 0}, {0, 200, 0}, 2, YMinus, YPlus},
      {"parallel to z", {30, 40, -200}, {30, 40, 200}, 2, ZMinus, ZPlus},
      {"in the face x = -100, along z", {-100, 50, 20}, {-100, 50, 300}, 2, ZMinus, ZPlus},
      {"misses", {-200, 0, 0}, {0, 300, 0}, 0, kNoFace, kNoFace},
  };
  for (const FaceCase& c : cases) ExpectFaces(c);
}

// On an edge or a corner the point's coordinates would name two or three faces; the face
// is the one the method was trying, and the half-open range decides which of them accept,
// or, for an end that replaced the method's hits, the first face through it.
TEST(IntersectLineBoxOnFaces, EdgesAndCornersGiveTheFacesThatAccepted) {
  using enum Face;
  const FaceCase cases[] = {
      {"along edge y = z = -100: both ends on x faces", {-200, -100, -100}, {200, -100, -100}, 2,
       XMinus, XPlus},
      {"line in plane y = -100", {-200, -100, 0}, {200, -100, 0}, 2, XMinus, XPlus},
      {"through edge x = y = -100: the first face through each end", {-200, -200, 0},
       {0, 0, 0}, 2, XMinus, XPlus},
      {"space diagonal: the corners from x = -100 and x = +100", {-200, -200, -200},
       {200, 200, 200}, 2, XMinus, XPlus},
      {"in through an edge, out through z = +100", {-200, -200, -350}, {0, 0, 250}, 2, XMinus, ZPlus},
      {"touching the edge x = y = -100 from outside: both faces accept", {-200, 0, 0},
       {0, -200, 0}, 2, XMinus, YMinus},
      {"touching the edge x = -100, z = +100: only z = +100 accepts", {-300, 0, 0},
       {100, 0, 200}, 1, ZPlus, kNoFace},
      {"in the face x = -100 from F on it: the ends on y = -100 and y = +100", {-100, 0, 0},
       {-100, 300, 0}, 2, YMinus, YPlus},
      {"in the face x = +100: only x = +100 accepts F", {100, 0, 0}, {100, 300, 0}, 1, XPlus,
       kNoFace},
  };
  for (const FaceCase& c : cases) ExpectFaces(c);
}

// Whatever the line, each hit lies in the plane of its face, and the faces are in the
// order the method tries them.
TEST(IntersectLineBoxOnFaces, EachHitLiesInItsFacesPlane) {
  std::mt19937 rng(1217);
  for (int k = 0; k < 100000; ++k) {
    const Vec3 F{Steering(rng), Steering(rng), Steering(rng)};
    Vec3 G{Steering(rng), Steering(rng), Steering(rng)};
    const int share = std::uniform_int_distribution<int>(0, 7)(rng);
    if (share & 1) G.x = F.x;
    if (share & 2) G.y = F.y;
    const BoxHitsOnFaces r = IntersectLineBoxOnFaces(F, G);
    for (int i = 0; i < r.hits.count; ++i) {
      const Face face = r.faces.face[i];
      const Vec3 h = r.hits.hits[i];
      const float onAxis = face <= Face::XPlus ? h.x : face <= Face::YPlus ? h.y : h.z;
      const float plane = int(face) % 2 == 0 ? -100.0f : 100.0f;
      ASSERT_EQ(onAxis, plane) << "hit " << i << " of " << F.x << " " << F.y << " " << F.z
                               << " / " << G.x << " " << G.y << " " << G.z;
    }
    if (r.hits.count == 2) {
      ASSERT_LT(int(r.faces.face[0]), int(r.faces.face[1]));
    }
  }
}

}  // namespace
}  // namespace quorvex
