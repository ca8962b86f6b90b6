// Tests of the page's state (PageState) and of the JSON its script reads (page_json.h),
// without a browser: the frame, the texts and the downloads against the products', and
// the controls, the resets and the drags against every row of kSliders.
#include "web/page_state.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "products/chord_projection.h"
#include "products/frame_products.h"
#include "products/hits_csv.h"
#include "products/method_walk.h"
#include "products/picture_hints.h"
#include "products/ray_explanation.h"
#include "products/ray_text.h"
#include "products/slab_method.h"
#include "render/number_text.h"
#include "render/ray_pass.h"
#include "render/scene.h"
#include "render/svg_canvas.h"
#include "web/page_json.h"

namespace quorvex {
namespace {

// The frame quorvex-render draws for these settings, as 0xFFRRGGBB words.
RasterCanvas Rendered(const FrameSettings& s) {
  RasterCanvas bitmap;
  ProductTargets to;
  to.picture = &bitmap;
  DrawProducts(MakeScene(s.sliders), s.boxes, s.width, s.height, to, s.look, s.pin);
  return bitmap;
}

// The same as the page's RGBA bytes.
std::vector<std::uint8_t> RenderedRgba(const FrameSettings& s) {
  const RasterCanvas bitmap = Rendered(s);
  std::vector<std::uint8_t> rgba;
  RgbaOf({bitmap.Pixels(), std::size_t(bitmap.Width()) * std::size_t(bitmap.Height())}, rgba);
  return rgba;
}

// quorvex-render's --svg document for these settings (at their logical size).
std::string RenderedSvg(const FrameSettings& s) {
  SvgCanvas svg;
  ProductTargets to;
  to.svg = &svg;
  DrawProducts(MakeScene(s.sliders), s.boxes, s.width, s.height, to, s.look, s.pin);
  return svg.Document();
}

// text's lines between its "\n"s.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  for (std::size_t at = 0; at <= text.size();) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    lines.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return lines;
}

TEST(RgbaOf, EachWordBecomesRedGreenBlueOpaque) {
  const std::vector<std::uint32_t> words = {0xFF123456u, 0xFF000000u, 0x00ABCDEFu};
  std::vector<std::uint8_t> rgba;
  RgbaOf(words, rgba);
  EXPECT_EQ(rgba, (std::vector<std::uint8_t>{0x12, 0x34, 0x56, 0xFF, 0, 0, 0, 0xFF, 0xAB, 0xCD, 0xEF, 0xFF}));
}

TEST(PageState, DrawsTheFrameOfItsUrl) {
  const PageStart start = ReadUrlQuery("focal-z=30&grid-res=9&cam-x=20&size=160x120&no-chords");
  PageState page(start);
  page.Draw();
  const RasterCanvas expected = Rendered(start.settings);
  ASSERT_EQ(page.Rgba().size(), std::size_t(160 * 120 * 4));
  std::vector<std::uint8_t> rgba;
  RgbaOf({expected.Pixels(), std::size_t(160 * 120)}, rgba);
  EXPECT_EQ(page.Rgba(), rgba);
  EXPECT_EQ(page.Captions()[0], "Foc. Z (30 deg):");
  EXPECT_EQ(page.Captions()[4], "Grid res. (9x9):");
}

// Without a size in its URL the frame is the picture's CSS size, drawn at the window's
// device scale, lowered past kMaxPagePixels; a size given stays, drawn at 1.
TEST(PageState, FitsThePictureAtTheDeviceScale) {
  struct Case {
    int width, height;
    double ratio;
    int W, H, K;
  };
  const Case cases[] = {
      {374, 280, 3.0, 374, 280, 3},       // a phone
      {1040, 780, 2.0, 1040, 780, 2},     // a laptop: 3.2 M device pixels
      {200, 150, 1.5, 200, 150, 2},       // a ratio between: rounded up, shown scaled down
      {1386, 1040, 1.0, 1386, 1040, 1},   // a large screen
      {2000, 1500, 2.0, 2000, 1500, 1},   // 12 M pixels at 2: drawn at 1
      {3600, 2700, 1.0, 3344, 2508, 1},   // 9.7 M at 1: the logical size lessened, 4:3 kept
      {0, -5, 2.0, 1, 1, 2},              // not laid out yet
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    PageState page(ReadUrlQuery("grid-res=9&cam-x=20"));
    EXPECT_FALSE(page.fixedSize());
    EXPECT_TRUE(page.Fit(c.width, c.height, c.ratio));
    EXPECT_FALSE(page.Fit(c.width, c.height, c.ratio)) << "the same again changes nothing";
    EXPECT_EQ(page.settings().width, c.W);
    EXPECT_EQ(page.settings().height, c.H);
    EXPECT_EQ(page.scale(), c.K);
    EXPECT_LE(static_cast<long long>(c.K * c.K) * c.W * c.H, kMaxPagePixels);
    // The URL keeps no size: the next page fits its own.
    EXPECT_EQ(page.Query(), "grid-res=9&cam-x=20");
  }
  // The canvas is quorvex-render --size WxH --scale K.
  PageState page(ReadUrlQuery("grid-res=9&cam-x=20&no-chords"));
  page.Fit(160, 120, 2.5);
  page.Draw();
  FrameSettings expected = page.settings();
  expected.look.scale = 3;
  const RasterCanvas bitmap = Rendered(expected);
  ASSERT_EQ(bitmap.Width(), 480);
  std::vector<std::uint8_t> rgba;
  RgbaOf({bitmap.Pixels(), std::size_t(480 * 360)}, rgba);
  EXPECT_EQ(page.Rgba(), rgba);

  PageState fixed(ReadUrlQuery("size=160x120"));
  EXPECT_TRUE(fixed.fixedSize());
  EXPECT_FALSE(fixed.Fit(500, 375, 2.0));
  EXPECT_EQ(fixed.settings().width, 160);
  EXPECT_EQ(fixed.scale(), 1);
  EXPECT_EQ(fixed.Query(), "size=160x120");
}

// A tap takes the ray within its radius that lies nearest, where a pointer takes only
// one within kPickRadius.
TEST(PageState, ATapPicksTheNearestRayWithinItsRadius) {
  PageState page(ReadUrlQuery("grid-res=1&no-chords&focal-y=40"));
  page.Fit(400, 300, 1.0);
  page.Draw();
  const RayPixels ray = PixelsOfRay(MakeScene(page.settings().sliders), 400, 300, {0, 0});
  ASSERT_TRUE(ray.focal && ray.grid);
  // A point 8 pixels off the middle of the one ray's line, at right angles to it.
  const double mx = (ray.focal->x + ray.grid->x) / 2.0, my = (ray.focal->y + ray.grid->y) / 2.0;
  const double dx = ray.grid->x - ray.focal->x, dy = ray.grid->y - ray.focal->y, length = std::hypot(dx, dy);
  ASSERT_GT(length, 40);
  const int x = int(std::lround(mx - 8 * dy / length)), y = int(std::lround(my + 8 * dx / length));
  ASSERT_TRUE(page.RayAt(int(std::lround(mx)), int(std::lround(my))));
  EXPECT_FALSE(page.RayAt(x, y));
  EXPECT_FALSE(page.RayNear(x, y, 4));
  EXPECT_EQ(page.RayNear(x, y, 12), (RayCell{0, 0}));
  EXPECT_EQ(page.RayNear(int(std::lround(mx)), int(std::lround(my)), 0), (RayCell{0, 0}));
  // Far from it, nothing within the radius.
  EXPECT_FALSE(page.RayNear(int(std::lround(mx - 40 * dy / length)), int(std::lround(my + 40 * dx / length)), 12));
}

TEST(PageState, SlidersClampAndSayWhetherTheyMoved) {
  PageState page({});
  EXPECT_TRUE(page.Set("focal-z", "180"));
  EXPECT_EQ(page.settings().sliders.focalZDegrees, 180);
  EXPECT_FALSE(page.Set("focal-z", "180"));
  EXPECT_FALSE(page.StepSlider("focal-z", 1));  // already at its end
  EXPECT_TRUE(page.StepSlider("focal-z", -1));
  EXPECT_EQ(page.settings().sliders.focalZDegrees, 178);
  EXPECT_FALSE(page.Set("bogus", "1"));  // no such slider
  EXPECT_FALSE(page.StepSlider("bogus", 1));
  EXPECT_TRUE(page.Set("chords", "false"));
  EXPECT_FALSE(page.Set("chords", "false"));
  EXPECT_FALSE(page.settings().boxes.CBrisc);
  EXPECT_FALSE(page.Set("box-2", "false"));
}

TEST(PageState, EnterResetsOnlyAnglesAndDoubleClickAllSix) {
  PageState page(ReadUrlQuery("focal-z=10&focal-y=20&focal-x=30&focal-dist=300&cam-x=40&cam-y=50&cam-z=60"));
  EXPECT_FALSE(page.ResetSlider("focal-dist"));  // the focal distance is no angle
  EXPECT_EQ(page.settings().sliders.focalDist, 300);
  EXPECT_TRUE(page.ResetSlider("focal-y"));
  EXPECT_EQ(page.settings().sliders.focalYDegrees, 0);
  EXPECT_TRUE(page.ResetAngles());
  const SliderPositions& p = page.settings().sliders;
  for (const int angle : {p.focalZDegrees, p.focalYDegrees, p.focalXDegrees, p.camXDegrees, p.camYDegrees, p.camZDegrees}) EXPECT_EQ(angle, 0);
  EXPECT_EQ(p.focalDist, 300);
  EXPECT_FALSE(page.ResetAngles());
}

TEST(PageState, DragTurnsTheCameraAndShiftDragSwingsTheFocalPoint) {
  PageState page(ReadUrlQuery("cam-z=170&focal-y=5"));
  EXPECT_FALSE(page.DragTo(5, 5));  // no drag begun
  page.DragStart(false);
  // Right turns the camera's Z angle up (past 180 to -179...), down its X angle down.
  EXPECT_TRUE(page.DragTo(30, 10));
  EXPECT_EQ(page.settings().sliders.camZDegrees, -160);
  EXPECT_EQ(page.settings().sliders.camXDegrees, -10);
  EXPECT_TRUE(page.DragTo(0, 0));  // back at the press: the angles of the press
  EXPECT_EQ(page.settings().sliders.camZDegrees, 170);
  EXPECT_EQ(page.settings().sliders.camXDegrees, 0);
  page.DragStart(true);
  EXPECT_TRUE(page.DragTo(-20, -7));
  EXPECT_EQ(page.settings().sliders.focalZDegrees, -20);
  EXPECT_EQ(page.settings().sliders.focalYDegrees, 12);
  EXPECT_EQ(page.settings().sliders.camZDegrees, 170);
  EXPECT_FALSE(page.DragTo(-20, -7));
}

TEST(PageState, PickedRayTextsAreTheWindowsAndThePinFollowsTheGrid) {
  PageState page(ReadUrlQuery("voxels=4"));
  page.Draw();
  // The default frame's centre ray runs along the x axis, through the picture's middle
  // row: every pixel from the focal point to the grid point on row 150 is that ray's
  // or, nearer the cube, one of those drawn over it on that row.
  const std::optional<RayCell> cell = page.RayAt(60, 150);
  ASSERT_TRUE(cell);
  std::vector<RayRecord> rays;
  ProductTargets to;
  to.rays = &rays;
  DrawProducts(MakeScene(page.settings().sliders), page.settings().boxes, 400, 300, to);
  const RayRecord& ray = rays[std::size_t(cell->row * 5 + cell->column)];
  EXPECT_EQ(page.RayText(*cell), RayText(ray, 4));
  EXPECT_EQ(page.MethodText(*cell), ExplainMethod(TraceMethod(ray.focal, ray.grid)));
  EXPECT_NE(page.RayText(*cell).find("Voxel grid 4:"), std::string::npos);

  EXPECT_EQ(page.PinJson(), "null");
  page.Pin(RayCell{4, 4});
  page.Draw();
  const std::string pin = page.PinJson();
  EXPECT_EQ(pin.rfind("{\"ray\":[", 0), 0u) << pin;
  EXPECT_NE(pin.find("\"voxels\":[["), std::string::npos) << pin;
  EXPECT_NE(pin.find("\"hits\":[["), std::string::npos) << pin;
  EXPECT_TRUE(page.Set("grid-res", "3"));  // grid 3 x 3 has no row 4
  page.Draw();
  EXPECT_FALSE(page.Pinned());
  EXPECT_EQ(page.PinJson(), "null");
}

TEST(PageState, DownloadsAreTheProductsOfTheShownFrame) {
  PageState page(ReadUrlQuery("grid-res=3&focal-z=20&size=100x80"));
  page.Draw();
  std::vector<RayRecord> rays;
  SvgCanvas svg;
  ProductTargets to;
  to.rays = &rays;
  to.svg = &svg;
  DrawProducts(MakeScene(page.settings().sliders), page.settings().boxes, 100, 80, to);
  EXPECT_EQ(page.HitsCsv(), HitsCsv(rays));
  EXPECT_EQ(page.Svg(), svg.Document());
  // A picture fitted to the page at a device scale: its SVG is that of its logical size.
  PageState fitted(ReadUrlQuery("grid-res=3&focal-z=20"));
  fitted.Fit(100, 80, 2.0);
  fitted.Draw();
  EXPECT_EQ(fitted.scale(), 2);
  EXPECT_EQ(fitted.Svg(), svg.Document());
  EXPECT_EQ(fitted.HitsCsv(), HitsCsv(rays));
  // A change of the sliders without a redraw leaves the downloads those of the frame shown.
  EXPECT_TRUE(page.Set("grid-res", "7"));
  EXPECT_EQ(page.HitsCsv(), HitsCsv(rays));
}

TEST(PageState, GridOfRaysIsTheLooksGrid) {
  PageState page(ReadUrlQuery("grid-res=4&focal-z=30&size=120x90"));
  EXPECT_FALSE(page.settings().look.grid);
  EXPECT_TRUE(page.Set("show-grid", "true"));
  page.Draw();
  FrameSettings expected = page.settings();
  EXPECT_TRUE(expected.look.grid);
  EXPECT_EQ(page.Rgba(), RenderedRgba(expected));
  expected.look.grid = false;
  EXPECT_NE(page.Rgba(), RenderedRgba(expected));
  EXPECT_EQ(page.Query(), "focal-z=30&grid-res=4&show-grid&size=120x90");
}

// The walk's steps cover the method text's last lines: a step's lines are counted back
// from its end. A step outside the walk, or a walk longer than the text, marks none.
TEST(WalkJson, AStepsLinesCountBackFromTheEndOfTheText) {
  const std::vector<WalkStep> walk = {{std::nullopt, {"a"}}, {std::nullopt, {"b"}}, {std::nullopt, {"c", "d"}}};
  const struct {
    int step;
    std::size_t lines;
    const char* json;
  } cases[] = {
      {0, 6, R"({"step":0,"steps":3,"first":0,"count":0})"},
      {1, 6, R"({"step":1,"steps":3,"first":2,"count":1})"},
      {2, 6, R"({"step":2,"steps":3,"first":3,"count":1})"},
      {3, 6, R"({"step":3,"steps":3,"first":4,"count":2})"},
      {3, 4, R"({"step":3,"steps":3,"first":2,"count":2})"},
      {4, 6, R"({"step":0,"steps":3,"first":0,"count":0})"},
      {-1, 6, R"({"step":0,"steps":3,"first":0,"count":0})"},
      {1, 3, R"({"step":0,"steps":3,"first":0,"count":0})"},
  };
  for (const auto& c : cases) EXPECT_EQ(WalkJson(walk, c.step, c.lines), c.json) << c.step << " " << c.lines;
  EXPECT_EQ(WalkJson({}, 1, 5), R"({"step":0,"steps":0,"first":0,"count":0})");
}

// Next and Previous walk the pinned ray's steps and stop at both ends; each step's
// picture is quorvex-render --pin ROW,COLUMN --step K's, and its lines are marked.
TEST(PageState, WalkStepsThroughThePinnedRayWithinItsBounds) {
  // The ray through the corner of a wide grid, which leaves through an edge.
  PageState page(ReadUrlQuery("grid-size=500&grid-dist=0&size=200x150&voxels=4"));
  page.Draw();
  EXPECT_EQ(page.WalkSteps(), 0);
  EXPECT_FALSE(page.StepWalk(1)) << "nothing pinned";
  EXPECT_EQ(page.walkStep(), 0);
  const RayCell cell{3, 3};
  page.Pin(cell);
  page.Draw();
  ASSERT_EQ(page.WalkSteps(), kWalkSteps);
  EXPECT_FALSE(page.StepWalk(-1));
  EXPECT_EQ(page.walkStep(), 0);

  FrameSettings expected = page.settings();
  const std::vector<std::uint8_t> plain = RenderedRgba(expected);
  EXPECT_EQ(page.Rgba(), plain) << "at step 0 the page's pin is drawn over the picture";
  std::vector<RayRecord> rays;
  ProductTargets to;
  to.rays = &rays;
  DrawProducts(MakeScene(expected.sliders), expected.boxes, 200, 150, to);
  const RayRecord& ray = rays[std::size_t(3 * 5 + 3)];
  const std::vector<WalkStep> walk = WalkMethod(TraceMethod(ray.focal, ray.grid));
  const std::vector<std::string> method = LinesOf(page.MethodText(cell));
  // What WalkJson counts on: the steps' lines are the text's last ones, in order.
  std::vector<std::string> stepLines;
  for (const WalkStep& w : walk) stepLines.insert(stepLines.end(), w.lines.begin(), w.lines.end());
  ASSERT_LE(stepLines.size(), method.size());
  EXPECT_TRUE(std::equal(stepLines.rbegin(), stepLines.rend(), method.rbegin()));

  for (int k = 1; k <= kWalkSteps; ++k) {
    SCOPED_TRACE(k);
    EXPECT_TRUE(page.StepWalk(1));
    EXPECT_EQ(page.walkStep(), k);
    page.Draw();
    expected.pin = PinnedRay{cell, 4, k};
    EXPECT_EQ(page.Rgba(), RenderedRgba(expected));
    const std::string panel = page.PanelJson(cell);
    EXPECT_TRUE(panel.ends_with(",\"walk\":" + WalkJson(walk, k, method.size()) + "}")) << panel;
  }
  EXPECT_FALSE(page.StepWalk(1)) << "past the last step";
  EXPECT_EQ(page.walkStep(), kWalkSteps);
  for (int k = kWalkSteps - 1; k >= 0; --k) EXPECT_TRUE(page.StepWalk(-1)) << k;
  EXPECT_FALSE(page.StepWalk(-1));
  page.Draw();
  EXPECT_EQ(page.Rgba(), plain);

  // The same ray pinned again keeps its step; another, or none, starts again at 0.
  EXPECT_TRUE(page.StepWalk(1));
  page.Pin(cell);
  EXPECT_EQ(page.walkStep(), 1);
  page.Pin(RayCell{0, 0});
  EXPECT_EQ(page.walkStep(), 0);
  EXPECT_TRUE(page.StepWalk(1));
  page.Pin(std::nullopt);
  EXPECT_EQ(page.walkStep(), 0);
  EXPECT_FALSE(page.StepWalk(1));
  // A grid that loses the pinned ray loses its step too.
  page.Pin(cell);
  page.Draw();
  EXPECT_TRUE(page.StepWalk(1));
  EXPECT_TRUE(page.Set("grid-res", "3"));
  page.Draw();
  EXPECT_FALSE(page.Pinned());
  EXPECT_EQ(page.walkStep(), 0);
  EXPECT_EQ(page.WalkSteps(), 0);
}

// With "Pinned ray in downloads" the PNG and the SVG are quorvex-render's with --pin,
// its voxels and the step shown; without it, or without a pin, they are as ever.
TEST(PageState, DownloadsHoldThePinWhenAsked) {
  PageState page(ReadUrlQuery("grid-size=500&grid-dist=0&voxels=4"));
  page.Fit(100, 75, 2.0);
  page.Draw();
  FrameSettings logical = page.settings();
  ASSERT_EQ(page.scale(), 2);
  const std::string plain = RenderedSvg(logical);
  page.SetPinInDownloads(true);
  EXPECT_FALSE(page.DownloadPin()) << "nothing pinned";
  EXPECT_TRUE(page.DownloadRgba().empty());
  EXPECT_EQ(page.Svg(), plain);

  page.Pin(RayCell{3, 3});
  page.Draw();
  page.SetPinInDownloads(false);
  EXPECT_FALSE(page.DownloadPin());
  EXPECT_TRUE(page.DownloadRgba().empty());
  EXPECT_EQ(page.Svg(), plain);
  // A step puts the pin into the picture; the downloads still leave it out.
  FrameSettings scaled = logical;
  scaled.look.scale = 2;
  page.StepWalk(1);
  page.Draw();
  EXPECT_EQ(page.Svg(), plain);
  EXPECT_EQ(page.DownloadRgba(), RenderedRgba(scaled));
  EXPECT_NE(page.Rgba(), page.DownloadRgba());
  page.StepWalk(-1);
  page.Draw();

  page.SetPinInDownloads(true);
  for (const int step : {0, 4}) {
    SCOPED_TRACE(step);
    while (page.walkStep() < step) page.StepWalk(1);
    page.Draw();
    logical.pin = PinnedRay{RayCell{3, 3}, 4, step};
    scaled = logical;
    scaled.look.scale = 2;
    ASSERT_TRUE(page.DownloadPin());
    EXPECT_EQ(page.Svg(), RenderedSvg(logical));
    EXPECT_EQ(page.DownloadRgba(), RenderedRgba(scaled));
  }
  // At a step the picture itself is the download's.
  EXPECT_EQ(page.Rgba(), page.DownloadRgba());
}

TEST(PageState, ProjectionAndItsLegend) {
  PageState page(ReadUrlQuery("grid-res=4"));
  page.ShowProjection(true);
  page.Draw();
  const ChordProjection& p = page.Projection();
  EXPECT_EQ(p.n, 4);
  EXPECT_EQ(page.ProjectionRgba().size(), std::size_t(p.Side()) * std::size_t(p.Side()) * 4);
  EXPECT_EQ(page.ProjectionLegend().substr(0, 2), "0\n");
  EXPECT_NE(page.ProjectionLegend().find("; black: no chord"), std::string::npos);
  // Two rays a side on a grid 1000 wide, its points at y, z = +-250 on x = 0, from the
  // focal point at (-1000, 0, 0): at x = -100 each line is at y, z = +-225, and it
  // leaves the cube's x range at +-250, beside it all the way.
  PageState away(ReadUrlQuery("grid-res=2&grid-size=1000&focal-dist=1000&grid-dist=0"));
  away.ShowProjection(true);
  away.Draw();
  EXPECT_FALSE(away.Projection().longest);
  EXPECT_EQ(away.ProjectionLegend(), "no ray has a chord");
}

TEST(PageState, ProjectionPixelsFallInTheirRaysCells) {
  PageState page(ReadUrlQuery("grid-res=3"));
  page.Draw();
  EXPECT_FALSE(page.ProjectionCellAt(0, 0)) << "no projection is shown";
  page.ShowProjection(true);
  page.Draw();
  const int k = page.Projection().k, side = page.Projection().Side();
  ASSERT_GT(k, 1);
  struct Case {
    int x, y;
    std::optional<RayCell> cell;
  };
  const Case cases[] = {
      {0, 0, RayCell{0, 0}},          {k - 1, k - 1, RayCell{0, 0}},       {k, 0, RayCell{0, 1}},
      {0, k, RayCell{1, 0}},          {side - 1, 0, RayCell{0, 2}},        {side - 1, side - 1, RayCell{2, 2}},
      {-1, 0, std::nullopt},          {0, -1, std::nullopt},               {side, 0, std::nullopt},
      {0, side, std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(page.ProjectionCellAt(c.x, c.y), c.cell) << c.x << "," << c.y;
}

TEST(PageState, ColourRangeByItsWordAsProjectChordsMakesIt) {
  PageState page(ReadUrlQuery("grid-res=6&focal-z=30&cam-x=20"));
  page.ShowProjection(true);
  EXPECT_EQ(page.projectionRange(), ProjectionRange::Full);
  EXPECT_FALSE(page.SetProjectionRange("full"));  // already
  EXPECT_FALSE(page.SetProjectionRange("bogus"));
  EXPECT_TRUE(page.SetProjectionRange("chords"));
  EXPECT_FALSE(page.SetProjectionRange("chords"));
  page.Draw();
  std::vector<RayRecord> rays;
  ProductTargets to;
  to.rays = &rays;
  DrawProducts(MakeScene(page.settings().sliders), page.settings().boxes, 400, 300, to);
  for (const ProjectionRange range : {ProjectionRange::Chords, ProjectionRange::Full}) {
    if (range == ProjectionRange::Full) {
      EXPECT_TRUE(page.SetProjectionRange("full"));
      page.Draw();
    }
    const ChordProjection expected = ProjectChords(rays, 6, range);
    EXPECT_EQ(page.Projection().pixels, expected.pixels) << ProjectionRangeName(range);
    std::string low, high;
    AppendFloat(low, *expected.shortest);
    AppendFloat(high, *expected.longest);
    EXPECT_EQ(page.ProjectionLegend(),
              range == ProjectionRange::Chords ? low + "\n" + high + "\nfrom the shortest chord; black: no chord"
                                               : "0\n" + high + "\nshortest " + low + "; black: no chord");
  }
  // The two ranges colour the cells apart where the chords differ in length.
  EXPECT_NE(ProjectChords(rays, 6, ProjectionRange::Chords).pixels, ProjectChords(rays, 6, ProjectionRange::Full).pixels);
}

TEST(PinFrameWidth, TwoDevicePixelsOfThePictureAsShown) {
  struct Case {
    int side, screen, width;
  };
  const Case cases[] = {
      {512, 320, 3},   // 512 pixels on 320: 3.2
      {512, 640, 2},   // 512 on 640: never enlarged, 2 of its own
      {512, 1024, 2},  //
      {511, 160, 6},   // 6.39
      {300, 200, 3},   // 3 exactly
      {500, 400, 3},   // 2.5 rounds up
      {50, 400, 2},    //
      {1000, 100000, 2},
      {512, 0, 2},  // not known
      {0, 320, 2},
      {4096, 64, 128},
  };
  for (const Case& c : cases) EXPECT_EQ(PinFrameWidth(c.side, c.screen), c.width) << c.side << " on " << c.screen;
}

TEST(FrameCell, ARingInsideTheCellsEdgesInThePinColour) {
  struct Case {
    int side, k;
    RayCell cell;
    int width;
  };
  const Case cases[] = {
      {12, 4, {0, 0}, 1}, {12, 4, {1, 2}, 1}, {12, 4, {2, 1}, 2}, {15, 5, {1, 1}, 2}, {16, 8, {1, 0}, 3},
      {3, 1, {2, 2}, 2},  {12, 4, {3, 0}, 1},  // no row 3: nothing
      {12, 4, {0, -1}, 1},
  };
  const std::uint8_t pin[4] = {std::uint8_t(kPinColor >> 16), std::uint8_t(kPinColor >> 8), std::uint8_t(kPinColor), 0xFF};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> rgba(std::size_t(c.side * c.side * 4));
    for (std::size_t b = 0; b < rgba.size(); ++b) rgba[b] = std::uint8_t(b % 4 == 3 ? 0xFF : 7 * b);
    const std::vector<std::uint8_t> before = rgba;
    FrameCell(rgba, c.side, c.k, c.cell, c.width);
    for (int y = 0; y < c.side; ++y) {
      for (int x = 0; x < c.side; ++x) {
        const int dx = x - c.cell.column * c.k, dy = y - c.cell.row * c.k;
        const bool inCell = dx >= 0 && dy >= 0 && dx < c.k && dy < c.k;
        const bool ring = inCell && (dx < c.width || dy < c.width || dx >= c.k - c.width || dy >= c.k - c.width);
        const std::size_t at = std::size_t(y * c.side + x) * 4;
        const std::vector<std::uint8_t> got(rgba.begin() + std::ptrdiff_t(at), rgba.begin() + std::ptrdiff_t(at + 4));
        const std::vector<std::uint8_t> want = ring ? std::vector<std::uint8_t>(pin, pin + 4)
                                                    : std::vector<std::uint8_t>(before.begin() + std::ptrdiff_t(at),
                                                                                before.begin() + std::ptrdiff_t(at + 4));
        EXPECT_EQ(got, want) << "side " << c.side << " cell " << c.cell.row << "," << c.cell.column << " at " << x
                             << "," << y;
      }
    }
  }
}

TEST(PageState, PinnedCellIsFramedInTheProjectionOnly) {
  PageState page(ReadUrlQuery("grid-res=4"));
  page.ShowProjection(true);
  page.SetProjectionScreenSide(320);
  page.Draw();
  std::vector<std::uint8_t> plain;
  RgbaOf(page.Projection().pixels, plain);
  EXPECT_EQ(page.ProjectionRgba(), plain) << "nothing pinned, nothing framed";
  page.Pin(RayCell{1, 2});
  page.Draw();
  const int side = page.Projection().Side(), k = page.Projection().k;
  std::vector<std::uint8_t> framed = plain;
  FrameCell(framed, side, k, {1, 2}, PinFrameWidth(side, 320));
  EXPECT_EQ(page.ProjectionRgba(), framed);
  EXPECT_NE(framed, plain);
  // The picture itself carries no frame: the pin is drawn over it by the page.
  PageState unpinned(ReadUrlQuery("grid-res=4"));
  unpinned.Draw();
  EXPECT_EQ(page.Rgba(), unpinned.Rgba());
}

TEST(PageJson, ASentenceIsALineOfWordsEndingInAFullStopOrAColon) {
  struct Case {
    const char* line;
    bool sentence;
  };
  const Case cases[] = {
      {"Ray row 2, column 3", false},
      {"Focal point (-200, 0, 0)", false},
      {"Hit 1 on x- at (-100, -100, 0)", false},
      {"Chord 282.8427", false},
      {"Misses the cube", false},
      {"Voxel grid 4: 4 voxels", false},
      {"...", false},
      {"Slopes: y/x 0.1, z/x 0, z/xy 0, y/xz 0.1", false},
      {"x+ (x = 100): y 150: off the face, y 150 is not below 100", false},
      {"hit 1 at t 0.25, the entry", false},
      {"How the method found the hits", false},
      {"", false},
      {"No chord: the line touches the cube at one point.", true},
      {"The method stops with 2 hits: the chord runs from hit 1 to hit 2.", true},
      {"The method stops with 1 hit, but the line runs through the cube:", true},
      {"Along the ray, t = (h - F)\xc2\xb7(G - F) / |G - F|\xc2\xb2 in double:", true},
      {"Chord 200.", true},
      {"end.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsSentenceLine(c.line), c.sentence) << c.line;
}

TEST(PageJson, TextLinesEachWithWhetherItIsASentence) {
  EXPECT_EQ(TextLinesJson(""), "[]");
  EXPECT_EQ(TextLinesJson("Chord 2"), "[{\"text\":\"Chord 2\",\"sentence\":false}]");
  EXPECT_EQ(TextLinesJson("Ray \"a\"\nNo chord: it is so.\n"),
            "[{\"text\":\"Ray \\\"a\\\"\",\"sentence\":false},{\"text\":\"No chord: it is so.\",\"sentence\":true},"
            "{\"text\":\"\",\"sentence\":false}]");
}

TEST(PageState, PanelLinesOfTheMethodSplitIntoStepsAndSentences) {
  // Every ray of a frame with rejected, skipped and accepted faces: the face lines, the
  // slopes and the hits along the ray are numbers; the stops are sentences.
  PageState page(ReadUrlQuery("grid-res=7&focal-z=30&focal-y=20&cam-x=20&voxels=4"));
  page.Draw();
  int steps = 0, stops = 0;
  for (int row = 0; row < 7; ++row) {
    for (int column = 0; column < 7; ++column) {
      const std::string method = page.MethodText({row, column});
      const std::string json = page.PanelJson({row, column});
      // Not pinned: no walk.
      EXPECT_EQ(json, "{\"ray\":" + TextLinesJson(page.RayText({row, column})) + ",\"method\":" +
                          TextLinesJson(method) + ",\"slabs\":" + TextLinesJson(page.SlabText({row, column})) +
                          ",\"walk\":{\"step\":0,\"steps\":0,\"first\":0,\"count\":0}}");
      std::size_t start = 0;
      while (start <= method.size()) {
        const std::size_t end = std::min(method.find('\n', start), method.size());
        const std::string line = method.substr(start, end - start);
        start = end + 1;
        const bool step = line.size() > 2 && (line[0] == 'x' || line[0] == 'y' || line[0] == 'z') &&
                          (line[1] == '-' || line[1] == '+');
        if (step || line.starts_with("Slopes:") || line.starts_with("hit ")) {
          ++steps;
          EXPECT_FALSE(IsSentenceLine(line)) << line;
        } else if (line.starts_with("The method stops")) {
          ++stops;
          EXPECT_TRUE(IsSentenceLine(line)) << line;
        }
      }
    }
  }
  EXPECT_GE(steps, 49 * 7);
  EXPECT_EQ(stops, 49);
}

TEST(PageState, SetReadsEachSettingByNameAsTheUrlDoes) {
  PageState page({});
  // In turn, on one page: each says whether it changed anything.
  struct Step {
    const char* name;
    const char* value;
    bool changed;
  };
  const Step steps[] = {
      {"focal-z", "-30", true},   {"focal-z", "-30", false},  {"focal-z", "181", false},
      {"focal-z", "+5", false},   {"focal-z", "", false},     {"focal-z", "2.5", false},
      {"grid-res", "0", false},   {"grid-res", "64", true},   {"theme", "light", true},
      {"theme", "light", false},  {"theme", "blue", false},   {"labels", "true", true},
      {"labels", "1", false},     {"labels", "true", false},  {"rays", "false", true},
      {"rays", "no", false},      {"voxels", "8", true},      {"voxels", "8", false},
      {"voxels", "65", false},    {"voxels", "-1", false},    {"voxels", "x", false},
      {"voxels", "5", true},      {"voxels", "0", true},      {"voxels", "0", false},
      {"voxels", "3", true},      {"size", "100x100", false}, {"width", "100", false},
      {"show-grid", "true", true}, {"show-grid", "on", false}, {"grid", "true", false},
      {"no-rays", "", false},     {"--focal-z", "3", false},  {"Focal-Z", "3", false},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(page.Set(step.name, step.value), step.changed) << step.name << "=" << step.value;
  }
  EXPECT_EQ(page.Query(), "focal-z=-30&grid-res=64&no-rays&labels&theme=light&show-grid&voxels=3");
}

TEST(PageState, FollowsEveryRowOfTheSliderTable) {
  for (std::size_t k = 0; k < kSliders.size(); ++k) {
    const Slider& row = kSliders[k];
    const std::string name = row.option + 2;
    SCOPED_TRACE(name);
    // A position other than the start, and not 0, for the resets to show.
    const int other = row.start != row.max ? row.max : row.min;
    ASSERT_NE(other, 0);

    // Its parameter: set by name, written into the URL and read back from it.
    PageState page({});
    EXPECT_TRUE(page.Set(name, std::to_string(other)));
    EXPECT_EQ(page.settings().sliders.*row.position, other);
    const std::string query = page.Query();
    EXPECT_EQ(query, name + "=" + std::to_string(other));
    EXPECT_EQ(ReadUrlQuery(query).settings.sliders.*row.position, other);
    EXPECT_FALSE(page.Set(name, std::to_string(row.max + 1)));
    EXPECT_FALSE(page.Set(name, std::to_string(row.min - 1)));
    EXPECT_EQ(page.settings().sliders.*row.position, other);

    // Enter: back to 0 where the row says so, else left alone.
    EXPECT_EQ(page.ResetSlider(name), row.enterResets);
    EXPECT_EQ(page.settings().sliders.*row.position, row.enterResets ? 0 : other);

    // Page Up and Page Down: the row's page step, within its range.
    PageState paged({});
    EXPECT_EQ(paged.StepSlider(name, 1), row.start < row.max);
    EXPECT_EQ(paged.settings().sliders.*row.position, std::min(row.start + row.pageStep, row.max));
    const int pagesDown = (row.max - row.min) / row.pageStep + 2;  // past the bottom
    for (int n = 0; n < pagesDown; ++n) paged.StepSlider(name, -1);
    EXPECT_EQ(paged.settings().sliders.*row.position, row.min);

    // Its caption, in the table's order.
    paged.Draw();
    const std::string& caption = paged.Captions()[k];
    EXPECT_EQ(caption.rfind(row.captionHead, 0), 0u) << caption;
    EXPECT_TRUE(caption.ends_with(row.captionTail)) << caption;
  }

  // A double-click: the rows with a turn back to 0, the others left alone.
  PageState page({});
  for (const Slider& row : kSliders) page.Set(row.option + 2, std::to_string(row.max));
  EXPECT_TRUE(page.ResetAngles());
  for (const Slider& row : kSliders) {
    EXPECT_EQ(page.settings().sliders.*row.position, row.doubleClickTurn > 0 ? 0 : row.max) << row.option;
  }
  EXPECT_FALSE(page.ResetAngles());

  // A drag, with Shift and without: the row that follows the pointer across turns up by
  // dx, the one that follows it down turns down by dy, no other moves.
  for (const bool shift : {false, true}) {
    PageState dragged({});
    dragged.DragStart(shift);
    EXPECT_TRUE(dragged.DragTo(7, 3));
    for (const Slider& row : kSliders) {
      const bool turned = row.drag != DragAxis::None && row.dragWithShift == shift;
      const int moved = !turned ? 0 : row.drag == DragAxis::Across ? 7 : -3;
      EXPECT_EQ(dragged.settings().sliders.*row.position, row.start + moved) << row.option << " shift " << shift;
    }
  }
}

TEST(VoxelMenu, TheSharedChoicesWithTheShownSideInItsPlace) {
  for (const int shown : {0, 1, 2, 5, 33, 64}) {
    const std::vector<int> menu = VoxelMenu(shown);
    EXPECT_TRUE(std::adjacent_find(menu.begin(), menu.end(), [](int a, int b) { return a >= b; }) == menu.end())
        << shown << ": smallest first, each once";
    for (const int choice : kVoxelGridChoices) EXPECT_NE(std::ranges::find(menu, choice), menu.end()) << shown;
    EXPECT_NE(std::ranges::find(menu, shown), menu.end()) << shown;
    const bool offered = std::ranges::find(kVoxelGridChoices, shown) != kVoxelGridChoices.end();
    EXPECT_EQ(menu.size(), kVoxelGridChoices.size() + (offered ? 0 : 1)) << shown;
  }
}

TEST(PageJson, StringsAreQuotedWithQuotesBackslashesAndControlBytesEscaped) {
  struct Case {
    std::string in;
    std::string json;
  };
  const Case cases[] = {
      {"", R"("")"},
      {"Foc. Z (0 deg):", R"("Foc. Z (0 deg):")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"one\ntwo", R"("one\ntwo")"},
      {std::string("\x01\x1f\t", 3), R"("\u0001\u001f\u0009")"},
      {std::string(1, '\0'), R"("\u0000")"},
      {"caf\xc3\xa9 \xe2\x80\xa6 \x7f", "\"caf\xc3\xa9 \xe2\x80\xa6 \x7f\""},  // UTF-8 and DEL as they are
  };
  for (const Case& c : cases) {
    std::string out = "[";
    AppendJsonString(out, c.in);
    EXPECT_EQ(out, "[" + c.json) << c.in;
  }
}

TEST(PageJson, ColoursAsCssWritesThem) {
  struct Case {
    std::uint32_t rgb;
    const char* css;
  };
  const Case cases[] = {{0xFF00FF, "#ff00ff"}, {0xFF9900, "#ff9900"}, {0x000000, "#000000"},
                        {0x0A0B0C, "#0a0b0c"}, {0x123456, "#123456"}, {0xFFFFFF, "#ffffff"}};
  for (const Case& c : cases) EXPECT_EQ(CssColor(c.rgb), c.css);
}

TEST(PageJson, ACellIsItsRowAndColumnOrNull) {
  EXPECT_EQ(CellJson(std::nullopt), "null");
  EXPECT_EQ(CellJson(RayCell{2, 3}), R"({"row":2,"column":3})");
  // No packing into one number: any row and column go through as they are.
  EXPECT_EQ(CellJson(RayCell{70000, 65536}), R"({"row":70000,"column":65536})");
}

TEST(PageJson, TheSliderTableRowByRow) {
  std::string rows = "[";
  for (const Slider& s : kSliders) {
    if (rows.size() > 1) rows += ',';
    const char* drag = s.drag == DragAxis::Across ? "across" : s.drag == DragAxis::Down ? "down" : "none";
    rows += std::string("{\"name\":\"") + (s.option + 2) + "\",\"title\":\"" + s.title +
            "\",\"min\":" + std::to_string(s.min) + ",\"max\":" + std::to_string(s.max) +
            ",\"start\":" + std::to_string(s.start) + ",\"pageStep\":" + std::to_string(s.pageStep) +
            ",\"tick\":" + std::to_string(s.tickInterval) + ",\"enterResets\":" +
            (s.enterResets ? "true" : "false") + ",\"doubleClickTurn\":" + std::to_string(s.doubleClickTurn) +
            ",\"drag\":\"" + drag + "\",\"dragWithShift\":" + (s.dragWithShift ? "true" : "false") + "}";
  }
  EXPECT_EQ(SlidersJson(), rows + "]");
  for (const Slider& s : kSliders) EXPECT_EQ(SliderNamed(s.option + 2), &s);
  for (const char* other : {"", "--focal-z", "focal", "size", "voxels", "rays"}) EXPECT_FALSE(SliderNamed(other)) << other;
}

TEST(PageJson, SettingsByTheirUrlNamesReadBackBySet) {
  const PageStart start = ReadUrlQuery(
      "focal-z=10&focal-y=-20&focal-x=30&focal-dist=300&grid-res=9&grid-size=250&grid-dist=120&cam-x=-40&"
      "cam-y=50&cam-z=-60&no-rays&labels&theme=light&show-grid&size=160x120&voxels=5");
  ASSERT_TRUE(start.notices.empty());
  const std::string json = SettingsJson(start.settings, start.voxels);
  std::string sliders = "{";
  for (const Slider& s : kSliders) {
    if (sliders.size() > 1) sliders += ',';
    sliders += std::string("\"") + (s.option + 2) + "\":" + std::to_string(start.settings.sliders.*s.position);
  }
  EXPECT_EQ(json, sliders + R"(,"rays":false,"chords":true,"labels":true,"show-grid":true,"theme":"light",)"
                            R"("width":160,"height":120,"voxels":5})");
  EXPECT_TRUE(SettingsJson(FrameSettings{}, 0)
                  .ends_with(R"("rays":true,"chords":true,"labels":false,"show-grid":false,"theme":"dark",)"
                             R"("width":400,"height":300,"voxels":0})"));

  // What is written under a name, Set takes under that name: a page of the same size
  // given each value becomes the page written.
  PageState page(ReadUrlQuery("size=160x120"));
  for (const Slider& s : kSliders) {
    EXPECT_TRUE(page.Set(s.option + 2, std::to_string(start.settings.sliders.*s.position))) << s.option;
  }
  for (const std::string_view flag : kPageFlags) page.Set(flag, *FlagNamed(start.settings, flag) ? "true" : "false");
  EXPECT_TRUE(page.Set("theme", ThemeName(start.settings.look.theme)));
  EXPECT_TRUE(page.Set("voxels", std::to_string(start.voxels)));
  EXPECT_EQ(SettingsJson(page.settings(), page.voxels()), json);
}

TEST(PageJson, SharedHintsColoursAndVoxelGrids) {
  std::string hints;
  AppendJsonString(hints, kPictureHints);
  std::string grids;
  for (const int n : VoxelMenu(16)) grids += (grids.empty() ? "" : ",") + std::to_string(n);
  const std::string sizes = "\"rayWidth\":" + std::to_string(kRayWidth) +
                            ",\"chordWidth\":" + std::to_string(kChordWidth) +
                            ",\"voxelWidth\":" + std::to_string(kPinVoxelWidth) +
                            ",\"ringRadius\":" + std::to_string(kPinRingRadius) +
                            ",\"crossArm\":" + std::to_string(kRejectedCrossArm) +
                            ",\"markWidth\":" + std::to_string(kPinMarkWidth);
  EXPECT_EQ(SharedJson(VoxelMenu(16)), "{\"pinColor\":\"" + CssColor(kPinColor) + "\",\"rejectedColor\":\"" +
                                           CssColor(kRejectedColor) + "\"," + sizes + ",\"hints\":" + hints +
                                           ",\"voxelGrids\":[" + grids + "]}");
  EXPECT_TRUE(SharedJson({}).ends_with("\"voxelGrids\":[]}"));
}

}  // namespace
}  // namespace quorvex
