// Resolving a path the way the system does, part by part, to see whether it names a
// descriptor; and following the links of one that does not.
#include "io/path_lead.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <climits>
#include <deque>
#include <string_view>
#include <vector>

namespace quorvex {

namespace {

constexpr int kMaxLinks = 40;  // the kernel's own limit

// Takes plain decimal digits only. from_chars refuses "+1" and numbers too large for an int by
// itself but accepts a minus sign, hence the check for '-'; the end check refuses "1x".
std::optional<int> Number(std::string_view digits) {
  int n = -1;
  const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (digits.empty() || digits[0] == '-' || ec != std::errc{} || end != digits.data() + digits.size()) {
    return std::nullopt;
  }
  return n;
}

// Keeps empty parts: "/dev/" gives "", "dev", "", and "" gives one empty part. The result
// therefore has at least one part, which lets DescriptorNamedBy look at back() at once.
std::deque<std::string> PartsOf(std::string_view path) {
  std::deque<std::string> parts;
  std::size_t start = 0;
  while (start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    parts.emplace_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string path;
  for (const std::string& part : parts) path += "/" + part;
  return path.empty() ? "/" : path;
}

// The descriptor a resolved absolute path (its parts, no "." or "..") names by its
// spelling.
std::optional<NamedDescriptor> ByName(const std::vector<std::string>& parts) {
  const std::size_t n = parts.size();
  if (n == 2 && parts[0] == "dev") {
    const std::string_view names[] = {"stdin", "stdout", "stderr"};
    for (int fd = 0; fd < 3; ++fd) {
      if (parts[1] == names[fd]) return NamedDescriptor{fd, true, Joined(parts)};
    }
    return std::nullopt;
  }
  if (n == 3 && parts[0] == "dev" && parts[1] == "fd") {
    if (const auto fd = Number(parts[2])) return NamedDescriptor{*fd, true, Joined(parts)};
    return std::nullopt;
  }
  // /proc/P/fd/N and /proc/P/task/T/fd/N: all threads of a process share its descriptors.
  const bool direct = n == 4 && parts[2] == "fd";
  // The thread must be a number but is not looked up, since it does not change which descriptor is
  // meant.
  const bool ofThread = n == 6 && parts[2] == "task" && Number(parts[3]) && parts[4] == "fd";
  if (parts.empty() || parts[0] != "proc" || !(direct || ofThread)) return std::nullopt;
  const auto fd = Number(parts[n - 1]);
  if (!fd) return std::nullopt;
  if (parts[1] == "self" || (direct && parts[1] == "thread-self")) {
    return NamedDescriptor{*fd, true, Joined(parts)};
  }
  const auto pid = Number(parts[1]);
  if (!pid) return std::nullopt;
  return NamedDescriptor{*fd, *pid == getpid(), Joined(parts)};
}

}  // namespace

// Tries the spelling alone first, then walks the parts: pending holds those still to visit,
// resolved the folders reached so far, with no links among them. A link's target goes back into
// pending, so links inside links need no recursion.
std::optional<NamedDescriptor> DescriptorNamedBy(const std::string& path) {
  std::deque<std::string> pending = PartsOf(path);
  // "/dev/stdout/" and "/dev/stdout/." ask for a folder, which no descriptor is.
  if (pending.back().empty() || pending.back() == "." || pending.back() == "..") return std::nullopt;
  std::vector<std::string> resolved;

  // Spelled out: "/dev/stdout" keeps naming standard output where /proc is missing.
  if (path.starts_with('/')) {
    bool plain = true;
    for (const std::string& part : pending) {
      // What ".." leads to depends on the links before it: "/dev/fd/.." is not "/dev" where
      // /dev/fd is a link into /proc. Such a path is left to the walk below.
      if (part == "..") plain = false;
      if (plain && !part.empty() && part != ".") resolved.push_back(part);
    }
    if (plain) {
      if (auto named = ByName(resolved)) return named;
    }
    resolved.clear();
  } else {
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd) == nullptr) return std::nullopt;
    std::deque<std::string> start = PartsOf(cwd);
    for (std::string& part : start) {
      if (!part.empty()) resolved.push_back(std::move(part));
    }
  }

  // Only links are counted, not parts, so a deep path without links is not cut short.
  for (int links = 0; !pending.empty();) {
    std::string part = std::move(pending.front());
    pending.pop_front();
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      // Everything resolved so far is a real folder, so ".." is its parent.
      if (!resolved.empty()) resolved.pop_back();
      continue;
    }
    resolved.push_back(std::move(part));
    // Asked only at the last part, and before lstat: /dev/stdout is itself a link, and following
    // it would lose the name and end at the terminal or file behind it.
    if (pending.empty()) {
      if (auto named = ByName(resolved)) return named;
    }
    const std::string current = Joined(resolved);
    struct stat st;
    if (lstat(current.c_str(), &st) != 0) return std::nullopt;
    if (!S_ISLNK(st.st_mode)) continue;
    if (++links > kMaxLinks) return std::nullopt;
    // Links under /proc report a size of 0, so those get a buffer of PATH_MAX; resize then cuts
    // the text to what readlink gave.
    std::string link(std::size_t(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    const ssize_t n = readlink(current.c_str(), link.data(), link.size());
    if (n < 0) return std::nullopt;
    link.resize(std::size_t(n));
    // The link gives way to its target: a relative one continues from the folder holding the link,
    // an absolute one from the root. With /tmp/d/out-again leading to "out", resolved goes back to
    // tmp, d and pending becomes "out".
    resolved.pop_back();
    if (link.starts_with('/')) resolved.clear();
    std::deque<std::string> target = PartsOf(link);
    pending.insert(pending.begin(), target.begin(), target.end());
  }
  return std::nullopt;
}

// Follows links in the last part only; lstat lets the system resolve the folders before it. A
// missing target is a success with exists false, so a file yet to be created still gets its path.
// On an error, target is left as it was.
int FollowLinks(const std::string& path, FinalTarget& target) {
  std::string current = path;
  for (int hops = 0;; ++hops) {
    struct stat st;
    if (lstat(current.c_str(), &st) != 0) {
      if (errno != ENOENT) return errno;
      target = {current, false, {}};
      return 0;
    }
    if (!S_ISLNK(st.st_mode)) {
      target = {current, true, st};
      return 0;
    }
    // Checked after lstat, so a 40th link may still lead to a file; only a 41st is refused.
    if (hops == kMaxLinks) return ELOOP;
    std::string link(std::size_t(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
    const ssize_t n = readlink(current.c_str(), link.data(), link.size());
    if (n < 0) return errno;
    link.resize(std::size_t(n));
    current = link.starts_with('/') ? link : FolderOf(current) + "/" + link;
  }
}

// "a/b" gives "a", and "/b" gives "/" rather than an empty string.
std::string FolderOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace quorvex
