// DescriptorNamedBy: every spelling of the process's descriptors, links to them, and the
// paths that only look like them.
#include "io/path_lead.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "io/scratch_folder_test.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

// The links cover each way a target can be spelled: absolute, relative to the link's folder,
// through another link, and through "..". Expected numbers come from the names alone, so
// descriptor 7 need not be open.
TEST(DescriptorNamedBy, FindsTheDescriptorUnderEverySpelling) {
  ScratchFolder dir;
  fs::create_symlink("/dev/stdout", dir.path() / "out");
  fs::create_symlink("out", dir.path() / "out-again");                // a link to a link
  fs::create_symlink("/proc/self/fd/2", dir.path() / "err");
  fs::create_symlink("/dev", dir.path() / "devices");                 // ".." after it is "/"
  // Climbs out of the scratch folder and back in by name, so ".." has to act on the folder that
  // holds the link.
  fs::create_symlink("../" + dir.path().filename().string() + "/out", dir.path() / "back");
  const std::string pid = std::to_string(getpid());
  // A relative path, which makes the walk start from the current folder.
  const std::string fromHere = (dir.path() / "out").lexically_relative(fs::current_path()).string();

  struct Case {
    std::string path;
    std::optional<int> fd;  // nullopt: no descriptor
    bool ours = true;
  };
  // The process id serves as a thread id too, since the main thread has the same number. The
  // parent's descriptor is found but is not ours.
  const Case cases[] = {
      {"/dev/stdin", 0},
      {"/dev/stdout", 1},
      {"/dev/stderr", 2},
      {"//dev/stdout", 1},
      {"/dev/./stdout", 1},
      {"/dev///./stdout", 1},
      {"/dev/../dev/stdout", 1},
      {"/dev/fd/7", 7},
      {"/dev/fd/../fd/1", 1},  // /dev/fd is a link to /proc/self/fd: ".." is /proc/PID
      {"/proc/self/fd/1", 1},
      {"/proc/thread-self/fd/1", 1},
      {"/proc/" + pid + "/fd/0", 0},
      {"/proc/" + pid + "/task/" + pid + "/fd/1", 1},
      {"/proc/self/task/" + pid + "/fd/2", 2},
      {"/proc/" + std::to_string(getppid()) + "/fd/1", 1, false},
      {dir / "out", 1},
      {dir / "out-again", 1},
      {dir / "err", 2},
      {dir / "back", 1},
      {dir / "devices/../dev/stdout", 1},
      {fromHere, 1},
      // Not a descriptor.
      {"/dev/null", std::nullopt},
      {"/dev/stdout/", std::nullopt},
      {"/dev/stdout/.", std::nullopt},
      {"/dev/fd/x", std::nullopt},
      {"/dev/fd/-1", std::nullopt},
      {"/dev/fd/+1", std::nullopt},
      {"/dev/stdoutx", std::nullopt},
      {"/proc/self/fdinfo/1", std::nullopt},
      {"/proc/self/task/fd/1", std::nullopt},
      {dir / "dev/stdout", std::nullopt},
      {dir / "missing/../out", std::nullopt},  // the system fails on "missing" too
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const auto named = DescriptorNamedBy(c.path);
    // Stops at a mismatch, because the checks below read both optionals.
    ASSERT_EQ(named.has_value(), c.fd.has_value());
    if (!named) continue;
    EXPECT_EQ(named->fd, *c.fd);
    EXPECT_EQ(named->ours, c.ours);
  }
}

// The two links lead to each other, so only the limit on links ends the walk. In "a/x" the loop
// sits in the middle of the path and "x" is never reached.
TEST(DescriptorNamedBy, GivesUpOnALoopOfLinks) {
  ScratchFolder dir;
  fs::create_symlink("b", dir.path() / "a");
  fs::create_symlink("a", dir.path() / "b");
  EXPECT_FALSE(DescriptorNamedBy(dir / "a").has_value());
  EXPECT_FALSE(DescriptorNamedBy(dir / "a/x").has_value());
}

// Targets are relative, so the expected paths show them joined to the folder of the link, not to
// the current one.
TEST(FollowLinks, EndsAtTheFinalTarget) {
  ScratchFolder dir;
  std::ofstream(dir / "file") << "x";
  fs::create_symlink("file", dir.path() / "to-file");
  fs::create_symlink("sub/new", dir.path() / "to-new");
  FinalTarget target;
  ASSERT_EQ(FollowLinks(dir / "to-file", target), 0);
  EXPECT_EQ(target.path, dir / "file");
  EXPECT_TRUE(target.exists);
  // Neither "sub" nor "new" exists: lstat answers ENOENT, which counts as a target not there yet,
  // not as an error.
  ASSERT_EQ(FollowLinks(dir / "to-new", target), 0);
  EXPECT_EQ(target.path, dir / "sub/new");
  EXPECT_FALSE(target.exists);
  // A link to itself exists at every hop, so it ends with ELOOP and not as a missing file.
  fs::create_symlink("loop", dir.path() / "loop");
  EXPECT_EQ(FollowLinks(dir / "loop", target), ELOOP);
}

}  // namespace
}  // namespace quorvex
