// SameWriteTarget of WriteTargetOf: paths that look different but reach one file, and
// paths that only look alike.
#include "io/write_target.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "io/scratch_folder_test.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

TEST(SameWriteTarget, TellsOneFileUnderAnyPath) {
  ScratchFolder dir;
  std::ofstream(dir / "a.png") << "old";
  fs::create_directory(dir.path() / "x");
  fs::create_symlink("a.png", dir.path() / "link.png");
  fs::create_symlink("new.png", dir.path() / "link-to-new.png");
  fs::create_hard_link(dir.path() / "a.png", dir.path() / "hard.png");
  fs::create_symlink(dir.path(), dir.path() / "x/up");
  const auto here = [&](const std::string& name) {
    return (dir.path() / name).lexically_relative(fs::current_path()).string();
  };

  struct Case {
    std::string a, b;
    bool same;
  };
  const Case cases[] = {
      // One existing file.
      {dir / "a.png", here("a.png"), true},
      {dir / "a.png", dir / "x/../a.png", true},
      {dir / "a.png", dir / "link.png", true},
      {dir / "a.png", dir / "hard.png", true},
      {dir / "a.png", dir / "x/up/a.png", true},
      // One file still to be made: the same folder and name.
      {dir / "new.png", here("new.png"), true},
      {dir / "new.png", dir / "x/../new.png", true},
      {dir / "new.png", dir / "link-to-new.png", true},
      {dir / "new.png", dir / "x/up/new.png", true},
      // Standard output, however it is spelled.
      {"/dev/stdout", "/dev/fd/1", true},
      {"/dev/stdout", "/proc/thread-self/fd/1", true},
      // Not one file.
      {dir / "a.png", dir / "new.png", false},
      {dir / "new.png", dir / "x/new.png", false},
      {dir / "x/../new.png", dir / "x/new.png", false},
      {dir / "missing/f.png", dir / "missing/f.png", false},  // unknown: the write says why
      {"/dev/null", "//dev/null", false},  // a character device takes one after the other
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " and " + c.b);
    EXPECT_EQ(SameWriteTarget(WriteTargetOf(c.a), WriteTargetOf(c.b)), c.same);
    EXPECT_EQ(SameWriteTarget(WriteTargetOf(c.b), WriteTargetOf(c.a)), c.same);
  }
  EXPECT_TRUE(SameWriteTarget(DescriptorTarget(1), WriteTargetOf("/dev/./stdout")));
  EXPECT_FALSE(SameWriteTarget(DescriptorTarget(1), WriteTargetOf(dir / "a.png")));
}

// Standard output led into a file: a path to that file is the same file.
TEST(SameWriteTarget, StandardOutputIsTheFileItLeadsTo) {
  ScratchFolder dir;
  const int fd = open((dir / "log").c_str(), O_WRONLY | O_CREAT, 0644);
  ASSERT_GE(fd, 0);
  EXPECT_TRUE(SameWriteTarget(DescriptorTarget(fd), WriteTargetOf(dir / "log")));
  EXPECT_TRUE(SameWriteTarget(DescriptorTarget(fd), WriteTargetOf("/dev/fd/" + std::to_string(fd))));
  EXPECT_FALSE(SameWriteTarget(DescriptorTarget(fd), WriteTargetOf(dir / "other")));
  close(fd);
}

}  // namespace
}  // namespace quorvex
