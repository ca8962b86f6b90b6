// RunRenderer: quorvex-render run for real by the tests, with what it printed, how it
// ended, and the conditions a misuse needs (limits, another user, private devices).
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace quorvex {

struct ToolRun {
  int status = -1;  // exit status, -1 when the program did not exit normally
  int signal = 0;   // the signal that ended it, 0 when it exited
  std::string out, err;
};

struct RunOptions {
  std::optional<rlim_t> fileSize{};  // RLIMIT_FSIZE in bytes; writes past it fail (EFBIG)
  bool unprivileged = false;       // run as "nobody" when the tests run as root
  // Standard output goes to this file instead of being captured (out stays empty);
  // appended to when appendStdout, else truncated.
  std::string stdoutPath{};
  bool appendStdout = false;
  // A folder of device nodes mounted over /dev for this run only, in a private mount
  // namespace, so a run that writes /dev/null cannot harm the system's (root only; see
  // CanMountPrivately).
  std::string privateDev{};
  // Runs in the test while the program runs, with its process id (to feed a FIFO or
  // send a signal); the run is waited for when it returns.
  std::function<void(pid_t)> whileRunning{};
};

ToolRun RunRenderer(const std::vector<std::string>& args, const RunOptions& options = {});

// Whether this process may make a private mount namespace (root with CAP_SYS_ADMIN); the
// reason printed when it may not.
bool CanMountPrivately(std::string& whyNot);

std::vector<std::string> Lines(const std::string& text);

}  // namespace quorvex
