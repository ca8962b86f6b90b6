// SweepDialog: the small dialog of Save animation…, which asks for the FROM, TO and STEP
// of one slider's sweep, starting at the slider's full range in steps of 1, and for the
// frame rate and whether it loops, as quorvex-render's --fps and --loop. It accepts only
// what the products' CheckSweep accepts, and says why otherwise.
#pragma once

#include <QDialog>

#include "products/animation_png.h"
#include "products/sweep.h"

class QCheckBox;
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
  QSpinBox* fps;    // kMinFps ... kMaxFps, kDefaultFps to begin with
  QCheckBox* loop;  // unticked to begin with: played once
  QLabel* frames;  // how many frames the sweep gives, or why it cannot be drawn
  QDialogButtonBox* buttons;

  // The sweep the boxes show.
  quorvex::Sweep Chosen() const;
  // The frame rate and the loop the boxes show.
  quorvex::AnimationTiming Timing() const;

 private:
  void Update();

  const quorvex::Slider& slider_;
};
