// ScratchFolder: mkdtemp, and a removal that first gives back the permissions a test
// took away.
#include "io/scratch_folder_test.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <fstream>
#include <sstream>

namespace quorvex {

namespace fs = std::filesystem;

// Makes a uniquely named folder under the system's temporary directory, lets a test list or record
// its contents, and deletes it at scope end. The constructor sets path_, on which the other
// methods work; Snapshot reads regular files through ReadText.
ScratchFolder::ScratchFolder() {
  std::string pattern = (fs::temp_directory_path() / "quorvex-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
  path_ = pattern;
}

ScratchFolder::~ScratchFolder() {
  std::error_code ignored;
  // The top folder comes first, since the walk below cannot list it without read permission.
  fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ignored);
  for (auto it = fs::recursive_directory_iterator(path_, ignored);
       it != fs::recursive_directory_iterator(); it.increment(ignored)) {
    // is_directory follows links, as permissions does, so a link to an outside folder would
    // otherwise change that folder's mode.
    if (it->is_directory(ignored) && !it->is_symlink(ignored)) {
      // Runs before the increment descends into this folder, which needs the permissions.
      fs::permissions(it->path(), fs::perms::owner_all, fs::perm_options::add, ignored);
    }
  }
  fs::remove_all(path_, ignored);
}

void ScratchFolder::OpenToEveryone() const { fs::permissions(path_, fs::perms::all); }

std::vector<std::string> ScratchFolder::Entries() const {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(path_)) names.push_back(e.path().filename().string());
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

std::map<std::string, std::string> ScratchFolder::Snapshot() const {
  std::map<std::string, std::string> entries;
  for (const auto& e : fs::recursive_directory_iterator(path_)) {
    const std::string name = fs::relative(e.path(), path_).string();
    const fs::file_status status = e.symlink_status();
    if (fs::is_symlink(status)) {
      entries[name] = "-> " + fs::read_symlink(e.path()).string();
    } else if (fs::is_directory(status)) {
      entries[name] = "/";
    } else if (fs::is_regular_file(status)) {
      entries[name] = ReadText(e.path());
    } else {
      entries[name] = "special";
    }
  }
  return entries;
}

// A file that cannot be opened gives an empty string, like an empty file.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace quorvex
