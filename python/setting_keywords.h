// The names of the module's settings keywords: a slider's is its quorvex-render option
// without the dashes (focal_z for --focal-z), a check box's the name of the flag that
// clears it (rays for --no-rays). Shared by the module, which reads and documents them,
// and by the stub's writer, which lists them; no Python here, so that the writer runs
// at build time without it.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "render/sliders.h"

namespace quorvex::python {

// focal_z -> --focal-z.
inline std::string OptionOf(std::string_view keyword) {
  std::string option = "--";
  for (char c : keyword) option += c == '_' ? '-' : c;
  return option;
}

// --focal-z -> focal_z.
inline std::string KeywordOf(std::string_view option) {
  std::string keyword;
  for (char c : option.substr(2)) keyword += c == '-' ? '_' : c;
  return keyword;
}

// A check box as a keyword: True leaves the box as it starts, False is the flag
// --no-<keyword>, which clears it.
struct BoxKeyword {
  const char* keyword;  // "rays"
  bool CheckBoxes::*box;
  const char* help;  // what the box does, for help(): "draw the rays"
};

inline constexpr std::array<BoxKeyword, 2> kBoxKeywords = {{
    {"rays", &CheckBoxes::CBray, "draw the rays"},
    {"chords", &CheckBoxes::CBrisc, "draw the chords through the cube"},
}};

// A box added to CheckBoxes needs its row above before the module documents it.
static_assert(sizeof(CheckBoxes) == kBoxKeywords.size() * sizeof(bool));

// A box's default as Python writes it: the start the window gives it.
inline const char* BoxDefault(const BoxKeyword& b) { return CheckBoxes{}.*(b.box) ? "True" : "False"; }

}  // namespace quorvex::python
