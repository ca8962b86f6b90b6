// The quorvex-render command line: option table, value syntax and error messages.
#include "tools/render_args.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <optional>
#include <system_error>

#include "io/terminal_quote.h"

namespace quorvex {

namespace {

constexpr std::string_view kProgram = "quorvex-render";

// The slider options. Help text, range checks and error messages all come from here so
// that they cannot disagree.
struct IntOption {
  std::string_view name;
  std::string_view metavar;
  int SliderPositions::*field;
  int lo, hi;
  std::string_view what;
};

constexpr std::array<IntOption, 10> kIntOptions = {{
    {"--focal-z", "DEG", &SliderPositions::TBfaz, -180, 180, "focal point's Z angle"},
    {"--focal-y", "DEG", &SliderPositions::TBfay, -180, 180, "focal point's Y angle"},
    {"--focal-x", "DEG", &SliderPositions::TBfax, -180, 180, "focal point's X angle"},
    {"--focal-dist", "N", &SliderPositions::TBfd, 0, 1000, "focal distance"},
    {"--grid-res", "N", &SliderPositions::TBmn, 1, 64, "rays along each side of the grid"},
    {"--grid-size", "N", &SliderPositions::TBmsz, 0, 1000, "grid size"},
    {"--grid-dist", "N", &SliderPositions::TBmd, 0, 1000, "grid distance"},
    {"--cam-x", "DEG", &SliderPositions::TBax, -180, 180, "camera X angle"},
    {"--cam-y", "DEG", &SliderPositions::TBay, -180, 180, "camera Y angle"},
    {"--cam-z", "DEG", &SliderPositions::TBaz, -180, 180, "camera Z angle"},
}};

std::string Message(std::string_view text) {
  std::string m(kProgram);
  m += ": ";
  m += text;
  return m;
}

std::optional<int> ParseInt(std::string_view s, int lo, int hi) {
  // from_chars takes a leading '-' but no '+' and no spaces: exactly the syntax wanted.
  int value = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (s.empty() || ec != std::errc{} || ptr != end || value < lo || value > hi) return std::nullopt;
  return value;
}

std::optional<int> ParseSide(std::string_view s) {
  if (s.empty() || s[0] < '0' || s[0] > '9') return std::nullopt;
  return ParseInt(s, 0, kMaxImageSide);
}

std::string RangeText(const IntOption& o) {
  return "an integer from " + std::to_string(o.lo) + " to " + std::to_string(o.hi);
}

std::string SizeText() { return "WxH, each an integer from 0 to " + std::to_string(kMaxImageSide); }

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

// Whether the output writes a file: "-" of --hits is standard output.
bool WritesFile(const FileOutput& o, const RenderRequest& request) {
  const std::string& path = request.*o.path;
  return !path.empty() && !(o.path == &RenderRequest::hits && path == kStandardOutput);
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

}  // namespace

RenderArgs ParseRenderArgs(const std::vector<std::string>& args) {
  RenderRequest request;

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

    const IntOption* intOption = nullptr;
    for (const IntOption& o : kIntOptions) {
      if (name == o.name) intOption = &o;
    }
    if (intOption) {
      const auto value = takeValue();
      if (!value) {
        return UsageError{Message(std::string(name) + " needs a value: " + RangeText(*intOption))};
      }
      const auto number = ParseInt(*value, intOption->lo, intOption->hi);
      if (!number) {
        return UsageError{Message(std::string(name) + " must be " + RangeText(*intOption))};
      }
      request.sliders.*(intOption->field) = *number;
      continue;
    }

    if (name == "--size") {
      const auto value = takeValue();
      if (!value) return UsageError{Message("--size needs a value: " + SizeText())};
      const auto x = value->find('x');
      const auto w = x == std::string_view::npos ? std::nullopt : ParseSide(value->substr(0, x));
      const auto h = x == std::string_view::npos ? std::nullopt : ParseSide(value->substr(x + 1));
      if (!w || !h) return UsageError{Message("--size must be " + SizeText())};
      request.width = *w;
      request.height = *h;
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
    const bool known = name == "--no-rays" || name == "--no-chords" || name == "--trace" ||
                       name == "--help" || name == "--version";
    if (!known) return UsageError{Message("unknown option " + QuoteForTerminal(name))};
    if (inlineValue) return UsageError{Message(std::string(name) + " takes no value")};

    if (name == "--no-rays") {
      request.boxes.CBray = false;
    } else if (name == "--no-chords") {
      request.boxes.CBrisc = false;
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
      const FileOutput& first = kFileOutputs[a];
      const FileOutput& second = kFileOutputs[b];
      if (!WritesFile(first, request) || !WritesFile(second, request)) continue;
      const std::string& path = request.*second.path;
      if (WithoutDots(request.*first.path) == WithoutDots(path)) {
        return UsageError{Message(std::string(first.name) + " and " + std::string(second.name) +
                                  " both name " + QuoteForTerminal(path) +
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
  const SliderPositions defaults;
  std::string text =
      "Usage: quorvex-render [OPTION]... OUTPUT...\n"
      "Draws the frame the Quorvex window draws, without a window.\n"
      "\n"
      "Scene (the defaults are the window's start positions):\n";
  auto line = [&text](std::string left, std::string_view right) {
    left.resize(std::max<std::size_t>(left.size() + 1, 21), ' ');
    text += "  " + left;
    text += right;
    text += '\n';
  };
  for (const IntOption& o : kIntOptions) {
    line(std::string(o.name) + " " + std::string(o.metavar),
         std::string(o.what) + ", " + std::to_string(o.lo) + ".." + std::to_string(o.hi) +
             " (default " + std::to_string(defaults.*(o.field)) + ")");
  }
  line("--no-rays", "leave out the green rays");
  line("--no-chords", "leave out the red chords through the cube");
  line("--size WxH", "image size in pixels, each 0.." + std::to_string(kMaxImageSide) +
                         " (default 400x300)");
  text += "\nOutput (at least one; any of them combine, all from one drawing):\n";
  line("--trace", "print the drawing calls on standard output, one per line");
  for (const FileOutput& o : kFileOutputs) {
    line(std::string(o.name) + " " + std::string(o.metavar), o.what);
  }
  text += '\n';
  line("--help", "show this help and exit");
  line("--version", "show the version and exit");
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
