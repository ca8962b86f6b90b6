// The module's checks for signals in its long loops.
#include "python/interrupts.h"

namespace quorvex::python {

void CheckSignals() {
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

void SignalPoll::operator()() {
  // Often enough that Ctrl-C seems immediate, seldom enough to cost nothing.
  constexpr auto kEvery = std::chrono::milliseconds(20);
  const auto now = std::chrono::steady_clock::now();
  if (now - last_ < kEvery) return;
  last_ = now;
  const py::gil_scoped_acquire locked;
  CheckSignals();
}

}  // namespace quorvex::python
