// The quorvex-render command line: the setting options (settings_args.h), the outputs,
// --help and --version, and the messages of what cannot be run.
#include "tools/render_args.h"

#include <algorithm>
#include <iterator>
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

// The outputs that name a file, in the order --help lists them.
struct FileOutput {
  std::string_view name;
  std::string RenderRequest::*path;
  std::string_view metavar;
  std::string_view what;
};

constexpr FileOutput kFileOutputs[] = {
    {"--output", &RenderRequest::output, "FILE.png",
     "write the picture as a PNG (needs a size of at least 1x1)"},
    {"--svg", &RenderRequest::svg, "FILE.svg", "write the picture as an SVG 1.1 document"},
    {"--projection", &RenderRequest::projection, "FILE.png",
     "write the chord lengths as a PNG, one viridis cell per ray"},
    {"--hits", &RenderRequest::hits, "FILE",
     "write every ray's crossings as CSV (- for standard output)"},
};

constexpr std::string_view kStandardOutput = "-";

const FileOutput* FindFileOutput(std::string_view name) {
  for (const FileOutput& o : kFileOutputs) {
    if (o.name == name) return &o;
  }
  return nullptr;
}

// The path without "." components and repeated slashes, which never change the file a
// path names. ".." stays: after a symbolic link it need not lead back where it seems to.
std::string WithoutDots(std::string_view path) {
  std::string out = path.starts_with('/') ? "/" : "";
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view part = path.substr(start, end - start);
    if (!part.empty() && part != ".") {
      if (!out.empty() && out.back() != '/') out += '/';
      out += part;
    }
    start = end + 1;
  }
  return out;
}

bool SamePath(const std::string& a, const std::string& b) { return WithoutDots(a) == WithoutDots(b); }

}  // namespace

RenderArgs ParseRenderArgs(const std::vector<std::string>& args) {
  RenderRequest request;

  for (std::size_t k = 0; k < args.size(); ++k) {
    const std::string_view arg = args[k];
    if (!arg.starts_with("--")) {
      if (arg.starts_with("-")) return UsageError{Message("unknown option " + QuoteForTerminal(arg))};
      return UsageError{Message("unexpected argument " + QuoteForTerminal(arg))};
    }
    const OptionWord word = SplitOptionWord(arg);
    const std::string_view name = word.name;
    const std::optional<std::string_view> inlineValue = word.inlineValue;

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

    if (const FileOutput* output = FindFileOutput(name)) {
      const auto value = takeValue();
      if (!value || value->empty()) {
        return UsageError{Message(std::string(name) + " needs a file name")};
      }
      request.*output->path = std::string(*value);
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

  bool anyFile = false;
  for (const FileOutput& o : kFileOutputs) anyFile |= !(request.*o.path).empty();
  if (!request.trace && !anyFile) {
    return UsageError{
        Message("nothing to do: give --trace, --output, --svg, --projection or --hits"), true};
  }
  if (request.trace && request.hits == kStandardOutput) {
    return UsageError{Message("--trace and --hits - cannot both write to standard output")};
  }
  for (std::size_t a = 0; a < std::size(kFileOutputs); ++a) {
    for (std::size_t b = a + 1; b < std::size(kFileOutputs); ++b) {
      const std::string& pa = request.*kFileOutputs[a].path;
      const std::string& pb = request.*kFileOutputs[b].path;
      const auto isFile = [](const FileOutput& o, const std::string& path) {
        return !path.empty() && !(o.path == &RenderRequest::hits && path == kStandardOutput);
      };
      if (!isFile(kFileOutputs[a], pa) || !isFile(kFileOutputs[b], pb)) continue;
      if (SamePath(pa, pb)) {
        return UsageError{Message(std::string(kFileOutputs[a].name) + " and " +
                                  std::string(kFileOutputs[b].name) + " both name " + QuoteForTerminal(pb) +
                                  ": give each output its own file")};
      }
    }
  }
  if (!request.output.empty() && (request.width == 0 || request.height == 0)) {
    return UsageError{Message("--output needs a --size of at least 1x1, a PNG cannot be empty (got " +
                              std::to_string(request.width) + "x" + std::to_string(request.height) +
                              ")")};
  }
  return request;
}

std::string RenderUsage() {
  std::string text =
      "Usage: quorvex-render [OPTION]... OUTPUT...\n"
      "Draws the frame the Quorvex window draws, without a window.\n"
      "\n"
      "Scene (the defaults are the window's start positions):\n";
  text += SettingsHelp();
  text += "\nOutput (at least one; any of them combine, all from one drawing):\n";
  AppendHelpLine(text, "--trace", "print the drawing calls on standard output, one per line");
  for (const FileOutput& o : kFileOutputs) {
    AppendHelpLine(text, std::string(o.name) + " " + std::string(o.metavar), o.what);
  }
  text += '\n';
  AppendHelpLine(text, "--help", "show this help and exit");
  AppendHelpLine(text, "--version", "show the version and exit");
  text +=
      "\n"
      "A value follows its option as the next word or after '=' (--focal-z -30,\n"
      "--focal-z=-30); a repeated option keeps its last value. Integers are an optional\n"
      "'-' and decimal digits.\n"
      "\n"
      "Exit status: 0 done; 1 an output could not be written (each such output gets its\n"
      "line on standard error, the others are still written); 2 bad arguments.\n";
  return text;
}

}  // namespace quorvex
