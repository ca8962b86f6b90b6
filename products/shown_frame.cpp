// ShownFrame: one drawing through the products layer, the record kept or made on demand.
#include "products/shown_frame.h"

#include "products/ray_explanation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <new>
#include <stdexcept>

#include "geometry/voxel_path.h"
#include "products/frame_products.h"
#include "products/pin_picture.h"
#include "products/slab_method.h"

namespace quorvex {

int DeviceScale(double ratio, int W, int H) {
  if (!(ratio > 1)) return 1;  // NaN too
  const int wanted = ratio >= kMaxScale ? kMaxScale : int(std::ceil(ratio));
  const int side = std::max({W, H, 1});
  return std::clamp(std::min(wanted, kMaxImageSide / side), 1, kMaxScale);
}

void ShownFrame::Draw(const FrameSettings& settings, const Scene& scene, RasterCanvas& bitmap,
                      bool record, ChordProjection* projection) {
  const int drawnScale = settings_.look.scale;  // that of the picture the bitmap holds
  settings_ = settings;
  scene_ = scene;
  recorded_ = false;
  ProductTargets to;
  to.picture = &bitmap;
  to.rays = record || projection != nullptr ? &rays_ : nullptr;
  to.projection = projection;
  if (projection) projection->range = projectionRange_;
  try {
    DrawProducts(scene_, settings.boxes, settings.width, settings.height, to, settings.look);
  } catch (const std::bad_alloc&) {
    // The bitmap is sized first and keeps its last picture, so the window can still paint
    // it, and its size is what the pointer meets; the box says in words what could not be had.
    settings_.look.scale = drawnScale;
    settings_.width = bitmap.Width() / drawnScale;
    settings_.height = bitmap.Height() / drawnScale;
    const int K = settings.look.scale;
    throw std::runtime_error("There was not enough memory for a " + std::to_string(K * settings.width) +
                             " \u00d7 " + std::to_string(K * settings.height) + " picture.");
  }
  recorded_ = to.rays != nullptr;
}

void ShownFrame::Record() {
  ProductTargets to;
  to.rays = &rays_;
  DrawProducts(scene_, settings_.boxes, settings_.width, settings_.height, to);
  recorded_ = true;
}

std::string ShownFrame::MethodText(RayCell cell) {
  const RayRecord* ray = RayOf(cell);
  return ray ? ExplainMethod(TraceMethod(ray->focal, ray->grid)) : std::string();
}

std::vector<WalkStep> ShownFrame::MethodWalk(RayCell cell) {
  const RayRecord* ray = RayOf(cell);
  return ray ? WalkMethod(TraceMethod(ray->focal, ray->grid)) : std::vector<WalkStep>();
}

std::string ShownFrame::SlabText(RayCell cell) {
  const RayRecord* ray = RayOf(cell);
  return ray ? ExplainSlabsOf(ray->focal, ray->grid) : std::string();
}

std::vector<Pixel> ShownFrame::RejectedOf(RayCell cell) {
  const RayRecord* ray = RayOf(cell);
  if (!ray) return {};
  const SceneParams& p = scene_.params;
  return RejectedPixels(MakeCamera(p.CamX, p.CamY, p.CamZ, settings_.width, settings_.height), *ray, 1);
}

std::vector<PixelSegment> ShownFrame::VoxelWireOf(RayCell cell) {
  std::vector<PixelSegment> edges;
  const RayRecord* ray = RayOf(cell);
  if (voxelGrid_ == 0 || !ray) return edges;
  std::vector<VoxelStep> path;
  VoxelPath(ray->focal, ray->grid, voxelGrid_, path);
  const SceneParams& p = scene_.params;
  VoxelWire(MakeCamera(p.CamX, p.CamY, p.CamZ, settings_.width, settings_.height), path, voxelGrid_, edges);
  return edges;
}

}  // namespace quorvex
