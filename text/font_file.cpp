// The font's file, found among the usual places.
#include "text/font_file.h"

#include <algorithm>

#include <sys/stat.h>
#include <unistd.h>

#ifndef QUORVEX_DEJAVU_SANS
#define QUORVEX_DEJAVU_SANS ""
#endif

namespace quorvex {

// Lists the places to look for the font in order of preference, picks the first usable one and
// words the error when there is none. The finder and the message each take the candidates from the
// caller, so the message is true only when it is handed the same list that was searched.
std::vector<std::string> DejaVuSansCandidates() {
  const std::string places[] = {
      QUORVEX_DEJAVU_SANS,                                     // where the build found it
      "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",      // Debian, Ubuntu
      "/usr/share/fonts/TTF/DejaVuSans.ttf",                  // Arch
      "/usr/share/fonts/dejavu-sans-fonts/DejaVuSans.ttf",    // Fedora
      "/usr/share/fonts/dejavu/DejaVuSans.ttf",               // older Fedora, openSUSE
      "/usr/local/share/fonts/DejaVuSans.ttf",
  };
  std::vector<std::string> out;
  for (const std::string& p : places) {
    // A build path equal to a later entry keeps its earlier position, so the order of preference
    // holds.
    if (!p.empty() && std::find(out.begin(), out.end(), p) == out.end()) out.push_back(p);
  }
  return out;
}

std::optional<std::string> FindFontFile(std::span<const std::string> candidates) {
  for (const std::string& path : candidates) {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts too.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), R_OK) == 0) {
      return path;
    }
  }
  return std::nullopt;
}

std::string MissingFontMessage(std::span<const std::string> candidates) {
  std::string m = "the labels need the font DejaVu Sans, which is not in ";
  for (std::size_t k = 0; k < candidates.size(); ++k) {
    // Two places read "a or b", three "a, b or c".
    if (k > 0) m += k + 1 == candidates.size() ? " or " : ", ";
    m += candidates[k];
  }
  if (candidates.empty()) m += "any place looked at";
  m += " (Debian's fonts-dejavu-core has it)";
  return m;
}

}  // namespace quorvex
