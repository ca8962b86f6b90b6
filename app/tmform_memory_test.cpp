// The window when memory runs out: a redraw whose bitmap cannot be allocated shows the
// error box in words, the last picture stays on screen, and the next paint, resize and
// redraw work. Its own program: the allocation hook replaces operator new for all of it.
#include <cstring>

#include <QCheckBox>
#include <QLabel>
#include <QSlider>
#include <QTest>

#include "app/modal_box_probe_test.h"
#include "app/startup.h"
#include "app/tmform.h"
#include "render/allocation_hook.h"
#include "render/frame.h"
#include "render/raster_canvas.h"
#include "render/scene.h"

namespace {

using quorvex::AllocationLimit;

bool SameFrame(const QImage& image, const quorvex::SliderPositions& s, int w, int h) {
  quorvex::RasterCanvas canvas;
  quorvex::DrawFrame(canvas, w, h, quorvex::MakeScene(s), {});
  if (image.size() != QSize(w, h)) return false;
  const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
  for (int y = 0; y < h; ++y) {
    if (std::memcmp(rgb.constScanLine(y), canvas.Pixels() + std::size_t(y) * w, std::size_t(w) * 4) != 0) {
      return false;
    }
  }
  return true;
}

}  // namespace

class MemoryTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase() { quorvex::SetUpApplication(); }
  void redrawWithoutMemory_data();
  void redrawWithoutMemory();
};

void MemoryTest::redrawWithoutMemory_data() {
  QTest::addColumn<QSize>("huge");  // the window's client area that cannot be drawn
  QTest::newRow("8016 x 8371") << QSize(8016, 8371);
  QTest::newRow("wide") << QSize(12000, 900);
}

void MemoryTest::redrawWithoutMemory() {
  QFETCH(QSize, huge);
  TMForm form;
  form.show();
  QVERIFY(QTest::qWaitForWindowExposed(&form, 30000));
  QTRY_COMPARE(form.img->Bitmap().Width(), 400);
  const QImage before = form.img->Picture().copy();
  ModalBoxProbe probe;
  {
    // Room for the start picture's buffer and Qt's own small needs, not for the huge one.
    const AllocationLimit limit(16 << 20);
    const int redraws = form.redrawCount();
    form.resize(huge);
    QTRY_COMPARE(int(probe.boxes().size()), 1);
    QVERIFY(form.redrawCount() > redraws);
    const QSize image = huge - QSize(16, 371);
    QCOMPARE(probe.boxes()[0].text, QStringLiteral("There was not enough memory for a %1 \u00d7 %2 picture.")
                                        .arg(image.width())
                                        .arg(image.height()));
    QCOMPARE(probe.boxes()[0].icon, QMessageBox::Critical);

    // The last picture is still there and paints, at its own size.
    QCOMPARE(form.img->Picture(), before);
    form.img->repaint();
    const QImage onScreen = form.img->grab(QRect(0, 0, 400, 300)).toImage();
    QCOMPARE(onScreen.convertToFormat(QImage::Format_RGB32), before.convertToFormat(QImage::Format_RGB32));

    // Back within memory, the window draws normally again.
    form.resize(416, 671);
    QTRY_COMPARE(form.size(), QSize(416, 671));
    QVERIFY(SameFrame(form.img->Picture(), {}, 400, 300));
    const int beforeSlider = form.redrawCount();
    form.TBfaz->setValue(30);
    QCOMPARE(form.redrawCount(), beforeSlider + 1);
    quorvex::SliderPositions turned;
    turned.focalZDegrees = 30;
    QVERIFY(SameFrame(form.img->Picture(), turned, 400, 300));
  }
  QCOMPARE(int(probe.boxes().size()), 1);

  // With memory to spare, growing again draws at the new size.
  form.resize(1200, 1000);
  QTRY_COMPARE(form.img->Bitmap().Width(), 1184);
  QCOMPARE(form.img->Bitmap().Height(), 629);
  QCOMPARE(int(probe.boxes().size()), 1);
}

QTEST_MAIN(MemoryTest)
#include "tmform_memory_test.moc"
