// The page's URL: its parameters through the setting options' parser, and back.
#include "web/url_settings.h"

#include <functional>
#include <optional>
#include <set>
#include <vector>

#include "products/settings_args.h"
#include "products/shown_frame.h"
#include "products/voxel_side.h"

namespace quorvex {

namespace {

constexpr std::size_t kLongestShown = 60;  // characters of a parameter quoted in a notice

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// %XX as its byte and '+' as a space; a '%' without two hex digits stays as it is.
std::string PercentDecoded(std::string_view s) {
  std::string out;
  for (std::size_t k = 0; k < s.size(); ++k) {
    if (s[k] == '+') {
      out += ' ';
    } else if (s[k] == '%' && k + 2 < s.size() && HexDigit(s[k + 1]) >= 0 && HexDigit(s[k + 2]) >= 0) {
      out += char(HexDigit(s[k + 1]) * 16 + HexDigit(s[k + 2]));
      k += 2;
    } else {
      out += s[k];
    }
  }
  return out;
}

// A parameter as a notice quotes it: on one line (control bytes as \xNN), and a long
// one cut with "…".
std::string Shown(std::string_view s) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : s.substr(0, kLongestShown)) {
    const auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out += kHex[u >> 4];
      out += kHex[u & 15];
    } else {
      out += c;
    }
  }
  if (s.size() > kLongestShown) out += "\u2026";
  return out;
}

// The parser's message speaks of "--name"; the page's parameter is "name".
std::string WithoutDashes(std::string message, std::string_view option) {
  const std::string dashed = "--" + std::string(option);
  for (std::size_t at = message.find(dashed); at != std::string::npos; at = message.find(dashed, at)) {
    message.erase(at, 2);
  }
  return message;
}

// The value of the setting a parameter names, as a notice names it: from a page that
// starts with these settings; "" for a name that is no setting.
std::string SettingText(std::string_view name, const PageStart& page) {
  const FrameSettings& s = page.settings;
  for (const Slider& slider : kSliders) {
    if (name == slider.option + 2) return std::to_string(s.sliders.*slider.position);
  }
  if (name == "size") return std::to_string(s.width) + "x" + std::to_string(s.height);
  if (name == kThemeParameter) return std::string(ThemeName(s.look.theme));
  if (name == kVoxelsParameter) return page.voxels == 0 ? "off" : std::to_string(page.voxels);
  if (name == "no-rays") return s.boxes.CBray ? "checked" : "unchecked";
  if (name == "no-chords") return s.boxes.CBrisc ? "checked" : "unchecked";
  if (name == "labels") return s.look.labels ? "on" : "off";
  if (name == kShowGridParameter) return s.look.grid ? "on" : "off";
  return "";
}

// Why the page does not take this parameter, "" when it has applied it to start.
std::string Apply(std::string_view name, std::optional<std::string_view> value, PageStart& start) {
  if (name == kVoxelsParameter) {
    const VoxelsValue voxels = ParseVoxels(kVoxelsParameter, value, kMaxWindowVoxels);
    start.voxels = voxels.problem.empty() ? voxels.side : start.voxels;
    return voxels.problem;
  }
  const std::string option = "--" + std::string(name);
  const SettingKind kind = KindOfSetting(option);
  if (kind == SettingKind::NotASetting) return "unknown setting " + Shown(name);
  if (kind == SettingKind::Flag && value) return std::string(name) + " takes no value";
  FrameSettings settings = start.settings;
  if (const std::optional<std::string> why = ApplySetting(option, value, settings)) {
    return WithoutDashes(*why, name);
  }
  if (name == "size") {
    const PictureSize capped = CappedPictureSize(settings.width, settings.height);
    if (settings.width < 1 || settings.height < 1 || capped.width != settings.width ||
        capped.height != settings.height ||
        static_cast<long long>(settings.width) * settings.height > kMaxPagePixels) {
      return "the page draws from 1x1 up to " + std::to_string(kMaxPagePixels) + " pixels";
    }
    start.fixedSize = true;
  }
  start.settings = settings;
  return "";
}

}  // namespace

PageStart ReadUrlQuery(std::string_view query) {
  PageStart start;
  // The parameters left out, told once every parameter is read: a notice names the value
  // the setting keeps, which a later good parameter may still give.
  struct LeftOut {
    std::string name, shown, why;
  };
  std::vector<LeftOut> leftOut;  // the first kShownNotices of them
  std::size_t leftOutCount = 0;
  std::set<std::string, std::less<>> taken;  // the names given a good value
  while (!query.empty()) {
    const std::size_t amp = query.find('&');
    const std::string_view item = query.substr(0, amp);
    query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
    if (item.empty()) continue;
    const std::size_t eq = item.find('=');
    const std::string name = PercentDecoded(item.substr(0, eq));
    std::optional<std::string> value;
    if (eq != std::string_view::npos) value = PercentDecoded(item.substr(eq + 1));
    std::string why = Apply(name, value, start);
    if (why.empty()) {
      taken.insert(name);
      continue;
    }
    if (++leftOutCount > kShownNotices) continue;  // counted, not named
    leftOut.push_back({name, Shown(name) + (value ? "=" + Shown(*value) : std::string()), std::move(why)});
  }
  for (const LeftOut& l : leftOut) {
    const std::string kept = SettingText(l.name, start);
    std::string what = "; ignored";
    if (l.name == "size" && !taken.contains(l.name)) {
      what = "; the default, the page's width at 4:3, is kept";
    } else if (!kept.empty()) {
      what = taken.contains(l.name) ? "; " + kept + " is kept" : "; the default " + kept + " is kept";
    }
    start.notices.push_back(l.shown + ": " + l.why + what);
  }
  if (leftOutCount > kShownNotices) {
    const std::size_t rest = leftOutCount - kShownNotices;
    start.notices.push_back("and " + std::to_string(rest) + " more parameter" + (rest == 1 ? "" : "s") +
                            " left out");
  }
  return start;
}

std::string UrlQuery(const FrameSettings& settings, int voxels, bool fixedSize) {
  const FrameSettings start;
  std::string query;
  auto add = [&](std::string_view name, const std::string& value = "") {
    if (!query.empty()) query += '&';
    query += name;
    if (!value.empty()) query += "=" + value;
  };
  for (const Slider& s : kSliders) {
    const int position = settings.sliders.*s.position;
    if (position != start.sliders.*s.position) add(s.option + 2, std::to_string(position));
  }
  if (!settings.boxes.CBray) add("no-rays");
  if (!settings.boxes.CBrisc) add("no-chords");
  if (settings.look.labels) add("labels");
  if (settings.look.theme != start.look.theme) add(kThemeParameter, std::string(ThemeName(settings.look.theme)));
  if (settings.look.grid) add(kShowGridParameter);
  if (fixedSize) add("size", std::to_string(settings.width) + "x" + std::to_string(settings.height));
  if (voxels != 0) add(kVoxelsParameter, std::to_string(voxels));
  return query;
}

}  // namespace quorvex
