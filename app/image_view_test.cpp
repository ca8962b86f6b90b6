// Tests of ImageView: the bitmap shown 1:1 from the top-left corner, enlarged without
// smoothing on a scaled screen (this test also runs on a screen scaled by two), and the
// double-click.
#include <QSignalSpy>
#include <QTest>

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
  void pictureSharesTheBitmap();
  void noPixelsNoPicture();
  void doubleClick_data();
  void doubleClick();
  void takesNoFocus();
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

QTEST_MAIN(ImageViewTest)
#include "image_view_test.moc"
