// PictureActions: the menu's actions, their dialogs and their files.
#include "app/picture_actions.h"

#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSlider>
#include <QStandardPaths>
#include <QStringList>
#include <QTextBrowser>
#include <QWindow>

#include "app/beside_window.h"
#include "app/help_tables.h"
#include "app/image_view.h"
#include "app/menu_helpers.h"
#include "app/message_box.h"
#include "app/projection_actions.h"
#include "app/projection_view.h"
#include "app/save_name.h"
#include "app/sweep_dialog.h"
#include "app/window_writes.h"
#include "products/animation_png.h"
#include "products/file_outputs.h"
#include "products/frame_products.h"
#include "products/markdown_tables.h"
#include "products/picture_hints.h"
#include "products/settings_args.h"
#include "render/svg_canvas.h"
#include "text/glyph_font.h"

namespace {

using quorvex::Latin1;

const quorvex::FileOutput& Output(std::string_view option) { return quorvex::OutputRow(option); }

void Write(const quorvex::FileOutput& output, const QString& path, const quorvex::FrameProducts& made) {
  quorvex::WriteWindowFile(output, path, made);
}

// The row of a slider of the window, found by its name; nullptr for any other widget.
const quorvex::Slider* SliderOf(const QWidget* widget, const QWidget* window) {
  if (!qobject_cast<const QSlider*>(widget) || widget->window() != window) return nullptr;
  for (const quorvex::Slider& s : quorvex::kSliders) {
    if (widget->objectName() == QLatin1String(s.control)) return &s;
  }
  return nullptr;
}

}  // namespace

PictureActions::PictureActions(quorvex::ShownFrame& frame, ImageView* img, ProjectionView* view,
                               QWidget* window, std::function<void()> redraw)
    : QObject(window), frame_(frame), img_(img), view_(view), window_(window), redraw_(std::move(redraw)),
      lastSlider_(&quorvex::kSliders[0]), viewPlacement_(new BesideWindow(view, window)) {
  projection = new ProjectionActions(frame, view, redraw_);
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
  std::set<int> sides(quorvex::kVoxelGridChoices.begin(), quorvex::kVoxelGridChoices.end());
  sides.insert(frame_.voxelGrid());
  std::vector<Choice> grids;
  for (const int n : sides) grids.push_back({n == 0 ? QStringLiteral("Off") : QString::number(n), n});
  const ChoiceMenu gridMenu = AddChoiceMenu(window_, img_, QStringLiteral("Voxel grid"), grids, frame_.voxelGrid(),
                                            this, [this](int n) { SetVoxelGrid(n); });
  voxelGridAction = gridMenu.action;
  voxelGrids = gridMenu.entries;
  exportVoxelPathsAction = action("Export voxel paths\u2026", {}, &PictureActions::OnExportVoxelPaths);
  exportVoxelPathsAction->setEnabled(frame_.voxelGrid() != 0);
  saveAnimationAction = action("Save animation\u2026", {}, &PictureActions::OnSaveAnimation);
  askAnimation = [this](const quorvex::Slider& slider) { return AskAnimation(slider); };
  // The picture takes no focus, so the menu leaves it where it was; a check box may have
  // it, and then the slider before it is meant.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
    if (const quorvex::Slider* s = SliderOf(now, window_)) lastSlider_ = s;
  });

  // The look: Labels, and the themes as a submenu of exclusive entries.
  labelsAction = new QAction(QStringLiteral("Labels"), window_);
  labelsAction->setCheckable(true);
  labelsAction->setChecked(frame_.labels());
  img_->addAction(labelsAction);
  connect(labelsAction, &QAction::triggered, this, [this](bool on) {
    quorvex::HandleEvent([&] { SetLabels(on); });
  });
  const Choice looks[] = {{QStringLiteral("Dark"), int(quorvex::Theme::Dark)},
                          {QStringLiteral("Light"), int(quorvex::Theme::Light)}};
  const ChoiceMenu themeMenu = AddChoiceMenu(window_, img_, QStringLiteral("Theme"), looks, int(frame_.theme()),
                                             this, [this](int t) { SetTheme(quorvex::Theme(t)); });
  themeAction = themeMenu.action;
  themes = themeMenu.entries;
  // The pin in saves, off at the start: the designed saves are the frame alone.
  pinInSavesAction = new QAction(QStringLiteral("Pinned ray in saves"), window_);
  pinInSavesAction->setCheckable(true);
  img_->addAction(pinInSavesAction);
  // The grid of rays, off at the start unless the command line asked for it.
  gridAction = new QAction(QStringLiteral("Grid of rays"), window_);
  gridAction->setCheckable(true);
  gridAction->setChecked(frame_.grid());
  img_->addAction(gridAction);
  connect(gridAction, &QAction::triggered, this, [this](bool on) { quorvex::HandleEvent([&] { SetGrid(on); }); });
  // On a screen of another pixel ratio the picture is drawn again at its scale.
  connect(img_, &ImageView::screenScaleChanged, this, [this] { quorvex::HandleEvent(redraw_); });
  mouseAndKeysAction = action("Mouse and keys", {}, &PictureActions::OnMouseAndKeys);
  img_->setContextMenuPolicy(Qt::ActionsContextMenu);
}

QWidget* PictureActions::MouseAndKeysWindow() {
  if (!mouseAndKeys_) {
    auto* text = new QTextBrowser(window_);
    text->setWindowFlag(Qt::Window);
    text->setObjectName(QStringLiteral("MouseAndKeys"));
    text->setWindowTitle(QStringLiteral("Mouse and keys"));
    text->setHtml(QString::fromStdString(quorvex::TablesAsHtml(quorvex::MouseAndKeysMarkdown())));
    text->resize(640, 560);
    mouseAndKeys_ = text;
  }
  return mouseAndKeys_;
}

void PictureActions::OnMouseAndKeys() {
  QWidget* w = MouseAndKeysWindow();
  w->show();
  w->raise();
  // F1 there too: the main window watches its keys.
  if (QWindow* window = w->windowHandle()) window->installEventFilter(window_);
}

const quorvex::Slider& PictureActions::AnimatedSlider() const {
  if (const quorvex::Slider* s = SliderOf(window_->focusWidget(), window_)) return *s;
  return *lastSlider_;
}

void PictureActions::SaveAnimation(const quorvex::Sweep& sweep, const QString& path,
                                   quorvex::AnimationTiming timing) {
  const std::string name = QFile::encodeName(path).toStdString();
  quorvex::RefuseSpecialFile(name);
  // Every frame is drawn and encoded before the call returns: a second or so for a full
  // sweep of the start picture, longer for a larger one.
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const quorvex::WriteResult written = quorvex::WriteAnimation(name, SavedSettings(), sweep, timing, {.removeTemporaryOnSignal = true});
  QGuiApplication::restoreOverrideCursor();
  if (!written.ok) throw std::runtime_error(quorvex::CannotWriteMessage(name, written.reason));
}

std::optional<PictureActions::AnimationAnswer> PictureActions::AskAnimation(const quorvex::Slider& slider) {
  SweepDialog dialog(slider, window_);
  if (dialog.exec() != QDialog::Accepted) return std::nullopt;
  const QString path = QFileDialog::getSaveFileName(
      window_, QStringLiteral("Save animation"),
      QStringLiteral("quorvex-%1.png").arg(QLatin1String(slider.option + 2)),
      QStringLiteral("Animated PNG (*.png)"));
  if (path.isEmpty()) return std::nullopt;
  return AnimationAnswer{dialog.Chosen(), path, dialog.Timing()};
}

void PictureActions::OnSaveAnimation() {
  if (const auto answer = askAnimation(AnimatedSlider())) SaveAnimation(answer->sweep, answer->path, answer->timing);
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

void PictureActions::SetGrid(bool on) {
  gridAction->setChecked(on);
  frame_.SetGrid(on);
  redraw_();
}

void PictureActions::SetTheme(quorvex::Theme theme) {
  if (QAction* entry = EntryOf(themes, int(theme))) entry->setChecked(true);
  frame_.SetTheme(theme);
  redraw_();
}

void PictureActions::SetVoxelGrid(int n) {
  QAction* entry = EntryOf(voxelGrids, n);
  if (!entry) return;
  entry->setChecked(true);
  frame_.SetVoxelGrid(n);
  exportVoxelPathsAction->setEnabled(n != 0);
  redraw_();  // the pin's boxes and panel, from the frame as it stands
}

quorvex::FrameSettings PictureActions::SavedSettings() const {
  quorvex::FrameSettings settings = frame_.settings();
  if (pinInSavesAction->isChecked()) {
    if (const std::optional<quorvex::RayCell> cell = pinnedRay()) {
      settings.pin = quorvex::PinnedRay{*cell, frame_.voxelGrid(), pinnedStep()};
    }
  }
  return settings;
}

// The picture as the saves hold it: the bitmap on screen, or with the pin the frame
// drawn again with it, as quorvex-render --pin draws it. The bitmap on screen holds the
// method's step when one is shown; a save without the pin draws the frame again without it.
const quorvex::RasterCanvas& PictureActions::SavedBitmap(quorvex::RasterCanvas& pinned) const {
  const quorvex::FrameSettings saved = SavedSettings();
  if (!saved.pin && !img_->PinInBitmap()) return img_->Bitmap();
  quorvex::ProductTargets to;
  to.picture = &pinned;
  quorvex::DrawProducts(frame_.scene(), saved.boxes, saved.width, saved.height, to, saved.look, saved.pin);
  return pinned;
}

void PictureActions::SavePicture(const QString& path, const QString& chosenFilter) {
  const quorvex::FileOutput* types[] = {&Output("--output"), &Output("--svg")};
  const auto resolved = quorvex::ResolveSaveName(QFile::encodeName(path).toStdString(),
                                                 chosenFilter.toStdString(), types);
  if (const auto* why = std::get_if<std::string>(&resolved)) throw std::runtime_error(*why);
  const quorvex::SaveName& name = std::get<quorvex::SaveName>(resolved);
  if (name.type == types[1]) {
    // The frame drawn again, onto the vector canvas: the same calls as the bitmap's.
    quorvex::SvgCanvas svg;
    quorvex::ProductTargets to;
    to.svg = &svg;
    const quorvex::FrameSettings shown = SavedSettings();
    quorvex::DrawProducts(frame_.scene(), shown.boxes, shown.width, shown.height, to, shown.look, shown.pin);
    quorvex::WriteWindowFile(*name.type, name.path, {.svg = &svg});
    return;
  }
  // quorvex-render's encoder and its way of writing: the same bytes for the same frame.
  quorvex::RasterCanvas pinned;
  quorvex::WriteWindowFile(*name.type, name.path, {.picture = &SavedBitmap(pinned)});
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
  const QString path = QFileDialog::getSaveFileName(window_, QStringLiteral("Save picture"),
                                                    QStringLiteral("quorvex.png"),
                                                    filters.join(QStringLiteral(";;")), &filter);
  if (path.isEmpty()) return;
  SavePicture(path, filter);
}

void PictureActions::OnExportRayData() {
  AskThenWrite(window_, QStringLiteral("Export ray data"), QStringLiteral("quorvex-rays.csv"), "--hits",
               [this](const QString& path) { ExportRayData(path); });
}

void PictureActions::OnExportVoxelPaths() {
  AskThenWrite(window_, QStringLiteral("Export voxel paths"), QStringLiteral("quorvex-voxels.csv"),
               "--voxel-paths", [this](const QString& path) { ExportVoxelPaths(path); });
}

void PictureActions::OnProjectionView() {
  viewPlacement_->Show();
  view_->raise();
  // F1 there too: the main window watches its keys.
  if (QWindow* window = view_->windowHandle()) window->installEventFilter(window_);
  redraw_();  // so that it shows the frame as it stands, from the same pass
}

QString PictureActions::RenderCommand() const {
  // The program beside this one: in /usr/bin when installed, tools/ in a build tree.
  const QString dir = QCoreApplication::applicationDirPath();
  QString beside;
  for (const QString& candidate : {dir + QStringLiteral("/quorvex-render"), dir + QStringLiteral("/../tools/quorvex-render")}) {
    const QFileInfo info(candidate);
    if (info.isFile() && info.isExecutable()) {
      beside = info.canonicalFilePath();
      break;
    }
  }
  const QString found = QStandardPaths::findExecutable(QStringLiteral("quorvex-render"));
  const QString onPath = found.isEmpty() ? QString() : QFileInfo(found).canonicalFilePath();
  const std::string program = quorvex::RenderProgramWord(QFile::encodeName(beside).toStdString(),
                                                         QFile::encodeName(onPath).toStdString());
  return QString::fromStdString(quorvex::RenderCommandLine(SavedSettings(), "quorvex.png", program));
}

void PictureActions::OnCopyCommand() {
  // A command quorvex-render would refuse is no command: say why instead.
  const quorvex::FrameSettings& shown = frame_.settings();
  const std::string why = quorvex::WhyNoCommandLine(shown.width, shown.height);
  if (!why.empty()) throw std::runtime_error(why);
  QGuiApplication::clipboard()->setText(RenderCommand());
}

void PictureActions::OnCopyPicture() {
  // A copy: the clipboard keeps it after the bitmap has moved on.
  quorvex::RasterCanvas pinned;
  const QImage picture = ImageOf(SavedBitmap(pinned));
  if (!picture.isNull()) QGuiApplication::clipboard()->setImage(picture.copy());
}
