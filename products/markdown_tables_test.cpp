// TablesAsHtml: pipe tables become HTML tables, everything else is left out.
#include "products/markdown_tables.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Runs two tables with prose between them through the converter and compares the whole HTML text.
// The first covers escaping inside and outside a code span; the second ends without a line break,
// so its closing tag has to come from the end of the text.
TEST(TablesAsHtml, PipeTablesOnly) {
  EXPECT_EQ(TablesAsHtml("| key | does |\n|---|---|\n| Ctrl+S | saves `a<b>` & more |\n\nprose\n"
                         "| x | y |\n|---|---|\n| 1 | 2 |"),
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
            "<tr><th align=\"left\">key</th><th align=\"left\">does</th></tr>\n"
            "<tr><td>Ctrl+S</td><td>saves <code>a&lt;b&gt;</code> &amp; more</td></tr>\n"
            "</table>\n"
            "<table border=\"1\" cellspacing=\"0\" cellpadding=\"4\">\n"
            "<tr><th align=\"left\">x</th><th align=\"left\">y</th></tr>\n"
            "<tr><td>1</td><td>2</td></tr>\n"
            "</table>\n");
  EXPECT_EQ(TablesAsHtml("no table here\n"), "");
}

}  // namespace
}  // namespace quorvex
