// quorvex: the window. Qt reads its own options and variables; the program reads none.
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include <QScopedValueRollback>

#include "app/message_box.h"
#include "app/startup.h"
#include "app/tmform.h"

int main(int argc, char* argv[]) {
  // Without a display Qt would abort with a core dump; there is no window to tell why.
  if (quorvex::LacksDisplay(std::vector<std::string>(argv + 1, argv + argc),
                            quorvex::CurrentDisplayEnv())) {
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
