// ProjectionActions: the projection view's menu, its dialogs and its files.
#include "app/projection_actions.h"

#include <stdexcept>

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>

#include "app/menu_helpers.h"
#include "app/message_box.h"
#include "app/projection_view.h"
#include "app/window_writes.h"

// Fills the projection view's context menu and carries out its choices: saving or copying the
// picture, exporting the numbers and picking the color range. Save, copy and export run their
// slots through quorvex::HandleEvent; the two that write files hand SavePicture or ExportNumbers
// to AskThenWrite as the step that takes the path. The picture comes from the view, the exported
// rays from the frame.
ProjectionActions::ProjectionActions(quorvex::ShownFrame& frame, ProjectionView* view,
                                     std::function<void()> redraw)
    : QObject(view), frame_(frame), view_(view), redraw_(std::move(redraw)) {
  auto action = [this](const char* text, const QKeySequence& keys, void (ProjectionActions::*slot)()) {
    // The view is the parent, so it deletes the action.
    auto* a = new QAction(QString::fromUtf8(text), view_);
    a->setShortcut(keys);
    // The keys work while focus is anywhere in the view's window, so they must not clash with
    // other shortcuts there.
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, slot] { quorvex::HandleEvent([&] { (this->*slot)(); }); });
    view_->addAction(a);
    return a;
  };
  savePictureAction = action("Save picture\u2026", QKeySequence(Qt::CTRL | Qt::Key_S),
                             &ProjectionActions::OnSavePicture);
  copyPictureAction = action("Copy picture", QKeySequence(Qt::CTRL | Qt::Key_C),
                             &ProjectionActions::OnCopyPicture);
  // The empty key sequence leaves this action without a shortcut.
  exportNumbersAction = action("Export numbers\u2026", {}, &ProjectionActions::OnExportNumbers);

  const Choice ranges[] = {{QStringLiteral("0 to the longest"), int(quorvex::ProjectionRange::Full)},
                           {QStringLiteral("Shortest to longest"), int(quorvex::ProjectionRange::Chords)}};
  const ChoiceMenu rangeMenu = AddChoiceMenu(view_, view_, QStringLiteral("Color range"), ranges,
                                             int(frame_.projectionRange()), this,
                                             [this](int range) { SetColorRange(quorvex::ProjectionRange(range)); });
  colorRangeAction = rangeMenu.action;
  colorRanges = rangeMenu.entries;
  // Makes a right click list the view's own actions.
  view_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void ProjectionActions::SetColorRange(quorvex::ProjectionRange range) {
  // Keeps the menu in step when the range is set by a call; a range with no entry still reaches
  // the frame.
  if (QAction* entry = EntryOf(colorRanges, int(range))) entry->setChecked(true);
  frame_.SetProjectionRange(range);
  redraw_();
}

void ProjectionActions::SavePicture(const QString& path) {
  const quorvex::ChordProjection& shown = view_->Projection();
  // Throws before WriteWindowFile is reached, so an empty projection leaves the file at path
  // alone.
  if (shown.Side() <= 0) throw std::runtime_error("There is no projection to save yet.");
  quorvex::WriteWindowFile(quorvex::OutputRow("--projection"), path, {.projection = &shown});
}

void ProjectionActions::ExportNumbers(const QString& path) {
  quorvex::WriteWindowFile(quorvex::OutputRow("--projection-data"), path, {.rays = frame_.Rays()});
}

void ProjectionActions::OnCopyPicture() {
  // A copy of its own: the clipboard keeps it after the view has moved on.
  const QImage picture = view_->Picture();
  // A null picture leaves the clipboard's present content in place.
  if (!picture.isNull()) QGuiApplication::clipboard()->setImage(picture);
}

void ProjectionActions::OnSavePicture() {
  AskThenWrite(view_, QStringLiteral("Save projection"), QStringLiteral("quorvex-projection.png"), "--projection",
               [this](const QString& path) { SavePicture(path); });
}

void ProjectionActions::OnExportNumbers() {
  // This option string must match the one in ExportNumbers.
  AskThenWrite(view_, QStringLiteral("Export numbers"), QStringLiteral("quorvex-chords.npy"), "--projection-data",
               [this](const QString& path) { ExportNumbers(path); });
}
