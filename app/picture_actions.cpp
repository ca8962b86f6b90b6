// PictureActions: the menu's actions, their dialogs and their files.
#include "app/picture_actions.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QStringList>
#include <QWindow>

#include "app/image_view.h"
#include "app/message_box.h"
#include "app/projection_view.h"
#include "products/file_outputs.h"
#include "products/frame_products.h"
#include "products/settings_args.h"
#include "render/svg_canvas.h"
#include "text/glyph_font.h"

namespace {

const quorvex::FileOutput& Output(std::string_view option) { return *quorvex::FindFileOutput(option); }

QString Latin1(std::string_view text) { return QString::fromLatin1(text.data(), qsizetype(text.size())); }

// Writes an output of the frame to path the way every output of the programs is written:
// whole or not at all, a failure leaving what was there. Throws the one line that says why.
void Write(const quorvex::FileOutput& output, const QString& path, const quorvex::FrameProducts& made) {
  const std::string name = QFile::encodeName(path).toStdString();
  const quorvex::WriteResult written = quorvex::WriteOutput(output, name, made);
  if (!written.ok) throw std::runtime_error(quorvex::CannotWriteMessage(name, written.reason));
}

}  // namespace

PictureActions::PictureActions(quorvex::ShownFrame& frame, ImageView* img, ProjectionView* view,
                               QWidget* window, std::function<void()> redraw)
    : QObject(window), frame_(frame), img_(img), view_(view), window_(window), redraw_(std::move(redraw)) {
  auto action = [this](const char* text, const QKeySequence& keys, void (PictureActions::*slot)()) {
    auto* a = new QAction(QString::fromUtf8(text), window_);
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, slot] { quorvex::HandleEvent([&] { (this->*slot)(); }); });
    window_->addAction(a);  // the shortcut, wherever the focus is in the window
    img_->addAction(a);     // the picture's menu
    return a;
  };
  savePictureAction = action("Save picture\u2026", QKeySequence(Qt::CTRL | Qt::Key_S), &PictureActions::OnSavePicture);
  copyPictureAction = action("Copy picture", QKeySequence(Qt::CTRL | Qt::Key_C), &PictureActions::OnCopyPicture);
  copyCommandAction = action("Copy as command", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                             &PictureActions::OnCopyCommand);
  exportRayDataAction = action("Export ray data\u2026", {}, &PictureActions::OnExportRayData);
  projectionViewAction = action("Projection view", {}, &PictureActions::OnProjectionView);

  // The grid sides as a submenu of exclusive entries; a side given at the start that is
  // none of the usual ones is an entry of its own, in its place by size.
  auto* grids = new QMenu(window_);
  voxelGrids = new QActionGroup(grids);
  voxelGrids->setExclusive(true);
  std::set<int> sides = {0, 2, 4, 8, 16, 32, 64};
  sides.insert(frame_.voxelGrid());
  for (const int n : sides) {
    QAction* a = grids->addAction(n == 0 ? QStringLiteral("Off") : QString::number(n));
    a->setCheckable(true);
    a->setChecked(n == frame_.voxelGrid());
    a->setData(n);
    voxelGrids->addAction(a);
  }
  voxelGridAction = new QAction(QStringLiteral("Voxel grid"), window_);
  voxelGridAction->setMenu(grids);
  img_->addAction(voxelGridAction);
  connect(voxelGrids, &QActionGroup::triggered, this, [this](QAction* a) {
    quorvex::HandleEvent([&] { SetVoxelGrid(a->data().toInt()); });
  });
  exportVoxelPathsAction = action("Export voxel paths\u2026", {}, &PictureActions::OnExportVoxelPaths);
  exportVoxelPathsAction->setEnabled(frame_.voxelGrid() != 0);

  // The look: Labels, and the themes as a submenu of exclusive entries.
  labelsAction = new QAction(QStringLiteral("Labels"), window_);
  labelsAction->setCheckable(true);
  labelsAction->setChecked(frame_.labels());
  img_->addAction(labelsAction);
  connect(labelsAction, &QAction::triggered, this, [this](bool on) {
    quorvex::HandleEvent([&] { SetLabels(on); });
  });
  auto* themeMenu = new QMenu(window_);
  themes = new QActionGroup(themeMenu);
  themes->setExclusive(true);
  for (const quorvex::Theme t : {quorvex::Theme::Dark, quorvex::Theme::Light}) {
    QAction* a = themeMenu->addAction(t == quorvex::Theme::Dark ? QStringLiteral("Dark") : QStringLiteral("Light"));
    a->setCheckable(true);
    a->setChecked(t == frame_.theme());
    a->setData(int(t));
    themes->addAction(a);
  }
  themeAction = new QAction(QStringLiteral("Theme"), window_);
  themeAction->setMenu(themeMenu);
  img_->addAction(themeAction);
  connect(themes, &QActionGroup::triggered, this, [this](QAction* a) {
    quorvex::HandleEvent([&] { SetTheme(quorvex::Theme(a->data().toInt())); });
  });
  // On a screen of another pixel ratio the picture is drawn again at its scale.
  connect(img_, &ImageView::screenScaleChanged, this, [this] { quorvex::HandleEvent(redraw_); });
  img_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

void PictureActions::SetLabels(bool on) {
  if (on) {
    try {
      quorvex::LabelGlyphs();  // the font, opened once for the program
    } catch (...) {
      labelsAction->setChecked(false);
      throw;
    }
  }
  labelsAction->setChecked(on);
  frame_.SetLabels(on);
  redraw_();
}

void PictureActions::SetTheme(quorvex::Theme theme) {
  for (QAction* a : themes->actions()) {
    if (a->data().toInt() == int(theme)) a->setChecked(true);
  }
  frame_.SetTheme(theme);
  redraw_();
}

void PictureActions::SetVoxelGrid(int n) {
  const QList<QAction*> entries = voxelGrids->actions();
  const auto entry = std::find_if(entries.begin(), entries.end(), [n](QAction* a) { return a->data().toInt() == n; });
  if (entry == entries.end()) return;
  (*entry)->setChecked(true);
  frame_.SetVoxelGrid(n);
  exportVoxelPathsAction->setEnabled(n != 0);
  redraw_();  // the pin's boxes and panel, from the frame as it stands
}

void PictureActions::SavePicture(const QString& path) {
  if (path.endsWith(Latin1(Output("--svg").extension), Qt::CaseInsensitive)) {
    // The frame drawn again, onto the vector canvas: the same calls as the bitmap's.
    quorvex::SvgCanvas svg;
    quorvex::ProductTargets to;
    to.svg = &svg;
    const quorvex::FrameSettings& shown = frame_.settings();
    quorvex::DrawProducts(frame_.scene(), shown.boxes, shown.width, shown.height, to, shown.look);
    Write(Output("--svg"), path, {.svg = &svg});
    return;
  }
  // quorvex-render's encoder and its way of writing: the same bytes for the same frame.
  Write(Output("--output"), path, {.picture = &img_->Bitmap()});
}

void PictureActions::ExportRayData(const QString& path) {
  Write(Output("--hits"), path, {.rays = frame_.Rays()});
}

void PictureActions::ExportVoxelPaths(const QString& path) {
  Write(Output("--voxel-paths"), path, {.rays = frame_.Rays(), .voxels = frame_.voxelGrid()});
}

void PictureActions::OnSavePicture() {
  const quorvex::FileOutput* types[] = {&Output("--output"), &Output("--svg")};
  QStringList filters;
  for (const quorvex::FileOutput* t : types) filters << Latin1(t->filter);
  QString filter;
  QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Save picture"),
                                              QStringLiteral("quorvex.png"),
                                              filters.join(QStringLiteral(";;")), &filter);
  if (path.isEmpty()) return;
  // The chosen type decides when the name says nothing.
  if (!path.contains(QLatin1Char('.'))) {
    path += Latin1(filter == filters[1] ? types[1]->extension : types[0]->extension);
  }
  SavePicture(path);
}

void PictureActions::OnExportRayData() {
  const QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Export ray data"),
                                                    QStringLiteral("quorvex-rays.csv"),
                                                    Latin1(Output("--hits").filter));
  if (!path.isEmpty()) ExportRayData(path);
}

void PictureActions::OnExportVoxelPaths() {
  const QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Export voxel paths"),
                                                    QStringLiteral("quorvex-voxels.csv"),
                                                    Latin1(Output("--voxel-paths").filter));
  if (!path.isEmpty()) ExportVoxelPaths(path);
}

void PictureActions::OnProjectionView() {
  view_->show();
  view_->raise();
  // F1 there too: the main window watches its keys.
  if (QWindow* window = view_->windowHandle()) window->installEventFilter(window_);
  redraw_();  // so that it shows the frame as it stands, from the same pass
}

QString PictureActions::RenderCommand() const {
  return QString::fromStdString(quorvex::RenderCommandLine(frame_.settings(), "quorvex.png"));
}

void PictureActions::OnCopyCommand() { QGuiApplication::clipboard()->setText(RenderCommand()); }

void PictureActions::OnCopyPicture() {
  // A copy: the clipboard keeps it after the bitmap has moved on.
  const QImage picture = img_->Picture();
  if (!picture.isNull()) QGuiApplication::clipboard()->setImage(picture.copy());
}
