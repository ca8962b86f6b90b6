// ShownFrame: the frame on screen. The redraw makes its scene once and draws it through
// the products layer; the parts of the window (the pin, the tooltips, the saves) read the
// same scene, check boxes and size from here instead of making them again. Plain C++.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "products/chord_projection.h"
#include "render/camera.h"
#include "render/raster_canvas.h"
#include "render/ray_pick.h"
#include "render/ray_record.h"
#include "render/scene.h"
#include "render/sliders.h"

namespace quorvex {

class ShownFrame {
 public:
  // Draws the frame of these settings into bitmap at its size, once. With record, the
  // numbers of every ray come from the same pass; with projection, the chords' forward
  // projection too. When the bitmap cannot be had, throws std::runtime_error saying so in
  // words, and the bitmap keeps its last picture.
  void Draw(const FrameSettings& settings, RasterCanvas& bitmap, bool record,
            ChordProjection* projection);

  const Scene& scene() const { return scene_; }
  // The settings of the frame: the positions, the check boxes and the picture's size.
  const FrameSettings& settings() const { return settings_; }

  // The numbers of every ray of the frame, in the pass's order: those of its drawing when
  // it recorded them, else worked out now by a pass that draws nothing.
  const std::vector<RayRecord>& Rays();

  // The ray drawn at pixel p (PickRay), and a ray's text (RayText); "" outside the grid.
  std::optional<RayCell> RayAt(Pixel p) const;
  std::string RayText(RayCell cell);

 private:
  FrameSettings settings_;
  Scene scene_ = MakeScene({});
  std::vector<RayRecord> rays_;
  bool recorded_ = false;
};

}  // namespace quorvex
