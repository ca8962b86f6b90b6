// The modal boxes. They have no parent so that they are centred on the screen, not on
// the window, and block the whole application while open.
#include "app/message_box.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace quorvex {

namespace {

void ShowBox(QMessageBox::Icon icon, const QString& text) {
  QMessageBox box(icon, QCoreApplication::applicationName(), text, QMessageBox::Ok);
  // An error message may hold '<' and friends: it is shown as typed.
  box.setTextFormat(Qt::PlainText);
  box.exec();
}

}  // namespace

void ShowMessage(const QString& text) { ShowBox(QMessageBox::NoIcon, text); }

QString FailureMessage(std::exception_ptr failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const std::exception& e) {
    return QString::fromUtf8(e.what());
  } catch (...) {
    return {};
  }
}

void ShowException(std::exception_ptr failure) {
  ShowBox(QMessageBox::Critical, FailureMessage(failure));
}

}  // namespace quorvex
