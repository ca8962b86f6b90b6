// quorvex_make_screenshots: the README's pictures of the window, made on the offscreen
// platform: <dir>/window.png (the window at its start), <dir>/pinned-ray.png (a ray
// pinned, with its panel beside the window), <dir>/projection-view.png (the window
// beside its projection view) and <dir>/slabs.png (the panel's Slabs tab for a ray
// through two edges). Run by hand when the window changes; the
// PNGs are kept in the repository.
#include <cstdio>

#include <QApplication>
#include <QDir>
#include <QPainter>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include "app/picture_actions.h"
#include "app/projection_view.h"
#include "app/ray_panel.h"
#include "app/ray_pinning.h"
#include "app/startup.h"
#include "app/tmform.h"

namespace {

bool Save(const QImage& image, const QDir& dir, const char* name) {
  const QString path = dir.filePath(QString::fromLatin1(name));
  if (!image.save(path, "PNG")) {
    std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    return false;
  }
  std::printf("%s\n", qPrintable(path));
  return true;
}

// Two windows side by side on the window background, top-aligned, 12 pixels apart.
QImage SideBySide(const QImage& left, const QImage& right, const QColor& background) {
  QImage both(left.width() + 12 + right.width(), std::max(left.height(), right.height()),
              QImage::Format_RGB32);
  both.fill(background);
  QPainter painter(&both);
  painter.drawImage(0, 0, left);
  painter.drawImage(left.width() + 12, 0, right);
  return both;
}

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: quorvex_make_screenshots DIR\n");
    return 2;
  }
  const QDir dir(QString::fromLocal8Bit(argv[1]));
  quorvex::SetUpApplication();
  QApplication::setStyle(QStringLiteral("Fusion"));

  TMForm form;
  form.show();
  if (!QTest::qWaitForWindowExposed(&form)) return 1;
  if (!Save(form.grab().toImage(), dir, "window.png")) return 1;

  // The camera turned a little, and the ray under a point right of the focal point pinned.
  form.TBaz->setValue(25);
  form.TBax->setValue(15);
  for (int x = 150; x < 300; ++x) {
    if (form.pinning->RayAt({x, 160})) {
      form.pinning->PinAt({x, 160});
      break;
    }
  }
  if (!form.pinning->PinnedRay()) return 1;
  QTest::qWait(50);
  const QImage pinned = SideBySide(form.grab().toImage(), form.pinning->panel->grab().toImage(),
                                   form.palette().color(QPalette::Window));
  if (!Save(pinned, dir, "pinned-ray.png")) return 1;

  // The projection of a swung 16 x 16 bundle, nothing pinned.
  form.pinning->Unpin();
  form.TBmn->setValue(16);
  form.TBfaz->setValue(25);
  form.TBfay->setValue(-20);
  form.TBmsz->setValue(260);
  form.actions->projectionViewAction->trigger();
  if (!QTest::qWaitForWindowExposed(form.projectionView)) return 1;
  const QImage projection = SideBySide(form.grab().toImage(), form.projectionView->grab().toImage(),
                                       form.palette().color(QPalette::Window));
  if (!Save(projection, dir, "projection-view.png")) return 1;

  // The start frame's bundle swung by 45 degrees: its centre ray enters through the edge
  // x = y = -100 and leaves through x = y = +100. The panel on its Slabs tab.
  form.projectionView->close();
  form.TBmn->setValue(5);
  form.TBfaz->setValue(45);
  form.TBfay->setValue(0);
  form.TBmsz->setValue(200);
  form.TBaz->setValue(0);
  form.TBax->setValue(0);
  form.pinning->PinCell({2, 2});
  form.pinning->panel->tabs->setCurrentIndex(1);
  form.pinning->panel->resize(820, form.pinning->panel->height() + 200);
  if (!QTest::qWaitForWindowExposed(form.pinning->panel)) return 1;
  QTest::qWait(50);
  return Save(form.pinning->panel->grab().toImage(), dir, "slabs.png") ? 0 : 1;
}
