// Which file a write would reach, so that two outputs bound for one file can be told
// apart from two that are not, whatever their paths look like.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>

namespace quorvex {

struct WriteTarget {
  int descriptor = -1;  // the descriptor of ours it is written to, -1 for a path
  // The file reached: where it exists its device and inode; where it is still to be
  // made, its folder's, with its name. Unknown where the path cannot be followed (the
  // write then fails and says why).
  bool known = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string newName;       // the name of a file still to be made; empty when it exists
  bool characterDevice = false;  // a terminal, /dev/null: takes one write after another
};

// Where a write to path goes (WriteFileSafely's rules: descriptor spellings, links
// followed), looking without opening or making anything.
WriteTarget WriteTargetOf(const std::string& path);

// One of our descriptors (standard output, 1, for the trace and "-").
WriteTarget DescriptorTarget(int fd);

// Whether writes to both would reach one file, so that one output would replace or mix
// with the other: the same descriptor of ours, or the same file however it is reached,
// but for a character device (a terminal, /dev/null) reached twice, which loses
// nothing when the outputs come one after the other.
bool SameWriteTarget(const WriteTarget& a, const WriteTarget& b);

}  // namespace quorvex
