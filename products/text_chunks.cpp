// Text handed on a chunk at a time.
#include "products/text_chunks.h"

#include <span>

namespace quorvex {

bool TextChunks::PassAll() {
  if (ok && !text.empty()) ok = sink(std::as_bytes(std::span(text)));
  text.clear();
  return ok;
}

}  // namespace quorvex
