// The mouse and key tables, from the README.
#include "app/help_tables.h"

#include "app/mouse_and_keys_markdown.h"  // generated from README.md by the build

namespace quorvex {

std::string_view MouseAndKeysMarkdown() { return kMouseAndKeysMarkdown; }

}  // namespace quorvex
