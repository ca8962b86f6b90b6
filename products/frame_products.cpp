// DrawProducts: the canvases of a drawing fanned out, the record kept, the projection made.
#include "products/frame_products.h"

#include <algorithm>
#include <optional>

#include "products/chord_projection.h"
#include "products/pin_picture.h"
#include "render/canvas_fan_out.h"
#include "render/frame.h"
#include "render/raster_canvas.h"
#include "render/svg_canvas.h"
#include "render/trace_canvas.h"
#include "text/glyph_font.h"

namespace quorvex {

void DrawProducts(const Scene& scene, CheckBoxes boxes, int W, int H, const ProductTargets& to,
                  const Look& look, const std::optional<PinnedRay>& pin) {
  if (look.labels && to.picture != nullptr && !to.picture->HasGlyphs()) {
    to.picture->SetGlyphs(LabelGlyphs());
  }
  std::optional<TraceCanvas> trace;
  if (to.trace != nullptr) {
    // Captions first, as the window sets its labels before it draws.
    WriteCaptionTrace(*to.trace, MakeCaptions(scene));
    trace.emplace(*to.trace);
  }
  CanvasFanOut canvases;
  for (Canvas* c : {static_cast<Canvas*>(to.picture), static_cast<Canvas*>(to.svg),
                    static_cast<Canvas*>(trace ? &*trace : nullptr), to.canvas}) {
    if (c != nullptr) canvases.Add(*c);
  }
  // The projection is made of the record, so it needs one even where the caller keeps none.
  std::vector<RayRecord> ownRays;
  std::vector<RayRecord>* rays = to.rays != nullptr ? to.rays : to.projection ? &ownRays : nullptr;
  // One canvas takes the calls itself: the fan-out would only pass them on.
  Canvas& canvas = canvases.Count() == 1 ? *canvases.First() : canvases;
  DrawFrame(canvas, W, H, scene, boxes, look, rays);
  if (pin) DrawPinnedRay(canvas, scene, W, H, std::clamp(look.scale, kMinScale, kMaxScale), *pin);
  if (to.projection != nullptr) {
    *to.projection = ProjectChords(*rays, scene.params.GridRes, to.projection->range);
    if (to.trace != nullptr) *to.trace << ProjectionTraceLine(*to.projection);
  }
}

}  // namespace quorvex
