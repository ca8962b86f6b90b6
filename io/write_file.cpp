// WriteFileSafely: where the content goes (a descriptor, a special file, or a temporary
// file renamed over the final target), and the signal handlers that clean up after it.
#include "io/write_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <random>
#include <utility>
#include <vector>

#include "io/path_lead.h"
#include "io/terminal_quote.h"

namespace quorvex {

namespace {

WriteResult Failure(int err) {
  switch (err) {
    case ENOENT:
      return {false, "the folder does not exist"};
    case EISDIR:
      return {false, "it is a folder"};
    default:
      return {false, std::strerror(err)};
  }
}


// Closes a descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  int get() const { return fd_; }
  void Reset(int fd) {
    if (fd_ >= 0) close(fd_);
    fd_ = fd;
  }
  // Closes now, for the error a late write-back may report; 0 or an errno value.
  int Close() {
    const int fd = std::exchange(fd_, -1);
    return fd >= 0 && close(fd) != 0 ? errno : 0;
  }

 private:
  int fd_;
};

// Writes everything to fd, whatever size the system takes at a time; 0 or an errno value.
int WriteAll(int fd, std::span<const std::byte> bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    bytes = bytes.subspan(std::size_t(n));
  }
  return 0;
}

// Runs the producer into fd. The first failed write ends the content (the producer sees
// the sink refuse) and is the write's reason.
WriteResult Produce(int fd, const ContentProducer& produce) {
  int err = 0;
  const ByteSink sink = [&](std::span<const std::byte> bytes) {
    if (err == 0) err = WriteAll(fd, bytes);
    return err == 0;
  };
  WriteResult own = produce(sink);
  if (err != 0) return Failure(err);
  return own;
}

// A device, a FIFO: opened as a shell's ">" opens it (extraFlags: O_TRUNC where the
// file may be a regular one).
WriteResult WriteStraightThrough(const std::string& path, const ContentProducer& produce,
                                 int extraFlags = 0) {
  Descriptor fd(open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | extraFlags));
  if (fd.get() < 0) return Failure(errno);
  WriteResult result = Produce(fd.get(), produce);
  const int closeErr = fd.Close();
  if (result.ok && closeErr != 0) return Failure(closeErr);
  return result;
}

// A socket of the local domain cannot be opened, only connected to.
WriteResult WriteToSocket(const std::string& path, const ContentProducer& produce) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return Failure(ENAMETOOLONG);
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  Descriptor fd(socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
  if (fd.get() < 0) return Failure(errno);
  if (connect(fd.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
    return Failure(errno);
  }
  return Produce(fd.get(), produce);
}

// --- The temporary file and the signals that must not leave it behind ---------------

// The temporary file being written, for the signal handler: a folder descriptor and a
// name of fixed length, so the handler needs nothing but unlinkat.
constexpr std::size_t kTemporaryNameSize = 22;  // ".quorvex-" + 8 + ".tmp" + NUL
volatile sig_atomic_t gTemporaryArmed = 0;
int gTemporaryFolder = -1;
char gTemporaryName[kTemporaryNameSize] = {};

// Every signal whose default action ends the process and which a handler may catch,
// but for those that report a fault of the program itself (SIGSEGV, SIGBUS, SIGFPE,
// SIGILL, SIGABRT, SIGTRAP, SIGSYS): their handlers belong to the sanitizers and to
// debuggers, and after such a fault nothing may be trusted anyway. The real-time
// signals end the process too, unless the C library keeps them for itself (below
// SIGRTMIN).
std::vector<int> CleanUpSignals() {
  std::vector<int> signals = {SIGHUP,  SIGINT,  SIGQUIT,   SIGPIPE, SIGALRM, SIGTERM,
                              SIGUSR1, SIGUSR2, SIGPOLL,   SIGPROF, SIGVTALRM, SIGXCPU,
                              SIGXFSZ, SIGPWR,  SIGSTKFLT};
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) signals.push_back(s);
  return signals;
}

extern "C" void RemoveTemporaryAndRaise(int signal) {
  if (gTemporaryArmed) unlinkat(gTemporaryFolder, gTemporaryName, 0);
  // SA_RESETHAND put the default action back; the signal is blocked until this returns,
  // then ends the process as it would have without us.
  raise(signal);
}

// Installs the handler for the signals the process does not ignore, and puts the old
// actions back when it goes out of scope.
class SignalCleanUp {
 public:
  explicit SignalCleanUp(bool enabled) {
    if (!enabled) return;
    static const std::vector<int> signals = CleanUpSignals();
    struct sigaction action {};
    action.sa_handler = RemoveTemporaryAndRaise;
    action.sa_flags = SA_RESETHAND;
    // One handler at a time: a second signal waits until the first has removed the file.
    sigemptyset(&action.sa_mask);
    for (int s : signals) sigaddset(&action.sa_mask, s);
    for (int s : signals) {
      struct sigaction old {};
      if (sigaction(s, nullptr, &old) != 0 || old.sa_handler == SIG_IGN) continue;
      if (sigaction(s, &action, &old_[std::size_t(s)]) == 0) installed_[std::size_t(s)] = true;
    }
  }
  SignalCleanUp(const SignalCleanUp&) = delete;
  SignalCleanUp& operator=(const SignalCleanUp&) = delete;
  ~SignalCleanUp() {
    gTemporaryArmed = 0;
    for (std::size_t s = 0; s < installed_.size(); ++s) {
      if (installed_[s]) sigaction(int(s), &old_[s], nullptr);
    }
  }

  // From now on a signal removes this file.
  void Arm(int folder, const char* name) {
    gTemporaryArmed = 0;
    gTemporaryFolder = folder;
    std::memcpy(gTemporaryName, name, kTemporaryNameSize);
    gTemporaryArmed = 1;
  }
  void Disarm() { gTemporaryArmed = 0; }

 private:
  // By signal number.
  std::array<struct sigaction, NSIG> old_{};
  std::array<bool, NSIG> installed_{};
};

void NewTemporaryName(char (&name)[kTemporaryNameSize]) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz234567";
  static std::mt19937 random{std::random_device{}()};
  std::memcpy(name, ".quorvex-", 9);
  for (std::size_t k = 9; k < 17; ++k) name[k] = kLetters[random() % 32];
  std::memcpy(name + 17, ".tmp", 5);
}

// Why no temporary file could be made in a folder that exists (it was opened). A file
// that may be written itself is still not written in place: that could leave half a
// file, so the line says what stands in the way.
WriteResult NoTemporaryFile(int err, bool replacing) {
  const bool refused = err == EACCES || err == EPERM;
  // Some file systems (/proc, /sys) answer ENOENT: the folder is there, new files are not.
  if (err == ENOENT || (refused && replacing)) {
    std::string reason = replacing ? "the file cannot be replaced whole: its folder lets no new "
                                     "file be made beside it"
                                   : "the folder lets no new file be made in it";
    if (refused) reason += std::string(" (") + std::strerror(err) + ")";
    return WriteFailure(std::move(reason));
  }
  return Failure(err);
}

// The final target is a regular file or does not exist yet: a temporary file beside it,
// renamed over it once it is complete.
WriteResult ReplaceAtomically(const FinalTarget& target, const ContentProducer& produce,
                              const WriteOptions& options) {
  const std::string name = NameOf(target.path);
  if (name.empty() || name == "." || name == "..") return Failure(EISDIR);
  if (target.exists && faccessat(AT_FDCWD, target.path.c_str(), W_OK, AT_EACCESS) != 0) {
    return Failure(errno);
  }
  Descriptor folder(open(FolderOf(target.path).c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
  if (folder.get() < 0) return Failure(errno);

  SignalCleanUp signals(options.removeTemporaryOnSignal);
  char temporary[kTemporaryNameSize];
  Descriptor fd;
  for (int attempt = 0; fd.get() < 0; ++attempt) {
    NewTemporaryName(temporary);
    signals.Arm(folder.get(), temporary);
    // A replaced file's mode is set below; until then only its owner may look.
    const mode_t mode = target.exists ? 0600 : 0666;
    fd.Reset(openat(folder.get(), temporary, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
    if (fd.get() < 0 && (errno != EEXIST || attempt == 100)) {
      const int err = errno;
      signals.Disarm();
      return NoTemporaryFile(err, target.exists);
    }
  }

  // Until the rename, the temporary file goes whenever this function is left, by a
  // failure or by an exception of the producer (before the signals are given back).
  struct RemoveUnlessRenamed {
    int folder;
    const char* name;
    bool renamed = false;
    ~RemoveUnlessRenamed() {
      if (!renamed) unlinkat(folder, name, 0);
    }
  } temporaryFile{folder.get(), temporary};
  if (target.exists) {
    const struct stat& old = target.status;
    // Owner and group where allowed (root; or a group of ours), then the mode, as chown
    // may clear the set-id bits.
    if (fchown(fd.get(), old.st_uid, old.st_gid) != 0) (void)fchown(fd.get(), uid_t(-1), old.st_gid);
    if (fchmod(fd.get(), old.st_mode & 07777) != 0) return Failure(errno);
  }
  if (WriteResult result = Produce(fd.get(), produce); !result.ok) return result;
  // On disk before the rename, so a crash leaves the old file or the new one, whole.
  if (fsync(fd.get()) != 0) return Failure(errno);
  if (const int err = fd.Close(); err != 0) return Failure(err);
  if (renameat(folder.get(), temporary, folder.get(), name.c_str()) != 0) {
    return Failure(errno);
  }
  temporaryFile.renamed = true;
  signals.Disarm();
  return {};
}

}  // namespace

WriteResult WriteFileSafely(const std::string& path, const ContentProducer& produce,
                            WriteOptions options) {
  if (path.empty()) return Failure(ENOENT);
  if (const auto named = DescriptorNamedBy(path)) {
    if (!named->ours) {
      // Another process's descriptor: what it has open, reached through /proc, never
      // a replacement of the file behind it.
      return WriteStraightThrough(named->path, produce, O_TRUNC);
    }
    if (fcntl(named->fd, F_GETFL) < 0) return Failure(errno);
    return Produce(named->fd, produce);
  }
  FinalTarget target;
  if (const int err = FollowLinks(path, target); err != 0) return Failure(err);
  if (target.exists) {
    const mode_t type = target.status.st_mode & S_IFMT;
    if (type == S_IFDIR) return Failure(EISDIR);
    if (type == S_IFSOCK) return WriteToSocket(target.path, produce);
    if (type != S_IFREG) return WriteStraightThrough(target.path, produce);
  }
  return ReplaceAtomically(target, produce, options);
}

WriteResult WriteFileSafely(const std::string& path, std::span<const std::byte> content,
                            WriteOptions options) {
  return WriteFileSafely(
      path, [content](const ByteSink& sink) { return sink(content), WriteResult{}; }, options);
}

std::string CannotWriteMessage(std::string_view path, std::string_view reason) {
  std::string message = "cannot write " + QuoteForTerminal(path) + ": ";
  message += reason;
  return message;
}

}  // namespace quorvex
