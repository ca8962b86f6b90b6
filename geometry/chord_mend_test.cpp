/*
 * Tests CheckChord in two ways. A table of chosen lines pins down the classification, the faces at
 * both ends, the places of the method's hits, and that an unmended result equals its input. A
 * seeded random run then checks the chord itself, comparing the distance between the two hits with
 * the length VoxelPath gives on a one-voxel grid. In both, SlopeMethod runs first on the same F
 * and G, because CheckChord takes its result as input.
 */
#include "geometry/chord_mend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "geometry/voxel_path.h"

namespace quorvex {
namespace {

// Bit f for Face f, the numbering CheckChord uses, so the sets compare directly.
constexpr FaceSet Bit(Face f) { return FaceSet(1u << int(f)); }

struct CheckCase {
  const char* name;
  Vec3 F, G;
  LineInCube line;
  bool mended;
  FaceSet entry, exit;  // compared where the line runs through the cube
  int count;            // of the method's hits whose places are compared
  HitPlace place0, place1;
};

TEST(CheckChord, HowTheLineMeetsTheCubeAndWhereTheMethodsHitsLie) {
  using enum Face;
  using enum HitPlace;
  using enum LineInCube;
  // The line F + alpha (G - F) does not stop at G: in the second case x = y = -100 at alpha 0.5
  // and +100 at 1.5. In the first, x = -100 at 0.5 and z = +100 at 0.8, before x = +100 at 1. In
  // the first touching case x enters at 0.5 just as z leaves, so the stretch is one point.
  const CheckCase cases[] = {
      {"through two faces: right as it is", {-300, 20, -60}, {100, 20, 140}, RunsThrough, false,
       Bit(XMinus), Bit(ZPlus), 2, Entry, Exit},
      {"through the edge x = y = -100: both hits at the entry", {-200, -200, 0}, {0, 0, 0},
       RunsThrough, true, Bit(XMinus) | Bit(YMinus), Bit(XPlus) | Bit(YPlus), 2, Entry, Entry},
      {"the space diagonal: both hits at the entry corner", {-200, -200, -200}, {200, 200, 200},
       RunsThrough, true, Bit(XMinus) | Bit(YMinus) | Bit(ZMinus),
       Bit(XPlus) | Bit(YPlus) | Bit(ZPlus), 2, Entry, Entry},
      {"out through the edge x = y = +100: one hit", {-300, -100, 0}, {100, 100, 0}, RunsThrough,
       true, Bit(XMinus), Bit(XPlus) | Bit(YPlus), 1, Entry, Entry},
      {"in the plane x = -100: F is no crossing", {-100, 0, 0}, {-100, 300, 0}, RunsThrough, true,
       Bit(YMinus), Bit(YPlus), 2, InPlane, Entry},
      {"in the plane y = -100: right as it is", {-200, -100, 0}, {200, -100, 0}, RunsThrough,
       false, Bit(XMinus), Bit(XPlus), 2, Entry, Exit},
      {"touching a +100 edge", {-300, 0, 0}, {100, 0, 200}, Touches, false, 0, 0, 0, Entry, Entry},
      {"touching a -100 edge from outside", {-200, 0, 0}, {0, -200, 0}, Touches, false, 0, 0, 0,
       Entry, Entry},
      {"in the plane x = +100", {100, 0, 0}, {100, 300, 0}, InPlusPlane, false, 0, 0, 0, Entry, Entry},
      {"misses", {-200, 0, 0}, {0, 300, 0}, Misses, false, 0, 0, 0, Entry, Entry},
      {"F == G", {0, 0, 0}, {0, 0, 0}, NoLine, false, 0, 0, 0, Entry, Entry},
  };
  for (const CheckCase& c : cases) {
    SCOPED_TRACE(c.name);
    const BoxHitsOnFaces method = SlopeMethod(c.F, c.G);
    const ChordCheck check = CheckChord(c.F, c.G, method);
    EXPECT_EQ(check.line, c.line);
    EXPECT_EQ(check.mended, c.mended);
    // For other lines CheckChord returns before it fills the face sets and places.
    if (c.line == RunsThrough) {
      EXPECT_EQ(check.entryFaces, c.entry);
      EXPECT_EQ(check.exitFaces, c.exit);
      const HitPlace places[2] = {c.place0, c.place1};
      for (int k = 0; k < c.count; ++k) EXPECT_EQ(check.place[k], places[k]) << "hit " << k;
    }
    if (!c.mended) {
      // Kept bit for bit.
      ASSERT_EQ(check.hits.hits.count, method.hits.count);
      for (int k = 0; k < method.hits.count; ++k) {
        EXPECT_EQ(check.hits.hits.hits[k].x, method.hits.hits[k].x);
        EXPECT_EQ(check.hits.hits.hits[k].y, method.hits.hits[k].y);
        EXPECT_EQ(check.hits.hits.hits[k].z, method.hits.hits[k].z);
      }
    }
  }
}

float Length(Vec3 a, Vec3 b) {
  const double dx = double(b.x) - a.x, dy = double(b.y) - a.y, dz = double(b.z) - a.z;
  return float(std::sqrt(dx * dx + dy * dy + dz * dz));
}

// Points on the cube's planes, its centre planes and around: lines through edges,
// corners and faces, and ordinary ones.
float Coordinate(std::mt19937& rng) {
  if (std::uniform_int_distribution<int>(0, 2)(rng) == 0) {
    return std::uniform_real_distribution<float>(-400.0f, 400.0f)(rng);
  }
  // Multiples of 50 are exact in float; factors of -2 and 2 land on face planes, so crossings that
  // tie exactly do come up.
  return 50.0f * float(std::uniform_int_distribution<int>(-8, 8)(rng));
}

// Every line that runs a positive length through the cube has a chord as long as its
// exact length inside it (the one-voxel path), within the roundings of its ends; every
// other line has no path.
TEST(CheckChord, EveryLineThroughTheCubeGetsItsWholeChord) {
  std::mt19937 rng(1757);
  std::vector<VoxelStep> path;
  for (int k = 0; k < 200000; ++k) {
    // Braces evaluate left to right, which keeps the order of the draws, and so the points, fixed
    // for the seed.
    const Vec3 F{Coordinate(rng), Coordinate(rng), Coordinate(rng)};
    const Vec3 G{Coordinate(rng), Coordinate(rng), Coordinate(rng)};
    const ChordCheck check = CheckChord(F, G, SlopeMethod(F, G));
    // The vector is reused, so the emptiness check below also needs VoxelPath to drop the previous
    // line's steps.
    VoxelPath(F, G, 1, path);
    const auto where = [&] {
      return ::testing::Message() << F.x << " " << F.y << " " << F.z << " / " << G.x << " "
                                  << G.y << " " << G.z;
    };
    if (check.line != LineInCube::RunsThrough) {
      ASSERT_TRUE(path.empty()) << where();
      continue;
    }
    ASSERT_EQ(path.size(), 1u) << where();
    const BoxHits& hits = check.hits.hits;
    ASSERT_EQ(hits.count, 2) << where();
    const float L = path[0].length;
    // The fixed part covers short chords, where the relative part vanishes; for the space
    // diagonal, L about 346.4, the bound is about 0.0036.
    ASSERT_LE(std::abs(Length(hits.hits[0], hits.hits[1]) - L), 1e-5f * L + 1e-4f) << where();
  }
}

}  // namespace
}  // namespace quorvex
