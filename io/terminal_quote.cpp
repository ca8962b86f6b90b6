// QuoteForTerminal: the text cut into pieces that are shown whole (a character or an
// escape), then shortened in the middle when the pieces are too long together.
#include "io/terminal_quote.h"

#include <cstdint>
#include <vector>

namespace quorvex {

namespace {

// One piece of the shown text: the bytes that stand for one character or one escape.
struct Piece {
  std::size_t begin, size;  // in the shown text
};

// The length of the well-formed UTF-8 sequence at the start of s, 0 when there is none
// (a stray continuation byte, a lead byte without its continuations, an overlong form,
// a surrogate or a code point past U+10FFFF). cp receives the code point.
std::size_t SequenceLength(std::string_view s, char32_t& cp) {
  const auto b0 = static_cast<unsigned char>(s[0]);
  std::size_t n = 0;
  char32_t min = 0;
  if (b0 < 0x80) {
    cp = b0;
    return 1;
  } else if ((b0 & 0xE0) == 0xC0) {
    n = 2, cp = b0 & 0x1F, min = 0x80;
  } else if ((b0 & 0xF0) == 0xE0) {
    n = 3, cp = b0 & 0x0F, min = 0x800;
  } else if ((b0 & 0xF8) == 0xF0) {
    n = 4, cp = b0 & 0x07, min = 0x10000;
  } else {
    return 0;
  }
  if (s.size() < n) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(s[k]);
    if ((b & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (b & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return n;
}

// Characters a terminal acts on instead of showing, or that reorder the text around
// them, so that the line would not read as it is.
bool Printable(char32_t cp) {
  if (cp < 0x20 || cp == 0x7F || (cp >= 0x80 && cp <= 0x9F)) return false;
  if (cp >= 0x202A && cp <= 0x202E) return false;  // embeddings and overrides
  if (cp >= 0x2066 && cp <= 0x2069) return false;  // isolates
  if (cp == 0x200E || cp == 0x200F || cp == 0x061C) return false;  // direction marks
  return true;
}

void AppendEscape(std::string& shown, unsigned char byte) {
  static constexpr char kHex[] = "0123456789abcdef";
  shown += "\\x";
  shown += kHex[byte >> 4];
  shown += kHex[byte & 0xF];
}

}  // namespace

std::string QuoteForTerminal(std::string_view text, std::size_t maxBytes) {
  std::string shown;
  std::vector<Piece> pieces;
  for (std::size_t k = 0; k < text.size();) {
    const std::size_t begin = shown.size();
    char32_t cp = 0;
    const std::size_t n = SequenceLength(text.substr(k), cp);
    if (n == 0 || !Printable(cp)) {
      // Every byte of the sequence its own escape, so a cut never lands inside one.
      const std::size_t bytes = n == 0 ? 1 : n;
      for (std::size_t j = 0; j < bytes; ++j) {
        AppendEscape(shown, static_cast<unsigned char>(text[k + j]));
        pieces.push_back({shown.size() - 4, 4});
      }
      k += bytes;
      continue;
    }
    if (cp == '\\') {
      shown += "\\\\";
    } else {
      shown.append(text.substr(k, n));
    }
    pieces.push_back({begin, shown.size() - begin});
    k += n;
  }

  if (shown.size() <= maxBytes) return "'" + shown + "'";

  // The start gets half of the room and the end the rest, each made of whole pieces.
  const std::size_t headRoom = maxBytes / 2;
  const std::size_t tailRoom = maxBytes - headRoom;
  std::size_t headEnd = 0;
  for (const Piece& p : pieces) {
    if (p.begin + p.size > headRoom) break;
    headEnd = p.begin + p.size;
  }
  std::size_t tailBegin = shown.size();
  for (auto p = pieces.rbegin(); p != pieces.rend(); ++p) {
    if (shown.size() - p->begin > tailRoom || p->begin < headEnd) break;
    tailBegin = p->begin;
  }
  return "'" + shown.substr(0, headEnd) + "\u2026" + shown.substr(tailBegin) + "'";
}

}  // namespace quorvex
