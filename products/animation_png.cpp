// The sweep's frames, drawn one at a time into an APNG.
#include "products/animation_png.h"

#include <cstddef>
#include <new>

#include "io/apng_writer.h"
#include "products/frame_products.h"
#include "render/raster_canvas.h"
#include "render/scene.h"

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
  const int W = settings.width, H = settings.height;
  RasterCanvas raster;
  try {
    raster.SetSize(W, H);
  } catch (const std::bad_alloc&) {
    return WriteFailure("not enough memory for a " + std::to_string(W) + "x" + std::to_string(H) + " image");
  }
  const int frames = SweepFrameCount(sweep);
  ApngEncoder apng({W, H, std::uint32_t(frames), timing.loop ? 0u : 1u, 1, std::uint16_t(timing.fps)}, sink);
  ProductTargets to;
  to.picture = &raster;
  const std::size_t pixels = std::size_t(W) * std::size_t(H);
  for (int k = 0; k < frames; ++k) {
    const FrameSettings frame = SweepFrame(settings, sweep, k);
    DrawProducts(MakeScene(frame.sliders), frame.boxes, W, H, to);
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
