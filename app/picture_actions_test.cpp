// Tests of PictureActions: the picture's menu and shortcuts, Save picture in both formats,
// the copies, the look, the ray data, the voxel grid and its paths, Save animation and
// Mouse and keys.
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>

#include <QAction>
#include <QActionGroup>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "app/modal_box_probe_test.h"
#include "app/picture_actions.h"
#include "app/ray_pinning.h"
#include "app/tmform.h"
#include "app/window_test.h"
#include "products/animation_png.h"
#include "products/frame_products.h"
#include "render/svg_canvas.h"

using quorvex::SliderPositions;

namespace {

// The entries of the Voxel grid submenu, the checked one marked with a '*'.
QStringList VoxelGridEntries(TMForm& form) {
  QStringList entries;
  for (QAction* a : form.actions->voxelGridAction->menu()->actions()) {
    entries << a->text() + (a->isChecked() ? QStringLiteral("*") : QString());
  }
  return entries;
}

// Saves an animation that starts at the frame as it stands (Focal distance swept up from
// its own position) and tells whether its first frame, the still a viewer without APNG
// shows, is the picture on screen pixel for pixel at its device scale, and the PNG Save
// picture… writes of it.
bool AnimationStartsAsShown(TMForm& form) {
  QTemporaryDir dir;
  const QString animation = dir.filePath(QStringLiteral("sweep.png"));
  const QString still = dir.filePath(QStringLiteral("still.png"));
  const int at = form.TBfd->value();
  form.actions->SaveAnimation({quorvex::SliderNamed("focal-dist"), at, at + 100, 100}, animation);
  form.actions->SavePicture(still);
  const QImage first(animation);
  const bool shown = SamePixels(first, form.img->Bitmap());
  const bool saved = first.convertToFormat(QImage::Format_RGB32) ==
                     QImage(still).convertToFormat(QImage::Format_RGB32);
  if (!shown || !saved) {
    qWarning("first frame %dx%d, picture %dx%d: as shown %d, as saved %d", first.width(),
             first.height(), form.img->Bitmap().Width(), form.img->Bitmap().Height(), int(shown),
             int(saved));
  }
  return shown && saved;
}

}  // namespace

class PictureActionsTest : public QObject {
  Q_OBJECT

 private slots:
  void menuAndShortcuts();
  void savePicture();
  void savePictureFailure_data();
  void savePictureFailure();
  void savePictureAsSvg();
  void saveTypeFromTheNameThenTheFilter_data();
  void saveTypeFromTheNameThenTheFilter();
  void copyPicture();
  void pinnedRayInSaves();
  void copyAsCommand_data();
  void copyAsCommand();
  void copyAsCommandProgramAndLimits();
  void lookMenu();
  void exportRayData();
  void voxelGridMenu_data();
  void voxelGridMenu();
  void exportVoxelPaths();
  void saveAnimation();
  void saveAnimationAsShown_data();
  void saveAnimationAsShown();
  void mouseAndKeys();
};

// --- The menu -----------------------------------------------------------------------

void PictureActionsTest::menuAndShortcuts() {
  TMForm form;
  QCOMPARE(form.img->contextMenuPolicy(), Qt::ActionsContextMenu);
  QStringList menu;
  for (QAction* a : form.img->actions()) menu << a->text() + QLatin1Char('\t') + a->shortcut().toString();
  QCOMPARE(menu, (QStringList{QString::fromUtf8("Save picture\u2026\tCtrl+S"), "Copy picture\tCtrl+C",
                              "Copy as command\tCtrl+Shift+C", QString::fromUtf8("Export ray data\u2026\t"),
                              "Projection view\t", "Voxel grid\t",
                              QString::fromUtf8("Export voxel paths\u2026\t"),
                              QString::fromUtf8("Save animation\u2026\t"), "Labels\t", "Theme\t",
                              "Pinned ray in saves\t", "Grid of rays\t", "Controls beside the picture\t", "Mouse and keys\t"}));
  // The picture takes no part in the Tab order.
  QCOMPARE(form.img->focusPolicy(), Qt::NoFocus);
}

// --- Save picture -------------------------------------------------------------------

void PictureActionsTest::savePicture() {
  TMForm form;
  QVERIFY(Show(form));
  form.TBfaz->setValue(30);
  form.pinning->PinAt({200, 150});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.png"));
  form.actions->SavePicture(path);
  // The frame as quorvex-render draws it: no pin.
  SliderPositions s;
  s.focalZDegrees = 30;
  QVERIFY(SamePixels(QImage(path), ExpectedFrame(s, 400, 300)));
}

void PictureActionsTest::savePictureFailure_data() {
  QTest::addColumn<QString>("where");
  QTest::newRow("a folder") << "folder";
  QTest::newRow("below a file") << "below a file";
}

void PictureActionsTest::savePictureFailure() {
  QFETCH(QString, where);
  TMForm form;
  QVERIFY(Show(form));
  QTemporaryDir dir;
  QFile kept(dir.filePath(QStringLiteral("kept")));
  QVERIFY(kept.open(QIODevice::WriteOnly));
  kept.write("keep me");
  kept.close();
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder.png")));
  const QString path = where == QLatin1String("folder") ? dir.filePath(QStringLiteral("folder.png"))
                                                        : dir.filePath(QStringLiteral("kept/picture.png"));
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.actions->SavePicture(path));
  QVERIFY(QFileInfo(dir.filePath(QStringLiteral("folder.png"))).isDir());
  QVERIFY(kept.open(QIODevice::ReadOnly));
  QCOMPARE(kept.readAll(), QByteArray("keep me"));
}

void PictureActionsTest::savePictureAsSvg() {
  TMForm form;
  QVERIFY(Show(form));
  form.TBax->setValue(20);
  form.CBray->click();
  form.pinning->PinAt({200, 150});
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("picture.SVG"));
  form.actions->SavePicture(path);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  // The frame's calls on the vector canvas, without the pin.
  SliderPositions s;
  s.camXDegrees = 20;
  quorvex::SvgCanvas svg;
  quorvex::DrawFrame(svg, 400, 300, quorvex::MakeScene(s), {false, true});
  QCOMPARE(file.readAll(), QByteArray::fromStdString(svg.Document()));
}

void PictureActionsTest::saveTypeFromTheNameThenTheFilter_data() {
  QTest::addColumn<QString>("name");
  QTest::addColumn<QString>("filter");
  QTest::addColumn<QString>("written");  // "" when refused
  QTest::addColumn<QByteArray>("starts");
  const QString png = QStringLiteral("PNG image (*.png)"), svg = QStringLiteral("SVG image (*.svg)");
  const QByteArray pngMagic("\x89PNG"), svgStart("<?xml");
  QTest::newRow("no suffix, SVG chosen, a dotted folder") << "out.d/vecpic" << svg << "out.d/vecpic.svg" << svgStart;
  QTest::newRow("no suffix, PNG chosen") << "out.d/vecpic" << png << "out.d/vecpic.png" << pngMagic;
  QTest::newRow("no suffix, no filter") << "vecpic" << QString() << "vecpic.png" << pngMagic;
  QTest::newRow("the name's suffix wins: .png with SVG chosen") << "x.png" << svg << "x.png" << pngMagic;
  QTest::newRow("the name's suffix wins: .SVG with PNG chosen") << "x.SVG" << png << "x.SVG" << svgStart;
  QTest::newRow("a suffix it cannot write") << "pic.jpg" << svg << "" << QByteArray();
}

void PictureActionsTest::saveTypeFromTheNameThenTheFilter() {
  QFETCH(QString, name);
  QFETCH(QString, filter);
  QFETCH(QString, written);
  QFETCH(QByteArray, starts);
  TMForm form;
  QVERIFY(Show(form));
  QTemporaryDir dir;
  QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out.d")));
  if (written.isEmpty()) {
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.actions->SavePicture(dir.filePath(name), filter));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    return;
  }
  form.actions->SavePicture(dir.filePath(name), filter);
  QFile file(dir.filePath(written));
  QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(written));
  QVERIFY(file.readAll().startsWith(starts));
}

// --- Copy ---------------------------------------------------------------------------

void PictureActionsTest::copyPicture() {
  TMForm form;
  QVERIFY(Show(form));
  form.TBaz->setValue(-45);
  form.pinning->PinAt({200, 150});
  QGuiApplication::clipboard()->clear();
  form.actions->copyPictureAction->trigger();
  SliderPositions s;
  s.camZDegrees = -45;
  QVERIFY(SamePixels(QGuiApplication::clipboard()->image(), ExpectedFrame(s, 400, 300)));
  // Ctrl+C with a slider focused does the same.
  QGuiApplication::clipboard()->clear();
  form.activateWindow();
  QTRY_VERIFY(form.isActiveWindow());
  QTRY_VERIFY(form.TBfaz->hasFocus());
  QTest::keyClick(form.windowHandle(), Qt::Key_C, Qt::ControlModifier);
  QVERIFY(SamePixels(QGuiApplication::clipboard()->image(), ExpectedFrame(s, 400, 300)));
}

// With Pinned ray in saves, every save holds the pin as quorvex-render --pin draws it,
// and Copy as command asks for it; without a pinned ray, or with the entry off, nothing
// changes.
void PictureActionsTest::pinnedRayInSaves() {
  TMForm form;
  QVERIFY(Show(form));
  QVERIFY(!form.actions->pinInSavesAction->isChecked());
  form.TBfaz->setValue(30);
  form.actions->SetVoxelGrid(4);
  form.pinning->PinCell({2, 3});
  SliderPositions s;
  s.focalZDegrees = 30;
  QTemporaryDir dir;
  const QString plain = dir.filePath(QStringLiteral("plain.png"));
  form.actions->SavePicture(plain);
  QVERIFY(SamePixels(QImage(plain), ExpectedFrame(s, 400, 300)));
  QVERIFY(!form.actions->RenderCommand().contains(QStringLiteral("--pin")));

  form.actions->pinInSavesAction->trigger();
  QVERIFY(form.actions->pinInSavesAction->isChecked());
  // What quorvex-render --pin 2,3 --voxels 4 writes.
  quorvex::RasterCanvas expected;
  const quorvex::Scene scene = quorvex::MakeScene(s);
  quorvex::DrawProducts(scene, {}, 400, 300, {.picture = &expected}, {}, quorvex::PinnedRay{{2, 3}, 4, 0});
  const QString pinned = dir.filePath(QStringLiteral("pinned.png"));
  form.actions->SavePicture(pinned);
  QVERIFY(SamePixels(QImage(pinned), expected));
  QVERIFY(!SamePixels(QImage(pinned), ExpectedFrame(s, 400, 300)));
  QGuiApplication::clipboard()->clear();
  form.actions->copyPictureAction->trigger();
  QVERIFY(SamePixels(QGuiApplication::clipboard()->image(), expected));
  QVERIFY(form.actions->RenderCommand().endsWith(QStringLiteral(" --pin 2,3 --voxels 4 --output quorvex.png")));
  const QString svg = dir.filePath(QStringLiteral("pinned.svg"));
  form.actions->SavePicture(svg);
  QFile file(svg);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QVERIFY(file.readAll().contains("<circle "));
  // The animation's first frame is the pinned still.
  const QString animation = dir.filePath(QStringLiteral("sweep.png"));
  form.actions->SaveAnimation({quorvex::SliderNamed("focal-dist"), form.TBfd->value(), form.TBfd->value() + 100, 100},
                              animation);
  QVERIFY(SamePixels(QImage(animation), expected));

  // Unpinned, the saves are the frame alone again.
  form.pinning->Unpin();
  form.actions->SavePicture(plain);
  QVERIFY(SamePixels(QImage(plain), ExpectedFrame(s, 400, 300)));
}

void PictureActionsTest::copyAsCommand_data() {
  QTest::addColumn<Positions>("positions");
  QTest::addColumn<bool>("rays");
  QTest::addColumn<bool>("chords");
  QTest::addColumn<QSize>("client");
  QTest::addColumn<QString>("command");
  QTest::addColumn<bool>("labels");
  QTest::addColumn<bool>("light");
  // TBfaz TBfay TBfax TBfd TBmn TBmsz TBmd TBax TBay TBaz
  QTest::newRow("the start") << Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 0} << true << true
                             << QSize(416, 671) << "quorvex-render --size 400x300 --output quorvex.png"
                             << false << false;
  QTest::newRow("labelled, light") << Positions{0, 0, 0, 200, 5, 200, 200, 20, 0, 30} << true << true
                                   << QSize(416, 671)
                                   << "quorvex-render --cam-x 20 --cam-z 30 --labels --theme light "
                                      "--size 400x300 --output quorvex.png"
                                   << true << true;
  QTest::newRow("turned, larger") << Positions{30, 0, 0, 200, 9, 200, 200, -10, 0, 25} << true << true
                                  << QSize(516, 721)
                                  << "quorvex-render --focal-z 30 --grid-res 9 --cam-x -10 --cam-z 25 "
                                     "--size 500x350 --output quorvex.png"
                                  << false << false;
  QTest::newRow("chords only, smallest") << Positions{0, -45, 170, 640, 64, 1000, 0, 0, 5, 0} << false << true
                                         << QSize(343, 435)
                                         << "quorvex-render --focal-y -45 --focal-x 170 --focal-dist 640 "
                                            "--grid-res 64 --grid-size 1000 --grid-dist 0 --cam-y 5 "
                                            "--no-rays --size 327x64 --output quorvex.png"
                                         << false << false;
  QTest::newRow("nothing but the cube") << Positions{0, 0, 0, 200, 5, 200, 200, 0, 0, 0} << false << false
                                        << QSize(416, 671)
                                        << "quorvex-render --no-rays --no-chords --size 400x300 --output quorvex.png"
                                        << false << true;
}

void PictureActionsTest::copyAsCommand() {
  QFETCH(Positions, positions);
  QFETCH(bool, rays);
  QFETCH(bool, chords);
  QFETCH(QSize, client);
  QFETCH(QString, command);
  QFETCH(bool, labels);
  QFETCH(bool, light);
  if (light && !labels) command.replace(QStringLiteral(" --size"), QStringLiteral(" --theme light --size"));
  TMForm form;
  QVERIFY(Show(form));
  // On a scaled screen the window draws K times as fine, and says so.
  const int K = form.img->DrawScale();
  if (K != 1) command.replace(QStringLiteral(" --output"), QStringLiteral(" --scale %1 --output").arg(K));
  if (labels) form.actions->labelsAction->trigger();
  if (light) form.actions->themes->actions()[1]->trigger();
  form.resize(client);
  QTRY_COMPARE(form.size(), client);
  SetAll(form, positions);
  if (!rays) QTest::mouseClick(form.CBray, Qt::LeftButton, {}, QPoint(6, form.CBray->height() / 2));
  if (!chords) QTest::mouseClick(form.CBrisc, Qt::LeftButton, {}, QPoint(6, form.CBrisc->height() / 2));
  form.pinning->PinAt({100, 100});  // a pin or none: never part of the command's picture
  // In the build tree the PATH does not lead to the program beside the window's: the
  // command names it by its absolute path, so that it runs as copied.
  const QString program = QFileInfo(QStringLiteral(QUORVEX_RENDER_EXE)).canonicalFilePath();
  QGuiApplication::clipboard()->clear();
  form.actions->copyCommandAction->trigger();
  const QString copied = QGuiApplication::clipboard()->text();
  QCOMPARE(copied, program + command.mid(QStringLiteral("quorvex-render").size()));

  // Run as copied, in a folder of its own: it writes the picture of the window.
  QTemporaryDir dir;
  QStringList words = copied.split(QLatin1Char(' '));
  QCOMPARE(words.takeFirst(), program);
  QProcess render;
  render.setWorkingDirectory(dir.path());
  render.start(QStringLiteral(QUORVEX_RENDER_EXE), words);
  QVERIFY(render.waitForFinished(60000));
  QCOMPARE(render.exitCode(), 0);
  QVERIFY(SamePixels(QImage(dir.filePath(QStringLiteral("quorvex.png"))), form.img->Bitmap()));
  QCOMPARE(form.img->Bitmap().Width(), K * (client.width() - 16));
}

void PictureActionsTest::copyAsCommandProgramAndLimits() {
  TMForm form;
  QVERIFY(Show(form));
  const QString program = QFileInfo(QStringLiteral(QUORVEX_RENDER_EXE)).canonicalFilePath();
  const QByteArray path = qgetenv("PATH");
  // The PATH leads to that very program: the bare name.
  qputenv("PATH", QFileInfo(program).path().toLocal8Bit() + ":" + path);
  QVERIFY(form.actions->RenderCommand().startsWith(QStringLiteral("quorvex-render --size ")));
  // Elsewhere, or nowhere: the absolute path.
  qputenv("PATH", "/nonexistent");
  QVERIFY(form.actions->RenderCommand().startsWith(program + QStringLiteral(" --size ")));
  qputenv("PATH", path);

  // A picture with no pixels has no command: the error box says why, the clipboard keeps
  // what it had.
  // (A window manager may make the window smaller than its minimum size.)
  form.setMinimumSize(0, 0);
  form.resize(416, 371);
  QTRY_COMPARE(form.img->Bitmap().Height(), 0);
  QGuiApplication::clipboard()->setText(QStringLiteral("kept"));
  ModalBoxProbe probe;
  form.actions->copyCommandAction->trigger();
  QCOMPARE(probe.boxes().size(), std::size_t(1));
  QVERIFY2(probe.boxes()[0].text.contains(QStringLiteral("writes no empty PNG")),
           qPrintable(probe.boxes()[0].text));
  QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("kept"));

  // Wider than quorvex-render draws: the picture stops at 16384 pixels and the rest of the
  // widget stays empty, so the command is one quorvex-render runs.
  form.resize(17000, 800);
  QTRY_COMPARE(form.img->width(), 16984);
  QCOMPARE(form.img->Bitmap().Width(), quorvex::kMaxImageSide);
  QVERIFY2(form.actions->RenderCommand().contains(QStringLiteral(" --size 16384x429 ")),
           qPrintable(form.actions->RenderCommand()));
}

// --- Look ---------------------------------------------------------------------------

// Labels and Theme redraw the picture in their look, at the screen's scale, and back.
void PictureActionsTest::lookMenu() {
  TMForm form;
  QVERIFY(Show(form));
  const int K = form.img->DrawScale();
  const auto expected = [&](quorvex::Look look) {
    quorvex::RasterCanvas canvas;
    look.scale = K;
    quorvex::DrawProducts(quorvex::MakeScene({}), {}, form.img->width(), form.img->height(),
                          {.picture = &canvas}, look);
    return canvas;
  };
  QVERIFY(SamePixels(form.img->Picture(), expected({})));
  QVERIFY(!form.actions->labelsAction->isChecked());
  form.actions->labelsAction->trigger();
  QVERIFY(form.actions->labelsAction->isChecked());
  QVERIFY(SamePixels(form.img->Picture(), expected({.labels = true})));
  QVERIFY(!SamePixels(form.img->Picture(), expected({})));
  form.actions->themes->actions()[1]->trigger();
  QVERIFY(SamePixels(form.img->Picture(), expected({.labels = true, .theme = quorvex::Theme::Light})));
  QCOMPARE(form.img->Bitmap().Pixel(0, 0), 0xFFFFFFFFu);
  // Saves keep the look and the screen's scale: an animation's frames too.
  QVERIFY(AnimationStartsAsShown(form));
  form.actions->labelsAction->trigger();
  form.actions->themes->actions()[0]->trigger();
  QVERIFY(SamePixels(form.img->Picture(), expected({})));
  QCOMPARE(form.img->Scale(), K);
  // The grid of rays, off at the start: in the picture, its saves and its command.
  QVERIFY(!form.actions->gridAction->isChecked());
  form.actions->gridAction->trigger();
  QVERIFY(form.actions->gridAction->isChecked());
  QVERIFY(SamePixels(form.img->Picture(), expected({.grid = true})));
  QVERIFY(!SamePixels(form.img->Picture(), expected({})));
  QVERIFY(AnimationStartsAsShown(form));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("grid.png"));
  form.actions->SavePicture(path);
  QVERIFY(SamePixels(QImage(path), expected({.grid = true})));
  form.actions->copyCommandAction->trigger();
  QVERIFY(QGuiApplication::clipboard()->text().contains(QStringLiteral(" --show-grid --size ")));
  form.actions->gridAction->trigger();
  QVERIFY(SamePixels(form.img->Picture(), expected({})));
}

// --- Ray data and voxels ------------------------------------------------------------

void PictureActionsTest::exportRayData() {
  TMForm form;
  QVERIFY(Show(form));
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("rays.csv"));
  form.actions->ExportRayData(path);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
  QCOMPARE(lines.size(), 1 + 25 + 1);  // the header, the rays, and after the last line ending
  QCOMPARE(lines.front(), QStringLiteral("row,column,focal_x,focal_y,focal_z,grid_x,grid_y,grid_z,count,"
                                         "hit0_x,hit0_y,hit0_z,hit0_face,hit1_x,hit1_y,hit1_z,hit1_face,chord"));
  QCOMPARE(lines[1 + 2 * 5 + 3], QStringLiteral("2,3,-200,0,0,200,40,0,2,-100,10,0,x-,100,30,0,x+,200.99751"));
  QVERIFY(lines.back().isEmpty());
  // The data of the frame as it stands: after a change, the new rays.
  form.TBmn->setValue(2);
  form.actions->ExportRayData(path);
  QFile again(path);  // a new file under the name: the old one is replaced whole
  QVERIFY(again.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(again.readAll()).count(QLatin1Char('\n')), 1 + 4);
}

void PictureActionsTest::voxelGridMenu_data() {
  QTest::addColumn<QStringList>("args");
  QTest::addColumn<QStringList>("entries");
  QTest::newRow("off at the start") << QStringList{} << QStringList{"Off*", "2", "4", "8", "16", "32", "64"};
  QTest::newRow("--voxels 4, a usual side") << QStringList{"--voxels", "4"}
                                            << QStringList{"Off", "2", "4*", "8", "16", "32", "64"};
  QTest::newRow("--voxels 5, an entry of its own") << QStringList{"--voxels", "5"}
                                                   << QStringList{"Off", "2", "4", "5*", "8", "16", "32", "64"};
  QTest::newRow("--voxels 1") << QStringList{"--voxels=1"} << QStringList{"Off", "1*", "2", "4", "8", "16", "32", "64"};
  QTest::newRow("--voxels 64") << QStringList{"--voxels", "64"}
                               << QStringList{"Off", "2", "4", "8", "16", "32", "64*"};
}

void PictureActionsTest::voxelGridMenu() {
  QFETCH(QStringList, args);
  QFETCH(QStringList, entries);
  std::unique_ptr<TMForm> owner;
  TMForm& form = *Started(args, owner);
  QVERIFY(form.img->actions().contains(form.actions->voxelGridAction));
  QCOMPARE(form.actions->voxelGridAction->text(), QStringLiteral("Voxel grid"));
  QCOMPARE(VoxelGridEntries(form), entries);
  QVERIFY(form.actions->voxelGrids->isExclusive());
  // Choosing another moves the check; Off takes it back.
  QVERIFY(Show(form));
  QAction* eight = form.actions->voxelGridAction->menu()->actions().at(entries.indexOf(QStringLiteral("8")));
  eight->trigger();
  QStringList moved = entries;
  for (QString& e : moved) e.remove(QLatin1Char('*'));
  moved[moved.indexOf(QStringLiteral("8"))] += QLatin1Char('*');
  QCOMPARE(VoxelGridEntries(form), moved);
  form.actions->voxelGridAction->menu()->actions().at(0)->trigger();
  QCOMPARE(VoxelGridEntries(form).at(0), QStringLiteral("Off*"));
  QCOMPARE(VoxelGridEntries(form).filter(QStringLiteral("*")).size(), 1);
}

void PictureActionsTest::exportVoxelPaths() {
  {
    TMForm off;
    QVERIFY(!off.actions->exportVoxelPathsAction->isEnabled());  // no grid, no paths
    off.actions->SetVoxelGrid(8);
    QVERIFY(off.actions->exportVoxelPathsAction->isEnabled());
  }
  std::unique_ptr<TMForm> owner;
  TMForm& form = *Started({"--voxels", "5"}, owner);
  QVERIFY(Show(form));
  QAction* exportAction = form.actions->exportVoxelPathsAction;
  QVERIFY(exportAction->isEnabled());

  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("voxels.csv"));
  form.actions->ExportVoxelPaths(path);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QString text = QString::fromUtf8(file.readAll());
  QVERIFY(text.startsWith(QStringLiteral("row,column,step,i,j,k,length\n")));
  QVERIFY(text.endsWith(QLatin1Char('\n')));
  // The centre ray along the x axis: the voxels (i, 2, 2) of the 5-grid, 40 long in each.
  QVERIFY2(text.contains(QStringLiteral("\n2,2,0,0,2,2,40\n2,2,1,1,2,2,40\n2,2,2,2,2,2,40\n"
                                        "2,2,3,3,2,2,40\n2,2,4,4,2,2,40\n")),
           qPrintable(text.left(400)));
  // Every ray of the 5 x 5 grid, in order: the rows begin with row 0 and end with row 4.
  const QStringList lines = text.trimmed().split(QLatin1Char('\n'));
  QVERIFY(lines[1].startsWith(QStringLiteral("0,0,0,")));
  QVERIFY(lines.back().startsWith(QStringLiteral("4,4,")));

  // Off again: disabled, and the writer refuses a grid of no side, leaving the file.
  form.actions->SetVoxelGrid(0);
  QVERIFY(!exportAction->isEnabled());
  QVERIFY_THROWS_EXCEPTION(std::runtime_error, form.actions->ExportVoxelPaths(path));
  QFile kept(path);
  QVERIFY(kept.open(QIODevice::ReadOnly));
  QCOMPARE(QString::fromUtf8(kept.readAll()), text);
}

// --- Animation and help -------------------------------------------------------------

void PictureActionsTest::saveAnimation() {
  TMForm form;
  QVERIFY(Show(form));
  form.activateWindow();
  QTRY_VERIFY(form.isActiveWindow());
  form.TBaz->setValue(30);
  QTest::mouseClick(form.CBray, Qt::LeftButton);
  QVERIFY(!form.CBray->isChecked());
  form.pinning->PinAt({200, 150});  // the pin is no part of a saved frame
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sweep.png"));

  // The answer the dialogs would give, and the slider they were asked about.
  const quorvex::Slider* asked = nullptr;
  std::optional<PictureActions::AnimationAnswer> answer;
  form.actions->askAnimation = [&](const quorvex::Slider& slider) {
    asked = &slider;
    return answer;
  };

  // The focused slider is the one asked about; cancelled, nothing is written.
  form.TBmn->setFocus();
  QTRY_VERIFY(form.TBmn->hasFocus());
  form.actions->saveAnimationAction->trigger();
  QVERIFY(asked != nullptr);
  QCOMPARE(QString::fromLatin1(asked->control), QStringLiteral("TBmn"));
  QVERIFY(!QFileInfo::exists(path));

  // With the focus on a check box, the slider that had it last.
  form.TBfd->setFocus();
  form.CBrisc->setFocus();
  QTRY_VERIFY(form.CBrisc->hasFocus());
  form.actions->saveAnimationAction->trigger();
  QCOMPARE(QString::fromLatin1(asked->control), QStringLiteral("TBfd"));

  // Answered: the sweep of the frame as shown, every other setting kept, byte for byte
  // what quorvex-render --animation writes of those settings at the chosen timing.
  const quorvex::Sweep sweep{asked, 100, 300, 100};
  const quorvex::AnimationTiming timing{.fps = 10, .loop = true};
  answer = PictureActions::AnimationAnswer{sweep, path, timing};
  form.actions->saveAnimationAction->trigger();
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  const QByteArray written = file.readAll();
  quorvex::FrameSettings shown;
  shown.sliders.camZDegrees = 30;
  shown.boxes.CBray = false;
  QByteArray expected;
  const quorvex::WriteResult made = quorvex::EncodeAnimation(shown, sweep, timing, [&](std::span<const std::byte> b) {
    expected.append(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
    return true;
  });
  QVERIFY(made.ok);
  QCOMPARE(written, expected);
  // The still picture a viewer without APNG shows is the first frame.
  SliderPositions first;
  first.camZDegrees = 30;
  first.focalDist = 100;
  QVERIFY(SamePixels(QImage(path), ExpectedFrame(first, 400, 300, {false, true})));
  // The window itself is as it was.
  QCOMPARE(form.TBfd->value(), 200);

  // A file that cannot be written: the error box, and nothing left behind.
  answer = PictureActions::AnimationAnswer{sweep, dir.filePath(QStringLiteral("no/such/sweep.png")), {}};
  ModalBoxProbe probe;
  form.actions->saveAnimationAction->trigger();
  QCOMPARE(probe.boxes().size(), std::size_t(1));
  QVERIFY2(probe.boxes()[0].text.contains(QStringLiteral("the folder does not exist")),
           qPrintable(probe.boxes()[0].text));
}

// Save animation… draws its frames as the picture is shown: the labels, the theme and the
// screen's scale, each frame the picture Save picture… writes of its settings.
void PictureActionsTest::saveAnimationAsShown_data() {
  QTest::addColumn<bool>("labels");
  QTest::addColumn<bool>("light");
  QTest::newRow("the start") << false << false;
  QTest::newRow("labels") << true << false;
  QTest::newRow("light") << false << true;
  QTest::newRow("labels, light") << true << true;
}

void PictureActionsTest::saveAnimationAsShown() {
  QFETCH(bool, labels);
  QFETCH(bool, light);
  TMForm form;
  QVERIFY(Show(form));
  form.TBax->setValue(20);
  form.TBfd->setValue(150);
  if (labels) form.actions->labelsAction->trigger();
  if (light) form.actions->themes->actions()[1]->trigger();
  QVERIFY(AnimationStartsAsShown(form));

  // Every frame, not the first alone: byte for byte what the encoder makes of the frame's
  // settings in the look shown, the device scale K included.
  const int K = form.img->DrawScale();
  quorvex::FrameSettings shown;
  shown.sliders.camXDegrees = 20;
  shown.sliders.focalDist = 150;
  shown.width = form.img->Bitmap().Width() / K;
  shown.height = form.img->Bitmap().Height() / K;
  shown.look = {
      .labels = labels, .scale = K, .theme = light ? quorvex::Theme::Light : quorvex::Theme::Dark};
  const quorvex::Sweep sweep{quorvex::SliderNamed("focal-dist"), 100, 300, 100};
  QTemporaryDir dir;
  const QString path = dir.filePath(QStringLiteral("sweep.png"));
  form.actions->SaveAnimation(sweep, path);
  QFile file(path);
  QVERIFY(file.open(QIODevice::ReadOnly));
  QByteArray expected;
  const quorvex::WriteResult made =
      quorvex::EncodeAnimation(shown, sweep, {}, [&](std::span<const std::byte> b) {
        expected.append(reinterpret_cast<const char*>(b.data()), qsizetype(b.size()));
        return true;
      });
  QVERIFY(made.ok);
  QCOMPARE(file.readAll(), expected);
}

void PictureActionsTest::mouseAndKeys() {
  // The README's two tables, in a window of their own: every row of them, nothing else.
  TMForm form;
  QVERIFY(Show(form));
  form.actions->mouseAndKeysAction->trigger();
  QWidget* window = form.actions->MouseAndKeysWindow();
  QVERIFY(QTest::qWaitForWindowExposed(window));
  QFile readme(QStringLiteral(QUORVEX_SOURCE_DIR "/README.md"));
  QVERIFY(readme.open(QIODevice::ReadOnly));
  const QString text = qobject_cast<QTextBrowser*>(window)->toPlainText();
  int rows = 0;
  bool inTables = false;
  for (const QString& line : QString::fromUtf8(readme.readAll()).split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("| on the picture | does |"))) inTables = true;
    if (!inTables) continue;
    if (line.startsWith(QStringLiteral("Export ray data"))) break;  // the prose after the tables
    if (!line.startsWith(QLatin1Char('|')) || line.startsWith(QStringLiteral("|---"))) continue;
    const QString first = line.section(QLatin1Char('|'), 1, 1).trimmed().remove(QLatin1Char('`'));
    QVERIFY2(text.contains(first), qPrintable(first));
    ++rows;
  }
  QVERIFY(rows > 10);  // both tables, their headers included
  QVERIFY(text.contains(QStringLiteral("Shift+drag")));
  QVERIFY(!text.contains(QLatin1Char('|')));  // tables, not Markdown
}

QUORVEX_WINDOW_TEST(PictureActionsTest);
#include "picture_actions_test.moc"
