// Tests of SweepDialog: it starts at the slider's full range, 25 frames per second played
// once, and accepts only a sweep that can be drawn.
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include "app/sweep_dialog.h"
#include "app/window_test.h"
#include "render/sliders.h"

class SweepDialogTest : public QObject {
  Q_OBJECT

 private slots:
  void sweepDialog();
};

void SweepDialogTest::sweepDialog() {
  // The slider's full range in steps of 1 to begin with; OK only for a sweep that can be drawn.
  for (const quorvex::Slider& slider : quorvex::kSliders) {
    SweepDialog dialog(slider);
    QCOMPARE(dialog.from->value(), slider.min);
    QCOMPARE(dialog.to->value(), slider.max);
    QCOMPARE(dialog.step->value(), 1);
    QCOMPARE(dialog.frames->text(), QStringLiteral("%1 frames").arg(slider.max - slider.min + 1));
    QVERIFY(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
    const quorvex::Sweep chosen = dialog.Chosen();
    QCOMPARE(chosen.slider, &slider);
    QCOMPARE(dialog.Timing().fps, 25);
    QVERIFY(!dialog.Timing().loop);
  }
  SweepDialog dialog(quorvex::kSliders[0]);  // focal Z, -180 to 180
  dialog.step->setValue(-1);
  QVERIFY(!dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
  QCOMPARE(dialog.frames->text(), QStringLiteral("Step must be positive to go from -180 to 180"));
  dialog.from->setValue(30);
  dialog.to->setValue(-30);
  dialog.step->setValue(-10);
  QVERIFY(dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
  QCOMPARE(dialog.frames->text(), QStringLiteral("7 frames"));
  dialog.step->setValue(0);
  QVERIFY(!dialog.buttons->button(QDialogButtonBox::Ok)->isEnabled());
  dialog.to->setValue(30);
  dialog.step->setValue(100);
  QCOMPARE(dialog.frames->text(), QStringLiteral("1 frame"));
  const quorvex::Sweep chosen = dialog.Chosen();
  QCOMPARE(chosen.from, 30);
  QCOMPARE(chosen.to, 30);
  QCOMPARE(chosen.step, 100);

  // The frame rate stays within --fps's range; Loop is --loop.
  dialog.fps->setValue(0);
  QCOMPARE(dialog.Timing().fps, 1);
  dialog.fps->setValue(250);
  QCOMPARE(dialog.Timing().fps, 100);
  dialog.fps->setValue(12);
  dialog.loop->setChecked(true);
  QCOMPARE(dialog.Timing().fps, 12);
  QVERIFY(dialog.Timing().loop);
}

QUORVEX_WINDOW_TEST(SweepDialogTest);
#include "sweep_dialog_test.moc"
