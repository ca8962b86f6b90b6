// Markdown pipe tables as HTML.
#include "products/markdown_tables.h"

#include <algorithm>
#include <vector>

namespace quorvex {

namespace {

// Converts the pipe tables in a Markdown text to HTML in one pass over its lines. TablesAsHtml
// asks Cells to split each line, and an empty result means the line is not a table row and closes
// an open table. Escaped then writes each cell's text.
std::string Escaped(std::string_view text) {
  std::string out;
  bool code = false;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '`':
        out += code ? "</code>" : "<code>";
        code = !code;
        break;
      default:
        out += c;
    }
  }
  // Closes a backtick left without a partner, so "a`b" becomes "a<code>b</code>" and the tag
  // cannot run into the next cell.
  if (code) out += "</code>";
  return out;
}

std::string_view Trimmed(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

// The cells of "| a | b |".
std::vector<std::string_view> Cells(std::string_view row) {
  std::vector<std::string_view> cells;
  row = Trimmed(row);
  // A lone "|" is too short to have both bars.
  if (row.size() < 2 || row.front() != '|' || row.back() != '|') return cells;
  row = row.substr(1, row.size() - 2);
  std::size_t start = 0;
  for (;;) {
    const std::size_t bar = row.find('|', start);
    // At the last cell bar is npos, and substr cuts the huge length off at the row's end. Even
    // "||" gives one empty cell, so a row never looks like prose.
    cells.push_back(Trimmed(row.substr(start, bar - start)));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return cells;
}

}  // namespace

std::string TablesAsHtml(std::string_view markdown) {
  std::string html;
  bool inTable = false, header = false;
  std::size_t start = 0;
  while (start <= markdown.size()) {
    const std::size_t end = std::min(markdown.find('\n', start), markdown.size());
    const std::vector<std::string_view> cells = Cells(markdown.substr(start, end - start));
    // Moves past the end after a last line without a break, which ends the loop.
    start = end + 1;
    if (cells.empty()) {
      if (inTable) html += "</table>\n";
      inTable = false;
      continue;
    }
    if (!inTable) {
      html += "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n";
      inTable = header = true;
    }
    if (cells.front().starts_with("---")) continue;  // the header's rule
    html += "<tr>";
    for (std::string_view cell : cells) {
      html += header ? "<th align=\"left\">" : "<td>";
      html += Escaped(cell);
      html += header ? "</th>" : "</td>";
    }
    html += "</tr>\n";
    header = false;
  }
  // Needed when the text ends right after a row, with no further line to close the table.
  if (inTable) html += "</table>\n";
  return html;
}

}  // namespace quorvex
