// ShownFrame: the frame on screen, for the front ends that show one (the window, the web
// page). The redraw makes its settings and scene once and draws them through the products
// layer; the front end's parts (the pin, the tooltips, the saves) read the same scene,
// check boxes and size from here instead of making them again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "products/chord_projection.h"
#include "products/method_walk.h"
#include "products/ray_text.h"
#include "render/camera.h"
#include "render/look.h"
#include "render/raster_canvas.h"
#include "render/ray_pick.h"
#include "render/ray_record.h"
#include "render/scene.h"
#include "render/sliders.h"
#include "render/voxel_wire.h"

namespace quorvex {

// The device scale K the window draws its picture at on a screen of this device pixel
// ratio: 1 up to a ratio of 1; the ratio itself when whole, the picture then shown
// unscaled; otherwise the ratio rounded up, the picture then scaled down smoothly to the
// screen. At most kMaxScale, and small enough that K W and K H stay within kMaxImageSide.
int DeviceScale(double ratio, int W, int H);

// The largest voxel grid a shown frame draws with its pin: 64 x 64 x 64, the ray grid's
// own largest resolution. A wire box of a finer grid would be a few pixels across.
inline constexpr int kMaxWindowVoxels = 64;

class ShownFrame {
 public:
  // Draws scene, made of settings.sliders, into bitmap at the settings' size and look,
  // once: the bitmap is K times the size for the look's scale K. With record, the numbers
  // of every ray come from the same pass; with projection, the chords' forward projection
  // too. When the bitmap cannot be had, throws std::runtime_error saying so in words, and
  // the bitmap keeps its last picture.
  void Draw(const FrameSettings& settings, const Scene& scene, RasterCanvas& bitmap, bool record,
            ChordProjection* projection);

  const Scene& scene() const { return scene_; }
  // The settings of the frame: the positions, the check boxes, the picture's logical size
  // (which the pointer, the pin and picking work in) and the look it was drawn with.
  const FrameSettings& settings() const { return settings_; }

  // The front end's own choices, as its menu shows them: at the start those of its
  // command line (the voxel grid, the labels and theme of look), then the menu's.
  void Start(int voxels, const Look& look) {
    voxelGrid_ = voxels;
    chosen_ = look;
  }
  bool labels() const { return chosen_.labels; }
  void SetLabels(bool on) { chosen_.labels = on; }
  Theme theme() const { return chosen_.theme; }
  void SetTheme(Theme theme) { chosen_.theme = theme; }
  // The grid of rays over the picture (Look::grid), chosen like the labels.
  bool grid() const { return chosen_.grid; }
  void SetGrid(bool on) { chosen_.grid = on; }
  // The look of the next frame: the chosen labels, theme and grid at the screen's scale.
  Look LookAt(int scale) const { return {chosen_.labels, scale, chosen_.theme, chosen_.grid}; }

  // The numbers of every ray of the frame, in the pass's order: those of its drawing when
  // it recorded them, else worked out now by a pass that draws nothing.
  const std::vector<RayRecord>& Rays() {
    if (!recorded_) Record();
    return rays_;
  }

  // The ray drawn at pixel p (PickRay).
  std::optional<RayCell> RayAt(Pixel p) const {
    return PickRay(scene_, settings_.width, settings_.height, settings_.boxes, p);
  }

  // A ray's text (RayText), with its voxels while a voxel grid is chosen; "" for a cell
  // outside the grid.
  std::string RayText(RayCell cell) {
    const RayRecord* ray = RayOf(cell);
    return ray ? quorvex::RayText(*ray, voxelGrid_) : std::string();
  }

  // How the intersection method found a ray's hits, step by step (ExplainMethod); "" for a
  // cell outside the grid.
  std::string MethodText(RayCell cell);
  // The same method a step at a time (WalkMethod); none for a cell outside the grid.
  std::vector<WalkStep> MethodWalk(RayCell cell);

  // The slab method beside the intersection's for a ray (ExplainSlabs); "" for a cell
  // outside the grid.
  std::string SlabText(RayCell cell);

  // Where the method's rejected candidates that have all three coordinates land in the
  // picture: points in a face's plane that the half-open rule turned away. Those that land
  // within a pixel of one of the ray's hits, which are ringed, are left out.
  std::vector<Pixel> RejectedOf(RayCell cell);

  // The span of the projection view's colors, the window's choice like the voxel grid.
  ProjectionRange projectionRange() const { return projectionRange_; }
  void SetProjectionRange(ProjectionRange range) { projectionRange_ = range; }

  // The side of the voxel grid shown with the pin, 0 while there is none. It is the
  // window's choice, not part of the frame: saves and copies never show it.
  int voxelGrid() const { return voxelGrid_; }
  void SetVoxelGrid(int n) { voxelGrid_ = n; }

  // The wire boxes of a ray's voxels in the chosen grid, as the frame's camera draws
  // them (VoxelWire); none while no grid is chosen or for a cell outside the grid.
  std::vector<PixelSegment> VoxelWireOf(RayCell cell);

 private:
  void Record();
  const RayRecord* RayOf(RayCell cell) {
    const int n = scene_.params.GridRes;
    if (cell.row < 0 || cell.column < 0 || cell.row >= n || cell.column >= n) return nullptr;
    return &Rays()[std::size_t(cell.row) * std::size_t(n) + std::size_t(cell.column)];
  }

  FrameSettings settings_;
  Scene scene_ = MakeScene({});
  std::vector<RayRecord> rays_;
  bool recorded_ = false;
  int voxelGrid_ = 0;
  ProjectionRange projectionRange_ = ProjectionRange::Full;
  Look chosen_;
};

}  // namespace quorvex
