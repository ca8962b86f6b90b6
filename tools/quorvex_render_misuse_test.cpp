// quorvex-render misused: every bad command line and every output that cannot be written
// must end with its one line on standard error, its exit status, nothing on standard
// output, and the output folder exactly as it was -- no partial PNG, no temporary file,
// an existing PNG untouched. Outputs that are not plain files (links, devices, FIFOs,
// the process's own descriptors) must be written where they lead, and an interrupt must
// leave nothing behind. The conditions are provoked for real: file size limits, the
// unprivileged user "nobody" when the tests run as root, copies of the devices mounted
// over /dev in a private mount namespace, signals sent to the running program.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "io/png_reader_test.h"
#include "io/scratch_folder_test.h"
#include "tools/program_run_test.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

int LineCount(const std::string& text) {
  int n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

std::string Repeat(const std::string& s, int n) {
  std::string out;
  for (int k = 0; k < n; ++k) out += s;
  return out;
}

// A folder holding copies of /dev/null and /dev/full, to be mounted over /dev; empty
// when this system cannot, with the reason in whyNot.
std::string PrivateDevices(const ScratchFolder& dir, std::string& whyNot) {
  if (geteuid() != 0) {
    whyNot = "device nodes and a private mount namespace need root";
    return "";
  }
  fs::create_directory(dir.path() / "dev");
  if (mknod((dir / "dev/null").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0 ||
      mknod((dir / "dev/full").c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
    whyNot = "cannot make device nodes here";
    return "";
  }
  chmod((dir / "dev/null").c_str(), 0666);
  chmod((dir / "dev/full").c_str(), 0666);
  if (!CanMountOverDev(dir / "dev", whyNot)) return "";
  return dir / "dev";
}

// Each mistake of the command line, with an existing PNG named as the output: exit 2,
// the one message line first, nothing written, the old PNG as it was.
TEST(QuorvexRenderMisuse, BadCommandLinesExitTwoAndWriteNothing) {
  ScratchFolder dir;
  const std::string png = dir / "old.png";
  std::ofstream(png) << "the old picture";
  const std::string never = dir / "never.png";
  fs::create_directory(dir.path() / "x");
  fs::create_symlink("old.png", dir.path() / "link.png");
  std::ofstream(dir / "log").flush();  // standard output of one run, empty
  const auto before = dir.Snapshot();
  const std::string ellipsis = "\xe2\x80\xa6";
  const RunOptions inDir{.workingFolder = dir.path()};

  struct Case {
    std::vector<std::string> args;
    std::string message;
    RunOptions options{};
  };
  const Case cases[] = {
      {{"--trace", "--output", png, "--bogus"}, "quorvex-render: unknown option '--bogus'"},
      {{"--trace", "--output", png, "--size"},
       "quorvex-render: --size needs a value: WxH, each an integer from 0 to 16384"},
      {{"--trace", "--output", png, "--focal-dist", "1001"},
       "quorvex-render: --focal-dist must be an integer from 0 to 1000"},
      {{"--trace", "--output", png, "--grid-res", "0"},
       "quorvex-render: --grid-res must be an integer from 1 to 64"},
      {{"--trace", "--output", png, "--cam-z=-181"},
       "quorvex-render: --cam-z must be an integer from -180 to 180"},
      {{"--trace", "--output", png, "--grid-size", "12.5"},
       "quorvex-render: --grid-size must be an integer from 0 to 1000"},
      {{"--trace", "--output", png, "--focal-y", "ten"},
       "quorvex-render: --focal-y must be an integer from -180 to 180"},
      {{"--trace", "--output", png, "--grid-dist", "18446744073709551617"},
       "quorvex-render: --grid-dist must be an integer from 0 to 1000"},
      {{"--trace", "--output", png, "--cam-x", "-2147483649"},
       "quorvex-render: --cam-x must be an integer from -180 to 180"},
      {{"--trace", "--output", png, "--size", "4294967297x1"},
       "quorvex-render: --size must be WxH, each an integer from 0 to 16384"},
      {{"--trace", "--output", png, "--size", "16385x16384"},
       "quorvex-render: --size must be WxH, each an integer from 0 to 16384"},
      {{"--trace", "--output", png, "--size", "0x300"},
       "quorvex-render: --output needs a --size of at least 1x1, a PNG cannot be empty (got "
       "0x300)"},
      {{},
       "quorvex-render: nothing to do: give --trace, --explain, --explain-slabs, --output, --svg, "
       "--projection, --hits, --projection-data, --voxel-paths, --system-matrix, --line-integrals or "
       "--animation"},
      // The outputs that follow rays through the voxels need the grid, of a size in range.
      {{"--voxel-paths", never},
       "quorvex-render: --voxel-paths needs --voxels N: the voxel grid's side, an integer from 1 "
       "to 1024"},
      {{"--line-integrals", never, "--trace"},
       "quorvex-render: --line-integrals needs --voxels N: the voxel grid's side, an integer "
       "from 1 to 1024"},
      {{"--voxels", "1025", "--system-matrix", never},
       "quorvex-render: --voxels must be an integer from 1 to 1024"},
      {{"--system-matrix", never, "--voxels=x"},
       "quorvex-render: --voxels must be an integer from 1 to 1024"},
      {{"--voxels", "4", "--hits", "-", "--voxel-paths", "-"},
       "quorvex-render: --hits and --voxel-paths - cannot both write to standard output"},
      // One standard output, and one file for each output.
      {{"--trace", "--hits", "-", "--output", never},
       "quorvex-render: --trace and --hits - cannot both write to standard output"},
      {{"--output", png, "--svg", png},
       "quorvex-render: --output and --svg both name '" + png + "': give each output its own file"},
      {{"--hits", dir / "./old.png", "--projection", png, "--trace"},
       "quorvex-render: --projection and --hits both name '" + dir / "./old.png" +
           "': give each output its own file"},
      // Other paths of one file, and other names of standard output, found by looking at
      // the files (where a shell's order would lose one output or mix two).
      {{"--output", "old.png", "--projection", png},
       "quorvex-render: --output 'old.png' and --projection '" + png +
           "' both name one file: give each output its own file",
       inDir},
      {{"--output", dir / "x/../old.png", "--svg", png},
       "quorvex-render: --output '" + dir / "x/../old.png" + "' and --svg '" + png +
           "' both name one file: give each output its own file"},
      {{"--svg", dir / "link.png", "--hits", png},
       "quorvex-render: --svg '" + dir / "link.png" + "' and --hits '" + png +
           "' both name one file: give each output its own file"},
      {{"--svg", "x/../new.svg", "--hits", dir / "new.svg"},
       "quorvex-render: --svg 'x/../new.svg' and --hits '" + dir / "new.svg" +
           "' both name one file: give each output its own file",
       inDir},
      {{"--output", "/dev/stdout", "--hits", "-"},
       "quorvex-render: --output '/dev/stdout' and --hits - cannot both write to standard output"},
      {{"--output", "/dev/stdout", "--svg", "/dev/fd/1"},
       "quorvex-render: --output '/dev/stdout' and --svg '/dev/fd/1' cannot both write to "
       "standard output"},
      {{"--trace", "--hits", "/dev/stdout"},
       "quorvex-render: --trace and --hits '/dev/stdout' cannot both write to standard output"},
      {{"--trace", "--svg", dir / "log"},
       "quorvex-render: --trace and --svg '" + dir / "log" +
           "' both write to one file: give each output its own file",
       {.stdoutPath = dir / "log"}},
      // The explanation and the animation take part like every other output.
      {{"--explain", "2,2", "--hits", dir / "log"},
       "quorvex-render: --explain and --hits '" + dir / "log" +
           "' both write to one file: give each output its own file",
       {.stdoutPath = dir / "log"}},
      {{"--sweep", "cam-z=0:1:1", "--animation", dir / "log", "--trace"},
       "quorvex-render: --trace and --animation '" + dir / "log" +
           "' both write to one file: give each output its own file",
       {.stdoutPath = dir / "log"}},
      {{"--explain", "2,2", "--output", "/dev/stdout"},
       "quorvex-render: --explain and --output '/dev/stdout' cannot both write to standard output"},
      {{"--explain-slabs", "2,2", "--svg", dir / "log"},
       "quorvex-render: --explain-slabs and --svg '" + dir / "log" +
           "' both write to one file: give each output its own file",
       {.stdoutPath = dir / "log"}},
      {{"--explain-slabs", "2,2", "--explain", "1,1"},
       "quorvex-render: --explain and --explain-slabs cannot both write to standard output"},
      {{"--sweep", "cam-z=0:1:1", "--animation", "/dev/stdout", "--hits", "-"},
       "quorvex-render: --hits - and --animation '/dev/stdout' cannot both write to standard "
       "output"},
      {{"--explain", "2147483647,0"},
       "quorvex-render: --explain 2147483647,0 is outside the grid: rows and columns run from 0 to "
       "4 "
       "(--grid-res 5)"},
      {{"--explain-slabs", "5,0", "--show-grid"},
       "quorvex-render: --explain-slabs 5,0 is outside the grid: rows and columns run from 0 to 4 "
       "(--grid-res 5)"},
      {{"--show-grid=yes", "--trace"}, "quorvex-render: --show-grid takes no value"},
      {{"--output", never, "--frobnicate"}, "quorvex-render: unknown option '--frobnicate'"},
      {{"--output", never, "--focal-z", "181"},
       "quorvex-render: --focal-z must be an integer from -180 to 180"},
      {{"--trace", "--output", never, "--grid-res", "x"},
       "quorvex-render: --grid-res must be an integer from 1 to 64"},
      {{"--trace", "--grid-dist=99999999999999999999"},
       "quorvex-render: --grid-dist must be an integer from 0 to 1000"},
      {{"--trace", "--size", "400"},
       "quorvex-render: --size must be WxH, each an integer from 0 to 16384"},
      {{"--trace", "--output", never, "--cam-y"},
       "quorvex-render: --cam-y needs a value: an integer from -180 to 180"},
      {{"--trace", "--size", "0x10", "--output", never},
       "quorvex-render: --output needs a --size of at least 1x1, a PNG cannot be empty (got 0x10)"},
      {{"--size", "0x300", "--svg", never},
       "quorvex-render: --svg needs a --size of at least 1x1, an SVG of no width or height is "
       "never drawn (got 0x300)"},
      // Control bytes in an option reach the terminal escaped, on the one line.
      {{"--trace", "--x\x1b[31m\r\nquorvex-render: done"},
       "quorvex-render: unknown option '--x\\x1b[31m\\x0d\\x0aquorvex-render: done'"},
      // A long option of two-byte characters is shortened between two of them.
      {{"--trace", "--x" + Repeat("\xc3\xa9", 40)},
       "quorvex-render: unknown option '--x" + Repeat("\xc3\xa9", 18) + ellipsis +
           Repeat("\xc3\xa9", 20) + "'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    const ToolRun run = RunRenderer(c.args, c.options);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.out, "");
    const auto lines = Lines(run.err);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0], c.message);
    EXPECT_EQ(dir.Snapshot(), before);
  }
  // Without any output the usage follows the message.
  EXPECT_NE(RunRenderer({}).err.find("Usage: quorvex-render"), std::string::npos);
}

// Outputs that cannot be written, whichever output names them: exit 1, exactly one
// line, and the folder as it was -- in particular no temporary file beside the target,
// and the old file whole when a new one fails part-way. The trace, an output of its
// own, is still printed whole.
TEST(QuorvexRenderMisuse, UnwritableOutputsExitOneAndLeaveNothingBehind) {
  ScratchFolder dir;
  dir.OpenToEveryone();
  fs::create_directory(dir.path() / "locked");
  std::ofstream(dir / "locked/old.png") << "the old picture";
  // A file its user may write in a folder where it may make nothing: it cannot be
  // replaced whole, and a write in place could leave half of it.
  std::ofstream(dir / "locked/writable.csv") << "old numbers";
  fs::permissions(dir.path() / "locked/writable.csv", fs::perms::all);
  fs::permissions(dir.path() / "locked", fs::perms::owner_read | fs::perms::owner_exec |
                                             fs::perms::group_read | fs::perms::group_exec |
                                             fs::perms::others_read | fs::perms::others_exec);
  std::ofstream(dir / "plain-file") << "not a folder";
  fs::create_directory(dir.path() / "open");
  fs::permissions(dir.path() / "open", fs::perms::all);
  std::ofstream(dir / "open/old.png") << "the old picture";
  fs::permissions(dir.path() / "open/old.png", fs::perms::all);
  // A read-only file in a folder its user may write: replacing it would be allowed by
  // the folder, but a shell's ">" refuses, and so do we.
  std::ofstream(dir / "open/read-only.png") << "protected";
  fs::permissions(dir.path() / "open/read-only.png",
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  fs::create_directory(dir.path() / "sub");
  std::string whyNoDevices;
  const std::string devices = PrivateDevices(dir, whyNoDevices);
  const auto before = dir.Snapshot();

  struct Case {
    std::string target, shown, reason;
    RunOptions options;
    std::vector<std::string> extra;
  };
  const std::vector<std::string> large = {"--size", "2000x2000", "--grid-res", "64"};
  std::vector<Case> cases = {
      {dir / "missing/f.png", "", "the folder does not exist", {}, {}},
      {dir / "sub", "", "it is a folder", {}, {}},
      {dir / "locked/new.png", "", "Permission denied", {.unprivileged = true}, {}},
      {dir / "locked/old.png", "", "Permission denied", {.unprivileged = true}, {}},
      {dir / "open/read-only.png", "", "Permission denied", {.unprivileged = true}, {}},
      {dir / "locked/writable.csv", "",
       "the file cannot be replaced whole: its folder lets no new file be made beside it "
       "(Permission denied)",
       {.unprivileged = true},
       {}},
      // A folder that exists but takes no new files; only root may write the file at all.
      {"/proc/version", "",
       geteuid() == 0
           ? "the file cannot be replaced whole: its folder lets no new file be made beside it"
           : "Permission denied",
       {},
       {}},
      {dir / "plain-file/f.png", "", "Not a directory", {}, {}},
      // A write that fails after some bytes reached the disk: 2000 x 2000 with 4,096 rays
      // is far larger than the 4 KiB allowed.
      {dir / "open/old.png", "", "File too large", {.fileSize = 4096}, large},
      {dir / "open/new.png", "", "File too large", {.fileSize = 4096}, large},
      // A path that would forge a line and color the terminal is shown escaped.
      {dir / "missing/\x1b[31mred\nquorvex-render: done.png",
       dir / "missing/\\x1b[31mred\\x0aquorvex-render: done.png", "the folder does not exist", {}, {}},
  };
  if (!devices.empty()) {
    cases.push_back({"/dev/full", "", "No space left on device", {.privateDev = devices}, {}});
  } else {
    std::cout << "[  SKIPPED ] the /dev/full row: " << whyNoDevices << '\n';
  }
  for (const Case& c : cases) {
    for (const char* output : {"--output", "--svg", "--projection", "--hits"}) {
      const std::string shown = c.shown.empty() ? c.target : c.shown;
      SCOPED_TRACE(std::string(output) + " " + shown + " (" + c.reason + ")");
      // Under a file size limit the trace, which goes to a file here, would fail too.
      const bool trace = !c.options.fileSize;
      std::vector<std::string> args = {output, c.target};
      if (trace) args.push_back("--trace");
      args.insert(args.end(), c.extra.begin(), c.extra.end());
      const ToolRun run = RunRenderer(args, c.options);
      EXPECT_EQ(run.status, 1);
      EXPECT_EQ(run.err, "quorvex-render: cannot write '" + shown + "': " + c.reason + "\n");
      EXPECT_EQ(LineCount(run.err), 1);
      if (trace) {
        EXPECT_TRUE(run.out.starts_with("caption LblFz ")) << run.out.substr(0, 80);
        EXPECT_TRUE(run.out.ends_with(std::string(output) == "--projection"
                                          ? "projection 5 102 200 207.8461\n"
                                          : "ellipse 46 146 54 154 #00FFFF\n"));
      } else {
        EXPECT_EQ(run.out, "");
      }
      EXPECT_EQ(dir.Snapshot(), before);
    }
  }
}

// Outputs that are written, but not as a plain new file: each lands where it leads, and
// what the name was (a link, a device, a FIFO, a protected file) stays what it was.
TEST(QuorvexRenderMisuse, OutputsAreWrittenWhereTheyLead) {
  ScratchFolder dir;
  std::ofstream(dir / "target.png") << "old";
  fs::create_symlink("target.png", dir.path() / "link.png");
  fs::create_symlink("sub/created.png", dir.path() / "dangling.png");
  fs::create_directory(dir.path() / "sub");
  std::ofstream(dir / "private.png") << "old";
  fs::permissions(dir.path() / "private.png", fs::perms::owner_read | fs::perms::owner_write);
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  const std::string longName = std::string(247, 'n') + ".png";  // 251 bytes
  std::string whyNoDevices;
  const std::string devices = PrivateDevices(dir, whyNoDevices);

  struct Case {
    const char* name;
    std::string target;  // what --output names
    std::string png;     // where the picture must be, empty when it goes nowhere to look
    RunOptions options;
  };
  std::string fromFifo;
  std::vector<Case> cases = {
      {"symbolic link", dir / "link.png", dir / "target.png", {}},
      {"link to a name that does not exist yet", dir / "dangling.png", dir / "sub/created.png", {}},
      {"0600 file", dir / "private.png", dir / "private.png", {}},
      {"251-byte name", dir / longName, dir / longName, {}},
      {"FIFO with a reader", dir / "fifo", "",
       {.whileRunning = [&](pid_t) { fromFifo = ReadText(dir / "fifo"); }}},
  };
  if (!devices.empty()) {
    cases.push_back({"/dev/null", "/dev/null", "", {.privateDev = devices}});
  } else {
    std::cout << "[  SKIPPED ] the /dev/null row: " << whyNoDevices << '\n';
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ToolRun run = RunRenderer({"--size", "40x30", "--output", c.target}, c.options);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    if (!c.png.empty()) {
      const auto png = ReadPng(c.png);
      EXPECT_EQ(png.error, "");
      EXPECT_EQ(png.width, 40u);
    }
  }
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link.png"));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "dangling.png"));
  struct stat st {};
  ASSERT_EQ(stat((dir / "private.png").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  EXPECT_TRUE(fs::is_fifo(dir.path() / "fifo"));
  EXPECT_EQ(fromFifo.substr(0, 8), "\x89PNG\r\n\x1a\n");
  EXPECT_GT(fromFifo.size(), 8u);
  if (!devices.empty()) {
    EXPECT_TRUE(fs::is_character_file(dir.path() / "dev/null"));
  }
  for (const auto& [name, what] : dir.Snapshot()) {
    EXPECT_EQ(name.find(".quorvex-"), std::string::npos) << "a temporary file was left: " << name;
  }
}

// /dev/null keeps nothing, so every output may go there in one run.
TEST(QuorvexRenderMisuse, DevNullTakesEveryOutput) {
  ScratchFolder dir;
  std::string whyNoDevices;
  const std::string devices = PrivateDevices(dir, whyNoDevices);
  if (devices.empty()) GTEST_SKIP() << whyNoDevices;
  const ToolRun run =
      RunRenderer({"--output", "/dev/null", "--svg", "/dev/null", "--projection", "//dev/./null",
                   "--hits", "/dev/null", "--sweep", "cam-z=0:1:1", "--animation", "/dev/null"},
                  {.privateDev = devices});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.err, "");
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(fs::is_character_file(dir.path() / "dev/null"));
}

// /dev/stdout is the shell's redirection: ">> log" appends the output to what was there,
// under every spelling of standard output.
TEST(QuorvexRenderMisuse, DevStdoutAppendsWhereTheShellSaysSo) {
  ScratchFolder dir;
  fs::create_symlink("/dev/stdout", dir.path() / "link");
  const std::string spellings[] = {"/dev/stdout",   "//dev/stdout",           "/dev/./stdout",
                                   "/dev/fd/1",     "/proc/thread-self/fd/1", dir / "link"};
  for (const std::string& path : spellings) {
    for (const char* output : {"--output", "--hits"}) {
      SCOPED_TRACE(std::string(output) + " " + path);
      const std::string log = dir / "log";
      std::ofstream(log) << "before\n";
      const ToolRun run = RunRenderer({"--size", "8x8", output, path},
                                      {.stdoutPath = log, .appendStdout = true});
      EXPECT_EQ(run.status, 0) << run.err;
      const std::string text = ReadText(log);
      EXPECT_EQ(text.substr(0, 7), "before\n");
      EXPECT_EQ(text.substr(7, 4), std::string(output) == "--output" ? "\x89PNG" : "row,");
      EXPECT_TRUE(fs::is_regular_file(log));
      EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link", "log"}));
    }
  }
}

// An interrupt while a large picture is being written: the program ends by the signal,
// as the shell expects (128 + signal), leaving the old picture and no temporary file.
// Every signal that ends a program and may be caught does so, those that dump core too.
TEST(QuorvexRenderMisuse, InterruptDuringALargeWriteLeavesNothingBehind) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGUSR1, SIGALRM}) {
    SCOPED_TRACE(strsignal(signal));
    ScratchFolder dir;
    std::ofstream(dir / "keep.png") << "the old picture";
    bool sawTemporary = false;
    const ToolRun run = RunRenderer(
        {"--output", dir / "keep.png", "--size", "8192x8192", "--grid-res", "64"},
        {.whileRunning = [&](pid_t pid) {
          // Sent as soon as the temporary file exists, while the picture goes into it.
          const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
          while (!sawTemporary && std::chrono::steady_clock::now() < deadline &&
                 waitpid(pid, nullptr, WNOHANG) == 0) {
            sawTemporary = dir.Entries().size() > 1;
            if (!sawTemporary) std::this_thread::sleep_for(std::chrono::milliseconds(1));
          }
          kill(pid, signal);
        }});
    ASSERT_TRUE(sawTemporary) << "the write ended before it could be interrupted";
    EXPECT_EQ(run.signal, signal) << "exit status " << run.status << ": " << run.err;
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep.png"});
    EXPECT_EQ(ReadText(dir / "keep.png"), "the old picture");
  }
}

// A reader that goes away fails the output it reads, with its reason, and the others
// are still written: a FIFO whose reader takes 100 bytes, and standard output as a pipe
// whose reader has already ended ("| head -1").
TEST(QuorvexRenderMisuse, ABrokenPipeFailsItsOutputAlone) {
  struct Case {
    const char* name;
    std::vector<std::string> args;  // of the scratch folder's files, p.png written
    std::string message;
    RunOptions options;
  };
  ScratchFolder dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  const auto takeAHundredBytes = [&](pid_t) {
    const int fd = open((dir / "fifo").c_str(), O_RDONLY);
    char bytes[100];
    for (std::size_t got = 0; fd >= 0 && got < sizeof bytes;) {
      const ssize_t n = read(fd, bytes + got, sizeof bytes - got);
      if (n <= 0) break;
      got += std::size_t(n);
    }
    if (fd >= 0) close(fd);
  };
  const std::string png = dir / "p.png";
  const Case cases[] = {
      {"FIFO", {"--svg", dir / "fifo", "--projection", png},
       "cannot write '" + dir / "fifo" + "': Broken pipe", {.whileRunning = takeAHundredBytes}},
      {"the trace", {"--trace", "--svg", dir / "s.svg", "--projection", png},
       "cannot write the trace to standard output: Broken pipe", {.stdoutToClosedPipe = true}},
      {"the ray data", {"--hits", "-", "--svg", dir / "s.svg", "--projection", png},
       "cannot write the ray data to standard output: Broken pipe", {.stdoutToClosedPipe = true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(png);
    std::vector<std::string> args = {"--grid-res", "64"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ToolRun run = RunRenderer(args, c.options);
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvex-render: " + c.message + "\n");
    EXPECT_EQ(ReadPng(png).width, 512u);
    if (c.args[0] != "--svg") {
      EXPECT_TRUE(ReadText(dir / "s.svg").ends_with("</svg>\n"));
    }
  }
}

// Memory that runs out after the drawing fails the output that needed more, with its
// line, and the others are still written; memory that runs out in the drawing fails
// them all with one line. Never an abort.
TEST(QuorvexRenderMisuse, RunningOutOfMemoryFailsOneOutputAtATime) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer's allocator cannot be replaced by LD_PRELOAD";
#else
  ScratchFolder dir;
  struct Case {
    const char* name;
    std::string hits;          // --hits
    const char* largeBefore;   // allocations of 500 kB and more that succeed
    std::string message;
    std::vector<std::string> written;
  };
  const std::vector<std::string> others = {"a.png", "d.npy", "l.npy", "m.mtx", "p.png", "v.csv"};
  // At 64 x 64 rays the drawing's record of the rays is the one allocation of 500 kB
  // and more before the outputs; the CSV's text is the next.
  const Case cases[] = {
      {"the CSV", dir / "h.csv", "1", "cannot write '" + dir / "h.csv" + "': not enough memory", others},
      {"the CSV on standard output", "-", "1",
       "cannot write the ray data to standard output: not enough memory", others},
      {"the drawing", dir / "h.csv", "0", "not enough memory to draw the frame", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    for (const std::string& name : dir.Entries()) fs::remove(dir.path() / name);
    const ToolRun run = RunRenderer(
        {"--grid-res", "64", "--size", "40x30", "--output", dir / "a.png", "--projection",
         dir / "p.png", "--hits", c.hits, "--projection-data", dir / "d.npy", "--voxels", "8",
         "--voxel-paths", dir / "v.csv", "--system-matrix", dir / "m.mtx", "--line-integrals",
         dir / "l.npy"},
        {.environment = {"LD_PRELOAD=" QUORVEX_ALLOCATION_LIMIT,
                         "QUORVEX_FAIL_ALLOCATIONS_FROM=500000",
                         std::string("QUORVEX_FAIL_ALLOCATIONS_AFTER=") + c.largeBefore}});
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "quorvex-render: " + c.message + "\n");
    EXPECT_EQ(dir.Entries(), c.written);
    if (!c.written.empty()) {
      EXPECT_EQ(ReadPng(dir / "a.png").width, 40u);
      EXPECT_EQ(ReadPng(dir / "p.png").width, 512u);
    }
  }
#endif
}

// The same limit with a picture that fits: the check above fails for the right reason.
TEST(QuorvexRenderMisuse, FileSizeLimitLetsASmallPictureThrough) {
  ScratchFolder dir;
  const std::string png = dir / "small.png";
  const ToolRun run = RunRenderer({"--output", png, "--size", "8x8"}, {.fileSize = 4096});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(fs::is_regular_file(png));
  EXPECT_GT(fs::file_size(png), 0u);
}

}  // namespace
}  // namespace quorvex
