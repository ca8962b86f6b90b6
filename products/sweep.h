// A sweep: one slider moved from FROM to TO by STEP with every other setting fixed, the
// frames of an animation; and its text SLIDER=FROM:TO:STEP, as a command line gives it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "render/sliders.h"

namespace quorvex {

struct Sweep {
  const Slider* slider = nullptr;  // a row of kSliders
  int from = 0;
  int to = 0;  // inclusive when the steps reach it
  int step = 1;
};

// Why the sweep cannot be drawn, in a few words without the slider's name ("FROM must be
// an integer from -180 to 180"): FROM and TO outside the slider's range, a zero STEP, or
// one whose sign does not lead from FROM towards TO. Nothing when it can.
std::optional<std::string> CheckSweep(const Sweep& sweep);

// The frames of a checked sweep: FROM, FROM + STEP, … as long as they do not pass TO;
// at least one.
int SweepFrameCount(const Sweep& sweep);

// The settings of frame k of a checked sweep: settings with the slider at FROM + k STEP.
FrameSettings SweepFrame(const FrameSettings& settings, const Sweep& sweep, int k);

// The slider of an option's name without its dashes ("focal-z"), nullptr for none.
const Slider* SliderNamed(std::string_view name);

// Reads SLIDER=FROM:TO:STEP: SLIDER an option's name without dashes, FROM, TO and STEP
// integers as every option reads them, then checked as CheckSweep checks them. Gives the
// sweep, or the message of what is wrong, one line to follow the option's name
// ("focal-z: STEP must be positive to go from -30 to 30").
std::variant<Sweep, std::string> ParseSweep(std::string_view text);

}  // namespace quorvex
