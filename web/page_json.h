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

// The page's on and off settings by their names: "rays" and "chords" (the check boxes)
// and "labels"; nothing for another name. Read and written under the same names.
inline constexpr std::string_view kPageFlags[] = {"rays", "chords", "labels"};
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
// "theme":"dark","width":400,"height":300,"voxels":0}.
std::string SettingsJson(const FrameSettings& settings, int voxels);

// A ray of the grid, {"row":2,"column":3}, or null.
std::string CellJson(std::optional<RayCell> cell);

// What the page shows as the window does: {"pinColor":"#ff00ff","rejectedColor":"#ff9900",
// the pin's widths and sizes in logical pixels ("rayWidth", "chordWidth", "voxelWidth",
// "ringRadius", "crossArm", "markWidth"), "hints":the lines over the picture away from the
// rays, "voxelGrids":voxelMenu}.
std::string SharedJson(std::span<const int> voxelMenu);

}  // namespace quorvex
