// ProjectionActions: the projection view's menu, its dialogs and its files.
#include "app/projection_actions.h"

#include <stdexcept>

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>

#include "app/message_box.h"
#include "app/projection_view.h"
#include "app/window_writes.h"

ProjectionActions::ProjectionActions(quorvex::ShownFrame& frame, ProjectionView* view,
                                     std::function<void()> redraw)
    : QObject(view), frame_(frame), view_(view), redraw_(std::move(redraw)) {
  auto action = [this](const char* text, const QKeySequence& keys, void (ProjectionActions::*slot)()) {
    auto* a = new QAction(QString::fromUtf8(text), view_);
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, slot] { quorvex::HandleEvent([&] { (this->*slot)(); }); });
    view_->addAction(a);
    return a;
  };
  savePictureAction = action("Save picture\u2026", QKeySequence(Qt::CTRL | Qt::Key_S),
                             &ProjectionActions::OnSavePicture);
  copyPictureAction = action("Copy picture", QKeySequence(Qt::CTRL | Qt::Key_C),
                             &ProjectionActions::OnCopyPicture);
  exportNumbersAction = action("Export numbers\u2026", {}, &ProjectionActions::OnExportNumbers);

  auto* ranges = new QMenu(view_);
  colorRanges = new QActionGroup(ranges);
  colorRanges->setExclusive(true);
  for (const auto& [range, text] : {std::pair{quorvex::ProjectionRange::Full, "0 to the longest"},
                                    std::pair{quorvex::ProjectionRange::Chords, "Shortest to longest"}}) {
    QAction* a = ranges->addAction(QString::fromLatin1(text));
    a->setCheckable(true);
    a->setChecked(range == frame_.projectionRange());
    a->setData(int(range));
    colorRanges->addAction(a);
  }
  colorRangeAction = new QAction(QStringLiteral("Color range"), view_);
  colorRangeAction->setMenu(ranges);
  view_->addAction(colorRangeAction);
  connect(colorRanges, &QActionGroup::triggered, this, [this](QAction* a) {
    quorvex::HandleEvent([&] { SetColorRange(quorvex::ProjectionRange(a->data().toInt())); });
  });
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ProjectionActions::SetColorRange(quorvex::ProjectionRange range) {
  for (QAction* a : colorRanges->actions()) {
    if (a->data().toInt() == int(range)) a->setChecked(true);
  }
  frame_.SetProjectionRange(range);
  redraw_();
}

void ProjectionActions::SavePicture(const QString& path) {
  const quorvex::ChordProjection& shown = view_->Projection();
  if (shown.Side() <= 0) throw std::runtime_error("There is no projection to save yet.");
  quorvex::WriteWindowFile(quorvex::OutputRow("--projection"), path, {.projection = &shown});
}

void ProjectionActions::ExportNumbers(const QString& path) {
  quorvex::WriteWindowFile(quorvex::OutputRow("--projection-data"), path, {.rays = frame_.Rays()});
}

void ProjectionActions::OnCopyPicture() {
  // A copy of its own: the clipboard keeps it after the view has moved on.
  const QImage picture = view_->Picture();
  if (!picture.isNull()) QGuiApplication::clipboard()->setImage(picture);
}

void ProjectionActions::OnSavePicture() {
  const quorvex::FileOutput& row = quorvex::OutputRow("--projection");
  const QString path = QFileDialog::getSaveFileName(view_, QStringLiteral("Save projection"),
                                                    QStringLiteral("quorvex-projection.png"),
                                                    quorvex::Latin1(row.filter));
  if (!path.isEmpty()) SavePicture(path);
}

void ProjectionActions::OnExportNumbers() {
  const quorvex::FileOutput& row = quorvex::OutputRow("--projection-data");
  const QString path = QFileDialog::getSaveFileName(view_, QStringLiteral("Export numbers"),
                                                    QStringLiteral("quorvex-chords.npy"),
                                                    quorvex::Latin1(row.filter));
  if (!path.isEmpty()) ExportNumbers(path);
}
