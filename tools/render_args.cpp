// The quorvex-render command line: the setting options (settings_args.h), the outputs,
// --help and --version, and the messages of what cannot be run.
#include "tools/render_args.h"

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>

#include "geometry/voxel_path.h"
#include "io/terminal_quote.h"
#include "products/animation_args.h"
#include "products/method_walk.h"
#include "products/pin_picture.h"
#include "products/voxel_side.h"

namespace quorvex {

namespace {

constexpr std::string_view kProgram = "quorvex-render";

std::string Message(std::string_view text) { return ProgramMessage(text); }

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

// Two paths of one file by their spelling; /dev/null, which keeps nothing, takes any number.
bool SamePath(const std::string& a, const std::string& b) {
  return WithoutDots(a) == WithoutDots(b) && !SpellsDevNull(a);
}

// The largest grid resolution, from the slider table: no ray index reaches it.
int GridResMax() {
  for (const Slider& s : kSliders) {
    if (s.position == &SliderPositions::gridRes) return s.max;
  }
  return 0;
}

constexpr std::string_view kScaleOption = "--scale";

std::string ScaleRange() {
  return "an integer from " + std::to_string(kMinScale) + " to " + std::to_string(kMaxScale);
}

// Options as "--a, --b and --c" (or "--a, --b or --c", with last "or").
std::string Listed(const std::vector<std::string_view>& options, std::string_view last) {
  std::string text;
  for (std::size_t k = 0; k < options.size(); ++k) {
    if (k > 0) text += k + 1 == options.size() ? " " + std::string(last) + " " : ", ";
    text += options[k];
  }
  return text;
}

// The outputs that follow each ray through the voxel grid, as "--a, --b and --c".
std::string VoxelOutputs() {
  std::vector<std::string_view> options;
  for (const FileOutput& o : kFileOutputs) {
    if (o.needs & kNeedsVoxels) options.push_back(o.option);
  }
  return Listed(options, "and");
}

// An option that changes some outputs and nothing else: the rows of kFileOutputs with
// one of the needs bits, and the output named by also.
struct Modifier {
  std::string_view option;
  unsigned needs;
  std::string_view also;
};

// In the order of --help. The voxel grid also gives the explained ray's text its path
// through the voxels (RayText).
constexpr Modifier kModifiers[] = {
    {kProjectionRangeOption, kNeedsProjection, {}},
    {kFpsOption, 0, kAnimationOption},
    {kLoopOption, 0, kAnimationOption},
    {kVoxelsOption, kNeedsVoxels, kExplainOption},
    {kPinOption, kNeedsPicture | kNeedsSvg, kTraceOption},
};

// The outputs a pin is drawn into: the pictures, the trace and the animation's frames.
bool TakesThePin(const RequestOutput& output) {
  return (output.row != nullptr && (output.row->needs & (kNeedsPicture | kNeedsSvg))) ||
         output.option == kTraceOption || output.option == kAnimationOption;
}

// With a pin, the voxel grid gives it its voxels' wire boxes too.
bool Changes(const Modifier& modifier, const RequestOutput& output, bool pinned) {
  if (modifier.option == kPinOption) return TakesThePin(output);
  if (modifier.option == kVoxelsOption && pinned && TakesThePin(output)) return true;
  return (output.row != nullptr && (output.row->needs & modifier.needs)) ||
         output.option == modifier.also;
}

// The request as the options make it, with what only the checks at the end need.
struct Parsed : RenderRequest {
  // The explained ray as the messages show it, "2147483647,0": its indices may lie
  // beyond what explain can hold.
  std::string explainShown;
  std::string explainSlabsShown;  // the same for the ray of --explain-slabs
  std::string pinShown;           // and for the ray of --pin
  int step = 0;                   // --step K, put into the pin once every option is read
  // Which of kModifiers the command line gives.
  std::array<bool, std::size(kModifiers)> modifierGiven{};
};

void NoteModifier(std::string_view name, Parsed& request) {
  for (std::size_t m = 0; m < std::size(kModifiers); ++m) {
    if (kModifiers[m].option == name) request.modifierGiven[m] = true;
  }
}

// The steps of ParseRenderArgs. Each gives the usage error it finds, or nothing.
using Problem = std::optional<UsageError>;

Problem Usage(std::string_view text) { return UsageError{Message(text)}; }

// --scale K.
Problem ReadScale(std::string_view option, std::optional<std::string_view> value, RenderRequest& request) {
  const std::string name(option);
  if (!value) return Usage(name + " needs a value: " + ScaleRange());
  const auto scale = ParseInteger(*value, kMinScale, kMaxScale);
  if (!scale) return Usage(name + " must be " + ScaleRange());
  request.look.scale = *scale;
  return {};
}

// --projection-range full or chords.
Problem ReadProjectionRange(std::string_view option, std::optional<std::string_view> value,
                            RenderRequest& request) {
  const auto range = value ? ProjectionRangeNamed(*value) : std::nullopt;
  if (!range) {
    return Usage(std::string(option) + " must be full or chords" +
                 (value ? " (got " + QuoteForTerminal(*value) + ")" : ""));
  }
  request.projectionRange = *range;
  return {};
}

// One index of the explained ray and its decimal text.
struct RayIndex {
  int value;
  std::string shown;
};

// The most digits a message shows of an index; a longer one keeps its first and last
// half, with "…" between, so that its line stays short.
constexpr std::size_t kShownDigits = 20;

// An integer from 0, however large. One beyond the largest grid is held as GridResMax(),
// outside every grid, and shown as its digits without leading zeros.
std::optional<RayIndex> ReadRayIndex(std::string_view text) {
  const int beyond = GridResMax();
  if (const auto index = ParseInteger(text, 0, beyond - 1)) {
    return RayIndex{*index, std::to_string(*index)};
  }
  if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos) {
    return std::nullopt;
  }
  // Not all zeros, since 0 is read above.
  const std::string_view digits = text.substr(text.find_first_not_of('0'));
  if (digits.size() <= kShownDigits) return RayIndex{beyond, std::string(digits)};
  const std::size_t half = kShownDigits / 2;
  return RayIndex{beyond, std::string(digits.substr(0, half)) + "\u2026" +
                              std::string(digits.substr(digits.size() - half))};
}

// --explain ROW,COLUMN, --explain-slabs ROW,COLUMN or --pin ROW,COLUMN; the grid of the
// frame is checked once every option is read (ExplainedRayInGrid).
Problem ReadExplain(std::string_view option, std::optional<std::string_view> value,
                    Parsed& request) {
  const std::string form = std::string(option) + " needs ROW,COLUMN: two integers from 0, a ray's row and column";
  if (!value) return Usage(form);
  const std::size_t comma = value->find(',');
  const auto row = ReadRayIndex(value->substr(0, comma));
  const auto column =
      comma == std::string_view::npos ? std::nullopt : ReadRayIndex(value->substr(comma + 1));
  if (!row || !column) return Usage(form + " (got " + QuoteForTerminal(*value) + ")");
  const RayCell cell{row->value, column->value};
  const std::string shown = row->shown + "," + column->shown;
  if (option == kPinOption) {
    request.pin = PinnedRay{cell, 0, 0};
    request.pinShown = shown;
    return {};
  }
  const bool slabs = option == kExplainSlabsOption;
  (slabs ? request.explainSlabs : request.explain) = cell;
  (slabs ? request.explainSlabsShown : request.explainShown) = shown;
  return {};
}

// --step K: one of the method's steps as --explain lists them (WalkMethod).
Problem ReadStep(std::string_view option, std::optional<std::string_view> value, Parsed& request) {
  const std::string form = std::string(option) + " needs K: a step of the method, 1.." + std::to_string(kWalkSteps);
  if (!value) return Usage(form);
  const auto step = ParseInteger(*value, 1, kWalkSteps);
  if (!step) return Usage(form + " (got " + QuoteForTerminal(*value) + ")");
  request.step = *step;
  return {};
}

// A file output's name: any word but an empty one.
Problem ReadOutputPath(const FileOutput& output, std::optional<std::string_view> value,
                       RenderRequest& request) {
  if (!value || value->empty()) return Usage(std::string(output.option) + " needs a file name");
  request.*output.path = std::string(*value);
  return {};
}

// One option word and, when it takes one, its value (after '=' or as the next word,
// whatever that is; k then moves past it). Gives the request's new state in request, or
// what ends the parse: a usage error, --help or --version.
std::optional<RenderArgs> ReadOption(const std::vector<std::string>& args, std::size_t& k,
                                     Parsed& request) {
  const std::string_view arg = args[k];
  if (!arg.starts_with("--")) {
    if (arg.starts_with("-")) return UsageError{Message("unknown option " + QuoteForTerminal(arg))};
    return UsageError{Message("unexpected argument " + QuoteForTerminal(arg))};
  }
  const OptionWord word = SplitOptionWord(arg);
  const std::string_view name = word.name;
  const std::optional<std::string_view> inlineValue = word.inlineValue;
  NoteModifier(name, request);
  auto takeValue = [&]() -> std::optional<std::string_view> {
    if (inlineValue) return inlineValue;
    if (k + 1 >= args.size()) return std::nullopt;
    return std::string_view(args[++k]);
  };
  auto asArgs = [](Problem problem) -> std::optional<RenderArgs> {
    if (problem) return RenderArgs(std::move(*problem));
    return std::nullopt;
  };

  const SettingKind setting = KindOfSetting(name);
  if (setting == SettingKind::WithValue) {
    if (auto error = ApplySetting(name, takeValue(), request)) return UsageError{Message(*error)};
    return std::nullopt;
  }
  const SettingKind animation = KindOfAnimationOption(name);
  if (animation == SettingKind::WithValue) {
    if (auto error = ApplyAnimationOption(name, takeValue(), request)) return UsageError{Message(*error)};
    return std::nullopt;
  }
  if (name == kVoxelsOption) {
    const VoxelsValue voxels = ParseVoxels(name, takeValue(), kMaxVoxels);
    if (!voxels.problem.empty()) return UsageError{Message(voxels.problem)};
    request.voxels = voxels.side;
    return std::nullopt;
  }
  if (name == kScaleOption) return asArgs(ReadScale(name, takeValue(), request));
  if (name == kProjectionRangeOption) return asArgs(ReadProjectionRange(name, takeValue(), request));
  if (name == kExplainOption || name == kExplainSlabsOption || name == kPinOption) {
    return asArgs(ReadExplain(name, takeValue(), request));
  }
  if (name == kStepOption) return asArgs(ReadStep(name, takeValue(), request));
  if (const FileOutput* output = FindFileOutput(name)) return asArgs(ReadOutputPath(*output, takeValue(), request));

  // The rest are flags: a value attached to one is a mistake, not something to ignore.
  const bool known = setting == SettingKind::Flag || animation == SettingKind::Flag ||
                     name == kTraceOption || name == "--help" || name == "--version";
  if (!known) return UsageError{Message("unknown option " + QuoteForTerminal(name))};
  if (inlineValue) return UsageError{Message(std::string(name) + " takes no value")};
  if (setting == SettingKind::Flag) {
    ApplySetting(name, std::nullopt, request);
  } else if (animation == SettingKind::Flag) {
    ApplyAnimationOption(name, std::nullopt, request);
  } else if (name == kTraceOption) {
    request.trace = true;
  } else if (name == "--help") {
    return ShowHelp{};
  } else {
    return ShowVersion{};
  }
  return std::nullopt;
}

// At least one output: the trace, an explanation, a file or an animation.
Problem SomethingToDo(const Parsed& request) {
  std::vector<std::string_view> options;
  for (const RequestOutput& o : OutputsOf(request)) {
    if (o.asked) return {};
    options.push_back(o.option);
  }
  return UsageError{Message("nothing to do: give " + Listed(options, "or")), true};
}

// At most one writer of standard output: the trace, the explanation or one file output.
Problem OneWriterOfStandardOutput(const Parsed& request) {
  const FileOutput* toStandardOutput = nullptr;
  for (const FileOutput& o : kFileOutputs) {
    if (!WritesStandardOutput(o, request.*o.path)) continue;
    const std::string_view other = toStandardOutput ? toStandardOutput->option : kTraceOption;
    if (request.trace || toStandardOutput) {
      return Usage(std::string(other) + " and " + std::string(o.option) +
                   " - cannot both write to standard output");
    }
    toStandardOutput = &o;
  }
  // Each explanation is text on standard output: it shares it with nothing.
  std::optional<std::string_view> earlier;
  for (const auto& [option, asked] : {std::pair{kExplainOption, request.explain.has_value()},
                                      std::pair{kExplainSlabsOption, request.explainSlabs.has_value()}}) {
    if (!asked) continue;
    const std::string explain(option);
    if (request.trace) {
      return Usage(std::string(kTraceOption) + " and " + explain + " cannot both write to standard output");
    }
    if (toStandardOutput) {
      return Usage(std::string(toStandardOutput->option) + " - and " + explain +
                   " cannot both write to standard output");
    }
    if (earlier) return Usage(std::string(*earlier) + " and " + explain + " cannot both write to standard output");
    earlier = option;
  }
  return {};
}

// The explained rays are of the frame's grid.
Problem ExplainedRayInGrid(const Parsed& request) {
  const int n = request.sliders.gridRes;
  const struct {
    std::string_view option;
    const std::optional<RayCell>& cell;
    const std::string& shown;
  } explained[] = {{kExplainOption, request.explain, request.explainShown},
                   {kExplainSlabsOption, request.explainSlabs, request.explainSlabsShown}};
  if (request.pin && !(request.pin->cell.row < n && request.pin->cell.column < n)) {
    return Usage(std::string(kPinOption) + " " + request.pinShown +
                 " is outside the grid: rows and columns run from 0 to " + std::to_string(n - 1) +
                 " (--grid-res " + std::to_string(n) + ")");
  }
  for (const auto& e : explained) {
    if (!e.cell || (e.cell->row < n && e.cell->column < n)) continue;
    return Usage(std::string(e.option) + " " + e.shown + " is outside the grid: rows and columns run from 0 to " +
                 std::to_string(n - 1) + " (--grid-res " + std::to_string(n) + ")");
  }
  return {};
}

// No two outputs name the same file (standard output aside, checked above).
Problem EachOutputItsOwnFile(const Parsed& request) {
  const auto isFile = [](const FileOutput& o, const std::string& path) {
    return !path.empty() && !WritesStandardOutput(o, path);
  };
  for (std::size_t a = 0; a < kFileOutputs.size(); ++a) {
    const std::string& pa = request.*kFileOutputs[a].path;
    for (std::size_t b = a + 1; b < kFileOutputs.size(); ++b) {
      const std::string& pb = request.*kFileOutputs[b].path;
      if (!isFile(kFileOutputs[a], pa) || !isFile(kFileOutputs[b], pb)) continue;
      if (SamePath(pa, pb)) {
        return Usage(std::string(kFileOutputs[a].option) + " and " + std::string(kFileOutputs[b].option) +
                     " both name " + QuoteForTerminal(pb) + ": give each output its own file");
      }
    }
    if (!request.animation.empty() && isFile(kFileOutputs[a], pa) && SamePath(pa, request.animation)) {
      return Usage(std::string(kFileOutputs[a].option) + " and --animation both name " +
                   QuoteForTerminal(pa) + ": give each output its own file");
    }
  }
  return {};
}

// The outputs that follow rays through the voxel grid have one.
Problem VoxelGridWhereNeeded(const Parsed& request) {
  for (const FileOutput& o : kFileOutputs) {
    if ((o.needs & kNeedsVoxels) && !(request.*o.path).empty() && request.voxels == 0) {
      return Usage(std::string(o.option) + " needs " + std::string(kVoxelsOption) +
                   " N: the voxel grid's side, " + VoxelsRange());
    }
  }
  return {};
}

// The picture fits the largest side at its scale, and is not empty where a picture is written.
Problem PictureSizeDrawable(const Parsed& request) {
  const int K = request.look.scale;
  if (std::max(request.width, request.height) > kMaxImageSide / K) {
    return Usage("--size " + std::to_string(request.width) + "x" + std::to_string(request.height) +
                 " at --scale " + std::to_string(K) + " would draw " + std::to_string(K * request.width) +
                 "x" + std::to_string(K * request.height) + " pixels: each side may be at most " +
                 std::to_string(kMaxImageSide));
  }
  const std::string size = std::to_string(request.width) + "x" + std::to_string(request.height);
  if (!request.output.empty() && (request.width == 0 || request.height == 0)) {
    return Usage("--output needs a --size of at least 1x1, a PNG cannot be empty (got " + size + ")");
  }
  // SVG allows a zero width, but it means "draw nothing", and viewers refuse the
  // document (rsvg-convert: "has no dimensions"): refused like the PNG.
  if (!request.svg.empty() && (request.width == 0 || request.height == 0)) {
    return Usage("--svg needs a --size of at least 1x1, an SVG of no width or height is never drawn (got " +
                 size + ")");
  }
  return {};
}

// A warning for each option given that changes only outputs not asked for, naming them.
std::vector<std::string> NoEffectWarnings(const Parsed& request) {
  const std::vector<RequestOutput> outputs = OutputsOf(request);
  std::vector<std::string> warnings;
  for (std::size_t m = 0; m < std::size(kModifiers); ++m) {
    if (!request.modifierGiven[m]) continue;
    std::vector<std::string_view> changed;
    bool asked = false;
    for (const RequestOutput& o : outputs) {
      if (!Changes(kModifiers[m], o, request.pin.has_value())) continue;
      changed.push_back(o.option);
      asked |= o.asked;
    }
    if (!asked) {
      warnings.push_back(Message("warning: " + std::string(kModifiers[m].option) +
                                 " has no effect without " + Listed(changed, "or")));
    }
  }
  return warnings;
}

}  // namespace

RenderArgs ParseRenderArgs(const std::vector<std::string>& args) {
  Parsed request;
  for (std::size_t k = 0; k < args.size(); ++k) {
    if (std::optional<RenderArgs> end = ReadOption(args, k, request)) return *std::move(end);
  }
  if (auto error = CheckAnimationOptions(request)) return UsageError{Message(*error)};
  if (request.step != 0 && !request.pin) {
    return UsageError{Message(std::string(kStepOption) + " needs " + std::string(kPinOption) + " ROW,COLUMN: the ray whose step it marks")};
  }
  if (request.pin) request.pin->voxels = request.voxels, request.pin->step = request.step;
  // In this order: the first problem found is the one reported.
  for (Problem (*check)(const Parsed&) :
       {SomethingToDo, OneWriterOfStandardOutput, ExplainedRayInGrid, EachOutputItsOwnFile,
        VoxelGridWhereNeeded, PictureSizeDrawable}) {
    if (Problem problem = check(request)) return *std::move(problem);
  }
  request.warnings = NoEffectWarnings(request);
  return RenderRequest(std::move(request));
}

bool SpellsDevNull(std::string_view path) { return WithoutDots(path) == "/dev/null"; }

std::string ProgramMessage(std::string_view text) {
  std::string m(kProgram);
  m += ": ";
  m += text;
  return m;
}

std::string RenderUsage() {
  std::string text =
      "Usage: quorvex-render [OPTION]... OUTPUT...\n"
      "Draws the frame the Quorvex window draws, without a window.\n"
      "\n"
      "Scene (the defaults are the window's start positions):\n";
  text += SettingsHelp();
  AppendHelpLine(text, std::string(kScaleOption) + " K",
                 "K times as fine: a K W x K H bitmap, " + std::to_string(kMinScale) + ".." +
                     std::to_string(kMaxScale) + " (default 1)");
  text += "\nOutput (at least one; any of them combine, all from one drawing):\n";
  AppendHelpLine(text, std::string(kTraceOption),
                 "print the drawing calls on standard output, one per line");
  AppendHelpLine(text, std::string(kExplainOption) + " ROW,COLUMN",
                 "print that ray's numbers and how the intersection found them, step by step, "
                 "on standard output (indices from 0)");
  AppendHelpLine(text, std::string(kExplainSlabsOption) + " ROW,COLUMN",
                 "print that ray's numbers and its slabs, axis by axis, beside the intersection's "
                 "method, on standard output");
  for (const FileOutput& o : kFileOutputs) {
    AppendHelpLine(text, std::string(o.option) + " " + std::string(o.metavar), o.help);
  }
  AppendHelpLine(text, std::string(kProjectionRangeOption) + " RANGE",
                 "--projection's colors: full (0 to longest) or chords");
  AppendHelpLine(text, std::string(kPinOption) + " ROW,COLUMN",
                 "draw that ray over the pictures, the trace and the animation's frames as the "
                 "window pins it, its voxels' boxes with --voxels");
  AppendHelpLine(text, std::string(kStepOption) + " K",
                 "with --pin, mark step K of the method (1..7: the faces x-, x+, y-, y+, z-, z+, "
                 "then the result)");
  text += "\nAnimation (the frames of one slider's sweep, every other setting fixed):\n";
  text += AnimationHelp();
  text += "\nVoxel grid (needed by " + VoxelOutputs() + "):\n";
  AppendHelpLine(text, std::string(kVoxelsOption) + " N",
                 "voxels along each edge of the cube, " + std::to_string(kMinVoxels) + ".." +
                     std::to_string(kMaxVoxels) + " (no default)");
  text += '\n';
  AppendHelpLine(text, "--help", "show this help and exit");
  AppendHelpLine(text, "--version", "show the version and exit");
  text +=
      "\n"
      "A value follows its option as the next word or after '=' (--focal-z -30,\n"
      "--focal-z=-30); a repeated option keeps its last value. Integers are an optional\n"
      "'-' and decimal digits.\n"
      "\n"
      "--sweep names a slider by its option without the dashes; focal-z=-30:30:10 gives\n"
      "the 7 frames -30, -20, ..., 30. TO is the last frame when the steps reach it, and\n"
      "STEP is a non-zero integer whose sign leads from FROM to TO. --sweep and\n"
      "--animation come together.\n"
      "\n"
      "Exit status: 0 done; 1 an output could not be written (each such output gets its\n"
      "line on standard error, the others are still written); 2 bad arguments.\n";
  return text;
}

}  // namespace quorvex
