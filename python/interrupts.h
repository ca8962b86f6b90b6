// Ctrl-C in the module's long loops: Python runs its signal handlers only between
// bytecodes, so a loop in C++ asks for them itself, between angles or blocks of rays,
// and leaves by KeyboardInterrupt (or whatever a handler raised) with nothing kept.
#pragma once

#include <pybind11/pybind11.h>

#include <chrono>

namespace quorvex::python {

namespace py = pybind11;

// With the GIL held: runs the signal handlers due, throws py::error_already_set when
// one raised.
void CheckSignals();

// For a loop that runs with the GIL released: each call is cheap, and every few
// milliseconds one takes the GIL back for CheckSignals, so a loop of many short steps
// does not queue for the GIL at each of them.
class SignalPoll {
 public:
  void operator()();

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace quorvex::python
