// quorvex: the window. The program reads the setting options of quorvex-render, --size,
// --help and --version; every other option and variable is Qt's.
#include <cstdio>
#include <exception>
#include <string>
#include <variant>
#include <vector>

#include <QScopedValueRollback>

#include "app/frame_fit.h"
#include "app/message_box.h"
#include "app/startup.h"
#include "app/tmform.h"
#include "app/window_args.h"

namespace {

constexpr int kBadArguments = 2;

// Writes text to standard output: 0 when it got there, 1 when it did not.
int Answer(const std::string& text) {
  std::fputs(text.c_str(), stdout);
  return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
}

}  // namespace

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Answered before Qt is started, so that they work without a display (help2man runs
  // --help and --version at build time to make the man page).
  const quorvex::WindowArgs parsed = quorvex::ParseWindowArgs(args);
  if (const auto* error = std::get_if<quorvex::WindowUsageError>(&parsed)) {
    // GNU's convention, as quorvex-render's: what is wrong, then where to read more.
    std::fprintf(stderr, "%s\nTry 'quorvex --help'.\n", error->message.c_str());
    return kBadArguments;
  }
  if (std::holds_alternative<quorvex::WindowHelp>(parsed)) return Answer(quorvex::WindowUsage());
  if (std::holds_alternative<quorvex::WindowVersion>(parsed)) return Answer(quorvex::VersionLine() + "\n");
  const auto& start = std::get<quorvex::WindowStart>(parsed);

  // Without a display Qt would abort with a core dump; there is no window to tell why.
  if (quorvex::LacksDisplay(args, quorvex::CurrentDisplayEnv())) {
    std::fprintf(stderr, "%s\n",
                 quorvex::NoDisplayLine("no DISPLAY or WAYLAND_DISPLAY").c_str());
    return 1;
  }
  const auto app = quorvex::StartApplication(argc, argv);
  try {
    quorvex::SetUpApplication();
    TMForm form(nullptr, start);
    const QScopedValueRollback<TMForm*> global(MForm, &form);
    const QSize picture = form.img->size();
    if (start.sizeGiven && picture != QSize(start.settings.width, start.settings.height)) {
      std::fprintf(stderr, "quorvex: the picture is %dx%d, not %dx%d: the window keeps its minimum size and fits the screen\n",
                   picture.width(), picture.height(), start.settings.width, start.settings.height);
    }
    // With a window manager, the frame and its title bar are fitted onto the screen too.
    const FrameFit fit(&form);
    form.show();
    app->exec();
  } catch (...) {
    // What leaves start-up is reported like any handler's failure; the run still ends
    // normally.
    quorvex::ShowException(std::current_exception());
  }
  return 0;
}
