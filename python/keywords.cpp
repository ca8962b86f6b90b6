// The settings keywords and size=, read by quorvex-render's own parser.
#include "python/keywords.h"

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

bool IsSliderOption(std::string_view option) {
  for (const Slider& s : kSliders) {
    if (option == s.option) return true;
  }
  return false;
}

[[noreturn]] void UnknownKeyword(const char* function, const std::string& keyword) {
  throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" +
                       keyword + "'");
}

// Applies one setting keyword (a slider's, rays or chords); false when it is none.
bool ApplyKeyword(const std::string& keyword, py::handle value, FrameSettings& settings) {
  const std::string option = OptionOf(keyword);
  if (IsSliderOption(option)) {
    // A value that is no integer is given to the parser as no number at all, so that
    // the range comes from one place.
    const std::string text = IsInteger(value) ? IntegerText(value) : std::string();
    if (auto error = ApplySetting(option, text, settings)) {
      throw py::value_error(AsKeywordMessage(*error, option, keyword) + " (got " + Repr(value) + ")");
    }
    return true;
  }
  const std::string flag = "--no-" + keyword;
  if (KindOfSetting(flag) == SettingKind::Flag) {
    if (!IsBool(value)) {
      throw py::value_error(keyword + " must be True or False (got " + Repr(value) + ")");
    }
    if (!value.cast<bool>()) ApplySetting(flag, std::nullopt, settings);
    return true;
  }
  return false;
}

}  // namespace

FrameSettings ReadSettings(const char* function, const py::kwargs& kwargs) {
  FrameSettings settings;
  for (const auto& [key, value] : kwargs) {
    const std::string keyword = py::str(key).cast<std::string>();
    if (!ApplyKeyword(keyword, value, settings)) UnknownKeyword(function, keyword);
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
