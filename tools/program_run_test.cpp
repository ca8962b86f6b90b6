// RunRenderer: fork, the conditions set up in the child, exec, wait.
#include "tools/program_run_test.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <sstream>

#include "io/scratch_folder_test.h"

namespace quorvex {

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

// The steps that mount a folder over /dev for this process alone, in order. Only system
// calls, so that a forked child may take them; nullptr when all were taken, else what
// failed (errno says why).
const char* MountOverDev(const char* folder) {
  if (unshare(CLONE_NEWNS) != 0) return "a private mount namespace (unshare)";
  // A chroot's root is no mount point of its own, so this is where one fails.
  if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return "making / private";
  if (mount(folder, "/dev", nullptr, MS_BIND, nullptr) != 0) return "mounting a folder over /dev";
  return nullptr;
}

}  // namespace

ToolRun RunRenderer(const std::vector<std::string>& args, const RunOptions& options) {
  ScratchFolder scratch;
  scratch.OpenToEveryone();  // for the runs without privileges
  const std::string outPath = options.stdoutPath.empty() ? scratch / "stdout" : options.stdoutPath;
  const std::string errPath = scratch / "stderr";
  const bool dropPrivileges = options.unprivileged && geteuid() == 0;
  std::string exe = QUORVEX_RENDER_EXE;
  if (dropPrivileges) {
    // The build folder may lie where "nobody" cannot reach it (under /root): run a copy
    // from the scratch folder, which is open to everyone.
    const fs::path copy = scratch.path() / "quorvex-render";
    fs::copy_file(exe, copy);
    fs::permissions(copy, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                              fs::perms::others_read | fs::perms::others_exec);
    exe = copy.string();
  }
  std::vector<std::string> argv = {exe};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const int outFlags = O_WRONLY | O_CREAT | (options.appendStdout ? O_APPEND : O_TRUNC);
  std::vector<std::string> environment = options.environment;
  std::vector<char*> envp;
  for (char** e = environ; *e != nullptr; ++e) envp.push_back(*e);
  for (auto& e : environment) envp.push_back(e.data());
  envp.push_back(nullptr);

  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    const int out = open(outPath.c_str(), outFlags, 0666);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (options.stdoutToClosedPipe) {
      int ends[2];
      if (pipe(ends) != 0 || close(ends[0]) != 0 || dup2(ends[1], 1) < 0) _exit(126);
    }
    // The signals as a shell hands them on, whatever the test process did with them.
    signal(SIGPIPE, SIG_DFL);
    signal(SIGXFSZ, SIG_DFL);
    // A run ended by SIGQUIT or SIGXFSZ leaves no core file behind.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    if (options.fileSize) {
      const rlimit limit{*options.fileSize, *options.fileSize};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (!options.workingFolder.empty() && chdir(options.workingFolder.c_str()) != 0) _exit(126);
    if (!options.privateDev.empty()) {
      if (MountOverDev(options.privateDev.c_str()) != nullptr) _exit(126);
    }
    if (dropPrivileges) {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    }
    execve(cargv[0], cargv.data(), envp.data());
    _exit(127);
  }
  ToolRun run;
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return run;
  }
  if (options.whileRunning) options.whileRunning(pid);
  int wstatus = 0;
  if (waitpid(pid, &wstatus, 0) == pid) {
    if (WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
    if (WIFSIGNALED(wstatus)) run.signal = WTERMSIG(wstatus);
  }
  if (options.stdoutPath.empty()) run.out = ReadText(outPath);
  run.err = ReadText(errPath);
  return run;
}

bool CanMountOverDev(const std::string& folder, std::string& whyNot) {
  if (geteuid() != 0) {
    whyNot = "a private mount namespace needs root";
    return false;
  }
  // The child takes every step a run will take and sends back the one that failed with
  // its errno; an empty pipe means all of them worked.
  int ends[2];
  if (pipe(ends) != 0) {
    whyNot = "no pipe to the probe";
    return false;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    close(ends[0]);
    if (const char* step = MountOverDev(folder.c_str())) {
      const int err = errno;
      (void)!write(ends[1], &err, sizeof err);
      (void)!write(ends[1], step, std::strlen(step));
      _exit(1);
    }
    _exit(0);
  }
  close(ends[1]);
  std::string answer;
  char buffer[256];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) answer.append(buffer, std::size_t(n));
  close(ends[0]);
  int status = 0;
  const bool exited = pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status);
  if (exited && WEXITSTATUS(status) == 0) return true;
  if (answer.size() > sizeof(int)) {
    int err = 0;
    std::memcpy(&err, answer.data(), sizeof err);
    whyNot = "this system refuses " + answer.substr(sizeof err) + ": " + std::strerror(err);
  } else {
    whyNot = "the probe of a private /dev did not finish";
  }
  return false;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace quorvex
