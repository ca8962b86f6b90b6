// SweepDialog: the small dialog of Save animation…, which asks for the FROM, TO and STEP
// of one slider's sweep, starting at the slider's full range in steps of 1. It accepts
// only what the products' CheckSweep accepts, and says why otherwise.
#pragma once

#include <QDialog>

#include "products/sweep.h"

class QDialogButtonBox;
class QLabel;
class QSpinBox;

class SweepDialog : public QDialog {
  Q_OBJECT

 public:
  SweepDialog(const quorvex::Slider& slider, QWidget* parent = nullptr);

  QSpinBox* from;
  QSpinBox* to;
  QSpinBox* step;
  QLabel* frames;  // how many frames the sweep gives, or why it cannot be drawn
  QDialogButtonBox* buttons;

  // The sweep the boxes show.
  quorvex::Sweep Chosen() const;

 private:
  void Update();

  const quorvex::Slider& slider_;
};
