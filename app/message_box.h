// The two modal boxes of the program: the help text and the error report.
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

}  // namespace quorvex
