// The main of a program of the window's Qt tests: the application made as QTest's own
// main makes it, then each test class registered with QUORVEX_WINDOW_TEST, in the order
// of their names. A test function named on the command line ("startGeometry", or with a
// data tag "enterKey:TBfaz at 37") goes to the class that has it, and a class none of
// them names is left out; every other argument (-functions, -v2, ...) goes to each class.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QMetaMethod>
#include <QTest>

#include "app/startup.h"
#include "app/window_test.h"

namespace {

using Registry = std::map<std::string, std::unique_ptr<QObject> (*)()>;

Registry& Registered() {
  static Registry registry;
  return registry;
}

// Whether arg names a test function of test, with or without a data tag.
bool NamesTestOf(const QObject& test, const char* arg) {
  const std::string name(arg);
  const std::string signature = name.substr(0, name.find(':')) + "()";
  const QMetaObject* meta = test.metaObject();
  const int index = meta->indexOfMethod(signature.c_str());
  return index >= 0 && meta->method(index).methodType() == QMetaMethod::Slot &&
         meta->method(index).access() == QMetaMethod::Private;
}

// Runs the registered classes, or only the one named so; how many of their tests failed.
int Run(int argc, char** argv, const std::string& only = {}) {
  QApplication app(argc, argv);
  app.setAttribute(Qt::AA_Use96Dpi, true);
  quorvex::SetUpApplication();
  // Fusion, the style of the desktop platforms (the offscreen one would choose another);
  // a test that changes the style sets it back after itself.
  QApplication::setStyle(QStringLiteral("Fusion"));

  std::vector<std::unique_ptr<QObject>> tests;
  for (const auto& [name, make] : Registered()) {
    if (only.empty() || name == only) tests.push_back(make());
  }
  // For each argument, the class whose test function it names, if any.
  std::vector<const QObject*> owners(std::size_t(argc), nullptr);
  bool anyNamed = false;
  for (int k = 1; k < argc; ++k) {
    for (const auto& test : tests) {
      if (NamesTestOf(*test, argv[k])) owners[std::size_t(k)] = test.get();
    }
    anyNamed |= owners[std::size_t(k)] != nullptr;
  }

  int failed = 0;
  for (const auto& test : tests) {
    std::vector<char*> args = {argv[0]};
    bool named = false;
    for (int k = 1; k < argc; ++k) {
      const QObject* owner = owners[std::size_t(k)];
      if (owner && owner != test.get()) continue;
      named |= owner == test.get();
      args.push_back(argv[k]);
    }
    if (anyNamed && !named) continue;
    failed += QTest::qExec(test.get(), int(args.size()), args.data());
  }
  return std::min(failed, 127);  // QTest's own cap on its exit status
}

}  // namespace

bool RegisterWindowTest(const char* name, std::unique_ptr<QObject> (*make)()) {
  Registered().emplace(name, make);
  return true;
}

int main(int argc, char** argv) {
  // QTest ends the program once it has printed what -functions or -datatags ask for: then
  // each class runs in a process of its own, forked before Qt starts.
  const bool lists = std::any_of(argv + 1, argv + argc, [](const char* arg) {
    return std::strcmp(arg, "-functions") == 0 || std::strcmp(arg, "-datatags") == 0;
  });
  if (!lists) return Run(argc, argv);
  int status = 0;
  for (const auto& entry : Registered()) {
    std::fflush(nullptr);
    const pid_t child = ::fork();
    if (child == 0) ::_exit(Run(argc, argv, entry.first));
    int ended = 1;
    if (child < 0 || ::waitpid(child, &ended, 0) != child || !WIFEXITED(ended)) return 1;
    status = std::max(status, WEXITSTATUS(ended));
  }
  return status;
}
