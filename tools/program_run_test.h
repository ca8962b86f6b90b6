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
  // RLIMIT_FSIZE in bytes. SIGXFSZ keeps its default action (the end of the program),
  // as a shell leaves it: the program must ignore it for a write past the limit to fail
  // with EFBIG instead.
  std::optional<rlim_t> fileSize{};
  bool unprivileged = false;       // run as "nobody" when the tests run as root
  // Standard output goes to this file instead of being captured (out stays empty);
  // appended to when appendStdout, else truncated.
  std::string stdoutPath{};
  bool appendStdout = false;
  // Standard output is a pipe whose reader is already gone ("| head -1" once head has
  // ended); SIGPIPE keeps its default action, as a shell leaves it.
  bool stdoutToClosedPipe = false;
  // The folder the program starts in, for relative paths; the test's own when empty.
  std::string workingFolder{};
  // "NAME=value" entries added to the program's environment.
  std::vector<std::string> environment{};
  // A folder of device nodes mounted over /dev for this run only, in a private mount
  // namespace, so a run that writes /dev/null cannot harm the system's (root only; see
  // CanMountOverDev).
  std::string privateDev{};
  // Runs in the test while the program runs, with its process id (to feed a FIFO or
  // send a signal); the run is waited for when it returns.
  std::function<void(pid_t)> whileRunning{};
};

ToolRun RunRenderer(const std::vector<std::string>& args, const RunOptions& options = {});

// Whether a run may have folder mounted over /dev (RunOptions::privateDev): tried in a
// child, every step a run takes (a private mount namespace, making / private, the bind
// mount), since each can fail on its own (making / private does in a chroot). When one
// fails, whyNot names it with the system's reason, for the skipped rows.
bool CanMountOverDev(const std::string& folder, std::string& whyNot);

std::vector<std::string> Lines(const std::string& text);

}  // namespace quorvex
