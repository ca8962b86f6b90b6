// Argument lists the command-line fuzzer (render_args_fuzz.cpp) once found breaking a
// promise of ParseRenderArgs, kept as they were found: whatever bytes an argument holds,
// the answer is a request or a usage error of one short printable line.
#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "tools/render_args.h"

namespace quorvex {
namespace {

TEST(RenderArgsFindings, ControlCharactersStayOutOfTheMessage) {
  struct Finding {
    const char* name;
    std::vector<std::string> args;
  };
  const Finding findings[] = {
      // Line feeds, a DEL and other control bytes inside an unknown option's name.
      {"unknown option with line feeds",
       {std::string("--ca\x11") + std::string(28, '\x10') + "mdy-\x0b\x0b\x0b\x0b\n\x1e\x1e\x1e\x1e\n\n\x7f"}},
  };
  for (const Finding& f : findings) {
    SCOPED_TRACE(f.name);
    const RenderArgs parsed = ParseRenderArgs(f.args);
    const auto* error = std::get_if<UsageError>(&parsed);
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(error->message.rfind("quorvex-render: unknown option '", 0), 0u) << error->message;
    EXPECT_LT(error->message.size(), 200u);
    // Printable ASCII but for the "…" where a long argument was shortened.
    std::string shown = error->message;
    for (std::size_t at; (at = shown.find("\u2026")) != std::string::npos;) shown.erase(at, 3);
    for (const char c : shown) {
      EXPECT_TRUE(c >= 0x20 && c < 0x7f) << "byte " << int(c) << " in " << error->message;
    }
  }
}

}  // namespace
}  // namespace quorvex
