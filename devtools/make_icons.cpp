// quorvex_make_icons: draws the application icon with the renderer and writes it as
// <dir>/hicolor/<n>x<n>/apps/quorvex.png for every size of the icon. Run by hand when
// the picture should change; the PNGs are kept in the repository.
#include <algorithm>
#include <cstdio>

#include <QCoreApplication>
#include <QDir>
#include <QImage>

#include "app/icon.h"
#include "render/frame.h"
#include "render/raster_canvas.h"
#include "render/ray_pass.h"
#include "render/scene.h"
#include "render/sliders.h"

namespace {

// The scene of the icon: the cube turned towards the viewer, a 3 x 3 bundle of rays.
quorvex::SliderPositions IconScene() {
  quorvex::SliderPositions s;
  s.focalZDegrees = 35;
  s.focalYDegrees = -20;
  s.focalDist = 170;
  s.gridRes = 3;
  s.gridSize = 160;
  s.camXDegrees = -25;
  s.camZDegrees = 30;
  return s;
}

// Drawn larger and scaled down: at 16 pixels a frame drawn at its own size is mostly
// focal marker. Not beyond 512 pixels, though: the camera's eye comes nearer as the
// image grows, and at 1024 it would sit inside the cube.
QImage DrawIcon(int size) {
  const int big = size * std::min(4, 512 / size);
  quorvex::RasterCanvas canvas;
  quorvex::DrawFrame(canvas, big, big, quorvex::MakeScene(IconScene()), quorvex::CheckBoxes{});
  const QImage frame(reinterpret_cast<const uchar*>(canvas.Pixels()), big, big, big * 4,
                     QImage::Format_RGB32);
  return frame.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
      .convertToFormat(QImage::Format_ARGB32);
}

}  // namespace

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);  // no window: nothing here needs a display
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvex_make_icons DIR\n");
    return 2;
  }
  const QDir root(QString::fromLocal8Bit(argv[1]));
  for (const int size : quorvex::kIconSizes) {
    const QString dir = QStringLiteral("hicolor/%1x%1/apps").arg(size);
    const QString path = root.filePath(dir + QStringLiteral("/quorvex.png"));
    if (!root.mkpath(dir) || !DrawIcon(size).save(path, "PNG")) {
      std::fprintf(stderr, "quorvex_make_icons: cannot write %s\n", qPrintable(path));
      return 1;
    }
  }
  return 0;
}
