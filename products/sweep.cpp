// The sweep's frames and its text.
#include "products/sweep.h"

#include <climits>

#include "io/terminal_quote.h"
#include "products/settings_args.h"

namespace quorvex {

namespace {

// Parses a sweep of one slider written as SLIDER=FROM:TO:STEP, checks it and produces the settings
// of its frames. ParseSweep finds the slider by name, reads the numbers within its range and
// leaves the direction of STEP to CheckSweep. SweepFrameCount and SweepFrame rely on a sweep that
// has passed that check: they use the slider pointer and divide by the step without testing
// either.
std::string RangeText(const Slider& s) {
  return "an integer from " + std::to_string(s.min) + " to " + std::to_string(s.max);
}

// The option's name without its leading dashes.
std::string_view Name(const Slider& s) { return std::string_view(s.option).substr(2); }

std::string Names() {
  std::string text;
  for (const Slider& s : kSliders) {
    if (!text.empty()) text += ", ";
    text += Name(s);
  }
  return text;
}

}  // namespace

// Returns nothing when the sweep is good, else the reason. With FROM equal to TO, any non-zero
// STEP passes and gives one frame.
std::optional<std::string> CheckSweep(const Sweep& sweep) {
  if (sweep.slider == nullptr) return "no slider chosen";
  const Slider& s = *sweep.slider;
  if (sweep.from < s.min || sweep.from > s.max) return "FROM must be " + RangeText(s);
  if (sweep.to < s.min || sweep.to > s.max) return "TO must be " + RangeText(s);
  if (sweep.step == 0) return std::string("STEP must be a non-zero integer");
  const auto way = [&] { return " to go from " + std::to_string(sweep.from) + " to " + std::to_string(sweep.to); };
  if (sweep.to > sweep.from && sweep.step < 0) return "STEP must be positive" + way();
  if (sweep.to < sweep.from && sweep.step > 0) return "STEP must be negative" + way();
  return std::nullopt;
}

int SweepFrameCount(const Sweep& sweep) {
  // In long long: a STEP of INT_MIN has no negation in int.
  const long long span = static_cast<long long>(sweep.to) - sweep.from;
  // Both ends count, hence the + 1: -30 to 30 by 10 gives 60 / 10 + 1 = 7. The division drops a
  // remainder, so 0 to 25 by 10 gives 3 frames, the last at 20.
  return int(span / sweep.step + 1);
}

FrameSettings SweepFrame(const FrameSettings& settings, const Sweep& sweep, int k) {
  FrameSettings frame = settings;
  // For k from 0 to the count less 1 the value stays between FROM and TO, so it fits an int again.
  frame.sliders.*(sweep.slider->position) = int(sweep.from + static_cast<long long>(k) * sweep.step);
  return frame;
}

const Slider* SliderNamed(std::string_view name) {
  for (const Slider& s : kSliders) {
    if (Name(s) == name) return &s;
  }
  return nullptr;
}

std::variant<Sweep, std::string> ParseSweep(std::string_view text) {
  const std::string form = "must be SLIDER=FROM:TO:STEP, as in focal-z=-30:30:10";
  const std::size_t eq = text.find('=');
  if (eq == std::string_view::npos) return form;
  std::string_view parts[3];
  std::string_view rest = text.substr(eq + 1);
  for (int k = 0; k < 3; ++k) {
    const std::size_t colon = rest.find(':');
    // A colon must follow the first two parts and not the third, so both "1:2" and "1:2:3:4" are
    // refused.
    if ((colon == std::string_view::npos) != (k == 2)) return form;
    parts[k] = rest.substr(0, colon);
    if (colon != std::string_view::npos) rest = rest.substr(colon + 1);
  }
  Sweep sweep;
  sweep.slider = SliderNamed(text.substr(0, eq));
  if (!sweep.slider) {
    // Short, so that the line keeps the names it offers.
    return "has no slider " + QuoteForTerminal(text.substr(0, eq), 24) + ": one of " + Names();
  }
  const std::string name(Name(*sweep.slider));
  const auto from = ParseInteger(parts[0], sweep.slider->min, sweep.slider->max);
  if (!from) return name + ": FROM must be " + RangeText(*sweep.slider);
  const auto to = ParseInteger(parts[1], sweep.slider->min, sweep.slider->max);
  if (!to) return name + ": TO must be " + RangeText(*sweep.slider);
  const auto step = ParseInteger(parts[2], INT_MIN, INT_MAX);
  if (!step || *step == 0) return name + ": STEP must be a non-zero integer";
  sweep.from = *from;
  sweep.to = *to;
  sweep.step = *step;
  // Ranges and a zero STEP are already dealt with, so what this can still refuse is a STEP leading
  // away from TO.
  if (auto why = CheckSweep(sweep)) return name + ": " + *why;
  return sweep;
}

}  // namespace quorvex
