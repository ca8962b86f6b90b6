// Start-up: --help and --version answered before Qt is asked for anything, and the
// display check: Qt aborts with a core dump when it cannot open a display, which must
// not look like a crash of ours, nor like success.
#include "app/startup.h"

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include <QGuiApplication>
#include <QString>

#include "app/icon.h"

#ifndef QUORVEX_VERSION
#error "QUORVEX_VERSION must be defined by the build"
#endif

namespace quorvex {

EarlyAnswer FindEarlyAnswer(const std::vector<std::string>& args) {
  for (const std::string& arg : args) {
    if (arg == "--help") return EarlyAnswer::kHelp;
    if (arg == "--version") return EarlyAnswer::kVersion;
  }
  return EarlyAnswer::kNone;
}

// The man page is made from this text by help2man: option lines begin with a dash,
// and a paragraph's heading ends in a colon.
std::string WindowUsage() {
  return "Usage: quorvex [OPTION]...\n"
         "Shows how a bundle of straight rays meets a cube: a window with the picture in\n"
         "perspective, ten sliders and two check boxes. Every change redraws at once.\n"
         "\n"
         "Options:\n"
         "  --help               show this help and exit\n"
         "  --version            show the version and exit\n"
         "\n"
         "Qt's own options apply as well, among them:\n"
         "  -platform NAME       the window system plugin; offscreen needs no display\n"
         "  -display NAME        the X display to open the window on\n"
         "\n"
         "In the window:\n"
         "  Tab                  moves the focus from control to control\n"
         "  Left, Right, Up, Down, Page Up, Page Down, Home, End\n"
         "                       move the slider that has the focus\n"
         "  Enter                puts the focused angle slider back to 0\n"
         "  F1                   shows a short help text\n"
         "  double-click         on the picture puts all six angles back to 0\n"
         "\n"
         "Without -platform or QT_QPA_PLATFORM, DISPLAY or WAYLAND_DISPLAY must name\n"
         "the display; if none can be opened, quorvex says so in one line.\n"
         "\n"
         "Exit status: 0 once the window is closed, 1 when no display can be opened.\n";
}

std::string VersionLine() { return "quorvex " QUORVEX_VERSION; }

std::string NoDisplayLine(const std::string& reason) {
  return "quorvex: cannot open a display (" + reason +
         "); render a frame with quorvex-render instead";
}

DisplayEnv CurrentDisplayEnv() {
  auto get = [](const char* name) {
    const char* value = std::getenv(name);
    return std::string(value ? value : "");
  };
  return {get("QT_QPA_PLATFORM"), get("DISPLAY"), get("WAYLAND_DISPLAY")};
}

bool LacksDisplay(const std::vector<std::string>& args, const DisplayEnv& env) {
  // A platform chosen on purpose (offscreen, vnc, ...) is Qt's to judge.
  if (!env.qpaPlatform.empty()) return false;
  for (std::size_t k = 0; k + 1 < args.size(); ++k) {
    // Qt reads its options with one dash or two.
    std::string_view option = args[k];
    if (option.starts_with("--")) option.remove_prefix(1);
    if (option == "-platform" || option == "-display") return false;
  }
  return env.display.empty() && env.waylandDisplay.empty();
}

namespace {

// Qt's messages while the platform starts.
std::vector<std::string>* heldMessages = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (type == QtFatalMsg) {
    const std::string line = NoDisplayLine("Qt could not start its platform plugin");
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // Nothing of the half-built application is worth tearing down.
    std::_Exit(1);
  }
  heldMessages->push_back(qFormatLogMessage(type, context, message).toStdString());
}

}  // namespace

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  std::vector<std::string> held;
  heldMessages = &held;
  const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(previous);
  heldMessages = nullptr;
  for (const std::string& line : held) std::fprintf(stderr, "%s\n", line.c_str());
  return app;
}

void SetUpApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("Quorvex"));
  QGuiApplication::setDesktopFileName(QStringLiteral("quorvex"));
  QApplication::setWindowIcon(MainIcon());
}

}  // namespace quorvex
