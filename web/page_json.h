// What the page's script reads from the WebAssembly as JSON: the slider table, the
// settings by the names of the page's URL, a ray's cell and what the page shows as the
// window does (products/picture_hints.h). Only written here, by small string building,
// and read by the script's JSON.parse: the core carries no JSON parser. Plain C++.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "render/ray_cell.h"
#include "render/sliders.h"

namespace quorvex {

// s as a JSON string, in quotes: '"', '\' and the control bytes escaped, every other byte
// (UTF-8 included) as it is.
void AppendJsonString(std::string& out, std::string_view s);

// A 0xRRGGBB colour as CSS writes it: "#ff00ff".
std::string CssColor(std::uint32_t rgb);

// The slider a name of the page's URL stands for: a row of kSliders by its option
// without the dashes ("focal-z"); nothing for another name.
const Slider* SliderNamed(std::string_view name);

// The page's on and off settings by their names: "rays" and "chords" (the check boxes),
// "labels" and "show-grid" (the grid of rays, Look::grid); nothing for another name. Read
// and written under the same names.
inline constexpr std::string_view kPageFlags[] = {"rays", "chords", "labels", "show-grid"};
bool* FlagNamed(FrameSettings& settings, std::string_view name);
const bool* FlagNamed(const FrameSettings& settings, std::string_view name);

// kSliders, a row an object in the table's order:
// {"name":"focal-z","title":"Focal Z angle","min":-180,"max":180,"start":0,"pageStep":2,
//  "tick":4,"enterResets":true,"doubleClickTurn":4,"drag":"across","dragWithShift":true},
// name being the row's URL parameter and drag "across", "down" or "none".
std::string SlidersJson();

// The settings by the names of the page's URL, each slider's position first in the order
// of kSliders, then the flags, the theme's name, the picture's size and the voxel grid
// (0 for none): {"focal-z":0,...,"cam-z":0,"rays":true,"chords":true,"labels":false,
// "show-grid":false,"theme":"dark","width":400,"height":300,"voxels":0}.
std::string SettingsJson(const FrameSettings& settings, int voxels);

// Whether a line of the pinned ray's texts is a sentence, which wraps to the panel's
// width, rather than a line of numbers, which stays whole and scrolls sideways ("Hit 1 on
// x- at (-100, 50, 50)", "Chord 282.8427", "Slopes: y/x 0.1, ...", "x+ (x = 100): y 150:
// off the face, y 150 is not below 100"). The window's panel keeps whole every line that
// does not end in a full stop; the method's lead-ins ("..., but the line runs through the
// cube:", "Along the ray, ... in double:") end in a colon and are sentences too. A line
// without a space ("...") is no sentence.
bool IsSentenceLine(std::string_view line);

// text's lines (between its "\n"s), each with whether it is a sentence:
// [{"text":"Chord 200.997513","sentence":false},...]; [] for an empty text.
std::string TextLinesJson(std::string_view text);

// A ray of the grid, {"row":2,"column":3}, or null.
std::string CellJson(std::optional<RayCell> cell);

// What the page shows as the window does: {"pinColor":"#ff00ff","rejectedColor":"#ff9900",
// the pin's widths and sizes in logical pixels ("rayWidth", "chordWidth", "voxelWidth",
// "ringRadius", "crossArm", "markWidth"), "hints":the lines over the picture away from the
// rays, "voxelGrids":voxelMenu}.
std::string SharedJson(std::span<const int> voxelMenu);

}  // namespace quorvex
