// RayPanel: a window of its own, beside the main one, that shows the pinned ray's numbers
// as text to select and copy.
#pragma once

#include <QWidget>

class QPlainTextEdit;
class QPushButton;

class RayPanel : public QWidget {
  Q_OBJECT

 public:
  // A window of parent's, not modal: the main window stays in use while it is open.
  explicit RayPanel(QWidget* parent);

  // Shows the text, the first line as the window's title ("Ray row 2, column 3").
  void ShowText(const QString& text);
  QString Text() const;

  QPlainTextEdit* text;     // read-only; Ctrl+A and Ctrl+C select and copy
  QPushButton* copyButton;  // copies all of it

 signals:
  // Closed by the user: its close button, or Esc.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;
};
