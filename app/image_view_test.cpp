// Tests of ImageView: the bitmap shown 1:1 from the top-left corner, enlarged without
// smoothing on a scaled screen (this test also runs on a screen scaled by two), and the
// double-click.
#include <QApplication>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include "app/image_view.h"

namespace {

// Generous: on a machine busy with other builds a window can take seconds to show.
constexpr int kShowTimeoutMs = 30000;

constexpr quorvex::TColor kColors[] = {quorvex::clRed, quorvex::clLime, quorvex::clWhite,
                                        quorvex::clAqua};

// A w x h bitmap whose neighbouring pixels all differ, so any blending shows.
void DrawChecks(quorvex::RasterCanvas& canvas, int w, int h) {
  canvas.SetSize(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const quorvex::TColor c = kColors[(x + 2 * y) % 4];
      canvas.SetPenColor(c);
      canvas.SetBrushColor(c);
      canvas.Rectangle(x, y, x + 1, y + 1);
    }
  }
}

}  // namespace

class ImageViewTest : public QObject {
  Q_OBJECT

 private slots:
  void showsTheBitmapPixelForPixel();
  void showsAFineBitmapOneToOne();
  void evenLinesAtAFractionalRatio();
  void pictureSharesTheBitmap();
  void noPixelsNoPicture();
  void doubleClick_data();
  void doubleClick();
  void takesNoFocus();
  void gestures_data();
  void gestures();
};

void ImageViewTest::showsTheBitmapPixelForPixel() {
  ImageView view;
  view.resize(30, 20);
  DrawChecks(view.Bitmap(), 7, 5);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view, kShowTimeoutMs));

  const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  const qreal dpr = view.devicePixelRatioF();
  // The scaled run says which ratio it set up, so that it cannot pass unscaled.
  if (qEnvironmentVariableIsSet("QUORVEX_TEST_DPR")) {
    QCOMPARE(dpr, qEnvironmentVariable("QUORVEX_TEST_DPR").toDouble());
  }
  QCOMPARE(shot.size(), (QSizeF(30, 20) * dpr).toSize());
  const int scale = int(dpr);
  QCOMPARE(qreal(scale), dpr);  // the screens of this test scale by whole numbers
  for (int y = 0; y < shot.height(); ++y) {
    for (int x = 0; x < shot.width(); ++x) {
      const int bx = x / scale;
      const int by = y / scale;
      if (bx < 7 && by < 5) {
        // Each bitmap pixel becomes a scale x scale block of exactly its color.
        QCOMPARE(shot.pixel(x, y), QRgb(view.Bitmap().Pixel(bx, by)));
      } else {
        // Beyond the bitmap the widget shows its background, not the picture stretched.
        QCOMPARE(shot.pixel(x, y), view.palette().color(QPalette::Window).rgb());
      }
    }
  }
}

// At a whole ratio the bitmap drawn at that scale is the screen's pixels themselves.
void ImageViewTest::showsAFineBitmapOneToOne() {
  ImageView view;
  view.resize(30, 20);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view, kShowTimeoutMs));
  const qreal dpr = view.devicePixelRatioF();
  const int K = view.DrawScale();
  if (qreal(int(dpr)) != dpr) QSKIP("a fractional ratio: evenLinesAtAFractionalRatio");
  QCOMPARE(qreal(K), dpr);
  DrawChecks(view.Bitmap(), K * 7, K * 5);
  view.Repaint(K);
  const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shot.size(), (QSizeF(30, 20) * dpr).toSize());
  for (int y = 0; y < K * 5; ++y) {
    for (int x = 0; x < K * 7; ++x) QCOMPARE(shot.pixel(x, y), QRgb(view.Bitmap().Pixel(x, y)));
  }
  QCOMPARE(shot.pixel(K * 7, 0), view.palette().color(QPalette::Window).rgb());
}

// At a ratio of 1.5 the bitmap is drawn at 2 and averaged down: vertical lines of one
// logical pixel, wherever they stand, each carry the same ink, 1.5 device pixels of it
// (enlarged pixel by pixel instead, they would be 1 or 2 pixels wide).
void ImageViewTest::evenLinesAtAFractionalRatio() {
  ImageView view;
  view.resize(60, 10);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view, kShowTimeoutMs));
  const qreal dpr = view.devicePixelRatioF();
  if (qreal(int(dpr)) == dpr) QSKIP("a whole ratio: showsAFineBitmapOneToOne");
  const int K = view.DrawScale();
  QCOMPARE(K, int(std::ceil(dpr)));
  quorvex::RasterCanvas& bitmap = view.Bitmap();
  bitmap.SetSize(K * 60, K * 10);
  bitmap.SetPenColor(quorvex::clWhite);
  bitmap.SetBrushColor(quorvex::clWhite);
  bitmap.Rectangle(0, 0, K * 60, K * 10);
  const int columns[] = {5, 12, 19, 27, 34, 41, 50};
  bitmap.SetBrushColor(quorvex::clBlack);
  bitmap.SetPenColor(quorvex::clBlack);
  for (const int c : columns) bitmap.Rectangle(K * c, 0, K * (c + 1), K * 10);
  view.Repaint(K);
  const QImage shot = view.grab().toImage().convertToFormat(QImage::Format_RGB32);
  QCOMPARE(shot.size(), (QSizeF(60, 10) * dpr).toSize());
  const int row = shot.height() / 2;
  for (const int c : columns) {
    // The ink of the device pixels around the line, in pixels' worth of black.
    double ink = 0;
    const int from = int(std::floor((c - 2) * dpr)), to = int(std::ceil((c + 3) * dpr));
    for (int x = from; x < to; ++x) ink += (255 - qGray(shot.pixel(x, row))) / 255.0;
    QVERIFY2(std::abs(ink - dpr) < 0.15, qPrintable(QStringLiteral("column %1: %2").arg(c).arg(ink)));
  }
}

void ImageViewTest::pictureSharesTheBitmap() {
  ImageView view;
  DrawChecks(view.Bitmap(), 3, 2);
  const QImage picture = view.Picture();
  QCOMPARE(picture.size(), QSize(3, 2));
  QCOMPARE(picture.format(), QImage::Format_RGB32);
  QCOMPARE(reinterpret_cast<const void*>(picture.constBits()),
           reinterpret_cast<const void*>(view.Bitmap().Pixels()));
  QCOMPARE(picture.pixel(1, 1), QRgb(view.Bitmap().Pixel(1, 1)));
}

void ImageViewTest::noPixelsNoPicture() {
  ImageView view;
  view.resize(20, 20);
  for (const QSize size : {QSize(0, 0), QSize(5, 0), QSize(0, 5)}) {
    view.Bitmap().SetSize(size.width(), size.height());
    QVERIFY(view.Picture().isNull());
    view.grab();  // paints nothing, and does not fail
  }
}

void ImageViewTest::doubleClick_data() {
  QTest::addColumn<int>("button");
  QTest::addColumn<bool>("twice");
  QTest::addColumn<int>("emitted");
  QTest::newRow("left double-click") << int(Qt::LeftButton) << true << 1;
  QTest::newRow("left single click") << int(Qt::LeftButton) << false << 0;
  QTest::newRow("right double-click") << int(Qt::RightButton) << true << 0;
  QTest::newRow("middle double-click") << int(Qt::MiddleButton) << true << 0;
}

void ImageViewTest::doubleClick() {
  QFETCH(int, button);
  QFETCH(bool, twice);
  QFETCH(int, emitted);
  ImageView view;
  view.resize(40, 30);
  view.show();
  QVERIFY(QTest::qWaitForWindowExposed(&view, kShowTimeoutMs));
  QSignalSpy spy(&view, &ImageView::doubleClicked);
  if (twice) {
    QTest::mouseDClick(&view, Qt::MouseButton(button), {}, QPoint(10, 10));
  } else {
    QTest::mouseClick(&view, Qt::MouseButton(button), {}, QPoint(10, 10));
  }
  QCOMPARE(spy.count(), emitted);
}

void ImageViewTest::takesNoFocus() {
  ImageView view;
  QCOMPARE(view.focusPolicy(), Qt::NoFocus);
}

void ImageViewTest::gestures_data() {
  // A script of events on the view ("press", "shift press", "move X Y", "release",
  // "double") and the signals it gives, in order.
  QTest::addColumn<QStringList>("events");
  QTest::addColumn<QStringList>("signals_");
  const int d = QApplication::startDragDistance();
  const QString far = QStringLiteral("move %1 10").arg(10 + d);
  const QString near = QStringLiteral("move %1 10").arg(10 + d - 1);
  QTest::newRow("click") << QStringList{"press", "release"} << QStringList{"clicked 10 10"};
  QTest::newRow("trembling click") << QStringList{"press", near, "release"} << QStringList{"clicked 10 10"};
  QTest::newRow("drag") << QStringList{"press", far, "move 4 30", "release"}
                        << QStringList{"started 0", QStringLiteral("moved %1 0").arg(d), "moved -6 20"};
  QTest::newRow("shift drag") << QStringList{"shift press", far, "release"}
                              << QStringList{"started 1", QStringLiteral("moved %1 0").arg(d)};
  QTest::newRow("drag back to the press point") << QStringList{"press", far, "move 10 10", "release"}
                                                << QStringList{"started 0", QStringLiteral("moved %1 0").arg(d), "moved 0 0"};
  QTest::newRow("double-click") << QStringList{"press", "release", "double", "release"}
                                << QStringList{"clicked 10 10", "double"};
  QTest::newRow("moving without a button") << QStringList{far, "move 30 30"} << QStringList{};
}

void ImageViewTest::gestures() {
  QFETCH(QStringList, events);
  QFETCH(QStringList, signals_);
  ImageView view;
  view.resize(60, 50);
  QStringList seen;
  connect(&view, &ImageView::clicked, [&](QPoint at) { seen << QStringLiteral("clicked %1 %2").arg(at.x()).arg(at.y()); });
  connect(&view, &ImageView::dragStarted, [&](bool shift) { seen << QStringLiteral("started %1").arg(int(shift)); });
  connect(&view, &ImageView::dragMoved, [&](QPoint d) { seen << QStringLiteral("moved %1 %2").arg(d.x()).arg(d.y()); });
  connect(&view, &ImageView::doubleClicked, [&] { seen << QStringLiteral("double"); });
  QPoint at(10, 10);
  Qt::MouseButtons held;
  auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::KeyboardModifiers modifiers = {}) {
    QMouseEvent event(type, QPointF(at), QPointF(view.mapToGlobal(at)), button, held, modifiers);
    QCoreApplication::sendEvent(&view, &event);
  };
  for (const QString& e : events) {
    const QStringList words = e.split(QLatin1Char(' '));
    if (words[0] == QLatin1String("move")) {
      at = QPoint(words[1].toInt(), words[2].toInt());
      send(QEvent::MouseMove, Qt::NoButton);
    } else if (e.endsWith(QLatin1String("press"))) {
      held = Qt::LeftButton;
      send(QEvent::MouseButtonPress, Qt::LeftButton, words[0] == QLatin1String("shift") ? Qt::ShiftModifier : Qt::NoModifier);
    } else if (e == QLatin1String("double")) {
      held = Qt::LeftButton;
      send(QEvent::MouseButtonDblClick, Qt::LeftButton);
    } else {
      held = {};
      send(QEvent::MouseButtonRelease, Qt::LeftButton);
    }
  }
  QCOMPARE(seen, signals_);
}

QTEST_MAIN(ImageViewTest)
#include "image_view_test.moc"
