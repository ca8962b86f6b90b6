// Quoting a path or an option for one line of a message on a terminal.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvex {

// The longest quote's content, in bytes, before it is shortened.
inline constexpr std::size_t kQuoteMaxBytes = 80;

// The text between single quotes, safe to print on a terminal whatever bytes it holds:
// - every byte that is not part of a printable UTF-8 character is shown as \xNN (lower-
//   case hex): control bytes, DEL, the C1 controls U+0080..U+009F, the bidirectional
//   overrides and isolates that could reorder the rest of the line, and every byte of a
//   malformed, overlong or surrogate sequence; a backslash is shown as \\, so a shown
//   escape always means the byte and never a file name that spells one;
// - when the shown text would be longer than maxBytes, it keeps its start and its end
//   (where a path has its file name) with "…" between, each cut falling between two
//   characters or escapes, never inside one.
// The result therefore never holds a line break, never changes the terminal's state,
// and is at most maxBytes + 5 bytes long (the quotes and the three bytes of "…").
std::string QuoteForTerminal(std::string_view text, std::size_t maxBytes = kQuoteMaxBytes);

}  // namespace quorvex
