// Where DejaVu Sans lies on this machine: the file the build found first, then the places
// of Debian's fonts-dejavu-core and of other distributions.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace quorvex {

// The places to look, in order, without repeats.
std::vector<std::string> DejaVuSansCandidates();

// The first candidate that is a readable regular file; nothing when none is.
std::optional<std::string> FindFontFile(std::span<const std::string> candidates);

// One line for a missing font: what was looked for and where, and what to install.
std::string MissingFontMessage(std::span<const std::string> candidates);

}  // namespace quorvex
