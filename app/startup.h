// Start-up of the program: the version line, the check for a display and the
// application's identity. The command line is read in window_args.h.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <QApplication>

namespace quorvex {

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
// fatal message and aborts, and a platform may start without a screen; instead, this
// prints NoDisplayLine and exits with status 1. Qt's other messages from that time are
// held back and passed on once it has started, and from then on each of Qt's messages is
// printed through TerminalSafeLines.
// Text made safe for a terminal line by line: each line's bytes as QuoteForTerminal
// shows them (escapes for control bytes and the like, nothing shortened, no quotes), a
// tab as a space; the line breaks kept.
std::string TerminalSafeLines(std::string_view text);
std::unique_ptr<QApplication> StartApplication(int& argc, char** argv);

// Name (the caption of the message boxes), desktop file name and icon. No display
// name: Qt would append it to every window title.
void SetUpApplication();

}  // namespace quorvex
