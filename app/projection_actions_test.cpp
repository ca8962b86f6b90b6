// Tests of ProjectionActions: the projection view's menu, its files byte for byte those of
// quorvex-render, the pinned cell framed and the span of the colors.
#include <optional>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "app/picture_actions.h"
#include "app/projection_actions.h"
#include "app/projection_view.h"
#include "app/ray_pinning.h"
#include "app/tmform.h"
#include "app/window_test.h"

class ProjectionActionsTest : public QObject {
  Q_OBJECT

 private slots:
  void projectionViewTools();
};

void ProjectionActionsTest::projectionViewTools() {
  TMForm form;
  QVERIFY(Show(form));
  form.actions->projectionViewAction->trigger();
  auto* view = form.findChild<ProjectionView*>();
  QVERIFY(view && QTest::qWaitForWindowExposed(view));
  ProjectionActions* tools = form.actions->projection;
  QStringList menu;
  for (QAction* a : view->actions()) menu << a->text();
  QCOMPARE(menu, (QStringList{QString::fromUtf8("Save picture\u2026"), "Copy picture",
                              QString::fromUtf8("Export numbers\u2026"), "Color range"}));
  QCOMPARE(view->contextMenuPolicy(), Qt::ActionsContextMenu);
  QCOMPARE(tools->savePictureAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  QCOMPARE(tools->copyPictureAction->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

  // Its files are quorvex-render's, byte for byte, for the frame on screen.
  QTemporaryDir dir;
  tools->SavePicture(dir.filePath(QStringLiteral("view.png")));
  tools->ExportNumbers(dir.filePath(QStringLiteral("view.npy")));
  QProcess render;
  render.setWorkingDirectory(dir.path());
  render.start(QStringLiteral(QUORVEX_RENDER_EXE),
               {"--projection", "cli.png", "--projection-data", "cli.npy"});
  QVERIFY(render.waitForFinished(60000));
  QCOMPARE(render.exitCode(), 0);
  const auto bytes = [&](const char* name) {
    QFile f(dir.filePath(QLatin1String(name)));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  };
  QVERIFY(!bytes("cli.png").isEmpty());
  QCOMPARE(bytes("view.png"), bytes("cli.png"));
  QCOMPARE(bytes("view.npy"), bytes("cli.npy"));
  QGuiApplication::clipboard()->clear();
  tools->copyPictureAction->trigger();
  QCOMPARE(QGuiApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
           QImage(dir.filePath(QStringLiteral("cli.png"))).convertToFormat(QImage::Format_RGB32));

  // The pinned ray's cell is framed, and no longer once unpinned.
  QCOMPARE(CountPixels(view->grab().toImage(), kPinnedCellRgb), 0);
  form.pinning->PinCell({1, 3});
  QCOMPARE(view->Pinned(), (std::optional<quorvex::RayCell>{{1, 3}}));
  QVERIFY(CountPixels(view->grab().toImage(), kPinnedCellRgb) > 0);
  form.pinning->Unpin();
  QCOMPARE(view->Pinned(), std::nullopt);

  // Shortest to longest: the picture and its legend change, and so does the saved file,
  // which is then that of quorvex-render --projection-range chords.
  const QImage full = view->grab().toImage();
  tools->SetColorRange(quorvex::ProjectionRange::Chords);
  QCOMPARE(view->Projection().range, quorvex::ProjectionRange::Chords);
  const QImage chords = view->grab().toImage();
  const QRect legend(0, view->PictureRect().bottom() + 1, view->width(),
                     view->height() - view->PictureRect().bottom() - 1);
  QVERIFY(full.copy(view->PictureRect()) != chords.copy(view->PictureRect()));
  QVERIFY(full.copy(legend) != chords.copy(legend));
  tools->SavePicture(dir.filePath(QStringLiteral("view-chords.png")));
  render.start(QStringLiteral(QUORVEX_RENDER_EXE),
               {"--projection", "cli-chords.png", "--projection-range", "chords"});
  QVERIFY(render.waitForFinished(60000));
  QCOMPARE(bytes("view-chords.png"), bytes("cli-chords.png"));
}

QUORVEX_WINDOW_TEST(ProjectionActionsTest);
#include "projection_actions_test.moc"
