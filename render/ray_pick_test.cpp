// Tests of picking: the distance to a drawn line against what the raster canvas really
// colors, the ray pixels against what the ray pass really draws, and the ray picked
// against a brute-force reading of the frame's pixels.
#include "render/ray_pick.h"

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "render/primitives.h"
#include "render/raster_canvas.h"
#include "render/recording_canvas_test.h"

namespace quorvex {
namespace {

constexpr std::uint32_t kBackground = 0xFF000000u;

// One line drawn alone on a W x H raster canvas.
RasterCanvas DrawnAlone(Pixel a, Pixel b, int penWidth, int W, int H) {
  RasterCanvas canvas;
  canvas.SetSize(W, H);
  canvas.SetPenColor(clBlack);
  canvas.SetBrushColor(clBlack);
  canvas.Rectangle(0, 0, W, H);
  canvas.SetPenColor(clWhite);
  canvas.SetPenWidth(penWidth);
  canvas.MoveTo(a.x, a.y);
  canvas.LineTo(b.x, b.y);
  return canvas;
}

// The squared distance from p to the nearest colored pixel within 3, by looking.
std::optional<int> NearestColored(const RasterCanvas& canvas, Pixel p) {
  std::optional<int> best;
  for (int y = p.y - 3; y <= p.y + 3; ++y) {
    for (int x = p.x - 3; x <= p.x + 3; ++x) {
      if (x < 0 || y < 0 || x >= canvas.Width() || y >= canvas.Height()) continue;
      if (canvas.Pixel(x, y) == kBackground) continue;
      const int d2 = (x - p.x) * (x - p.x) + (y - p.y) * (y - p.y);
      if (d2 <= 9 && (!best || d2 < *best)) best = d2;
    }
  }
  return best;
}

void ExpectSameAsCanvas(Pixel a, Pixel b, int penWidth, int W, int H) {
  const RasterCanvas canvas = DrawnAlone(a, b, penWidth, W, H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) {
      const std::optional<int> expected = NearestColored(canvas, {x, y});
      const std::optional<int> got = LineDistance2(a, b, penWidth, {x, y}, W, H);
      ASSERT_EQ(got, expected) << "line (" << a.x << ", " << a.y << ") to (" << b.x << ", " << b.y
                               << ") width " << penWidth << ", pixel (" << x << ", " << y << ")";
    }
  }
}

TEST(LineDistance2, MatchesTheRasterCanvasOnHandPickedLines) {
  struct Case {
    Pixel a, b;
  };
  const Case cases[] = {
      {{2, 3}, {30, 3}},     // horizontal
      {{30, 3}, {2, 3}},     // leftwards
      {{5, 1}, {5, 25}},     // vertical
      {{5, 25}, {5, 1}},     // upwards
      {{0, 0}, {39, 29}},    // shallow diagonal
      {{3, 3}, {20, 20}},    // 45 degrees
      {{20, 2}, {25, 28}},   // steep
      {{35, 27}, {4, 9}},    // both directions negative
      {{7, 7}, {8, 7}},      // one pixel
      {{7, 7}, {7, 7}},      // nothing at all
      {{-50, 10}, {90, 12}}, // through the bitmap from far outside
      {{-5, -5}, {-1, 40}},  // just left of it: only what lies inside counts
      {{41, -3}, {43, 35}},  // just right of it
      {{-2147483647, -2147483647}, {2147483647, 2147483647}},  // the 32-bit extremes
      {{20, 15}, {2147483647, 15}},
  };
  for (const Case& c : cases) {
    for (int penWidth : {1, 3}) ExpectSameAsCanvas(c.a, c.b, penWidth, 40, 30);
  }
}

TEST(LineDistance2, MatchesTheRasterCanvasOnRandomLines) {
  std::mt19937 random(13);
  std::uniform_int_distribution<int> near(-20, 60);
  for (int n = 0; n < 300; ++n) {
    const Pixel a{near(random), near(random)}, b{near(random), near(random)};
    ExpectSameAsCanvas(a, b, n % 2 ? 3 : 1, 40, 30);
  }
}

// The segments a recording canvas received, as "width x1 y1 x2 y2".
std::vector<std::string> Segments(const std::vector<std::string>& calls) {
  std::vector<std::string> out;
  std::string width, from;
  for (const std::string& c : calls) {
    if (c.rfind("PenWidth ", 0) == 0) width = c.substr(9);
    if (c.rfind("MoveTo ", 0) == 0) from = c.substr(7);
    if (c.rfind("LineTo ", 0) == 0) out.push_back(width + " " + from + " " + c.substr(7));
  }
  return out;
}

std::string Segment(int width, Pixel a, Pixel b) {
  return std::to_string(width) + " " + std::to_string(a.x) + " " + std::to_string(a.y) + " " +
         std::to_string(b.x) + " " + std::to_string(b.y);
}

TEST(PixelsOfRay, AreThePixelsTheRayPassDraws) {
  struct Case {
    const char* name;
    SliderPositions s;
    int W, H;
  };
  SliderPositions gridThroughCentre;
  gridThroughCentre.gridDist = 0;
  SliderPositions swung{37, -61, 112, 350, 9, 640, 80, 20, -15, 30};
  SliderPositions inside{0, 0, 0, 50, 7, 300, 150, 10, 0, 0};
  SliderPositions large{-120, 45, 10, 200, 64, 200, 200, 20, 0, 30};
  SliderPositions behindTheEye{0, 0, 0, 1000, 6, 1000, 1000, 90, 0, 0};
  const Case cases[] = {{"start", {}, 400, 300},
                        {"grid through the centre", gridThroughCentre, 400, 300},
                        {"swung", swung, 640, 480},
                        {"focal point inside", inside, 333, 217},
                        {"64 x 64", large, 1600, 1200},
                        {"behind the eye", behindTheEye, 400, 300}};
  for (const Case& c : cases) {
    const Scene scene = MakeScene(c.s);
    const SceneParams& params = scene.params;
    RecordingCanvas canvas;
    DrawRayPass(canvas, MakeCamera(params.CamX, params.CamY, params.CamZ, c.W, c.H), scene, {});
    std::vector<std::string> expected;
    for (int i = 0; i < params.GridRes; ++i) {
      for (int j = 0; j < params.GridRes; ++j) {
        const RayPixels r = PixelsOfRay(scene, c.W, c.H, {i, j});
        if (r.focal && r.grid) expected.push_back(Segment(1, *r.focal, *r.grid));
        if (r.entry && r.exit) expected.push_back(Segment(3, *r.entry, *r.exit));
      }
    }
    EXPECT_EQ(expected, Segments(canvas.calls)) << c.name;
  }
}

// The ray a brute-force reading of the frame gives at p: every drawn segment rasterised
// alone, the nearest within 3 pixels, the later of two as near.
struct DrawnSegment {
  RasterCanvas alone;
  RayCell cell;
};

std::vector<DrawnSegment> DrawnSegments(const Scene& scene, int W, int H, CheckBoxes boxes) {
  std::vector<DrawnSegment> out;
  for (int i = 0; i < scene.params.GridRes; ++i) {
    for (int j = 0; j < scene.params.GridRes; ++j) {
      const RayPixels r = PixelsOfRay(scene, W, H, {i, j});
      if (boxes.CBray && r.focal && r.grid) out.push_back({DrawnAlone(*r.focal, *r.grid, 1, W, H), {i, j}});
      if (boxes.CBrisc && r.entry && r.exit) out.push_back({DrawnAlone(*r.entry, *r.exit, 3, W, H), {i, j}});
    }
  }
  return out;
}

std::optional<RayCell> PickedByLooking(const std::vector<DrawnSegment>& segments, Pixel p) {
  std::optional<RayCell> picked;
  int best = 10;
  for (const DrawnSegment& s : segments) {
    const std::optional<int> d2 = NearestColored(s.alone, p);
    if (d2 && *d2 <= best) {
      best = *d2;
      picked = s.cell;
    }
  }
  return picked;
}

TEST(PickRay, AgreesWithTheFrameAtEveryPixel) {
  struct Case {
    const char* name;
    SliderPositions s;
    CheckBoxes boxes;
  };
  SliderPositions turned{20, 10, 0, 260, 4, 300, 120, 25, 0, -35};
  const Case cases[] = {{"start", {}, {true, true}},
                        {"chords only", {}, {false, true}},
                        {"rays only", turned, {true, false}},
                        {"turned", turned, {true, true}}};
  const int W = 120, H = 90;
  for (const Case& c : cases) {
    const Scene scene = MakeScene(c.s);
    const std::vector<DrawnSegment> segments = DrawnSegments(scene, W, H, c.boxes);
    int picked = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        const std::optional<RayCell> expected = PickedByLooking(segments, {x, y});
        const std::optional<RayCell> got = PickRay(scene, W, H, c.boxes, {x, y});
        ASSERT_EQ(got.has_value(), expected.has_value()) << c.name << " at " << x << ", " << y;
        if (got) {
          ASSERT_EQ(*got, *expected) << c.name << " at " << x << ", " << y;
          ++picked;
        }
      }
    }
    EXPECT_GT(picked, W * H / 10) << c.name;  // the case really has rays to pick
  }
}

// A ray that touches the cube at one point has that hit, to be ringed, and no chord.
TEST(PixelsOfRay, ASingleHitIsTheEntryAlone) {
  SliderPositions s;
  s.focalDist = 300, s.gridDist = 100, s.gridSize = 600, s.gridRes = 3;
  const Scene scene = MakeScene(s);
  const RayPixels touching = PixelsOfRay(scene, 400, 300, {1, 2});  // touches the edge x = -100, y = +100
  ASSERT_TRUE(touching.entry.has_value());
  EXPECT_FALSE(touching.exit.has_value());
  const Camera camera = MakeCamera(scene.params.CamX, scene.params.CamY, scene.params.CamZ, 400, 300);
  const std::optional<Pixel> corner = PixelOf(camera, {-100, 100, 0});
  ASSERT_TRUE(corner.has_value());
  EXPECT_EQ(touching.entry->x, corner->x);
  EXPECT_EQ(touching.entry->y, corner->y);
  const RayPixels through = PixelsOfRay(scene, 400, 300, {1, 1});
  EXPECT_TRUE(through.entry && through.exit);
}

TEST(PickRay, KnownRaysOfTheStartFrame) {
  // At 400 x 300 the rays of row 2 lie in the plane z = 0, on the picture's centre row
  // y = 150 from the focal point on the left; their chords are drawn 3 pixels wide
  // (rows 149 to 151), and of the five the last drawn, (2, 4), reaches past the centre.
  // The rows below start at the focal point too but are some 15 pixels lower by the
  // cube's centre.
  const Scene scene = MakeScene({});
  const RayPixels last = PixelsOfRay(scene, 400, 300, {2, 4});
  ASSERT_TRUE(last.entry && last.exit);
  ASSERT_EQ(last.entry->y, 150);
  ASSERT_EQ(last.exit->y, 150);
  ASSERT_LT(last.entry->x, 200);
  ASSERT_GT(last.exit->x, 200);
  struct Case {
    Pixel at;
    CheckBoxes boxes;
    std::optional<RayCell> picked;
  };
  const Case cases[] = {
      {{200, 150}, {true, true}, RayCell{2, 4}},
      {{200, 150}, {false, true}, RayCell{2, 4}},
      {{200, 150}, {true, false}, RayCell{2, 4}},
      {{200, 150}, {false, false}, std::nullopt},  // nothing drawn, nothing picked
      {{200, 154}, {true, true}, RayCell{2, 4}},   // 3 below the chords' band
      {{200, 155}, {true, true}, std::nullopt},    // 4 below it
      {{200, 152}, {true, false}, RayCell{2, 4}},  // 2 below the one-pixel rays
      {{200, 154}, {true, false}, std::nullopt},   // 4 below them
      {{-1, 150}, {true, true}, std::nullopt},     // outside the picture
      {{400, 150}, {true, true}, std::nullopt},
      {{5, 5}, {true, true}, std::nullopt},        // far from every ray
  };
  for (const Case& c : cases) {
    EXPECT_EQ(PickRay(scene, 400, 300, c.boxes, c.at), c.picked)
        << c.at.x << ", " << c.at.y << " rays " << c.boxes.CBray << " chords " << c.boxes.CBrisc;
  }
}

}  // namespace
}  // namespace quorvex
