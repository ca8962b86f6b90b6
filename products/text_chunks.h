// TextChunks: text made a line at a time and handed to a ByteSink in chunks of a few tens
// of kilobytes, so that an output of millions of lines never sits whole in memory.
#pragma once

#include <cstddef>
#include <string>

#include "io/write_file.h"

namespace quorvex {

struct TextChunks {
  // About what a pipe or a file system takes in one write, and little memory.
  static constexpr std::size_t kChunk = std::size_t(1) << 16;

  explicit TextChunks(const ByteSink& to) : sink(to) { text.reserve(kChunk + 256); }

  const ByteSink& sink;
  std::string text;  // append here, then call Pass
  bool ok = true;    // false once the sink refused; what follows is dropped

  // Hands the text on once it holds a chunk. Returns ok: the producer stops when false.
  bool Pass() { return text.size() < kChunk ? ok : PassAll(); }
  // Hands on whatever is left, at the end of the output.
  bool PassAll();
};

}  // namespace quorvex
