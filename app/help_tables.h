// The window's "Mouse and keys": the README's two tables (what the mouse does on the
// picture, what the keys do), taken from the README when the program is built so that
// the two never disagree; TablesAsHtml (products/markdown_tables.h) shows them. Plain C++.
#pragma once

#include <string_view>

namespace quorvex {

// The README's tables as the build found them, Markdown.
std::string_view MouseAndKeysMarkdown();

}  // namespace quorvex
