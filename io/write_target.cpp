// WriteTargetOf: a path's file by device and inode, found the way the write will find it.
#include "io/write_target.h"

#include <sys/stat.h>

#include "io/path_lead.h"

namespace quorvex {

namespace {

// Callers reach this only after a stat or fstat succeeded, so known can be set without a check.
WriteTarget OfStatus(const struct stat& st) {
  WriteTarget target;
  target.known = true;
  target.device = st.st_dev;
  target.inode = st.st_ino;
  target.characterDevice = S_ISCHR(st.st_mode);
  return target;
}

}  // namespace

// When fstat fails the target stays unknown but still carries its descriptor, so SameWriteTarget
// can match it by number.
WriteTarget DescriptorTarget(int fd) {
  struct stat st;
  WriteTarget target = fstat(fd, &st) == 0 ? OfStatus(st) : WriteTarget{};
  target.descriptor = fd;
  return target;
}

WriteTarget WriteTargetOf(const std::string& path) {
  if (const auto named = DescriptorNamedBy(path)) {
    if (named->ours) return DescriptorTarget(named->fd);
    struct stat st;
    return stat(named->path.c_str(), &st) == 0 ? OfStatus(st) : WriteTarget{};
  }
  FinalTarget final;
  if (path.empty() || FollowLinks(path, final) != 0) return {};
  if (final.exists) return OfStatus(final.status);
  const std::string name = NameOf(final.path);
  struct stat folder;
  if (name.empty() || name == "." || name == ".." || stat(FolderOf(final.path).c_str(), &folder) != 0) {
    return {};
  }
  // The folder's identity plus the name stands for the missing file: "x/../new.png" and "new.png"
  // match once both lead to one folder.
  WriteTarget target = OfStatus(folder);
  target.characterDevice = false;
  target.newName = name;
  return target;
}

bool SameWriteTarget(const WriteTarget& a, const WriteTarget& b) {
  if (a.descriptor >= 0 && a.descriptor == b.descriptor) return true;
  // An unknown target equals no other by path: "missing/f.png" compared with itself gives false.
  if (!a.known || !b.known || a.characterDevice || b.characterDevice) return false;
  // Comparing newName keeps two new files in one folder apart, and a new file apart from the
  // folder itself, whose newName is empty.
  return a.device == b.device && a.inode == b.inode && a.newName == b.newName;
}

}  // namespace quorvex
