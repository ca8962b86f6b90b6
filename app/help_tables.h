// The window's "Mouse and keys": the README's two tables (what the mouse does on the
// picture, what the keys do), taken from the README when the program is built so that
// the two never disagree, and shown as HTML. Plain C++.
#pragma once

#include <string>
#include <string_view>

namespace quorvex {

// The README's tables as the build found them, Markdown.
std::string_view MouseAndKeysMarkdown();

// Markdown pipe tables as HTML tables: the first row of each a header, the |---| row
// dropped, `code` spans as <code>, &, < and > escaped; other lines are left out.
std::string TablesAsHtml(std::string_view markdown);

}  // namespace quorvex
