// MedianReporter and the ratio summary.
#include "bench/median_reporter.h"

#include "bench/animation_bench.h"
#include "bench/voxel_path_bench.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include <unistd.h>

namespace quorvex::bench {

namespace {

std::string Lower(std::string s) {
  // The cast matters: std::tolower is undefined for a negative char other than EOF.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// An empty value counts as true, so that a bare --name switches the flag on. Words not listed
// here, "false" and "2" alike, count as false.
bool Truthy(const std::string& v) {
  const std::string s = Lower(v);
  return s.empty() || s == "1" || s == "t" || s == "true" || s == "y" || s == "yes" || s == "on";
}

// The value of the last --name=value (or bare --name, value "") in args.
std::optional<std::string> FlagValue(const std::vector<char*>& args, std::string_view name) {
  // Later arguments overwrite earlier ones. main puts its own defaults before the user's flags, so
  // the user's value wins here too.
  std::optional<std::string> value;
  for (const char* arg : args) {
    std::string_view a(arg);
    // The first test also guards the second: substr(2) would throw on an argument shorter than two
    // characters. Only a prefix is compared, so a longer flag name gets this far, but what is left
    // of it starts with neither nothing nor '=' and is ignored.
    if (a.substr(0, 2) != "--" || a.substr(2, name.size()) != name) continue;
    a.remove_prefix(2 + name.size());
    if (a.empty()) value = "";
    else if (a.front() == '=') value = std::string(a.substr(1));
  }
  return value;
}

bool ColorWanted(const std::string& flag) {
  // A value other than "auto" decides by itself. Under "auto" color needs stdout to be a terminal
  // and TERM to be set, not empty and not "dumb".
  if (Lower(flag) != "auto") return Truthy(flag);
  if (!isatty(STDOUT_FILENO)) return false;
  const char* term = std::getenv("TERM");
  return term && *term && std::strcmp(term, "dumb") != 0;
}

}  // namespace

OutputFlags ReadOutputFlags(const std::vector<char*>& args) {
  OutputFlags flags;
  if (auto v = FlagValue(args, "benchmark_format")) flags.format = *v;
  if (auto v = FlagValue(args, "benchmark_color")) flags.color = *v;
  if (auto v = FlagValue(args, "benchmark_counters_tabular")) flags.tabular = Truthy(*v);
  return flags;
}

MedianReporter::MedianReporter(const OutputFlags& flags) : console_(flags.format == "console") {
  if (flags.format == "json") {
    out_ = std::make_unique<benchmark::JSONReporter>();
  } else if (flags.format == "csv") {
    // Deprecated upstream, but still what --benchmark_format=csv gives.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    out_ = std::make_unique<benchmark::CSVReporter>();
#pragma GCC diagnostic pop
  } else {
    // Kept as an int because the options are or-ed together as bits; the cast below turns the sum
    // back into the enum.
    int options = benchmark::ConsoleReporter::OO_None;
    if (ColorWanted(flags.color)) options |= benchmark::ConsoleReporter::OO_Color;
    if (flags.tabular) options |= benchmark::ConsoleReporter::OO_Tabular;
    out_ = std::make_unique<benchmark::ConsoleReporter>(
        static_cast<benchmark::ConsoleReporter::OutputOptions>(options));
  }
}

bool MedianReporter::ReportContext(const Context& context) {
  // The library is handed this reporter and knows nothing of out_, so out_ must get the same
  // streams before it prints its first line, the context.
  out_->SetOutputStream(&GetOutputStream());
  out_->SetErrorStream(&GetErrorStream());
  return out_->ReportContext(context);
}

void MedianReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.error_occurred) anyError_ = true;
    // A benchmark run once has no median aggregate, so its single run stands in. With nine
    // repetitions the separate runs are passed over here and only the aggregate named "median" is
    // kept.
    const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
    const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
    if (!run.error_occurred && (single || median)) {
      // The adjusted times are per iteration in the run's own unit. Dividing by the multiplier
      // gives seconds, so benchmarks in different units can be compared: 250 us / 1e6 = 0.00025 s.
      const double unit = benchmark::GetTimeUnitMultiplier(run.time_unit);
      // run_name lacks the "_median" suffix of the printed name, so lookups use the registered
      // name.
      medians_[run.run_name.str()] = {run.GetAdjustedRealTime() / unit,
                                      run.GetAdjustedCPUTime() / unit};
    }
  }
  // front() below needs at least one run.
  if (runs.empty()) return;
  std::vector<Run>& slot = pending_[{runs.front().family_index, runs.front().per_family_instance_index}];
  slot.insert(slot.end(), runs.begin(), runs.end());
}

void MedianReporter::Finalize() {
  // Nothing reaches out_ before this point, so the table appears only at the end. The map's
  // ascending keys restore the registration order, and each benchmark's runs go out in one call.
  // out_ is finalized last, after it has seen them all.
  for (const auto& [order, runs] : pending_) out_->ReportRuns(runs);
  pending_.clear();
  out_->Finalize();
}

std::optional<MedianReporter::Times> MedianReporter::Median(const std::string& name) const {
  const auto it = medians_.find(name);
  if (it == medians_.end()) return std::nullopt;
  return it->second;
}

std::string RatioSummary(const MedianReporter& r) {
  std::string text;
  char line[200];
  // The target is judged on the real times, the ratio of the CPU times shown beside.
  const auto add = [&](const char* what, const char* size, double scale, const char* unit,
                       const std::string& top, const std::string& bottom, const char* target,
                       bool (*met)(double), double factor = 1) {
    const auto a = r.Median(top);
    const auto b = r.Median(bottom);
    // A filtered-out or failed benchmark has no median, and a zero time below the line has no
    // ratio; either way the line is dropped.
    if (!a || !b || b->real <= 0 || b->cpu <= 0) return;
    // factor corrects the ratio itself and so counts for the target, while scale only changes how
    // it is printed. Trace at 30 us over Raster at 240 us is 0.125: it prints as 12.50 % and is
    // judged against 0.15.
    const double real = factor * a->real / b->real;
    const double cpu = factor * a->cpu / b->cpu;
    char cpuText[32];
    std::snprintf(cpuText, sizeof cpuText, "(CPU %.2f %s)", scale * cpu, unit);
    // The CPU column is padded only when a target follows it, so lines without one end without
    // trailing blanks.
    std::snprintf(line, sizeof line, met ? "%-19s %-10s %7.2f %s  %-16s" : "%-19s %-10s %7.2f %s  %s",
                  what, size, scale * real, unit, cpuText);
    text += line;
    // The unrounded ratio is judged: 1.104 prints as 1.10 and still misses a target of <= 1.10.
    if (met) text += std::string("  target ") + target + (met(real) ? ": met" : ": MISSED");
    text += '\n';
  };
  for (const char* size : {"400x300", "1600x1200", "3840x2160"}) {
    const std::string s = size;
    const bool judged = s != "3840x2160";
    // The + turns the lambda into a plain function pointer, which gives the conditional a common
    // type with nullptr. A null met prints the ratio without a verdict.
    add("QPainter / Raster", size, 1, "x", "BM_Frame/QPainter/" + s, "BM_Frame/Raster/" + s,
        ">= 5", judged ? +[](double q) { return q >= 5; } : nullptr);
  }
  add("Trace / Raster", "400x300", 100, "%", "BM_Frame/Trace/400x300", "BM_Frame/Raster/400x300",
      "<= 15 %", +[](double q) { return q <= 0.15; });
  add("DrawScene / Raster", "1600x1200", 1, "x", "BM_DrawScene/1600x1200",
      "BM_Frame/Raster/1600x1200", "<= 1.5", +[](double q) { return q <= 1.5; });
  // The window on a screen of ratio 2 draws and shows four times the pixels.
  add("DrawScene 2x / 1x", "1600x1200", 1, "x", "BM_DrawScene/1600x1200/ratio2",
      "BM_DrawScene/1600x1200", "<= 4", +[](double q) { return q <= 4; });
  add("Hits / Trace", "64x64", 1, "x", "BM_Hits/64", "BM_Frame/Trace/400x300", "<= 1.5",
      +[](double q) { return q <= 1.5; });
  // The exact check behind the slope method, on the rays of ordinary frames (judged) and
  // of frames full of edges and corners (reported).
  add("Mended / method", "frames", 1, "x", "BM_Intersect/Mended/frames",
      "BM_Intersect/SlopeMethod/frames", "<= 1.10", +[](double q) { return q <= 1.10; });
  add("Mended / method", "batches", 1, "x", "BM_IntersectBatches/Mended/frames",
      "BM_IntersectBatches/SlopeMethod/frames", "", nullptr);
  add("Mended / method", "edges", 1, "x", "BM_Intersect/Mended/edges",
      "BM_Intersect/SlopeMethod/edges", "", nullptr);
  for (const char* size : {"400x300", "1600x1200", "3840x2160"}) {
    const std::string s = size;
    add("Raster / PixelFloor", size, 1, "x", "BM_Frame/Raster/" + s, "BM_PixelFloor/" + s, "",
        nullptr);
  }
  for (const int N : {64, 128, 256}) {
    // Per entry: the textbook lists a few more pieces (slivers, voxels twice) than there are.
    const std::string n = std::to_string(N);
    const std::string exact = "BM_VoxelPaths/Exact/" + n, textbook = "BM_VoxelPaths/Textbook/" + n;
    // Checked here as well as in add, because the entry ratio among the arguments would be worked
    // out before add could find a median missing.
    if (!r.Median(exact) || !r.Median(textbook)) continue;
    // Time per entry is time divided by entries, so the ratio of times is multiplied by textbook
    // entries over exact entries. With 1.02 such entries, a time ratio of 1.45 becomes 1.479 and
    // meets the target.
    add("Exact / Textbook", ("N=" + n).c_str(), 1, "x", exact, textbook, "<= 1.5 per entry",
        +[](double q) { return q <= 1.5; }, TextbookEntriesPerExactEntry(N));
  }
  // The sweep against its frames drawn one by one: the encoding and the file are what
  // the animation adds. Against the frames also encoded as single PNGs, reported.
  add("Animation / frames", "360x400x300", 1, "x", "BM_Animation/360x400x300", "BM_SweepFrame/400x300",
      "< 3", +[](double q) { return q < 3; }, 1.0 / kAnimationFrames);
  // BM_Animation times all 360 frames in one iteration and the sweep benchmarks one frame, hence
  // the factor 1/360: 900 ms against 1 ms per frame gives 2.5.
  add("Animation / PNGs", "360x400x300", 1, "x", "BM_Animation/360x400x300",
      "BM_SweepFramePng/400x300", "", nullptr, 1.0 / kAnimationFrames);
  // The heading is added last, so a run that yields no ratio prints nothing at all.
  if (!text.empty()) text = "\nRatios of the medians (real time; CPU time in brackets):\n" + text;
  return text;
}

}  // namespace quorvex::bench
