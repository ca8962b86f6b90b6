// quorvex-render misused: every bad command line and every output that cannot be written
// must end with its one line on standard error, its exit status, nothing on standard
// output, and the output folder exactly as it was -- no partial PNG, no temporary file,
// an existing PNG untouched. The writes that fail part-way (a full disk, a file size
// limit) and the folders a user may not write to are provoked for real: the program runs
// under RLIMIT_FSIZE, or as the unprivileged user "nobody" when the tests run as root.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <grp.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class Folder {
 public:
  Folder() {
    std::string pattern = (fs::temp_directory_path() / "quorvex-misuse-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
    path_ = pattern;
    // Open to "nobody" too, for the runs without privileges.
    fs::permissions(path_, fs::perms::all);
  }
  ~Folder() {
    std::error_code ignored;
    for (const auto& e : fs::recursive_directory_iterator(path_, ignored))
      fs::permissions(e.path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    fs::remove_all(path_, ignored);
  }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every entry below a folder with its content ("/" for a folder), to compare before/after.
std::map<std::string, std::string> Snapshot(const fs::path& root) {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(e.path(), root).string();
    entries[name] = e.is_directory() ? "/" : ReadFile(e.path());
  }
  return entries;
}

struct Limits {
  std::optional<rlim_t> fileSize;  // RLIMIT_FSIZE in bytes
  bool unprivileged = false;       // run as "nobody" when we are root
};

struct ToolRun {
  int status = -1;  // exit status, -1 when the program did not exit normally
  std::string out, err;
};

ToolRun RunTool(const std::vector<std::string>& args, const Limits& limits = {}) {
  Folder scratch;
  const std::string outPath = scratch / "stdout", errPath = scratch / "stderr";
  std::string exe = QUORVEX_RENDER_EXE;
  if (limits.unprivileged && geteuid() == 0) {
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

  const pid_t pid = fork();
  if (pid == 0) {
    // Only async-signal-safe calls from here on.
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
    if (out < 0 || err < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    if (limits.fileSize) {
      // The write must fail with EFBIG rather than kill the program.
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{*limits.fileSize, *limits.fileSize};
      if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(126);
    }
    if (limits.unprivileged && geteuid() == 0) {
      if (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0) _exit(126);
    }
    execv(cargv[0], cargv.data());
    _exit(127);
  }
  ToolRun run;
  if (pid < 0) {
    ADD_FAILURE() << "fork failed";
    return run;
  }
  int wstatus = 0;
  if (waitpid(pid, &wstatus, 0) == pid && WIFEXITED(wstatus)) run.status = WEXITSTATUS(wstatus);
  run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}

int LineCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Each mistake of the command line, with an existing PNG named as the output: exit 2,
// the one message line first, nothing written, the old PNG as it was.
TEST(QuorvexRenderMisuse, BadCommandLinesLeaveTheOutputFolderAsItWas) {
  Folder dir;
  const std::string png = dir / "old.png";
  std::ofstream(png) << "the old picture";
  const auto before = Snapshot(dir.path());

  struct Case {
    std::vector<std::string> args;
    std::string message;
  };
  const Case cases[] = {
      {{"--bogus"}, "quorvex-render: unknown option '--bogus'"},
      {{"--size"}, "quorvex-render: --size needs a value: WxH, each an integer from 0 to 16384"},
      {{"--focal-dist", "1001"}, "quorvex-render: --focal-dist must be an integer from 0 to 1000"},
      {{"--grid-res", "0"}, "quorvex-render: --grid-res must be an integer from 1 to 64"},
      {{"--cam-z=-181"}, "quorvex-render: --cam-z must be an integer from -180 to 180"},
      {{"--grid-size", "12.5"}, "quorvex-render: --grid-size must be an integer from 0 to 1000"},
      {{"--focal-y", "ten"}, "quorvex-render: --focal-y must be an integer from -180 to 180"},
      {{"--grid-dist", "18446744073709551617"},
       "quorvex-render: --grid-dist must be an integer from 0 to 1000"},
      {{"--cam-x", "-2147483649"}, "quorvex-render: --cam-x must be an integer from -180 to 180"},
      {{"--size", "4294967297x1"},
       "quorvex-render: --size must be WxH, each an integer from 0 to 16384"},
      {{"--size", "16385x16384"},
       "quorvex-render: --size must be WxH, each an integer from 0 to 16384"},
      {{"--size", "0x300"},
       "quorvex-render: --output needs a --size of at least 1x1, a PNG cannot be empty (got 0x300)"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"--trace", "--output", png};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.message);
    const ToolRun run = RunTool(args);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')), c.message);
    EXPECT_EQ(Snapshot(dir.path()), before);
  }
}

// Outputs that cannot be written: exit 1, exactly one line, no trace printed, and the
// folder as it was -- in particular no temporary file beside the target, and the old
// PNG whole when a new one fails part-way.
TEST(QuorvexRenderMisuse, UnwritableOutputsExitOneAndLeaveNothingBehind) {
  Folder dir;
  fs::create_directory(dir.path() / "locked");
  std::ofstream(dir / "locked/old.png") << "the old picture";
  fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
  std::ofstream(dir / "plain-file") << "not a folder";
  fs::create_directory(dir.path() / "open");
  fs::permissions(dir.path() / "open", fs::perms::all);
  std::ofstream(dir / "open/old.png") << "the old picture";
  fs::permissions(dir.path() / "open/old.png", fs::perms::all);
  const auto before = Snapshot(dir.path());

  struct Case {
    std::string target, reason;
    Limits limits;
    std::vector<std::string> extra;
  };
  const Case cases[] = {
      {dir / "locked/new.png", "Permission denied", {std::nullopt, true}, {}},
      {dir / "locked/old.png", "Permission denied", {std::nullopt, true}, {}},
      {dir / "plain-file/f.png", "Not a directory", {}, {}},
      // A write that fails after some bytes reached the disk: 2000 x 2000 with 4,096 rays
      // is far larger than the 4 KiB allowed.
      {dir / "open/old.png", "File too large", {4096, false}, {"--size", "2000x2000", "--grid-res", "64"}},
      {dir / "open/new.png", "File too large", {4096, false}, {"--size", "2000x2000", "--grid-res", "64"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target + " (" + c.reason + ")");
    std::vector<std::string> args = {"--trace", "--output", c.target};
    args.insert(args.end(), c.extra.begin(), c.extra.end());
    const ToolRun run = RunTool(args, c.limits);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvex-render: cannot write '" + c.target + "': " + c.reason + "\n");
    EXPECT_EQ(LineCount(run.err), 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(Snapshot(dir.path()), before);
  }
}

// The same limit with a picture that fits: the check above fails for the right reason.
TEST(QuorvexRenderMisuse, FileSizeLimitLetsASmallPictureThrough) {
  Folder dir;
  const std::string png = dir / "small.png";
  const ToolRun run = RunTool({"--output", png, "--size", "8x8"}, {4096, false});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(png));
  EXPECT_GT(fs::file_size(png), 0u);
}

}  // namespace
