// Writes the quorvex module's stub, quorvex.pyi, from its template: each line of the
// template that holds @SETTINGS@ gets there the settings keywords, typed and with their
// defaults from the slider table and the check boxes, wrapped under the signature's first
// parameter. Made at build time, so that the stub's defaults are the module's and
// quorvex-render's the day a start position changes.
//   quorvex_write_stub TEMPLATE OUTPUT
#include <algorithm>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "products/settings_args.h"
#include "python/setting_keywords.h"
#include "render/sliders.h"

namespace {

using namespace quorvex;
using namespace quorvex::python;

constexpr std::string_view kPlaceholder = "@SETTINGS@";

// The width of the template's own longest lines.
constexpr std::size_t kWidth = 96;

// "focal_z: int = 0", ..., "chords: bool = True", in the order of help().
std::vector<std::string> SettingParameters() {
  std::vector<std::string> parameters;
  for (const Slider& s : kSliders) {
    parameters.push_back(KeywordOf(s.option) + ": int = " + std::to_string(s.start));
  }
  for (const BoxKeyword& b : kBoxKeywords) {
    parameters.push_back(std::string(b.keyword) + ": bool = " + BoxDefault(b));
  }
  return parameters;
}

// The module reads a box's keyword as --no-<keyword>: that flag must clear that box and
// no other, or the stub would document a keyword the module reads otherwise.
bool BoxKeywordsAreFlags() {
  bool good = true;
  for (const BoxKeyword& b : kBoxKeywords) {
    const std::string flag = "--no-" + std::string(b.keyword);
    FrameSettings settings;
    const bool applied = KindOfSetting(flag) == SettingKind::Flag && !ApplySetting(flag, std::nullopt, settings);
    bool clearsItsBox = applied;
    for (const BoxKeyword& other : kBoxKeywords) {
      const bool expected = other.box == b.box ? false : CheckBoxes{}.*(other.box);
      clearsItsBox = clearsItsBox && settings.boxes.*(other.box) == expected;
    }
    if (!clearsItsBox) {
      std::cerr << "quorvex_write_stub: " << flag << " does not clear the box of keyword " << b.keyword << '\n';
      good = false;
    }
  }
  return good;
}

// line with the parameters in place of the placeholder, each followed by ',' but the last,
// which the rest of the line follows. A line whose code would grow beyond kWidth goes on
// under the first parameter: just after the line's '(', or as deep as the line is
// indented. A comment at the end of the line may reach beyond.
std::string FillLine(const std::string& line, const std::vector<std::string>& parameters) {
  const std::size_t at = line.find(kPlaceholder);
  const std::string head = line.substr(0, at);
  const std::string tail = line.substr(at + kPlaceholder.size());
  const std::size_t tailCode = std::min(tail.find("  #"), tail.size());
  const std::size_t open = head.find('(');
  const std::size_t text = head.find_first_not_of(' ');
  const std::size_t indent = open != std::string::npos ? open + 1 : text != std::string::npos ? text : head.size();
  std::string filled, current = head;
  for (std::size_t k = 0; k < parameters.size(); ++k) {
    const bool last = k + 1 == parameters.size();
    const std::string piece = parameters[k] + (last ? tail : ",");
    const std::size_t pieceCode = last ? parameters[k].size() + tailCode : piece.size();
    const bool fresh = current.find_first_not_of(' ') == std::string::npos;
    const std::string gap = fresh || current.back() == ' ' || current.back() == '(' ? "" : " ";
    if (!fresh && current.size() + gap.size() + pieceCode > kWidth) {
      filled += current.substr(0, current.find_last_not_of(' ') + 1) + '\n';
      current = std::string(indent, ' ') + piece;
    } else {
      current += gap + piece;
    }
  }
  return filled + current;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: quorvex_write_stub TEMPLATE OUTPUT\n";
    return 2;
  }
  if (!BoxKeywordsAreFlags()) return 1;
  std::ifstream in(argv[1]);
  if (!in) {
    std::cerr << "quorvex_write_stub: cannot read " << argv[1] << '\n';
    return 1;
  }
  const std::vector<std::string> parameters = SettingParameters();
  std::string stub;
  int filled = 0;
  for (std::string line; std::getline(in, line);) {
    if (line.find(kPlaceholder) != std::string::npos) {
      line = FillLine(line, parameters);
      ++filled;
    }
    stub += line + '\n';
  }
  if (filled == 0) {
    std::cerr << "quorvex_write_stub: no " << kPlaceholder << " in " << argv[1] << '\n';
    return 1;
  }
  std::ofstream out(argv[2]);
  out << stub;
  out.close();
  if (!out) {
    std::cerr << "quorvex_write_stub: cannot write " << argv[2] << '\n';
    return 1;
  }
  return 0;
}
