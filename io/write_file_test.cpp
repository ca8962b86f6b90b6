// WriteFileSafely: every kind of target a user may name, what becomes of it, and what a
// failure or a signal leaves behind.
#include "io/write_file.h"

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "io/scratch_folder_test.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

WriteResult Write(const std::string& path, std::string_view text, WriteOptions options = {}) {
  return WriteFileSafely(path, std::as_bytes(std::span(text.data(), text.size())), options);
}

void Put(const std::string& path, const std::string& text, mode_t mode = 0644) {
  std::ofstream(path, std::ios::binary) << text;
  chmod(path.c_str(), mode);
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode;
}

// Runs body in a child process and gives its wait status: for what is per process (a
// file size limit, the user, signals).
int InChild(const std::function<int()>& body) {
  const pid_t pid = fork();
  if (pid == 0) _exit(body());
  int status = -1;
  waitpid(pid, &status, 0);
  return status;
}

// --- Regular files and new names --------------------------------------------------

TEST(WriteFileSafely, NewFileGetsTheUsualMode) {
  ScratchFolder dir;
  const mode_t old = umask(027);
  const WriteResult result = Write(dir / "new.txt", "hello");
  umask(old);
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(ReadText(dir / "new.txt"), "hello");
  EXPECT_EQ(ModeOf(dir / "new.txt") & 07777, 0640u);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"new.txt"});
}

TEST(WriteFileSafely, ReplacementKeepsThePermissionBits) {
  for (const mode_t mode : {0600u, 0640u, 0664u, 0755u, 0700u}) {
    SCOPED_TRACE(mode);
    ScratchFolder dir;
    Put(dir / "f", std::string(10000, 'z'), mode);
    const WriteResult result = Write(dir / "f", "new");
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(ReadText(dir / "f"), "new");
    EXPECT_EQ(ModeOf(dir / "f") & 07777, mode);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"f"});
  }
}

TEST(WriteFileSafely, ReplacementKeepsOwnerAndGroupWhereAllowed) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  ScratchFolder dir;
  Put(dir / "f", "old");
  ASSERT_EQ(chown((dir / "f").c_str(), kNobody, kNobody), 0);
  ASSERT_TRUE(Write(dir / "f", "new").ok);
  struct stat st {};
  ASSERT_EQ(stat((dir / "f").c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, kNobody);
  EXPECT_EQ(st.st_gid, kNobody);
}

TEST(WriteFileSafely, HardLinkKeepsTheOldContent) {
  ScratchFolder dir;
  Put(dir / "f", "old");
  fs::create_hard_link(dir / "f", dir / "other");
  ASSERT_TRUE(Write(dir / "f", "new").ok);
  EXPECT_EQ(ReadText(dir / "f"), "new");
  EXPECT_EQ(ReadText(dir / "other"), "old");
}

// The temporary name does not grow with the target's: the longest name the folder
// takes can be written.
TEST(WriteFileSafely, WritesTheLongestNameTheFolderTakes) {
  ScratchFolder dir;
  for (const std::size_t length : {251u, 255u}) {
    const std::string name(length, 'n');
    const WriteResult result = Write(dir / name, "long");
    ASSERT_TRUE(result.ok) << length << ": " << result.reason;
    EXPECT_EQ(ReadText(dir / name), "long");
  }
  EXPECT_EQ(Write(dir / std::string(256, 'n'), "x").reason, "File name too long");
}

// While the content is made it sits in one temporary file beside the target, of a
// name as long whatever the target is called.
TEST(WriteFileSafely, TemporaryFileSitsBesideTheTarget) {
  for (const std::string& name : {std::string("a"), std::string(200, 'b')}) {
    ScratchFolder dir;
    std::vector<std::string> during;
    const WriteResult result = WriteFileSafely(dir / name, [&](const ByteSink& sink) {
      during = dir.Entries();
      return sink(std::as_bytes(std::span("x", 1))), WriteResult{};
    });
    ASSERT_TRUE(result.ok) << result.reason;
    std::erase(during, name);
    ASSERT_EQ(during.size(), 1u);
    EXPECT_EQ(during[0].size(), 21u) << during[0];
    EXPECT_TRUE(during[0].starts_with(".quorvex-")) << during[0];
  }
}

// --- Symbolic links ----------------------------------------------------------------

TEST(WriteFileSafely, FollowsSymbolicLinksToTheirTarget) {
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // link, what it points to
    std::string written, target;
    bool targetExists;
  };
  const Case cases[] = {
      {"relative link", {{"link.png", "target.png"}}, "link.png", "target.png", true},
      {"link to a link", {{"a", "b"}, {"b", "sub/c"}}, "a", "sub/c", true},
      {"link into another folder", {{"sub/l", "../t"}}, "sub/l", "t", true},
      {"link whose target does not exist yet", {{"dangling", "created"}}, "dangling", "created", false},
      {"dangling link into a folder", {{"d2", "sub/new"}}, "d2", "sub/new", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    fs::create_directory(dir.path() / "sub");
    if (c.targetExists) Put(dir / c.target, "old", 0640);
    for (const auto& [link, to] : c.links) fs::create_symlink(to, dir.path() / link);
    const WriteResult result = Write(dir / c.written, "new");
    ASSERT_TRUE(result.ok) << result.reason;
    EXPECT_EQ(ReadText(dir / c.target), "new");
    EXPECT_TRUE(S_ISREG(ModeOf(dir / c.target)));
    if (c.targetExists) {
      EXPECT_EQ(ModeOf(dir / c.target) & 07777, 0640u);
    }
    for (const auto& [link, to] : c.links) {
      EXPECT_TRUE(fs::is_symlink(dir.path() / link)) << link;
      EXPECT_EQ(fs::read_symlink(dir.path() / link).string(), to);
    }
  }
}

TEST(WriteFileSafely, RefusesALoopOfLinks) {
  ScratchFolder dir;
  fs::create_symlink("b", dir.path() / "a");
  fs::create_symlink("a", dir.path() / "b");
  EXPECT_EQ(Write(dir / "a", "x").reason, std::strerror(ELOOP));
}

// --- Special files and the process's own descriptors ------------------------------

TEST(WriteFileSafely, FifoIsWrittenStraightThroughToItsReader) {
  ScratchFolder dir;
  ASSERT_EQ(mkfifo((dir / "fifo").c_str(), 0600), 0);
  std::string received;
  std::thread reader([&] { received = ReadText(dir / "fifo"); });
  const WriteResult result = Write(dir / "fifo", "through the pipe");
  reader.join();
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(received, "through the pipe");
  EXPECT_TRUE(S_ISFIFO(ModeOf(dir / "fifo")));
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"fifo"});
}

TEST(WriteFileSafely, SocketIsConnectedTo) {
  ScratchFolder dir;
  const std::string path = dir / "sock";
  const int server = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  ASSERT_EQ(listen(server, 1), 0);
  std::string received;
  std::thread reader([&] {
    const int peer = accept(server, nullptr, nullptr);
    char buffer[256];
    for (ssize_t n; (n = read(peer, buffer, sizeof buffer)) > 0;) received.append(buffer, std::size_t(n));
    close(peer);
  });
  const WriteResult result = Write(path, "over the socket");
  reader.join();
  close(server);
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(received, "over the socket");
  EXPECT_TRUE(S_ISSOCK(ModeOf(path)));
}

// Copies of /dev/null and /dev/full made in the scratch folder, so that a fault could
// never replace the system's own.
TEST(WriteFileSafely, DevicesAreWrittenStraightThrough) {
  if (geteuid() != 0) GTEST_SKIP() << "making device nodes needs root";
  ScratchFolder dir;
  ASSERT_EQ(mknod((dir / "null").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
  ASSERT_EQ(mknod((dir / "full").c_str(), S_IFCHR | 0666, makedev(1, 7)), 0);
  const WriteResult toNull = Write(dir / "null", "gone");
  EXPECT_TRUE(toNull.ok) << toNull.reason;
  const WriteResult toFull = Write(dir / "full", "no room");
  EXPECT_FALSE(toFull.ok);
  EXPECT_EQ(toFull.reason, "No space left on device");
  for (const char* name : {"null", "full"}) {
    EXPECT_TRUE(S_ISCHR(ModeOf(dir / name))) << name;
  }
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"full", "null"}));
}

TEST(WriteFileSafely, OwnDescriptorsAreWrittenInPlace) {
  ScratchFolder dir;
  Put(dir / "log", "first\n");
  const int appending = open((dir / "log").c_str(), O_WRONLY | O_APPEND);
  ASSERT_GE(appending, 0);
  int pipeEnds[2];
  ASSERT_EQ(pipe(pipeEnds), 0);
  const std::string fdLog = "/dev/fd/" + std::to_string(appending);
  const std::string fdPipe = "/proc/self/fd/" + std::to_string(pipeEnds[1]);

  ASSERT_TRUE(Write(fdLog, "second\n").ok);
  ASSERT_TRUE(Write(fdPipe, "piped").ok);
  close(pipeEnds[1]);
  char buffer[16] = {};
  EXPECT_EQ(read(pipeEnds[0], buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "piped");
  close(pipeEnds[0]);
  close(appending);
  EXPECT_EQ(ReadText(dir / "log"), "first\nsecond\n");  // appended, not replaced

  EXPECT_EQ(Write("/dev/fd/9999", "x").reason, "Bad file descriptor");
}

// Standard output is the program's: the shell's "> f" truncates, ">> f" appends, under
// every spelling of it. Replacing the file instead would lose what was there.
TEST(WriteFileSafely, DevStdoutFollowsTheShellsRedirection) {
  ScratchFolder dir;
  Put(dir / "out", "kept\n");
  fs::create_symlink("/dev/stdout", dir.path() / "link");
  fs::create_symlink("link", dir.path() / "link-to-link");
  fs::create_symlink("/proc/thread-self/fd/1", dir.path() / "thread-link");
  const std::string spellings[] = {
      "/dev/stdout",     "//dev/stdout",           "/dev/./stdout", "/dev/../dev/stdout",
      "/proc/self/fd/1", "/proc/thread-self/fd/1", "/dev/fd/1",     dir / "link",
      dir / "link-to-link", dir / "thread-link",
  };
  std::string expected = "kept\n";
  for (const std::string& path : spellings) expected += path + '\n';
  const int status = InChild([&] {
    const int fd = open((dir / "out").c_str(), O_WRONLY | O_APPEND);
    if (fd < 0 || dup2(fd, 1) < 0) return 100;
    int failed = 0;
    for (const std::string& path : spellings) failed += !Write(path, path + '\n').ok;
    return failed;
  });
  ASSERT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(ReadText(dir / "out"), expected);
  EXPECT_TRUE(fs::is_symlink(dir.path() / "link"));
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"link", "link-to-link", "out", "thread-link"}));
}

// Another process's descriptor is not ours to write to: its /proc link is opened, which
// reaches what that process has open, and the file behind it is not replaced.
TEST(WriteFileSafely, AnotherProcesssDescriptorIsOpenedThroughProc) {
  ScratchFolder dir;
  Put(dir / "log", "the other's old log\n");
  struct stat before {};
  ASSERT_EQ(stat((dir / "log").c_str(), &before), 0);
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t other = fork();
  if (other == 0) {
    // Holds the log open as descriptor 9 until it is killed.
    const int fd = open((dir / "log").c_str(), O_WRONLY | O_APPEND);
    if (fd < 0 || dup2(fd, 9) < 0) _exit(2);
    (void)!write(ready[1], "r", 1);
    pause();
    _exit(0);
  }
  char byte;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  const WriteResult result = Write("/proc/" + std::to_string(other) + "/fd/9", "written through\n");
  kill(other, SIGKILL);
  waitpid(other, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  ASSERT_TRUE(result.ok) << result.reason;
  EXPECT_EQ(ReadText(dir / "log"), "written through\n");  // as a shell's ">" writes it
  struct stat after {};
  ASSERT_EQ(stat((dir / "log").c_str(), &after), 0);
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(dir.Entries(), std::vector<std::string>{"log"});
}

// --- Refusals -----------------------------------------------------------------------

TEST(WriteFileSafely, RefusesWhatCannotBeWritten) {
  struct Case {
    const char* name;
    std::string target;  // in the folder
    std::string reason;
  };
  const Case cases[] = {
      {"missing folder", "no/such/f", "the folder does not exist"},
      {"folder in its place", "sub", "it is a folder"},
      {"folder with a slash", "sub/", "it is a folder"},
      {"link to a folder", "to-sub", "it is a folder"},
      {"file as a folder", "plain/f", "Not a directory"},
      {"link into a missing folder", "to-nowhere", "the folder does not exist"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchFolder dir;
    fs::create_directory(dir.path() / "sub");
    Put(dir / "plain", "x");
    fs::create_symlink("sub", dir.path() / "to-sub");
    fs::create_symlink("gone/f", dir.path() / "to-nowhere");
    const auto before = dir.Snapshot();
    const WriteResult result = Write(dir / c.target, "x");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.reason, c.reason);
    EXPECT_EQ(dir.Snapshot(), before);
  }
}

// A file its user may not write stays as it is, though the folder would allow a
// rename over it (as a shell's ">" refuses). Run as "nobody" when the tests run as root.
TEST(WriteFileSafely, RefusesAnExistingFileItMayNotWrite) {
  ScratchFolder dir;
  dir.OpenToEveryone();
  Put(dir / "ro", "protected", 0444);
  const auto before = dir.Snapshot();
  const int status = InChild([&] {
    if (geteuid() == 0 &&
        (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
      return 3;
    }
    const WriteResult result = Write(dir / "ro", "replaced");
    return result.ok ? 0 : result.reason == "Permission denied" ? 1 : 2;
  });
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  EXPECT_EQ(dir.Snapshot(), before);
}

// A file its user may write, in a folder where no new file may be made: a shell's ">"
// would write it in place, but that could leave half a file, so the reason says why it
// is refused. A folder that takes no new files at all (/proc) is not a missing one.
TEST(WriteFileSafely, SaysWhyAFileCannotBeReplacedWhole) {
  ScratchFolder dir;
  dir.OpenToEveryone();
  fs::create_directory(dir.path() / "locked");
  Put(dir / "locked/writable", "kept", 0666);
  chmod((dir / "locked").c_str(), 0555);
  const auto before = dir.Snapshot();
  const std::string replaced =
      "the file cannot be replaced whole: its folder lets no new file be made beside it";
  struct Case {
    std::string path;
    std::string reason;
  };
  const Case cases[] = {
      {dir / "locked/writable", replaced + " (Permission denied)"},
      {dir / "locked/new", "Permission denied"},
      // Only root may write it at all; the folder is why root may not.
      {"/proc/version", geteuid() == 0 ? replaced : "Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const bool asNobody = c.path.starts_with(dir.path().string());
    const int status = InChild([&] {
      if (asNobody && geteuid() == 0 &&
          (setgroups(0, nullptr) != 0 || setgid(kNobody) != 0 || setuid(kNobody) != 0)) {
        return 3;
      }
      const WriteResult result = Write(c.path, "replaced");
      return result.ok ? 0 : result.reason == c.reason ? 1 : 2;
    });
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
  }
  EXPECT_EQ(dir.Snapshot(), before);
  chmod((dir / "locked").c_str(), 0755);
}

TEST(WriteFileSafely, FailedContentKeepsTheOldFile) {
  struct Case {
    const char* name;
    std::function<int()> write;  // in a child: 1 when it failed with the expected reason
  };
  ScratchFolder dir;
  const std::string path = dir / "keep";
  const Case cases[] = {
      {"the producer gives up",
       [&] {
         const WriteResult r = WriteFileSafely(path, [](const ByteSink& sink) {
           sink(std::as_bytes(std::span("part", 4)));
           return WriteFailure("the compressor failed");
         });
         return r.ok ? 0 : r.reason == "the compressor failed" ? 1 : 2;
       }},
      {"the producer throws",
       [&] {
         try {
           (void)WriteFileSafely(path, [](const ByteSink& sink) -> WriteResult {
             sink(std::as_bytes(std::span("part", 4)));
             throw std::bad_alloc();
           });
         } catch (const std::bad_alloc&) {
           return 1;
         }
         return 2;
       }},
      {"the file size limit",
       [&] {
         signal(SIGXFSZ, SIG_IGN);
         const rlimit limit{1000, 1000};
         setrlimit(RLIMIT_FSIZE, &limit);
         const WriteResult r = Write(path, std::string(5000, 'x'));
         return r.ok ? 0 : r.reason == "File too large" ? 1 : 2;
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Put(path, "old");
    const int status = InChild(c.write);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep"});
    EXPECT_EQ(ReadText(path), "old");
  }
}

// --- Signals during the write -------------------------------------------------------

// The signal arrives half-way through the content: the process ends by that signal, and
// neither the temporary file nor a partial target is left.
// Every signal whose default action ends the process, those that dump core included,
// but the faults of the program itself (below).
TEST(WriteFileSafely, SignalDuringTheWriteRemovesTheTemporaryFile) {
  const int signals[] = {SIGINT,  SIGTERM, SIGHUP,    SIGQUIT, SIGPIPE, SIGALRM,
                         SIGUSR1, SIGUSR2, SIGXCPU,   SIGXFSZ, SIGPOLL, SIGPROF,
                         SIGVTALRM, SIGPWR, SIGSTKFLT, SIGRTMIN, SIGRTMAX};
  for (const int signal : signals) {
    SCOPED_TRACE(strsignal(signal));
    ScratchFolder dir;
    Put(dir / "keep", "old");
    const int status = InChild([&] {
      prctl(PR_SET_DUMPABLE, 0);  // no core file from SIGQUIT, SIGXCPU, SIGXFSZ
      EXPECT_TRUE(Write(dir / "keep", "x", {.removeTemporaryOnSignal = true}).ok);  // handlers come and go
      const WriteResult r = WriteFileSafely(
          dir / "keep",
          [&](const ByteSink& sink) {
            sink(std::as_bytes(std::span("half", 4)));
            raise(signal);
            return WriteResult{};
          },
          {.removeTemporaryOnSignal = true});
      return r.ok ? 10 : 11;
    });
    ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(dir.Entries(), std::vector<std::string>{"keep"});
    EXPECT_EQ(ReadText(dir / "keep"), "x");
  }
}

// Without the option (a window's saves) the write installs nothing: the signal does
// what the program set it to do; a signal the process ignores stays ignored; and the
// handlers of the faults (a sanitizer's) stay in place during a write with the option.
TEST(WriteFileSafely, SignalsAreLeftAloneWhereAsked) {
  ScratchFolder dir;
  static volatile sig_atomic_t seen = 0;
  const int status = InChild([&] {
    signal(SIGTERM, [](int) { seen = 1; });
    signal(SIGHUP, SIG_IGN);
    const auto faultHandler = [](int) {};
    const int faults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
    for (const int fault : faults) signal(fault, faultHandler);
    bool faultsKept = true;
    const WriteResult r3 = WriteFileSafely(
        dir / "h",
        [&](const ByteSink& sink) {
          for (const int fault : faults) {
            struct sigaction now {};
            sigaction(fault, nullptr, &now);
            faultsKept &= now.sa_handler == +faultHandler;
          }
          return sink(std::as_bytes(std::span("ok", 2))), WriteResult{};
        },
        {.removeTemporaryOnSignal = true});
    if (!r3.ok || !faultsKept) return 2;
    const WriteResult r = WriteFileSafely(
        dir / "f",
        [](const ByteSink& sink) {
          raise(SIGTERM);
          return sink(std::as_bytes(std::span("ok", 2))), WriteResult{};
        });
    const WriteResult r2 = WriteFileSafely(
        dir / "g",
        [](const ByteSink& sink) {
          raise(SIGHUP);
          return sink(std::as_bytes(std::span("ok", 2))), WriteResult{};
        },
        {.removeTemporaryOnSignal = true});
    return r.ok && r2.ok && seen == 1 ? 0 : 1;
  });
  ASSERT_TRUE(WIFEXITED(status)) << "status " << status;
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(dir.Entries(), (std::vector<std::string>{"f", "g", "h"}));
}

TEST(CannotWriteMessage, QuotesThePathForTheTerminal) {
  EXPECT_EQ(CannotWriteMessage("/tmp/a\x1b[31m.png", "Permission denied"),
            "cannot write '/tmp/a\\x1b[31m.png': Permission denied");
}

}  // namespace
}  // namespace quorvex
