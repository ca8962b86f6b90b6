// ModalBoxProbe: for tests that make the window open its modal boxes. While it exists it
// watches for a message box, records it, optionally acts while it is open, then closes
// it, so the test's call into the window returns.
#pragma once

#include <functional>
#include <set>
#include <vector>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

struct SeenBox {
  QString title;
  QString text;
  QMessageBox::Icon icon;
  int buttons;     // how many buttons it has
  bool okButton;   // one of them is OK
  QRect frame;     // its frame on the screen
  QRect available; // the screen's free area
  int openBoxes;   // message boxes open at once when it was seen, itself included
};

class ModalBoxProbe : public QObject {
 public:
  // whileOpen runs while each box is open (a second box opened by it is seen too);
  // close closes the box, by default with its OK button.
  explicit ModalBoxProbe(std::function<void(QMessageBox*)> whileOpen = {},
                         std::function<void(QMessageBox*)> close = {})
      : whileOpen_(std::move(whileOpen)), close_(std::move(close)) {
    Poll();
  }

  const std::vector<SeenBox>& boxes() const { return boxes_; }

 private:
  void Poll() {
    // Scheduled before any work: a box opened from whileOpen runs its own event loop,
    // inside which the next poll must still come.
    QTimer::singleShot(5, this, &ModalBoxProbe::Poll);
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (!box || !box->isVisible() || handling_.count(box)) return;
    handling_.insert(box);
    int open = 0;
    for (QWidget* w : QApplication::topLevelWidgets()) {
      if (qobject_cast<QMessageBox*>(w) && w->isVisible()) ++open;
    }
    boxes_.push_back({box->windowTitle(), box->text(), box->icon(), int(box->buttons().size()),
                      box->button(QMessageBox::Ok) != nullptr, box->frameGeometry(),
                      box->screen()->availableGeometry(), open});
    if (whileOpen_) whileOpen_(box);
    if (box->isVisible()) {
      if (close_) {
        close_(box);
      } else if (QAbstractButton* ok = box->button(QMessageBox::Ok)) {
        ok->click();
      } else {
        box->reject();
      }
    }
    handling_.erase(box);
  }

  std::function<void(QMessageBox*)> whileOpen_;
  std::function<void(QMessageBox*)> close_;
  std::set<QMessageBox*> handling_;
  std::vector<SeenBox> boxes_;
};
