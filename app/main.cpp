// quorvex: the window. The program answers --help and --version itself; every other
// option and variable is Qt's.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <QScopedValueRollback>

#include "app/message_box.h"
#include "app/startup.h"
#include "app/tmform.h"

int main(int argc, char* argv[]) {
  const std::vector<std::string> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  // Answered before Qt is started, so that they work without a display (help2man runs
  // them at build time to make the man page).
  if (const auto answer = quorvex::FindEarlyAnswer(args); answer != quorvex::EarlyAnswer::kNone) {
    const std::string text = answer == quorvex::EarlyAnswer::kHelp
                                 ? quorvex::WindowUsage()
                                 : quorvex::VersionLine() + "\n";
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  // Without a display Qt would abort with a core dump; there is no window to tell why.
  if (quorvex::LacksDisplay(args, quorvex::CurrentDisplayEnv())) {
    std::fprintf(stderr, "%s\n",
                 quorvex::NoDisplayLine("no DISPLAY or WAYLAND_DISPLAY").c_str());
    return 1;
  }
  const auto app = quorvex::StartApplication(argc, argv);
  try {
    quorvex::SetUpApplication();
    TMForm form;
    const QScopedValueRollback<TMForm*> global(MForm, &form);
    form.show();
    app->exec();
  } catch (...) {
    // What leaves start-up is reported like any handler's failure; the run still ends
    // normally.
    quorvex::ShowException(std::current_exception());
  }
  return 0;
}
