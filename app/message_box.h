// The two modal boxes of the program, the help text and the error report, and the
// handling of an event whose handler fails.
#pragma once

#include <exception>

#include <QString>

namespace quorvex {

// A modal box with the text (line breaks kept), captioned with the application name,
// without an icon and with one OK button, centred on the screen. Returns when closed.
void ShowMessage(const QString& text);

// The message of a failure: what() of a std::exception, empty for anything else.
QString FailureMessage(std::exception_ptr failure);

// The error box: as ShowMessage, with the error icon and FailureMessage as its text.
void ShowException(std::exception_ptr failure);

// Runs an event's handler where Qt hands us the event. Qt does not let exceptions cross
// its event loop, so what the handler throws is caught and shown in the error box, and
// the program goes on with the next event.
template <class Handler>
void HandleEvent(Handler&& handler) {
  std::exception_ptr failure;
  try {
    handler();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) return;
  // Shown outside the catch block: the box runs an event loop of its own. Should even
  // the box fail (out of memory), Qt must still not see the exception.
  try {
    ShowException(failure);
  } catch (...) {
  }
}

}  // namespace quorvex
