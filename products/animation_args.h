// The animation options of a command line: --sweep SLIDER=FROM:TO:STEP, --animation
// FILE.png, --fps N and --loop. quorvex-render reads them beside the setting options
// (settings_args.h), into the request's animation. Pure: no I/O, no exceptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "products/file_outputs.h"
#include "products/settings_args.h"

namespace quorvex {

// The options of the animation's timing (OutputRequest::timing); --animation is
// kAnimationOption.
inline constexpr std::string_view kFpsOption = "--fps";
inline constexpr std::string_view kLoopOption = "--loop";

// --sweep, --animation and --fps take a value, --loop is a flag; anything else is none.
SettingKind KindOfAnimationOption(std::string_view name);

// Applies an animation option (without "=VALUE") with its value when it takes one; value
// is empty when the command line ended before it. Gives the message when the value does
// not fit: one line, without the program's name ("--fps must be an integer from 1 to 100").
std::optional<std::string> ApplyAnimationOption(std::string_view name,
                                                std::optional<std::string_view> value,
                                                OutputRequest& request);

// What the animation options cannot do once the whole command line is read: --sweep
// without --animation and the other way round, an animation of an empty picture.
std::optional<std::string> CheckAnimationOptions(const OutputRequest& request);

// The --help lines of the animation options.
std::string AnimationHelp();

}  // namespace quorvex
