// Markdown pipe tables as HTML, for the help that front ends take from the README at
// build time (the window's "Mouse and keys", the web page's "Mouse, touch and keys").
// Plain C++.
#pragma once

#include <string>
#include <string_view>

namespace quorvex {

// Markdown pipe tables as HTML tables: the first row of each a header, the |---| row
// dropped, `code` spans as <code>, &, < and > escaped; other lines are left out.
std::string TablesAsHtml(std::string_view markdown);

}  // namespace quorvex
