// RayPanel: a window of its own, beside the main one, that shows the pinned ray's numbers
// as text to select and copy, and under them, in two tabs, how the intersection method
// found its hits and the slab method beside it. Previous and Next (and the Left and Right
// keys) walk the method a step at a time, the step's lines marked in its tab.
#pragma once

#include <QFont>
#include <QWidget>

// font zoom times as large, in pixels or points as it was given.
QFont ZoomedFont(const QFont& font, int zoom);

class BesideWindow;
class QLabel;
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

  // Marks the method's step out of steps (1 to steps; 0 marks none, the whole method
  // shown): its lines, lineCount from firstLine of the method's text, are highlighted and
  // scrolled to, and the Method tab is shown. Previous is offered above step 0, Next
  // below the last step.
  void ShowStep(int step, int steps, int firstLine, int lineCount);

  // The texts' font zoom times the panel's own (the window's Ctrl+plus).
  void SetZoom(int zoom);

  QPlainTextEdit* text;     // read-only; Ctrl+A and Ctrl+C select and copy
  QTabWidget* tabs;         // "Method" and "Slabs"
  QPlainTextEdit* method;   // the method step by step, read-only, its sentences wrapped
  QPlainTextEdit* slabs;    // the slab method beside it, read-only, wrapped
  QPushButton* copyButton;  // copies all of it (AllText)
  QPushButton* previousButton;
  QPushButton* nextButton;
  QLabel* stepLabel;  // "Step 3 of 7", empty at step 0

 signals:
  // Closed by the user: its close button, or Esc.
  void closed();
  // Previous (-1) or Next (+1): its button, or Left or Right while the panel has the keys.
  void stepWanted(int by);

 protected:
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  BesideWindow* placement_;  // opens beside the main window
  QFont textFont_;           // the texts' font before any zoom
};
