// Writing an animated PNG (APNG) a frame at a time: the frames are encoded as they come
// and handed to the sink, so memory does not grow with their number.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "io/png_chunks.h"
#include "io/write_file.h"

namespace quorvex {

// What an animation's header announces before its first frame.
struct ApngHeader {
  int width = 0, height = 0;  // every frame's size, at least 1 x 1
  std::uint32_t frames = 0;   // how many frames follow, at least 1
  std::uint32_t plays = 0;    // how many times it plays; 0 plays it forever
  // Each frame shows for delayNumerator / delayDenominator seconds.
  std::uint16_t delayNumerator = 1;
  std::uint16_t delayDenominator = 25;
};

// Encodes an APNG whose frames all cover the whole image, each replacing the last
// (dispose op none, blend op source), as 8-bit RGB: the signature, IHDR and acTL, then
// per frame an fcTL and its image data, the first frame's as IDAT (so a viewer without
// APNG shows it as a still picture) and the others' as fdAT, then IEND. fcTL and fdAT
// carry one sequence of numbers from 0 in the order they are written.
//
// Call AddFrame exactly header.frames times, then Finish. Each answers as every encoder
// does; after a failure the others fail with the same reason and write nothing more.
class ApngEncoder {
 public:
  ApngEncoder(const ApngHeader& header, const ByteSink& sink);

  // Pixels are width x height 0xFFRRGGBB words, row after row (the top byte ignored).
  WriteResult AddFrame(std::span<const std::uint32_t> pixels);
  // IEND, once every announced frame is there.
  WriteResult Finish();

 private:
  WriteResult Result() const;
  bool Start();
  bool FrameControl();

  ApngHeader header_;
  PngChunkWriter png_;
  PngImageDeflater deflater_;
  std::uint32_t framesWritten_ = 0;
  std::uint32_t sequence_ = 0;
  bool finished_ = false;
};

}  // namespace quorvex
