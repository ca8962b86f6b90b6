// Start-up of the program: the questions answered without a window (--help,
// --version), the check for a display and the application's identity.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <QApplication>

namespace quorvex {

// What the command line asks before any window is thought of. --help and --version are
// answered at once, with or without a display; whichever comes first wins. Every other
// argument is Qt's (-platform, -display, -style, ...). args are the arguments after the
// program's name.
enum class EarlyAnswer { kNone, kHelp, kVersion };
EarlyAnswer FindEarlyAnswer(const std::vector<std::string>& args);

// The --help text, ending in a line break.
std::string WindowUsage();

// "quorvex" and the project's version, without a line break.
std::string VersionLine();

// The one line written to standard error when no window can be opened.
std::string NoDisplayLine(const std::string& reason);

// The variables that decide where Qt opens its windows.
struct DisplayEnv {
  std::string qpaPlatform;     // QT_QPA_PLATFORM
  std::string display;         // DISPLAY
  std::string waylandDisplay;  // WAYLAND_DISPLAY
};
DisplayEnv CurrentDisplayEnv();

// True when Qt would certainly fail to open a window and abort: no platform chosen by
// -platform or QT_QPA_PLATFORM, and no display named by DISPLAY, WAYLAND_DISPLAY or
// -display. args are the arguments after the program's name.
bool LacksDisplay(const std::vector<std::string>& args, const DisplayEnv& env);

// Constructs the QApplication. If Qt finds no platform to run on it gives up with a
// fatal message and aborts; instead, this prints NoDisplayLine and exits with status 1.
// Qt's other messages from that time are held back and passed on once it has started.
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// Name (the caption of the message boxes), desktop file name and icon. No display
// name: Qt would append it to every window title.
void SetUpApplication();

}  // namespace quorvex
