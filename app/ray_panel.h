// RayPanel: a window of its own, beside the main one, that shows the pinned ray's numbers
// as text to select and copy, and under them, in two tabs, how the intersection method
// found its hits and the slab method beside it.
#pragma once

#include <QWidget>

class BesideWindow;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

class RayPanel : public QWidget {
  Q_OBJECT

 public:
  // A window of parent's, not modal: the main window stays in use while it is open. It
  // opens beside parent (BesideWindow).
  explicit RayPanel(QWidget* parent);

  // Shows the text, the first line as the window's title ("Ray row 2, column 3"), and the
  // method's steps and the slabs under it.
  void ShowText(const QString& text, const QString& method = {}, const QString& slabs = {});
  QString Text() const;
  QString Method() const;
  QString Slabs() const;
  // Everything the panel shows, as Copy copies it: the numbers (with the voxels), the
  // method's steps and the slabs, an empty line between them.
  QString AllText() const;

  QPlainTextEdit* text;     // read-only; Ctrl+A and Ctrl+C select and copy
  QTabWidget* tabs;         // "Method" and "Slabs"
  QPlainTextEdit* method;   // the method step by step, read-only, its sentences wrapped
  QPlainTextEdit* slabs;    // the slab method beside it, read-only, wrapped
  QPushButton* copyButton;  // copies all of it (AllText)

 signals:
  // Closed by the user: its close button, or Esc.
  void closed();

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  BesideWindow* placement_;  // opens beside the main window
};
