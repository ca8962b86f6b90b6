#include "web/page_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "products/frame_products.h"
#include "products/hits_csv.h"
#include "products/ray_explanation.h"
#include "products/ray_text.h"
#include "render/scene.h"
#include "render/svg_canvas.h"

namespace quorvex {
namespace {

// The frame quorvex-render draws for these settings, as 0xFFRRGGBB words.
RasterCanvas Rendered(const FrameSettings& s) {
  RasterCanvas bitmap;
  ProductTargets to;
  to.picture = &bitmap;
  DrawProducts(MakeScene(s.sliders), s.boxes, s.width, s.height, to, s.look);
  return bitmap;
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

TEST(PageState, SlidersClampAndSayWhetherTheyMoved) {
  PageState page({});
  EXPECT_TRUE(page.SetSlider(0, 500));
  EXPECT_EQ(page.settings().sliders.focalZDegrees, 180);
  EXPECT_FALSE(page.SetSlider(0, 180));
  EXPECT_FALSE(page.SetSlider(10, 1));  // no such slider
  EXPECT_FALSE(page.SetSlider(-1, 1));
  EXPECT_TRUE(page.SetBox(1, false));
  EXPECT_FALSE(page.SetBox(1, false));
  EXPECT_FALSE(page.SetBox(2, false));
}

TEST(PageState, EnterResetsOnlyAnglesAndDoubleClickAllSix) {
  PageState page(ReadUrlQuery("focal-z=10&focal-y=20&focal-x=30&focal-dist=300&cam-x=40&cam-y=50&cam-z=60"));
  EXPECT_FALSE(page.ResetSlider(3));  // the focal distance is no angle
  EXPECT_EQ(page.settings().sliders.focalDist, 300);
  EXPECT_TRUE(page.ResetSlider(1));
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
  page.SetSlider(4, 3);  // grid 3 x 3 has no row 4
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
  // A change of the sliders without a redraw leaves the downloads those of the frame shown.
  page.SetSlider(4, 7);
  EXPECT_EQ(page.HitsCsv(), HitsCsv(rays));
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

}  // namespace
}  // namespace quorvex
