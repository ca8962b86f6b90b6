// The settings keywords and size=: each read by the option of quorvex-render it is named
// after (products/settings_args.h), so that ranges and messages come from one place; only
// the option's name in a message becomes the keyword's.
#pragma once

#include <pybind11/pybind11.h>

#include "render/sliders.h"

namespace quorvex::python {

namespace py = pybind11;

// The frame of a call's settings keywords (a slider's, rays, chords), each on the start
// settings. An unknown keyword raises TypeError naming function, as Python does; a value
// the option refuses raises ValueError with its range.
FrameSettings ReadSettings(const char* function, const py::kwargs& kwargs);

// size=(width, height) through --size's parser.
void ApplySize(py::handle size, FrameSettings& settings);

}  // namespace quorvex::python
