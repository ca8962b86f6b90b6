// Where a path leads when it is written to, before anything is opened: one of the
// process's descriptors under any spelling ("/dev/stdout", "//dev/./stdout", a link to
// it), or the final target once symbolic links are followed.
#pragma once

#include <sys/stat.h>

#include <optional>
#include <string>

namespace quorvex {

// A descriptor that a path names.
struct NamedDescriptor {
  int fd = -1;
  // false for another process's descriptor (/proc/PID/fd/N): it is reached by opening
  // path, which the system leads to that descriptor's file, never by writing to our fd.
  bool ours = true;
  std::string path;  // where the resolution ended, "/proc/1234/fd/1"
};

// The descriptor path names, when it resolves into /dev/stdin, /dev/stdout, /dev/stderr
// (0, 1, 2), /dev/fd/N, or /proc/P/fd/N with P "self", "thread-self", a process id or
// "ID/task/TID". Resolving follows symbolic links and folds ".", ".." and repeated
// slashes, as the system does, but stops at these names: the links the system keeps
// there for open descriptors lead to a terminal or a log that must not be replaced.
// nullopt for any other path, and for one that cannot be resolved (its write then
// says why). Spelled out with no ".." ("//dev/./stdout", "/proc/self/fd/1"), a path
// names its descriptor without a look at the file system.
std::optional<NamedDescriptor> DescriptorNamedBy(const std::string& path);

// Where a path leads once its symbolic links are followed: the final path, and whether
// something exists there (with its status).
struct FinalTarget {
  std::string path;
  bool exists = false;
  struct stat status {};
};

// Follows path's symbolic links to the final target: 0, or the errno of what stopped it
// (ELOOP after the kernel's own 40 links).
int FollowLinks(const std::string& path, FinalTarget& target);

// The folder part of a path ("." for a bare name) and its last part.
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);

}  // namespace quorvex
