// The animation options: their syntax, their messages and their help lines.
#include "products/animation_args.h"

namespace quorvex {

namespace {

constexpr std::string_view kSweep = "--sweep";

constexpr std::string_view kSweepForm = "SLIDER=FROM:TO:STEP";

// Built from the same constants that bound ParseInteger below, so the message and the accepted
// range change together.
std::string FpsRange() {
  return "an integer from " + std::to_string(kMinFps) + " to " + std::to_string(kMaxFps);
}

}  // namespace

// Every name given a kind here needs its branch in ApplyAnimationOption, or it would end there as
// an unknown option.
SettingKind KindOfAnimationOption(std::string_view name) {
  if (name == kSweep || name == kAnimationOption || name == kFpsOption) {
    return SettingKind::WithValue;
  }
  if (name == kLoopOption) return SettingKind::Flag;
  return SettingKind::NotASetting;
}

// Returns nullopt on success. The request is written only once a value has passed, so a refused
// one leaves the earlier setting in place; a repeated option overwrites the one before. Rules
// between options are left to CheckAnimationOptions, since they may come in any order.
std::optional<std::string> ApplyAnimationOption(std::string_view name,
                                                std::optional<std::string_view> value,
                                                OutputRequest& request) {
  const std::string option(name);
  if (name == kLoopOption) {
    request.timing.loop = true;
    return std::nullopt;
  }
  if (name == kAnimationOption) {
    // An empty name must be refused here because CheckAnimationOptions reads an empty
    // request.animation as no animation asked for.
    if (!value || value->empty()) return option + " needs a file name";
    request.animation = std::string(*value);
    return std::nullopt;
  }
  if (name == kFpsOption) {
    if (!value) return option + " needs a value: " + FpsRange();
    const auto fps = ParseInteger(*value, kMinFps, kMaxFps);
    if (!fps) return option + " must be " + FpsRange();
    request.timing.fps = *fps;
    return std::nullopt;
  }
  if (name == kSweep) {
    if (!value) return option + " needs a value: " + std::string(kSweepForm);
    auto parsed = ParseSweep(*value);
    // ParseSweep yields either a Sweep or the reason it failed; the reason is worded to follow the
    // option's name.
    if (const auto* why = std::get_if<std::string>(&parsed)) return option + " " + *why;
    request.sweep = std::get<Sweep>(parsed);
    return std::nullopt;
  }
  return "unknown animation option " + option;
}

// The first two checks leave sweep and animation both set or both absent, so the size check needs
// to look at animation alone. A zero size without an animation passes here; with one, a width of 0
// and height of 600 is refused with "(got 0x600)".
std::optional<std::string> CheckAnimationOptions(const OutputRequest& request) {
  if (request.sweep && request.animation.empty()) {
    return std::string(kSweep) + " needs " + std::string(kAnimationOption) +
           " FILE.png: the file of its frames";
  }
  if (!request.sweep && !request.animation.empty()) {
    return std::string(kAnimationOption) + " needs " + std::string(kSweep) + " " +
           std::string(kSweepForm) + ": the slider it moves";
  }
  if (!request.animation.empty() && (request.width == 0 || request.height == 0)) {
    return std::string(kAnimationOption) +
           " needs a --size of at least 1x1, a PNG cannot be empty (got " +
           std::to_string(request.width) + "x" + std::to_string(request.height) + ")";
  }
  return std::nullopt;
}

std::string AnimationHelp() {
  std::string text;
  AppendHelpLine(text, std::string(kSweep) + " " + std::string(kSweepForm),
                 "move one slider from FROM to TO by STEP");
  AppendHelpLine(text, std::string(kAnimationOption) + " FILE.png",
                 "write the sweep's frames as an animated PNG (APNG)");
  // The range and default are taken from the constants, so this help line follows them when they
  // change.
  AppendHelpLine(text, std::string(kFpsOption) + " N",
                 "frames per second, " + std::to_string(kMinFps) + ".." + std::to_string(kMaxFps) +
                     " (default " + std::to_string(kDefaultFps) + ")");
  AppendHelpLine(text, std::string(kLoopOption), "play the animation forever (default: once)");
  return text;
}

}  // namespace quorvex
