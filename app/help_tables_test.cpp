// TablesAsHtml, and the README's tables as the build took them.
#include "app/help_tables.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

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

TEST(MouseAndKeysMarkdown, TheReadmesTwoTables) {
  const std::string_view md = MouseAndKeysMarkdown();
  EXPECT_TRUE(md.starts_with("| on the picture | does |"));
  EXPECT_NE(md.find("\n| key | does |\n"), std::string_view::npos);
  EXPECT_NE(md.find("| Esc |"), std::string_view::npos);
  EXPECT_EQ(md.find("\n\n\n"), std::string_view::npos);
}

}  // namespace
}  // namespace quorvex
