// The picture as a PNG.
#include "products/picture_png.h"

#include <cstddef>

#include "io/png_writer.h"
#include "render/raster_canvas.h"

namespace quorvex {

WriteResult EncodePicturePng(const FrameProducts& made, const ByteSink& sink) {
  // The caller must pass a made that holds a picture.
  const RasterCanvas& bitmap = *made.picture;
  // Both sides are widened before multiplying, so a large bitmap's count cannot overflow int.
  const std::size_t pixels = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
  return EncodePng({bitmap.Pixels(), pixels}, bitmap.Width(), bitmap.Height(), sink);
}

}  // namespace quorvex
