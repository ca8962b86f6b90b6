// The window's writes.
#include "app/window_writes.h"

#include <stdexcept>

#include <sys/stat.h>

#include <QFile>

namespace quorvex {

const FileOutput& OutputRow(std::string_view option) { return *FindFileOutput(option); }

// The length is passed along because a string_view need not end in a null character.
QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

void RefuseSpecialFile(const std::string& name) {
  struct stat st;
  // stat follows symbolic links, so a link to a FIFO is refused too. A name that does not exist
  // yet fails stat and passes, and a directory passes as well, leaving its outcome to WriteOutput.
  if (::stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
    throw std::runtime_error(CannotWriteMessage(
        name, "it is not a regular file (a FIFO, a device or a socket): the window saves only to files"));
  }
}

// The check comes first, before anything can open the file. WriteOutput reports failure in its
// result, which becomes an exception here.
void WriteWindowFile(const FileOutput& output, const std::string& name, const FrameProducts& made) {
  RefuseSpecialFile(name);
  const WriteResult written = WriteOutput(output, name, made, {.removeTemporaryOnSignal = true});
  if (!written.ok) throw std::runtime_error(CannotWriteMessage(name, written.reason));
}

// Converts the path to the file name encoding Qt uses, then goes through the overload above, so
// the special file check holds here too.
void WriteWindowFile(const FileOutput& output, const QString& path, const FrameProducts& made) {
  WriteWindowFile(output, QFile::encodeName(path).toStdString(), made);
}

}  // namespace quorvex
