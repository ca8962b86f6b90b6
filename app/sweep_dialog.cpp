// SweepDialog: three boxes, a line about the frames, the timing, OK and Cancel.
#include "app/sweep_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

// Asks for the range and step of one slider's sweep and for the timing of its animation. A change
// in any of the three sweep boxes runs Update, which reads them back through Chosen and lets
// CheckSweep decide whether OK is enabled and what the line about the frames says. The slider is
// kept by reference and Chosen hands out its address, so it must outlive both the dialog and the
// sweeps taken from it.
SweepDialog::SweepDialog(const quorvex::Slider& slider, QWidget* parent) : QDialog(parent), slider_(slider) {
  setWindowTitle(QStringLiteral("Save animation"));
  auto* form = new QFormLayout(this);
  form->addRow(new QLabel(QStringLiteral("Sweep of the %1, every other setting as shown:")
                              .arg(QString::fromUtf8(slider.title).toLower())));
  // The value is set before the signal is connected, so Update cannot run while frames and buttons
  // are still unset.
  const auto box = [&](const QString& label, int lo, int hi, int value) {
    auto* b = new QSpinBox(this);
    b->setRange(lo, hi);
    b->setValue(value);
    form->addRow(label, b);
    connect(b, &QSpinBox::valueChanged, this, &SweepDialog::Update);
    return b;
  };
  const int span = slider.max - slider.min;
  from = box(QStringLiteral("From:"), slider.min, slider.max, slider.min);
  to = box(QStringLiteral("To:"), slider.min, slider.max, slider.max);
  // One past the span either way: -180 to 180 allows -361 to 361. Zero can be entered too; Update
  // then disables OK.
  step = box(QStringLiteral("Step:"), -span - 1, span + 1, 1);
  frames = new QLabel(this);
  form->addRow(frames);
  fps = new QSpinBox(this);
  fps->setRange(quorvex::kMinFps, quorvex::kMaxFps);
  fps->setValue(quorvex::kDefaultFps);
  fps->setSuffix(QStringLiteral(" frames per second"));
  form->addRow(QStringLiteral("Frame rate:"), fps);
  loop = new QCheckBox(QStringLiteral("Loop"), this);
  loop->setToolTip(QStringLiteral("Play the animation over and over; otherwise once"));
  form->addRow(loop);
  buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  form->addRow(buttons);
  connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
  // No box has signalled yet, so this first call fills the line and sets OK.
  Update();
}

quorvex::Sweep SweepDialog::Chosen() const { return {&slider_, from->value(), to->value(), step->value()}; }

quorvex::AnimationTiming SweepDialog::Timing() const { return {fps->value(), loop->isChecked()}; }

void SweepDialog::Update() {
  const quorvex::Sweep sweep = Chosen();
  const auto why = quorvex::CheckSweep(sweep);
  buttons->button(QDialogButtonBox::Ok)->setEnabled(!why);
  // The replacement is case-sensitive, so a lower-case "to" in the reason stays as it is.
  frames->setText(why ? QString::fromStdString(*why).replace(QStringLiteral("FROM"), QStringLiteral("From"))
                            .replace(QStringLiteral("TO"), QStringLiteral("To"))
                            .replace(QStringLiteral("STEP"), QStringLiteral("Step"))
                      : QString::number(quorvex::SweepFrameCount(sweep)) +
                            (quorvex::SweepFrameCount(sweep) == 1 ? QStringLiteral(" frame") : QStringLiteral(" frames")));
}
