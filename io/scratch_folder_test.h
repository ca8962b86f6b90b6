// ScratchFolder: a fresh folder for one test, removed with everything in it afterwards,
// shared by the tests of io/ and tools/.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quorvex {

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const std::filesystem::path& path() const { return path_; }

  // Lets every user in (mode 0777), for runs of a program without privileges.
  void OpenToEveryone() const;

  // The names directly inside, sorted.
  std::vector<std::string> Entries() const;

  // Everything below the folder, each entry with what it is: "/" for a folder, "-> T"
  // for a symbolic link to T, "special" for a device, FIFO or socket (never opened),
  // the content for a regular file. To compare the folder before and after.
  std::map<std::string, std::string> Snapshot() const;

 private:
  std::filesystem::path path_;
};

std::string ReadText(const std::filesystem::path& path);

}  // namespace quorvex
