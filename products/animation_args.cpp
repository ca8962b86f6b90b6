// The animation options: their syntax, their messages and their help lines.
#include "products/animation_args.h"

namespace quorvex {

namespace {

constexpr std::string_view kSweep = "--sweep";
constexpr std::string_view kAnimation = "--animation";
constexpr std::string_view kFps = "--fps";
constexpr std::string_view kLoop = "--loop";

constexpr std::string_view kSweepForm = "SLIDER=FROM:TO:STEP";

std::string FpsRange() {
  return "an integer from " + std::to_string(kMinFps) + " to " + std::to_string(kMaxFps);
}

}  // namespace

SettingKind KindOfAnimationOption(std::string_view name) {
  if (name == kSweep || name == kAnimation || name == kFps) return SettingKind::WithValue;
  if (name == kLoop) return SettingKind::Flag;
  return SettingKind::NotASetting;
}

std::optional<std::string> ApplyAnimationOption(std::string_view name,
                                                std::optional<std::string_view> value,
                                                OutputRequest& request) {
  const std::string option(name);
  if (name == kLoop) {
    request.timing.loop = true;
    return std::nullopt;
  }
  if (name == kAnimation) {
    if (!value || value->empty()) return option + " needs a file name";
    request.animation = std::string(*value);
    return std::nullopt;
  }
  if (name == kFps) {
    if (!value) return option + " needs a value: " + FpsRange();
    const auto fps = ParseInteger(*value, kMinFps, kMaxFps);
    if (!fps) return option + " must be " + FpsRange();
    request.timing.fps = *fps;
    return std::nullopt;
  }
  if (name == kSweep) {
    if (!value) return option + " needs a value: " + std::string(kSweepForm);
    auto parsed = ParseSweep(*value);
    if (const auto* why = std::get_if<std::string>(&parsed)) return option + " " + *why;
    request.sweep = std::get<Sweep>(parsed);
    return std::nullopt;
  }
  return "unknown animation option " + option;
}

std::optional<std::string> CheckAnimationOptions(const OutputRequest& request) {
  if (request.sweep && request.animation.empty()) {
    return std::string(kSweep) + " needs " + std::string(kAnimation) + " FILE.png: the file of its frames";
  }
  if (!request.sweep && !request.animation.empty()) {
    return std::string(kAnimation) + " needs " + std::string(kSweep) + " " + std::string(kSweepForm) +
           ": the slider it moves";
  }
  if (!request.animation.empty() && (request.width == 0 || request.height == 0)) {
    return std::string(kAnimation) + " needs a --size of at least 1x1, a PNG cannot be empty (got " +
           std::to_string(request.width) + "x" + std::to_string(request.height) + ")";
  }
  return std::nullopt;
}

std::string AnimationHelp() {
  std::string text;
  AppendHelpLine(text, std::string(kSweep) + " " + std::string(kSweepForm),
                 "move one slider from FROM to TO by STEP");
  AppendHelpLine(text, std::string(kAnimation) + " FILE.png",
                 "write the sweep's frames as an animated PNG (APNG)");
  AppendHelpLine(text, std::string(kFps) + " N",
                 "frames per second, " + std::to_string(kMinFps) + ".." + std::to_string(kMaxFps) +
                     " (default " + std::to_string(kDefaultFps) + ")");
  AppendHelpLine(text, std::string(kLoop), "play the animation forever (default: once)");
  return text;
}

}  // namespace quorvex
