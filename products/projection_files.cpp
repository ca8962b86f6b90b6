// The projection's encoders: the picture through the PNG writer, the numbers through NPY.
#include "products/projection_files.h"

#include "io/png_writer.h"
#include "products/chord_projection.h"
#include "products/npy.h"

namespace quorvex {

WriteResult EncodeProjectionPng(const FrameProducts& made, const ByteSink& sink) {
  const ChordProjection& p = *made.projection;
  return EncodePng(p.pixels, p.Side(), p.Side(), sink);
}

WriteResult EncodeProjectionNpy(const FrameProducts& made, const ByteSink& sink) {
  const int n = RayGridSide(made.rays);
  return EncodeNpyFloat32(ChordLengthGrid(made.rays), n, n, sink);
}

}  // namespace quorvex
