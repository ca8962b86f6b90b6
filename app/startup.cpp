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
#include "io/terminal_quote.h"

#ifndef QUORVEX_VERSION
#error "QUORVEX_VERSION must be defined by the build"
#endif

namespace quorvex {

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

// Qt's messages on standard error, each line made safe for a terminal as the program's
// own messages are: a style name or file name given by the user may hold escape bytes.
void PrintMessage(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  std::fprintf(stderr, "%s\n", TerminalSafeLines(qFormatLogMessage(type, context, message).toStdString()).c_str());
  if (type == QtFatalMsg) std::abort();
}

}  // namespace

std::string TerminalSafeLines(std::string_view text) {
  std::string out;
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    std::string line(text.substr(start, end - start));
    // Qt indents its continuation lines with a tab: shown as spaces, not as an escape.
    for (char& c : line) {
      if (c == '\t') c = ' ';
    }
    const std::string quoted = QuoteForTerminal(line, line.size() * 4 + 4);
    if (start > 0) out += '\n';
    out += quoted.substr(1, quoted.size() - 2);  // without the quotes
    start = end + 1;
  }
  return out;
}

std::unique_ptr<QApplication> StartApplication(int& argc, char** argv) {
  std::vector<std::string> held;
  heldMessages = &held;
  qInstallMessageHandler(HoldMessage);
  auto app = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(PrintMessage);
  heldMessages = nullptr;
  // A platform that starts without a screen (linuxfb without a frame buffer) would leave
  // the window nowhere to go: as without a display, one line and status 1.
  if (QGuiApplication::primaryScreen() == nullptr) {
    std::fprintf(stderr, "%s\n", NoDisplayLine("the platform has no screen").c_str());
    std::fflush(stderr);
    std::_Exit(1);
  }
  for (const std::string& line : held) std::fprintf(stderr, "%s\n", TerminalSafeLines(line).c_str());
  return app;
}

void SetUpApplication() {
  QCoreApplication::setApplicationName(QStringLiteral("Quorvex"));
  QGuiApplication::setDesktopFileName(QStringLiteral("quorvex"));
  QApplication::setWindowIcon(MainIcon());
}

}  // namespace quorvex
