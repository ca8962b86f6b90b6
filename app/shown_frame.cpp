// ShownFrame: one drawing through the products layer, the record kept or made on demand.
#include "app/shown_frame.h"

#include "products/frame_products.h"
#include "products/ray_text.h"

namespace quorvex {

void ShownFrame::Draw(const FrameSettings& settings, RasterCanvas& bitmap, bool record,
                      ChordProjection* projection) {
  settings_ = settings;
  scene_ = MakeScene(settings.sliders);
  recorded_ = false;
  ProductTargets to;
  to.picture = &bitmap;
  to.rays = record || projection != nullptr ? &rays_ : nullptr;
  to.projection = projection;
  try {
    DrawProducts(scene_, settings.boxes, settings.width, settings.height, to);
  } catch (...) {
    // The bitmap keeps its last picture, and its size is what the pointer meets.
    settings_.width = bitmap.Width();
    settings_.height = bitmap.Height();
    throw;
  }
  recorded_ = to.rays != nullptr;
}

const std::vector<RayRecord>& ShownFrame::Rays() {
  if (!recorded_) {
    ProductTargets to;
    to.rays = &rays_;
    DrawProducts(scene_, settings_.boxes, settings_.width, settings_.height, to);
    recorded_ = true;
  }
  return rays_;
}

std::optional<RayCell> ShownFrame::RayAt(Pixel p) const {
  return PickRay(scene_, settings_.width, settings_.height, settings_.boxes, p);
}

std::string ShownFrame::RayText(RayCell cell) {
  const int n = scene_.params.GridRes;
  if (cell.row < 0 || cell.column < 0 || cell.row >= n || cell.column >= n) return {};
  return quorvex::RayText(Rays()[std::size_t(cell.row) * std::size_t(n) + std::size_t(cell.column)]);
}

}  // namespace quorvex
