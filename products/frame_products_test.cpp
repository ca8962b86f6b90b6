// DrawProducts: every product of one drawing is what a drawing of that product alone makes,
// and the frame is drawn once however many products are asked for.
#include "products/frame_products.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "products/chord_projection.h"
#include "products/hits_csv.h"
#include "products/pin_picture.h"
#include "render/frame.h"
#include "render/raster_canvas.h"
#include "render/recording_canvas_test.h"
#include "render/svg_canvas.h"
#include "render/trace_canvas.h"

namespace quorvex {
namespace {

// Compares what DrawProducts puts into each sink with the same product made separately by
// DrawFrame, DrawPin, ProjectChords and the trace writers. The first test fills six sinks in a
// single call for each entry of kFrames, and the later ones name just the sinks they need. Both
// sides of a comparison start from the same Scene, size and boxes, so a difference can only come
// from how the products were made together. Pictures are compared pixel by pixel, the other
// products as text, recorded calls or projection pixels.
struct Frame {
  const char* name;
  SliderPositions sliders;
  CheckBoxes boxes;
  int W, H;
};

// The later tests rely on gridRes 9: it gives 9 x 9 = 81 rays and cell indices 0 to 8.
SliderPositions Turned() {
  SliderPositions p;
  p.focalZDegrees = 30;
  p.focalYDegrees = -20;
  p.gridRes = 9;
  p.gridDist = 0;
  p.camXDegrees = 20;
  p.camZDegrees = 30;
  return p;
}

// The last entry has no pixels, so its pixel comparison covers nothing and its checks rest on the
// sizes, texts and records.
const Frame kFrames[] = {
    {"start", {}, {}, 400, 300},
    {"turned, rays only", Turned(), {true, false}, 320, 200},
    {"no boxes, tiny", Turned(), {false, false}, 3, 2},
    {"empty picture", {}, {}, 0, 0},
};

TEST(DrawProducts, EachProductIsWhatItsOwnDrawingMakes) {
  for (const Frame& f : kFrames) {
    SCOPED_TRACE(f.name);
    const Scene scene = MakeScene(f.sliders);

    RasterCanvas picture;
    SvgCanvas svg;
    std::ostringstream trace;
    RecordingCanvas recorder;
    std::vector<RayRecord> rays;
    ChordProjection projection;
    DrawProducts(scene, f.boxes, f.W, f.H,
                 {&picture, &svg, &trace, &recorder, &rays, &projection});

    RasterCanvas alonePicture;
    DrawFrame(alonePicture, f.W, f.H, scene, f.boxes);
    // Asserted rather than expected, because std::equal below reads W * H pixels and would run
    // past the end of a smaller picture.
    ASSERT_EQ(picture.Width(), f.W);
    ASSERT_EQ(picture.Height(), f.H);
    EXPECT_TRUE(std::equal(picture.Pixels(), picture.Pixels() + std::size_t(f.W) * std::size_t(f.H),
                           alonePicture.Pixels()));

    SvgCanvas aloneSvg;
    DrawFrame(aloneSvg, f.W, f.H, scene, f.boxes);
    EXPECT_EQ(svg.Document(), aloneSvg.Document());

    RecordingCanvas aloneRecorder;
    std::vector<RayRecord> aloneRays;
    // This record serves twice: for the CSV comparison and as the input of aloneProjection.
    DrawFrame(aloneRecorder, f.W, f.H, scene, f.boxes, &aloneRays);
    EXPECT_EQ(recorder.calls, aloneRecorder.calls);
    // Comparing as CSV leaves out whatever the unused hit slots hold, since HitsCsv writes those
    // fields empty.
    EXPECT_EQ(HitsCsv(rays), HitsCsv(aloneRays));

    const ChordProjection aloneProjection = ProjectChords(aloneRays, scene.params.GridRes);
    EXPECT_EQ(projection.pixels, aloneProjection.pixels);

    // The trace: the captions, the calls, then the projection's line.
    std::ostringstream aloneTrace;
    WriteCaptionTrace(aloneTrace, MakeCaptions(scene));
    TraceCanvas traceCanvas(aloneTrace);
    DrawFrame(traceCanvas, f.W, f.H, scene, f.boxes);
    aloneTrace << ProjectionTraceLine(aloneProjection);
    EXPECT_EQ(trace.str(), aloneTrace.str());
  }
}

// A pin goes over every canvas after the frame, at the look's scale: the picture is the
// frame with DrawPin over it, and the trace and SVG end in the pin's primitives.
TEST(DrawProducts, DrawsThePinLastOnEveryCanvas) {
  const Scene scene = MakeScene(Turned());
  const SceneParams& p = scene.params;
  for (const int K : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(K));
    // The size passed stays 160 x 120 at both scales; the look makes the picture 160K x 120K
    // pixels, which is why the comparison below multiplies each side by K.
    const Look look{.scale = K};
    const PinnedRay pin{{4, 2}, 3};
    RasterCanvas picture;
    SvgCanvas svg;
    std::ostringstream trace;
    DrawProducts(scene, {}, 160, 120, {.picture = &picture, .svg = &svg, .trace = &trace}, look, pin);

    const PinShape shape = PinOf(scene, MakeCamera(p.CamX, p.CamY, p.CamZ, 160, 120, K), pin.cell, pin.voxels);
    // With an empty shape the comparisons could agree without a pin to compare.
    ASSERT_FALSE(shape.voxels.empty());
    RasterCanvas alone;
    DrawFrame(alone, 160, 120, scene, {}, look);
    DrawPin(alone, shape, K);
    EXPECT_TRUE(std::equal(picture.Pixels(), picture.Pixels() + std::size_t(160 * K) * std::size_t(120 * K),
                           alone.Pixels()));

    std::ostringstream aloneTrace;
    WriteCaptionTrace(aloneTrace, MakeCaptions(scene));
    TraceCanvas traceCanvas(aloneTrace);
    DrawFrame(traceCanvas, 160, 120, scene, {}, look);
    // Taken before DrawPin writes to the same stream, so its length marks where the pin's lines
    // begin.
    const std::string frameOnly = aloneTrace.str();
    DrawPin(traceCanvas, shape, K);
    EXPECT_EQ(trace.str(), aloneTrace.str());
    // The search starts at the last character of the frame's text, so a ring on the pin's very
    // first line still matches with the line break before it, while rings within the frame's text
    // do not count.
    EXPECT_NE(trace.str().find("\nring ", frameOnly.size() - 1), std::string::npos);

    SvgCanvas aloneSvg;
    DrawFrame(aloneSvg, 160, 120, scene, {}, look);
    DrawPin(aloneSvg, shape, K);
    EXPECT_EQ(svg.Document(), aloneSvg.Document());
  }
  // A cell the grid does not have adds nothing.
  std::ostringstream with, without;
  // Index 9 is one past the last index, 8, of the 9-sided grid.
  DrawProducts(scene, {}, 160, 120, {.trace = &with}, {}, PinnedRay{{9, 0}, 0});
  DrawProducts(scene, {}, 160, 120, {.trace = &without});
  EXPECT_EQ(with.str(), without.str());
}

TEST(DrawProducts, DrawsTheFrameOnceWhateverIsAskedFor) {
  const Scene scene = MakeScene(Turned());
  RecordingCanvas recorder;
  RasterCanvas picture;
  SvgCanvas svg;
  std::vector<RayRecord> rays;
  DrawProducts(scene, {}, 64, 48, {.picture = &picture, .svg = &svg, .canvas = &recorder, .rays = &rays});
  // A second drawing into the recorder would repeat this call and make the count 2.
  EXPECT_EQ(std::count(recorder.calls.begin(), recorder.calls.end(), "SetSize 64 48"), 1);
  // A second pass appending to the same vector would leave 162 records.
  EXPECT_EQ(rays.size(), 81u);
}

TEST(DrawProducts, MakesAProjectionWithoutAKeptRecord) {
  const Scene scene = MakeScene(Turned());
  ChordProjection projection;
  // No ray vector is passed here, so the projection has to come from a record the caller never
  // sees.
  DrawProducts(scene, {}, 40, 30, {.projection = &projection});
  std::vector<RayRecord> rays;
  DrawProducts(scene, {}, 40, 30, {.rays = &rays});
  EXPECT_EQ(projection.pixels, ProjectChords(rays, 9).pixels);
  EXPECT_EQ(projection.n, 9);
}

TEST(DrawProducts, RecordsWhateverTheCheckBoxesSay) {
  const Scene scene = MakeScene(Turned());
  std::vector<RayRecord> ticked, cleared;
  // The boxes change what the picture shows, but the record must hold the same rays and hits
  // either way.
  DrawProducts(scene, {true, true}, 100, 100, {.rays = &ticked});
  DrawProducts(scene, {false, false}, 100, 100, {.rays = &cleared});
  EXPECT_EQ(HitsCsv(ticked), HitsCsv(cleared));
}

}  // namespace
}  // namespace quorvex
