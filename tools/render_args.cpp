// The quorvex-render command line: the setting options (settings_args.h), the outputs,
// --help and --version, and the messages of what cannot be run.
#include "tools/render_args.h"

#include <optional>

#include "io/terminal_quote.h"

namespace quorvex {

namespace {

constexpr std::string_view kProgram = "quorvex-render";

std::string Message(std::string_view text) {
  std::string m(kProgram);
  m += ": ";
  m += text;
  return m;
}

}  // namespace

RenderArgs ParseRenderArgs(const std::vector<std::string>& args) {
  RenderRequest request;
  bool wantOutput = false;

  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    std::string_view name = arg;
    std::optional<std::string_view> inlineValue;
    if (arg.starts_with("--")) {
      if (const auto eq = arg.find('='); eq != std::string_view::npos) {
        name = arg.substr(0, eq);
        inlineValue = arg.substr(eq + 1);
      }
    } else {
      if (arg.starts_with("-")) return UsageError{Message("unknown option " + QuoteForTerminal(arg))};
      return UsageError{Message("unexpected argument " + QuoteForTerminal(arg))};
    }

    // The value of an option that takes one: after '=' or the next word, whatever it is.
    auto takeValue = [&]() -> std::optional<std::string_view> {
      if (inlineValue) return inlineValue;
      if (k + 1 >= args.size()) return std::nullopt;
      return std::string_view(args[++k]);
    };

    const SettingKind setting = KindOfSetting(name);
    if (setting == SettingKind::WithValue) {
      if (auto error = ApplySetting(name, takeValue(), request)) return UsageError{Message(*error)};
      continue;
    }

    if (name == "--output") {
      const auto value = takeValue();
      if (!value || value->empty()) return UsageError{Message("--output needs a file name")};
      request.output = std::string(*value);
      wantOutput = true;
      continue;
    }

    // The rest are flags: a value attached to one is a mistake, not something to ignore.
    const bool known = setting == SettingKind::Flag || name == "--trace" || name == "--help" ||
                       name == "--version";
    if (!known) return UsageError{Message("unknown option " + QuoteForTerminal(name))};
    if (inlineValue) return UsageError{Message(std::string(name) + " takes no value")};

    if (setting == SettingKind::Flag) {
      ApplySetting(name, std::nullopt, request);
    } else if (name == "--trace") {
      request.trace = true;
    } else if (name == "--help") {
      return ShowHelp{};
    } else {
      return ShowVersion{};
    }
  }

  if (!request.trace && !wantOutput) {
    return UsageError{Message("nothing to do: give --trace, --output FILE.png or both"), true};
  }
  if (wantOutput && (request.width == 0 || request.height == 0)) {
    return UsageError{Message("--output needs a --size of at least 1x1, a PNG cannot be empty (got " +
                              std::to_string(request.width) + "x" + std::to_string(request.height) +
                              ")")};
  }
  return request;
}

std::string RenderUsage() {
  std::string text =
      "Usage: quorvex-render [OPTION]... --trace | --output FILE.png\n"
      "Draws the frame the Quorvex window draws, without a window.\n"
      "\n"
      "Scene (the defaults are the window's start positions):\n";
  text += SettingsHelp();
  text += "\nOutput (at least one):\n";
  AppendHelpLine(text, "--trace", "print the drawing calls on standard output, one per line");
  AppendHelpLine(text, "--output FILE.png", "write the picture as a PNG (needs a size of at least 1x1)");
  text += '\n';
  AppendHelpLine(text, "--help", "show this help and exit");
  AppendHelpLine(text, "--version", "show the version and exit");
  text +=
      "\n"
      "A value follows its option as the next word or after '=' (--focal-z -30,\n"
      "--focal-z=-30); a repeated option keeps its last value. Integers are an optional\n"
      "'-' and decimal digits.\n"
      "\n"
      "Exit status: 0 done, 1 the PNG or the trace could not be written, 2 bad arguments.\n";
  return text;
}

}  // namespace quorvex
