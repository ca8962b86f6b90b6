// TMForm: the window's controls, their layout and the handlers of its events.
//
// Qt does not let exceptions cross its event loop, so every place where Qt hands us an
// event (a signal or an event override) catches what the handler throws and shows it in
// the error box; the program then goes on with the next event.
#include "app/tmform.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QToolTip>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QStyleFactory>
#include <QWindow>

#include "app/icon.h"
#include "app/message_box.h"
#include "app/projection_view.h"
#include "app/ray_panel.h"
#include "app/slider_style.h"
#include "io/png_writer.h"
#include "io/write_file.h"
#include "render/frame.h"
#include "render/ray_pass.h"
#include "render/canvas_fan_out.h"
#include "render/chord_projection.h"
#include "render/hits_csv.h"
#include "render/ray_pick.h"
#include "render/ray_text.h"
#include "render/svg_canvas.h"
#include "render/scene.h"
#include "render/settings_args.h"
#include "render/sliders.h"

TMForm* MForm = nullptr;

namespace {

constexpr int kDesignWidth = 416;  // the client area the placements are designed for
constexpr int kDesignHeight = 671;
constexpr QRect kImageDesign(8, 8, 400, 300);
// The picture never gets smaller than this, each way, through the window's minimum size.
constexpr int kMinImageSide = 64;

constexpr char kEnter = 13;

const char kHelpText[] =
    "Double-click to surface to reset rotation,\n"
    "Press Enter to reset slider position.";

// The image's tooltip away from the rays.
const char kImageHints[] =
    "Drag to turn the camera, Shift+drag to swing the focal point.\n"
    "Click a ray to pin it and read its numbers.\n"
    "Double-click to set the angles to 0.\n"
    "Right-click for the menu, F1 for help.";

// The character a key press types: Enter as 13 whichever Enter key it was, a plain ASCII
// character as itself, anything else as 0.
char TypedChar(const QKeyEvent& event) {
  if (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) return kEnter;
  const QString text = event.text();
  if (text.size() == 1 && text.front().unicode() < 0x80) return char(text.front().unicode());
  return 0;
}

std::string NotEnoughMemoryText(int width, int height) {
  return "There was not enough memory for a " + std::to_string(width) + " \u00d7 " +
         std::to_string(height) + " picture.";
}

}  // namespace

TMForm::TMForm(QWidget* parent, const quorvex::WindowStart& start) : QWidget(parent) {
  // Tahoma at 11 pixels is not found on Linux; the condensed DejaVu at the same size
  // keeps the longest caption, "Foc. Z (-180 deg):", clear of the sliders.
  QFont font(QStringLiteral("DejaVu Sans Condensed"));
  font.setPixelSize(11);
  setFont(font);
  setWindowTitle(QStringLiteral("Quorvex by Tavrinel"));
  setWindowIcon(quorvex::MainIcon());

  CreateControls(start.settings);
  CreateActions();
  ConnectEvents();

  // Centred on the screen's free area and never larger than it, neither at the start
  // nor at its smallest. The window is hidden, so the resize is only noted: the first
  // frame comes when it is shown.
  const QRect available = screen()->availableGeometry();
  setMinimumSize(MinimumClientSize().boundedTo(available.size()));
  const QSize design = start.sizeGiven
                           ? QSize(start.settings.width + kDesignWidth - kImageDesign.width(),
                                   start.settings.height + kDesignHeight - kImageDesign.height())
                           : QSize(kDesignWidth, kDesignHeight);
  const QSize client = design.expandedTo(minimumSize()).boundedTo(available.size());
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client, available));
  PlaceControls();
  TBfaz->setFocus();
}

void TMForm::CreateControls(const quorvex::FrameSettings& start) {
  std::size_t placed = 0;
  auto place = [&](QWidget* control, const char* name, int left, int top, int width,
                   int height) {
    control->setObjectName(QString::fromLatin1(name));
    control->setGeometry(left, top, width, height);
    placements_[placed++] = {control, left, top, width, height};
  };
  auto label = [&](const char* name, int top, int width, const char* text) {
    auto* l = new QLabel(QString::fromLatin1(text), this);
    l->setTextFormat(Qt::PlainText);
    place(l, name, 8, top, width, 13);
    l->adjustSize();  // a label always takes the size of its text
    return l;
  };
  // A slider as its row of kSliders describes it, placed on the form.
  auto slider = [&](const char* name, int top, int height) {
    const auto row = std::find_if(quorvex::kSliders.begin(), quorvex::kSliders.end(),
                                  [&](const quorvex::Slider& r) { return std::strcmp(r.control, name) == 0; });
    auto* s = new QSlider(Qt::Horizontal, this);
    place(s, name, 104, top, 311, height);
    s->setRange(row->min, row->max);
    s->setValue(start.sliders.*row->position);  // before any connection: construction draws nothing
    s->setTickPosition(QSlider::TicksBelow);
    s->setTickInterval(row->tickInterval);
    s->setSingleStep(1);
    s->setPageStep(row->pageStep);
    s->setTracking(true);
    s->setAccessibleName(QString::fromLatin1(row->title));
    sliders_[std::size_t(row - quorvex::kSliders.begin())] = s;
    return s;
  };
  auto checkBox = [&](const char* name, int left, int width, const char* text) {
    auto* c = new QCheckBox(QString::fromLatin1(text), this);
    place(c, name, left, 315, width, 17);
    c->setChecked(true);
    c->setAccessibleName(QString::fromLatin1(text));
    return c;
  };

  img = new ImageView(this);
  img->setObjectName(QStringLiteral("img"));
  img->setGeometry(kImageDesign);
  img->setAccessibleName(QStringLiteral("Scene"));
  img->setAccessibleDescription(QStringLiteral("Double-click to reset the rotation"));

  LblFz = label("LblFz", 341, 44, "Foc. z ():");
  LblFy = label("LblFy", 373, 45, "Foc. y ():");
  LblFdst = label("LblFdst", 437, 56, "Foc. dist ():");
  LblGres = label("LblGres", 479, 56, "Grid res. ():");
  LblGsize = label("LblGsize", 511, 55, "Grid size ():");
  LblGdst = label("LblGdst", 543, 54, "Grid dist ():");
  LblCax = label("LblCax", 582, 49, "Cam. x ():");
  LblFx = label("LblFx", 405, 45, "Foc. x ():");
  LblCay = label("LblCay", 614, 49, "Cam. y ():");
  LblCaz = label("LblCaz", 646, 48, "Cam. z ():");
  TBfaz = slider("TBfaz", 338, 30);
  TBfay = slider("TBfay", 370, 30);
  TBmn = slider("TBmn", 476, 30);
  TBmsz = slider("TBmsz", 508, 30);
  TBax = slider("TBax", 579, 30);
  TBfd = slider("TBfd", 434, 29);
  TBmd = slider("TBmd", 540, 30);
  TBfax = slider("TBfax", 402, 30);
  CBray = checkBox("CBray", 111, 81, "Draw rays");
  CBrisc = checkBox("CBrisc", 221, 122, "Draw intersections");
  CBray->setChecked(start.boxes.CBray);
  CBrisc->setChecked(start.boxes.CBrisc);
  TBay = slider("TBay", 611, 30);
  TBaz = slider("TBaz", 643, 30);

  for (std::size_t k = 0; k < captionLabels_.size(); ++k) {
    captionLabels_[k] = findChild<QLabel*>(QString::fromLatin1(quorvex::kSliders[k].label),
                                           Qt::FindDirectChildrenOnly);
  }

  // One style for the ten sliders, made after them: children are deleted in the order
  // they were made, and a slider must not outlive its style.
  auto* style = new ChannelPagingStyle(QStyleFactory::create(QApplication::style()->name()));
  style->setParent(this);
  for (QSlider* s : sliders_) s->setStyle(style);

  QWidget* tabOrder[] = {TBfaz, TBfay, TBmn,  TBmsz,  TBax, TBfd,
                         TBmd,  TBfax, CBray, CBrisc, TBay, TBaz};
  for (std::size_t k = 0; k + 1 < std::size(tabOrder); ++k) {
    setTabOrder(tabOrder[k], tabOrder[k + 1]);
  }
}

void TMForm::CreateActions() {
  rayPanel = new RayPanel(this);
  projectionView = new ProjectionView(this);
  auto action = [this](const char* text, const QKeySequence& keys, void (TMForm::*slot)()) {
    auto* a = new QAction(QString::fromUtf8(text), this);
    a->setShortcut(keys);
    a->setShortcutContext(Qt::WindowShortcut);
    connect(a, &QAction::triggered, this, [this, slot] { Handle([&] { (this->*slot)(); }); });
    addAction(a);        // the shortcut, wherever the focus is in the window
    img->addAction(a);   // the picture's menu
    return a;
  };
  savePictureAction = action("Save picture\u2026", QKeySequence(Qt::CTRL | Qt::Key_S), &TMForm::OnSavePicture);
  copyPictureAction = action("Copy picture", QKeySequence(Qt::CTRL | Qt::Key_C), &TMForm::OnCopyPicture);
  copyCommandAction = action("Copy as command", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
                             &TMForm::OnCopyCommand);
  exportRayDataAction = action("Export ray data\u2026", {}, &TMForm::OnExportRayData);
  projectionViewAction = action("Projection view", {}, &TMForm::OnProjectionView);
  img->setContextMenuPolicy(Qt::ActionsContextMenu);

  // Esc drops the pin; it is no item of the menu.
  auto* unpin = new QAction(this);
  unpin->setShortcut(Qt::Key_Escape);
  unpin->setShortcutContext(Qt::WindowShortcut);
  connect(unpin, &QAction::triggered, this, &TMForm::Unpin);
  addAction(unpin);
}

void TMForm::ConnectEvents() {
  for (QSlider* s : sliders_) connect(s, &QSlider::valueChanged, this, &TMForm::OnSliderChange);
  connect(CBray, &QCheckBox::clicked, this, &TMForm::OnCheckBoxClick);
  connect(CBrisc, &QCheckBox::clicked, this, &TMForm::OnCheckBoxClick);
  connect(img, &ImageView::doubleClicked, this, &TMForm::OnImageDoubleClick);
  connect(img, &ImageView::dragStarted, this, &TMForm::OnImageDragStart);
  connect(img, &ImageView::dragMoved, this, &TMForm::OnImageDrag);
  connect(img, &ImageView::clicked, this, &TMForm::OnImageClick);
  connect(img, &ImageView::toolTipWanted, this, &TMForm::OnImageToolTip);
  connect(rayPanel, &RayPanel::closed, this, &TMForm::Unpin);
  connect(projectionView, &ProjectionView::cellClicked, this,
          [this](quorvex::RayCell cell) { Handle([&] { PinCell(cell); }); });
  connect(projectionView, &ProjectionView::toolTipWanted, this,
          [this](quorvex::RayCell cell, QPoint global) {
            Handle([&] { QToolTip::showText(global, RayText(cell), projectionView); });
          });
  pinDelay_.setSingleShot(true);
  connect(&pinDelay_, &QTimer::timeout, this, [this] { Handle([this] { PinAt(pendingClick_); }); });
  // The typed characters of the six angle sliders; the key releases of the whole
  // window are watched on its QWindow once it exists (showEvent).
  keyPressHandlers_ = {{{TBfaz, &TMForm::TBfazKeyPress}, {TBfay, &TMForm::TBfayKeyPress},
                        {TBfax, &TMForm::TBfaxKeyPress}, {TBax, &TMForm::TBaxKeyPress},
                        {TBay, &TMForm::TBayKeyPress},   {TBaz, &TMForm::TBazKeyPress}}};
  for (const auto& [slider, handler] : keyPressHandlers_) slider->installEventFilter(this);
}

QSize TMForm::MinimumClientSize() const {
  // Wide enough for the controls that keep their width (the right edge of "Draw
  // intersections"), high enough for the strip of controls below a picture of
  // kMinImageSide pixels.
  int width = kImageDesign.left() + kMinImageSide + (kDesignWidth - kImageDesign.right() - 1);
  for (const Placement& p : placements_) {
    if (!qobject_cast<QSlider*>(p.control)) width = std::max(width, p.left + p.width);
  }
  return {width, kDesignHeight - kImageDesign.height() + kMinImageSide};
}

void TMForm::PlaceControls() {
  // The anchors: the image follows all four edges, the rows keep their distance from the
  // bottom, the sliders also stretch with the width. No size goes below zero.
  const int dx = width() - kDesignWidth;
  const int dy = height() - kDesignHeight;
  img->setGeometry(kImageDesign.left(), kImageDesign.top(),
                   std::max(0, kImageDesign.width() + dx), std::max(0, kImageDesign.height() + dy));
  for (const Placement& p : placements_) {
    if (qobject_cast<QSlider*>(p.control)) {
      p.control->setGeometry(p.left, p.top + dy, std::max(0, p.width + dx), p.height);
    } else {
      p.control->move(p.left, p.top + dy);
    }
  }
}

// --- Handlers ----------------------------------------------------------------------

void TMForm::TBfazChange() { DrawScene(); }

void TMForm::TBfazKeyPress(char key) {
  if (key == kEnter) SetPosition(TBfaz, 0);
}

void TMForm::TBfayKeyPress(char key) {
  if (key == kEnter) SetPosition(TBfay, 0);
}

void TMForm::TBaxKeyPress(char key) {
  if (key == kEnter) SetPosition(TBax, 0);
}

void TMForm::FormResize() {
  PlaceControls();
  DrawScene();
}

void TMForm::TBfaxKeyPress(char key) {
  if (key == kEnter) SetPosition(TBfax, 0);
}

void TMForm::imgDblClick() {
  // Camera first, then the focal angles: the frames in between show it in this order.
  for (QSlider* s : {TBax, TBay, TBaz, TBfaz, TBfay, TBfax}) SetPosition(s, 0);
}

void TMForm::CBrayClick() { DrawScene(); }

void TMForm::TBayKeyPress(char key) {
  if (key == kEnter) SetPosition(TBay, 0);
}

void TMForm::TBazKeyPress(char key) {
  if (key == kEnter) SetPosition(TBaz, 0);
}

void TMForm::FormKeyUp(int key) {
  if (key == Qt::Key_F1) quorvex::ShowMessage(QString::fromLatin1(kHelpText));
}

// --- The redraw --------------------------------------------------------------------

void TMForm::DrawScene() {
  ++redraws_;

  // Read the ten positions, then make the scene values of them and the focal point with
  // the sines and cosines of its angles, once for every ray. Reading changes nothing.
  const quorvex::Scene scene = quorvex::MakeScene(Positions());

  // Write the captions from the same values, before the bitmap is touched.
  const auto captions = quorvex::MakeCaptions(scene);
  for (std::size_t k = 0; k < captions.size(); ++k) {
    captionLabels_[k]->setText(QString::fromStdString(captions[k]));
    captionLabels_[k]->adjustSize();
  }
  if (testHookAfterCaptions) testHookAfterCaptions();

  // Give the bitmap the image's size and clear it, draw the cube, then the rays; with the
  // projection shown, the numbers of the rays from the same pass.
  const bool project = projectionView->isVisible();
  try {
    quorvex::DrawFrame(img->Bitmap(), img->width(), img->height(), scene,
                       quorvex::CheckBoxes{CBray->isChecked(), CBrisc->isChecked()},
                       project ? &record_ : nullptr);
  } catch (const std::bad_alloc&) {
    // The bitmap is sized first and keeps its last picture when that fails, so the
    // window can still paint it; the box says in words what could not be had.
    throw std::runtime_error(NotEnoughMemoryText(img->width(), img->height()));
  }
  if (project) {
    recordOfRedraw_ = redraws_;
    projectionView->ShowProjection(quorvex::ProjectChords(record_, scene.params.GridRes));
  }

  // Repaint, so that the frame is on screen before the redraw returns, with the pinned
  // ray drawn over it.
  FollowPin(scene);
  img->Repaint();
}

quorvex::SliderPositions TMForm::Positions() const {
  quorvex::SliderPositions at;
  for (std::size_t k = 0; k < sliders_.size(); ++k) {
    at.*quorvex::kSliders[k].position = sliders_[k]->value();
  }
  return at;
}

// --- The mouse on the picture ------------------------------------------------------

std::optional<quorvex::RayCell> TMForm::RayAt(QPoint at) const {
  return quorvex::PickRay(quorvex::MakeScene(Positions()), img->Bitmap().Width(),
                          img->Bitmap().Height(), {CBray->isChecked(), CBrisc->isChecked()},
                          {at.x(), at.y()});
}

const std::vector<quorvex::RayRecord>& TMForm::Record() const {
  if (recordOfRedraw_ != redraws_) {
    quorvex::CanvasFanOut nowhere;
    quorvex::DrawFrame(nowhere, img->Bitmap().Width(), img->Bitmap().Height(),
                       quorvex::MakeScene(Positions()), {CBray->isChecked(), CBrisc->isChecked()},
                       &record_);
    recordOfRedraw_ = redraws_;
  }
  return record_;
}

QString TMForm::RayText(quorvex::RayCell cell) const {
  const std::vector<quorvex::RayRecord>& rays = Record();
  const int n = TBmn->value();
  if (cell.row < 0 || cell.column < 0 || cell.row >= n || cell.column >= n) return {};
  return QString::fromStdString(quorvex::RayText(rays.at(std::size_t(cell.row * n + cell.column))));
}

void TMForm::PinCell(quorvex::RayCell cell) {
  pinned_ = cell;
  FollowPin(quorvex::MakeScene(Positions()));
}

void TMForm::PinAt(QPoint at) {
  const std::optional<quorvex::RayCell> cell = RayAt(at);
  if (!cell) {
    Unpin();
    return;
  }
  pinned_ = cell;
  FollowPin(quorvex::MakeScene(Positions()));
}

void TMForm::Unpin() {
  pinDelay_.stop();
  pinned_.reset();
  img->SetPin(std::nullopt);
  rayPanel->hide();
}

void TMForm::FollowPin(const quorvex::Scene& scene) {
  if (!pinned_) return;
  if (pinned_->row >= scene.params.GridRes || pinned_->column >= scene.params.GridRes) {
    Unpin();
    return;
  }
  img->SetPin(quorvex::PixelsOfRay(scene, img->Bitmap().Width(), img->Bitmap().Height(), *pinned_));
  rayPanel->ShowText(RayText(*pinned_));
  // F1 there too, as in every window of the program.
  if (QWindow* window = rayPanel->windowHandle()) window->installEventFilter(this);
}

void TMForm::SetPositionsOnce(std::initializer_list<std::pair<QSlider*, int>> writes) {
  bool moved = false;
  {
    const QScopedValueRollback<bool> batch(inBatchWrite_, true);
    for (const auto& [slider, position] : writes) {
      const int before = slider->value();
      slider->setValue(position);
      moved |= slider->value() != before;
    }
  }
  if (moved) TBfazChange();
}

namespace {

// Writes the text to path the way every output of the programs is written: whole or not
// at all, a failure leaving what was there. Throws the one line that says why.
void WriteText(const QString& path, const std::string& text) {
  const std::string name = QFile::encodeName(path).toStdString();
  const quorvex::WriteResult result =
      quorvex::WriteFileSafely(name, std::as_bytes(std::span(text.data(), text.size())));
  if (!result.ok) throw std::runtime_error(quorvex::CannotWriteMessage(name, result.reason));
}

}  // namespace

void TMForm::SavePicture(const QString& path) {
  const quorvex::RasterCanvas& bitmap = img->Bitmap();
  if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
    // The frame drawn again, onto the vector canvas: the same calls as the bitmap's.
    quorvex::SvgCanvas svg;
    quorvex::DrawFrame(svg, bitmap.Width(), bitmap.Height(), quorvex::MakeScene(Positions()),
                       {CBray->isChecked(), CBrisc->isChecked()});
    WriteText(path, svg.Document());
    return;
  }
  // quorvex-render's encoder and its way of writing: the same bytes for the same frame.
  const std::size_t pixels = std::size_t(bitmap.Width()) * std::size_t(bitmap.Height());
  std::string error;
  if (!quorvex::WritePng(QFile::encodeName(path).toStdString(), {bitmap.Pixels(), pixels},
                         bitmap.Width(), bitmap.Height(), error)) {
    throw std::runtime_error(error);
  }
}

void TMForm::ExportRayData(const QString& path) { WriteText(path, quorvex::HitsCsv(Record())); }

void TMForm::OnSavePicture() {
  QString filter;
  QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save picture"),
                                              QStringLiteral("quorvex.png"),
                                              QStringLiteral("PNG image (*.png);;SVG image (*.svg)"),
                                              &filter);
  if (path.isEmpty()) return;
  // The chosen type decides when the name says nothing.
  if (!path.contains(QLatin1Char('.'))) path += filter.startsWith(QLatin1String("SVG")) ? ".svg" : ".png";
  SavePicture(path);
}

void TMForm::OnExportRayData() {
  const QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Export ray data"),
                                                    QStringLiteral("quorvex-rays.csv"),
                                                    QStringLiteral("CSV (*.csv)"));
  if (!path.isEmpty()) ExportRayData(path);
}

void TMForm::OnProjectionView() {
  projectionView->show();
  projectionView->raise();
  if (QWindow* window = projectionView->windowHandle()) window->installEventFilter(this);
  DrawScene();  // so that it shows the frame as it stands, from the same pass
}

QString TMForm::RenderCommand() const {
  quorvex::FrameSettings settings;
  settings.sliders = Positions();
  settings.boxes = {CBray->isChecked(), CBrisc->isChecked()};
  settings.width = img->Bitmap().Width();
  settings.height = img->Bitmap().Height();
  return QString::fromStdString(quorvex::RenderCommandLine(settings, "quorvex.png"));
}

void TMForm::OnCopyCommand() { QGuiApplication::clipboard()->setText(RenderCommand()); }

void TMForm::OnCopyPicture() {
  // A copy: the clipboard keeps it after the bitmap has moved on.
  const QImage picture = img->Picture();
  if (!picture.isNull()) QGuiApplication::clipboard()->setImage(picture.copy());
}

// --- Where events arrive -----------------------------------------------------------

template <class Handler>
void TMForm::Handle(Handler&& handler) {
  std::exception_ptr failure;
  try {
    handler();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!failure) return;
  // Shown outside the catch block: the box runs an event loop of its own. Should even
  // the box fail (out of memory), Qt must still not see the exception.
  try {
    quorvex::ShowException(failure);
  } catch (...) {
  }
}

void TMForm::SetPosition(QSlider* slider, int position) {
  {
    const QScopedValueRollback<bool> writing(inPositionWrite_, true);
    slider->setValue(position);
  }
  if (writeFailure_) std::rethrow_exception(std::exchange(writeFailure_, nullptr));
}

void TMForm::OnSliderChange() {
  if (inBatchWrite_) return;  // the batch redraws once, when it is done
  if (inPositionWrite_) {
    // The redraw of a reset's own write: its failure ends the reset, which reports it
    // once, rather than a box here and the reset going on to the next slider.
    try {
      TBfazChange();
    } catch (...) {
      writeFailure_ = std::current_exception();
    }
    return;
  }
  Handle([this] { TBfazChange(); });
}

void TMForm::OnCheckBoxClick() {
  Handle([this] { CBrayClick(); });
}

void TMForm::OnImageDoubleClick() {
  // The click before it pins nothing: a double-click only resets, as ever.
  pinDelay_.stop();
  Handle([this] { imgDblClick(); });
}

void TMForm::OnImageDragStart(bool shift) {
  pinDelay_.stop();
  // Horizontally a Z angle, vertically the camera's X or the focal point's Y angle.
  dragSliders_ = shift ? std::array<QSlider*, 2>{TBfaz, TBfay} : std::array<QSlider*, 2>{TBaz, TBax};
  dragPress_ = {dragSliders_[0]->value(), dragSliders_[1]->value()};
}

void TMForm::OnImageDrag(QPoint offset) {
  const quorvex::TurnAngles a = quorvex::DragTurn(dragPress_, offset.x(), offset.y());
  Handle([&] { SetPositionsOnce({{dragSliders_[0], a.horizontal}, {dragSliders_[1], a.vertical}}); });
}

void TMForm::OnImageClick(QPoint at) {
  pendingClick_ = at;
  pinDelay_.start(QApplication::doubleClickInterval());
}

void TMForm::OnImageToolTip(QPoint at, QPoint global) {
  Handle([&] {
    const std::optional<quorvex::RayCell> cell = RayAt(at);
    QToolTip::showText(global, cell ? RayText(*cell) : QString::fromLatin1(kImageHints), img);
  });
}

void TMForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  Handle([this] { FormResize(); });
}

void TMForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Every key event of the window passes its QWindow first and once, whichever control
  // has the focus: the place to watch for F1. Installing twice keeps one filter.
  if (QWindow* window = windowHandle()) window->installEventFilter(this);
}

bool TMForm::eventFilter(QObject* watched, QEvent* event) {
  const bool ourWindow = watched == windowHandle() || watched == rayPanel->windowHandle() ||
                         watched == projectionView->windowHandle();
  if (event->type() == QEvent::KeyRelease && ourWindow && watched->isWindowType()) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // A held key repeats its release on X11; the key goes up only once.
    if (!key->isAutoRepeat()) Handle([&] { FormKeyUp(key->key()); });
  } else if (event->type() == QEvent::KeyPress) {
    for (const auto& [slider, handler] : keyPressHandlers_) {
      if (watched == slider) {
        const char key = TypedChar(*static_cast<const QKeyEvent*>(event));
        Handle([&] { (this->*handler)(key); });
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}
