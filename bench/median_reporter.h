// MedianReporter: hands every result on to the reporter the command line asked for, in
// the order the benchmarks were registered (their repetitions run interleaved, so they
// finish in any order), and keeps the medians so that their ratios can be printed after
// the table.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace quorvex::bench {

// The output the flags ask for, read from the command line before Google Benchmark
// consumes it: --benchmark_format, --benchmark_color, --benchmark_counters_tabular.
struct OutputFlags {
  std::string format = "console";
  std::string color = "auto";
  bool tabular = false;
};
OutputFlags ReadOutputFlags(const std::vector<char*>& args);

class MedianReporter final : public benchmark::BenchmarkReporter {
 public:
  explicit MedianReporter(const OutputFlags& flags);

  bool ReportContext(const Context& context) override;
  void ReportRuns(const std::vector<Run>& runs) override;
  void Finalize() override;

  // The median real and CPU times of a benchmark in seconds; a benchmark run once counts
  // with its one time.
  struct Times {
    double real, cpu;
  };
  std::optional<Times> Median(const std::string& name) const;
  bool AnyError() const { return anyError_; }
  bool IsConsole() const { return console_; }

 private:
  std::unique_ptr<benchmark::BenchmarkReporter> out_;
  bool console_;
  std::map<std::string, Times> medians_;
  // The runs of each benchmark as they finish, keyed by registration order.
  std::map<std::pair<std::int64_t, std::int64_t>, std::vector<Run>> pending_;
  bool anyError_ = false;
};

// The ratios the redraw is held to, from the medians, as lines of text; a ratio whose
// benchmarks did not run is left out.
std::string RatioSummary(const MedianReporter& reporter);

}  // namespace quorvex::bench
