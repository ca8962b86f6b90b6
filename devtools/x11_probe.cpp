// quorvex_x11_probe: the eyes of the session test on a real X server. It grabs a part of a
// window as a PNG, compares two PNGs pixel for pixel, and finds a pixel of a color.
//   quorvex_x11_probe grab WINDOW X Y W H OUT.png
//   quorvex_x11_probe same A.png B.png            status 0 when every pixel is equal
//   quorvex_x11_probe find IMAGE.png RRGGBB       prints "X Y" of the first such pixel
#include <cstdio>

#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QString>

namespace {

int Usage() {
  std::fputs("usage: quorvex_x11_probe grab WINDOW X Y W H OUT.png | same A.png B.png | "
             "find IMAGE.png RRGGBB\n",
             stderr);
  return 2;
}

QImage Load(const QString& path) {
  QImage image(path);
  if (image.isNull()) std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
  return image.convertToFormat(QImage::Format_RGB32);
}

}  // namespace

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = app.arguments().mid(1);
  if (args.isEmpty()) return Usage();
  if (args[0] == QLatin1String("grab") && args.size() == 7) {
    const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(
        WId(args[1].toULongLong()), args[2].toInt(), args[3].toInt(), args[4].toInt(), args[5].toInt());
    return shot.save(args[6], "PNG") ? 0 : 1;
  }
  if (args[0] == QLatin1String("same") && args.size() == 3) {
    const QImage a = Load(args[1]), b = Load(args[2]);
    if (a.isNull() || b.isNull()) return 1;
    if (a.size() != b.size()) {
      std::fprintf(stderr, "sizes differ: %dx%d and %dx%d\n", a.width(), a.height(), b.width(), b.height());
      return 1;
    }
    int differ = 0;
    for (int y = 0; y < a.height(); ++y) {
      for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
    }
    if (differ) std::fprintf(stderr, "%d pixels differ\n", differ);
    return differ ? 1 : 0;
  }
  if (args[0] == QLatin1String("find") && args.size() == 3) {
    const QImage image = Load(args[1]);
    const QRgb wanted = 0xFF000000u | args[2].toUInt(nullptr, 16);
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixel(x, y) == wanted) {
          std::printf("%d %d\n", x, y);
          return 0;
        }
      }
    }
    return 1;
  }
  return Usage();
}
