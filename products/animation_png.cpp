// The sweep's frames, drawn one at a time into an APNG.
#include "products/animation_png.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "io/apng_writer.h"
#include "products/frame_products.h"
#include "render/look.h"
#include "render/raster_canvas.h"
#include "render/scene.h"
#include "text/glyph_font.h"

namespace quorvex {

namespace {

// What no animation can be made of, refused before the file is touched.
WriteResult CheckAnimation(const FrameSettings& settings, const Sweep& sweep, AnimationTiming timing) {
  if (auto why = CheckSweep(sweep)) return WriteFailure(*why);
  if (timing.fps < kMinFps || timing.fps > kMaxFps) {
    return WriteFailure("the frame rate must be from " + std::to_string(kMinFps) + " to " +
                        std::to_string(kMaxFps));
  }
  if (settings.width <= 0 || settings.height <= 0) {
    return WriteFailure("a PNG needs a width and height of at least 1");
  }
  return {};
}

}  // namespace

WriteResult EncodeAnimation(const FrameSettings& settings, const Sweep& sweep, AnimationTiming timing,
                            const ByteSink& sink) {
  if (WriteResult checked = CheckAnimation(settings, sweep, timing); !checked.ok) return checked;
  // The frames are the bitmaps --output writes: K times the logical size at the look's
  // scale K, the perspective still that of the logical picture.
  const Look& look = settings.look;
  const long long K = std::clamp(look.scale, kMinScale, kMaxScale);
  const long long wide = K * settings.width, high = K * settings.height;
  const std::string size = std::to_string(wide) + "x" + std::to_string(high);
  if (wide > std::numeric_limits<int>::max() || high > std::numeric_limits<int>::max()) {
    return WriteFailure("not enough memory for a " + size + " image");
  }
  const int W = int(wide), H = int(high);
  RasterCanvas raster;
  try {
    raster.SetSize(W, H);
  } catch (const std::bad_alloc&) {
    return WriteFailure("not enough memory for a " + size + " image");
  }
  if (look.labels) {
    // The labels' font before the first byte: without it no frame can be drawn.
    try {
      raster.SetGlyphs(LabelGlyphs());
    } catch (const std::runtime_error& e) {
      return WriteFailure(std::string("cannot draw the picture: ") + e.what());
    }
  }
  const int frames = SweepFrameCount(sweep);
  ApngEncoder apng({W, H, std::uint32_t(frames), timing.loop ? 0u : 1u, 1, std::uint16_t(timing.fps)}, sink);
  ProductTargets to;
  to.picture = &raster;
  const std::size_t pixels = std::size_t(W) * std::size_t(H);
  for (int k = 0; k < frames; ++k) {
    const FrameSettings frame = SweepFrame(settings, sweep, k);
    DrawProducts(MakeScene(frame.sliders), frame.boxes, frame.width, frame.height, to, frame.look, frame.pin);
    if (WriteResult added = apng.AddFrame({raster.Pixels(), pixels}); !added.ok) return added;
  }
  return apng.Finish();
}

WriteResult WriteAnimation(const std::string& path, const FrameSettings& settings, const Sweep& sweep,
                           AnimationTiming timing, WriteOptions options) {
  if (WriteResult checked = CheckAnimation(settings, sweep, timing); !checked.ok) return checked;
  return WriteFileSafely(
      path, [&](const ByteSink& sink) { return EncodeAnimation(settings, sweep, timing, sink); }, options);
}

}  // namespace quorvex
