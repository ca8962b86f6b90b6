// The command line of quorvex, parsed without any I/O: the setting options of
// quorvex-render choose the frame the window opens on, --size the picture's size, --voxels
// the voxel grid of the pin, --layout where the controls stand; --help and --version
// answer at once. Qt's own options are left for Qt.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "products/settings_args.h"
#include "products/shown_frame.h"

namespace quorvex {


// The window to open: the sliders, check boxes and picture size it starts with.
struct WindowStart {
  FrameSettings settings;
  bool sizeGiven = false;  // --size was given; otherwise the window keeps its design size
  int voxels = 0;          // --voxels N, 1 ... kMaxWindowVoxels; 0 for no voxel grid
  bool beside = false;     // --layout side: the controls beside the picture, not below it
};
struct WindowHelp {};
struct WindowVersion {};
// One line beginning with "quorvex: ", without a line break whatever the arguments held.
struct WindowUsageError {
  std::string message;
};
using WindowArgs = std::variant<WindowStart, WindowHelp, WindowVersion, WindowUsageError>;

// Parses the arguments after the program's name, left to right, with the syntax of
// quorvex-render's setting options ("--opt VALUE", "--opt=VALUE", the last of a repeated
// option wins). Qt's options, with one dash or two, are skipped with their values; any
// other option or argument is an error. --help and --version answer when reached; an
// error before them wins.
WindowArgs ParseWindowArgs(const std::vector<std::string>& args);

// The --help text, ending in a line break.
std::string WindowUsage();

}  // namespace quorvex
