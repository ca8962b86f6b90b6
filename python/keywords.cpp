// The settings keywords and size=, read by quorvex-render's own parser.
#include "python/keywords.h"

#include <optional>
#include <string>
#include <string_view>

#include "products/settings_args.h"
#include "python/python_values.h"
#include "python/setting_keywords.h"

namespace quorvex::python {
namespace {

// The parser's message with the keyword where it names the option.
std::string AsKeywordMessage(std::string message, const std::string& option,
                             const std::string& keyword) {
  if (message.starts_with(option)) message.replace(0, option.size(), keyword);
  return message;
}

// The slider whose keyword this is, spelt exactly as documented: focal_z, never the
// option's focal-z, so that one setting has one name.
const Slider* SliderOf(std::string_view keyword) {
  for (const Slider& s : kSliders) {
    if (keyword == KeywordOf(s.option)) return &s;
  }
  return nullptr;
}

bool IsBoxKeyword(std::string_view keyword) {
  for (const BoxKeyword& b : kBoxKeywords) {
    if (keyword == b.keyword) return true;
  }
  return false;
}

// quoted: the keyword as the message shows it, in quotes.
[[noreturn]] void UnknownKeyword(const char* function, const std::string& quoted) {
  throw py::type_error(std::string(function) + "() got an unexpected keyword argument " + quoted);
}

// Applies one setting keyword (a slider's, rays or chords); false when it is none.
bool ApplyKeyword(const std::string& keyword, py::handle value, FrameSettings& settings) {
  if (const Slider* slider = SliderOf(keyword)) {
    const std::string option = slider->option;
    // A value that is no integer is given to the parser as no number at all, so that
    // the range comes from one place.
    const std::string text = IsInteger(value) ? IntegerText(value) : std::string();
    if (auto error = ApplySetting(option, text, settings)) {
      throw py::value_error(AsKeywordMessage(*error, option, keyword) + " (got " + Repr(value) + ")");
    }
    return true;
  }
  if (IsBoxKeyword(keyword)) {
    if (!IsBool(value)) {
      throw py::value_error(keyword + " must be True or False (got " + Repr(value) + ")");
    }
    const int set = PyObject_IsTrue(value.ptr());
    if (set < 0) throw py::error_already_set();
    if (set == 0) ApplySetting("--no-" + keyword, std::nullopt, settings);
    return true;
  }
  return false;
}

}  // namespace

FrameSettings ReadSettings(const char* function, const py::kwargs& kwargs) {
  FrameSettings settings;
  for (const auto& [key, value] : kwargs) {
    // A keyword UTF-8 cannot carry (a lone surrogate) is no setting's either.
    const std::optional<std::string> keyword = Utf8(key);
    if (!keyword) UnknownKeyword(function, Repr(key));
    if (!ApplyKeyword(*keyword, value, settings)) UnknownKeyword(function, "'" + *keyword + "'");
  }
  return settings;
}

void ApplySize(py::handle size, FrameSettings& settings) {
  std::string text;
  if (py::isinstance<py::sequence>(size) && !py::isinstance<py::str>(size) && py::len(size) == 2) {
    const py::sequence wh = py::reinterpret_borrow<py::sequence>(size);
    if (IsInteger(wh[0]) && IsInteger(wh[1])) text = IntegerText(wh[0]) + "x" + IntegerText(wh[1]);
  }
  if (auto error = ApplySetting("--size", text, settings)) {
    std::string message = AsKeywordMessage(*error, "--size", "size");
    if (const auto at = message.find("WxH"); at != std::string::npos) {
      message.replace(at, 3, "(width, height)");
    }
    throw py::value_error(message + " (got " + Repr(size) + ")");
  }
}

}  // namespace quorvex::python
