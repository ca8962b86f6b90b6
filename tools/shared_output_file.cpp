// SharedOutputFile: every output with where it goes, compared two by two.
#include "tools/shared_output_file.h"

#include <unistd.h>

#include <string>
#include <vector>

#include "io/terminal_quote.h"
#include "io/write_target.h"

namespace quorvex {

// Gathers the asked outputs as labelled targets, then compares each with those after it and stops
// at the first match. The message therefore names the pair in the order OutputsOf lists them, and
// at most one pair is reported however many collide.
std::optional<UsageError> SharedOutputFile(const RenderRequest& request) {
  struct Output {
    std::string label;  // "--trace", "--explain", "--hits -", "--svg 'f.svg'"
    bool hasPath;
    WriteTarget target;
  };
  std::vector<Output> outputs;
  for (const RequestOutput& o : OutputsOf(request)) {
    if (!o.asked) continue;
    const std::string option(o.option);
    if (o.standardOutput) {
      // "--trace" and "--explain" have no path, "--hits -" has.
      outputs.push_back(
          {o.path.empty() ? option : option + " -", false, DescriptorTarget(STDOUT_FILENO)});
    } else {
      const std::string path(o.path);
      outputs.push_back({option + " " + QuoteForTerminal(path), true, WriteTargetOf(path)});
    }
  }
  for (std::size_t a = 0; a < outputs.size(); ++a) {
    for (std::size_t b = a + 1; b < outputs.size(); ++b) {
      const Output& first = outputs[a];
      const Output& second = outputs[b];
      if (!SameWriteTarget(first.target, second.target)) continue;
      const std::string both = first.label + " and " + second.label;
      // Tested before the file wording, because "give each output its own file" would not fit a
      // pair like "--trace" and "--hits -", where neither has a path.
      if (first.target.descriptor == STDOUT_FILENO && second.target.descriptor == STDOUT_FILENO) {
        return UsageError{ProgramMessage(both + " cannot both write to standard output")};
      }
      // An output without a path names no file, so a pair holding one of those says "both write
      // to".
      const char* verb = first.hasPath && second.hasPath ? " both name" : " both write to";
      return UsageError{ProgramMessage(both + verb + " one file: give each output its own file")};
    }
  }
  return std::nullopt;
}

}  // namespace quorvex
