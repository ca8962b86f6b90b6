// Writing a file the way a user expects of "save": the one place where every output of
// the programs (pictures, data, traces saved to a file) reaches the file system.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace quorvex {

// How every step of writing a file reports: ok, or not with the reason in a few words
// ("Permission denied"). The encoders, the producers of content and the writes all answer
// so, and a front end turns a failure into its one line with CannotWriteMessage.
struct [[nodiscard]] WriteResult {
  bool ok = true;
  std::string reason;  // when not ok: why, in a few words
};

// A failure with this reason.
inline WriteResult WriteFailure(std::string reason) { return {false, std::move(reason)}; }

// Takes the next bytes of the content. Returns false once the file has refused a write;
// the producer should stop then (the write's reason is kept by WriteFileSafely).
using ByteSink = std::function<bool(std::span<const std::byte>)>;

// Hands the whole content to the sink, in pieces of any size. Fails with the reason it
// could not make the content (which fails the write).
using ContentProducer = std::function<WriteResult(const ByteSink&)>;

struct WriteOptions {
  // A signal that would end the process (SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE,
  // SIGALRM, SIGUSR1, SIGXFSZ, the real-time signals: all that a handler may catch, but
  // the faults SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP and SIGSYS, which stay
  // with the sanitizers) arriving while the write runs removes the temporary file and
  // is then raised again, so the process ends as the signal asks (status 128 + signal
  // in a shell). For programs that end on those signals; a window, which handles its
  // own events, leaves this off. A signal the process ignores stays ignored.
  bool removeTemporaryOnSignal = false;
};

// Writes the content to path with the rules of a shell's "> path", made atomic where
// the file system allows it:
// - A regular file, or a name that does not exist yet, is replaced atomically: the
//   content goes to a temporary file in the same folder, renamed over the name once it
//   is complete and on disk, so the file appears whole or not at all and a failure
//   leaves no partial or temporary file behind. The temporary name has a fixed length,
//   so any name the folder accepts can be written. A new file gets the mode 0666 less
//   the umask; a replaced one keeps its permission bits, and its owner and group where
//   the process may set them. A hard link to the old file keeps the old content: the
//   name now refers to a new file.
// - An existing file the process may not write is refused ("Permission denied"), even
//   where the folder would allow the replacement. One it may write, in a folder where
//   no temporary file may be made, is refused too, since writing it in place could
//   leave half a file: "the file cannot be replaced whole: its folder lets no new file
//   be made beside it (Permission denied)". A folder that takes no new files at all
//   (/proc) says so instead of the system's ENOENT.
// - A symbolic link is followed to its final target, which is replaced (the link stays
//   a link); a link whose target does not exist yet gets its target created.
// - Anything else that exists (a device, a FIFO, a socket) is opened and written
//   straight through: /dev/null discards, /dev/full fails, a FIFO waits for its reader.
// - "/dev/stdin", "/dev/stdout", "/dev/stderr", "/dev/fd/N" and "/proc/self/fd/N" write
//   to the process's own descriptor, so a shell's ">> log" appends; so does every other
//   spelling of them, a link to them included (DescriptorNamedBy). Another process's
//   /proc/PID/fd/N is opened as a shell's ">" opens it.
// - A folder is refused ("it is a folder"), a missing folder too ("the folder does not
//   exist"); any other failure gives the system's reason.
// One write at a time per process: the signal clean-up keeps one temporary file in mind.
WriteResult WriteFileSafely(const std::string& path, const ContentProducer& produce,
                            WriteOptions options = {});
WriteResult WriteFileSafely(const std::string& path, std::span<const std::byte> content,
                            WriteOptions options = {});

// The one line that reports a failed write: "cannot write '<path>': <reason>", the path
// quoted for the terminal.
std::string CannotWriteMessage(std::string_view path, std::string_view reason);

}  // namespace quorvex
