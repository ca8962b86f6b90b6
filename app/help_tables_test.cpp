// The README's tables as the build took them.
#include "app/help_tables.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

TEST(MouseAndKeysMarkdown, TheReadmesTwoTables) {
  const std::string_view md = MouseAndKeysMarkdown();
  EXPECT_TRUE(md.starts_with("| on the picture | does |"));
  EXPECT_NE(md.find("\n| key | does |\n"), std::string_view::npos);
  EXPECT_NE(md.find("| Esc |"), std::string_view::npos);
  EXPECT_EQ(md.find("\n\n\n"), std::string_view::npos);
}

}  // namespace
}  // namespace quorvex
