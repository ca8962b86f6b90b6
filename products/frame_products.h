// DrawProducts: one drawing of a frame, filling every product a front end asks for. The
// window, quorvex-render and any other front end draw through it, so none of them decides
// by hand which canvases receive the calls or which numbers are kept.
#pragma once

#include <optional>
#include <ostream>
#include <span>
#include <vector>

#include "render/canvas.h"
#include "render/look.h"
#include "render/ray_cell.h"
#include "render/ray_record.h"
#include "render/scene.h"
#include "render/sliders.h"

namespace quorvex {

struct ChordProjection;
class RasterCanvas;
class SvgCanvas;

// Where the products of one drawing go; a null target is a product not asked for. Every
// target is the caller's and keeps its storage from one drawing to the next, so a redraw
// into the same targets allocates nothing once they have grown (the SVG text, the trace's
// lines and a projection excepted, which are made anew).
struct ProductTargets {
  RasterCanvas* picture = nullptr;         // the bitmap, sized W x H by the drawing
  SvgCanvas* svg = nullptr;                // the picture as an SVG document
  std::ostream* trace = nullptr;           // the captions, the drawing calls, the projection's line
  Canvas* canvas = nullptr;                // one more canvas: a counter, a recorder
  std::vector<RayRecord>* rays = nullptr;  // every ray's numbers, in the pass's order
  ChordProjection* projection = nullptr;   // the chords' forward projection, in its range
};

// Draws the frame of scene on a W x H picture once (clear, cube, ray pass, and the labels
// when the look has them) into every canvas target, in the order picture, svg, trace,
// canvas; the look's scale K makes every canvas K W x K H (DrawFrame). The trace starts
// with the captions (MakeCaptions) and, with a projection, ends in its line
// (ProjectionTraceLine). The rays are recorded when rays or projection is asked for, from
// the very pass that draws. Throws std::bad_alloc when the bitmap cannot be had; the
// bitmap then keeps its last picture (RasterCanvas::SetSize). With labels, a bitmap
// without glyphs is given the labels' font first (LabelGlyphs), which throws
// std::runtime_error before anything is drawn when the font is missing.
// With pin, the pinned ray is drawn over every canvas last (DrawPinnedRay), as the window
// shows it; a cell outside the ray grid draws nothing more.
void DrawProducts(const Scene& scene, CheckBoxes boxes, int W, int H, const ProductTargets& to,
                  const Look& look = {}, const std::optional<PinnedRay>& pin = std::nullopt);

// What a drawing made, as the encoders of the file outputs read it; each is there when an
// output needs it.
struct FrameProducts {
  const RasterCanvas* picture = nullptr;
  SvgCanvas* svg = nullptr;  // not const: Document() closes the document
  std::span<const RayRecord> rays = {};
  const ChordProjection* projection = nullptr;
  // The side N of the voxel grid over the cube, for the outputs that follow each ray
  // through it; 0 when no such output was asked for.
  int voxels = 0;
};

}  // namespace quorvex
