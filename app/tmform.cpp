// TMForm: the window's controls, their layout and the handlers of its events.
//
// Qt does not let exceptions cross its event loop, so every place where Qt hands us an
// event (a signal or an event override) catches what the handler throws and shows it in
// the error box (HandleEvent); the program then goes on with the next event.
#include "app/tmform.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QScopedValueRollback>
#include <QScreen>
#include <QSlider>
#include <QToolTip>
#include <QWindow>

#include "app/form_layout.h"
#include "app/icon.h"
#include "app/message_box.h"
#include "app/picture_actions.h"
#include "app/projection_view.h"
#include "app/ray_panel.h"
#include "app/ray_pinning.h"
#include "app/typed_char.h"
#include "render/look.h"

TMForm* MForm = nullptr;

namespace {

using quorvex::HandleEvent;
using quorvex::kEnter;

const char kHelpText[] =
    "Double-click to surface to reset rotation,\n"
    "Press Enter to reset slider position.";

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
  projectionView = new ProjectionView(this);
  pinning = new RayPinning(frame_, img, projectionView, this);
  frame_.Start(start.voxels, start.settings.look);  // the menu's checked entries
  actions = new PictureActions(frame_, img, projectionView, this, [this] { DrawScene(); });
  actions->pinnedRay = [this] { return pinning->PinnedRay(); };
  actions->pinnedStep = [this] { return pinning->Step(); };
  // The window's arrangement, in the picture's menu before its help.
  besideAction = new QAction(QStringLiteral("Controls beside the picture"), this);
  besideAction->setCheckable(true);
  besideAction->setChecked(start.beside);
  img->insertAction(actions->mouseAndKeysAction, besideAction);
  layout_.SetBeside(start.beside);
  // The zoom's keys, in the panel as well as here.
  const auto zoomKey = [this](const QString& name, QList<QKeySequence> keys, auto to) {
    auto* action = new QAction(name, this);
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this,
            [this, to] { HandleEvent([&] { SetZoom(to(Zoom())); }); });
    addAction(action);
    pinning->panel->addAction(action);
    zoomActions.append(action);
  };
  zoomKey(QStringLiteral("Zoom in"), {QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal)},
          [](int z) { return z + 1; });
  zoomKey(QStringLiteral("Zoom out"), {QKeySequence::ZoomOut}, [](int z) { return z - 1; });
  zoomKey(QStringLiteral("Actual size"), {QKeySequence(Qt::CTRL | Qt::Key_0)},
          [](int) { return 1; });
  ConnectEvents();

  // Centred on the screen's free area and never larger than it, neither at the start
  // nor at its smallest. The window is hidden, so the resize is only noted: the first
  // frame comes when it is shown.
  const QRect available = screen()->availableGeometry();
  setMinimumSize(MinimumClientSize().boundedTo(available.size()));
  setGeometry(layout_.StartGeometry(start, minimumSize(), available));
  layout_.Apply(img);
  TBfaz->setFocus();
}

void TMForm::CreateControls(const quorvex::FrameSettings& start) {
  // A slider as its row of kSliders describes it, at its start position.
  auto slider = [&](const char* name, int top, int height) {
    const auto row = std::find_if(quorvex::kSliders.begin(), quorvex::kSliders.end(),
                                  [&](const quorvex::Slider& r) { return std::strcmp(r.control, name) == 0; });
    QSlider* s = layout_.Slider(*row, start.sliders.*row->position, top, height);
    sliders_[std::size_t(row - quorvex::kSliders.begin())] = s;
    return s;
  };
  auto label = [&](auto... args) { return layout_.Label(args...); };
  auto checkBox = [&](auto... args) { return layout_.CheckBox(args...); };

  img = new ImageView(this);
  img->setObjectName(QStringLiteral("img"));
  img->setGeometry(FormLayout::kImage);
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

  layout_.ShareSliderStyle(sliders_);
  layout_.ChainTabOrder({TBfaz, TBfay, TBmn, TBmsz, TBax, TBfd, TBmd, TBfax, CBray, CBrisc, TBay, TBaz});
}

void TMForm::ConnectEvents() {
  for (QSlider* s : sliders_) connect(s, &QSlider::valueChanged, this, &TMForm::OnSliderChange);
  for (QCheckBox* c : {CBray, CBrisc}) {
    connect(c, &QCheckBox::clicked, this, [this] { HandleEvent([this] { CBrayClick(); }); });
  }
  connect(besideAction, &QAction::triggered, this, [this](bool on) {
    HandleEvent([&] { SetControlsBeside(on); });
  });
  // On another screen the zoom stays within the largest scale.
  connect(img, &ImageView::screenScaleChanged, this, [this] { HandleEvent([this] { SetZoom(Zoom()); }); });
  connect(pinning, &RayPinning::redrawWanted, this,
          [this] { HandleEvent([this] { DrawScene(); }); });
  connect(img, &ImageView::doubleClicked, this, [this] {
    pinning->CancelClick();  // the click before it pins nothing: a double-click only resets
    HandleEvent([this] { imgDblClick(); });
  });
  connect(img, &ImageView::dragStarted, this, [this](bool shift) {
    pinning->CancelClick();
    drag_.Start(shift);
  });
  connect(img, &ImageView::dragMoved, this, [this](QPoint offset) {
    const auto writes = drag_.At(offset);
    HandleEvent([&] { SetPositionsOnce(writes); });
  });
  // The typed characters of the six angle sliders; the key releases of the whole
  // window are watched on its QWindow once it exists (showEvent).
  keyPressHandlers_ = {{{TBfaz, &TMForm::TBfazKeyPress}, {TBfay, &TMForm::TBfayKeyPress},
                        {TBfax, &TMForm::TBfaxKeyPress}, {TBax, &TMForm::TBaxKeyPress},
                        {TBay, &TMForm::TBayKeyPress},   {TBaz, &TMForm::TBazKeyPress}}};
  for (const auto& [slider, handler] : keyPressHandlers_) slider->installEventFilter(this);
}

// --- Handlers ----------------------------------------------------------------------

void TMForm::TBfazChange() { DrawScene(); }

void TMForm::TBfazKeyPress(char key) { ResetOnEnter(TBfaz, key); }

void TMForm::TBfayKeyPress(char key) { ResetOnEnter(TBfay, key); }

void TMForm::TBaxKeyPress(char key) { ResetOnEnter(TBax, key); }

void TMForm::FormResize() {
  layout_.Apply(img);
  DrawScene();
}

void TMForm::TBfaxKeyPress(char key) { ResetOnEnter(TBfax, key); }

void TMForm::SetControlsBeside(bool beside) {
  besideAction->setChecked(beside);
  if (beside == layout_.Beside()) return;
  const QSize picture = img->size();
  layout_.SetBeside(beside);
  const QRect available = screen()->availableGeometry();
  setMinimumSize(MinimumClientSize().boundedTo(available.size()));
  if (!isMaximized() && !isFullScreen()) {
    const QSize wanted = layout_.ClientForPicture(picture.width(), picture.height());
    resize(wanted.expandedTo(minimumSize()).boundedTo(available.size()));
  }
  FormResize();  // the same size may need the other arrangement
}

void TMForm::imgDblClick() {
  // One slider after another, in their turn: the frames in between show them in that order.
  constexpr auto order = quorvex::DoubleClickResetOrder();
  for (const std::size_t k : order) SetPosition(sliders_[k], 0);
}

void TMForm::CBrayClick() { DrawScene(); }

void TMForm::TBayKeyPress(char key) { ResetOnEnter(TBay, key); }

void TMForm::TBazKeyPress(char key) { ResetOnEnter(TBaz, key); }

void TMForm::ResetOnEnter(QSlider* slider, char key) {
  const auto k = std::size_t(std::find(sliders_.begin(), sliders_.end(), slider) - sliders_.begin());
  if (key == kEnter && quorvex::kSliders[k].enterResets) SetPosition(slider, 0);
}

void TMForm::FormKeyUp(int key) {
  if (key == Qt::Key_F1) quorvex::ShowMessage(QString::fromLatin1(kHelpText));
}

// --- The redraw --------------------------------------------------------------------

void TMForm::DrawScene() {
  ++redraws_;

  // Read the ten positions, the check boxes and the image's size, then make the scene
  // values of them and the focal point with the sines and cosines of its angles, once for
  // the captions, the frame and every part that reads it. Reading changes nothing.
  const quorvex::FrameSettings settings = Settings();
  const quorvex::Scene scene = quorvex::MakeScene(settings.sliders);

  // Write the captions from the same values, before the bitmap is touched.
  const auto captions = quorvex::MakeCaptions(scene);
  for (std::size_t k = 0; k < captions.size(); ++k) {
    captionLabels_[k]->setText(QString::fromStdString(captions[k]));
    captionLabels_[k]->adjustSize();
  }
  if (testHookAfterCaptions) testHookAfterCaptions();

  // Give the bitmap the image's size and clear it, draw the cube, then the rays; with a
  // pin or the projection shown, the numbers of the rays from the same pass.
  const bool project = projectionView->isVisible();
  quorvex::ChordProjection projection;
  frame_.Draw(settings, scene, img->Bitmap(), pinning->PinnedRay().has_value(),
              project ? &projection : nullptr);
  if (project) projectionView->ShowProjection(std::move(projection));

  // Repaint, so that the frame is on screen before the redraw returns, with the pinned
  // ray drawn over it.
  pinning->Follow();
  img->Repaint(settings.look.scale);
}

quorvex::FrameSettings TMForm::Settings() const {
  quorvex::FrameSettings at;
  for (std::size_t k = 0; k < sliders_.size(); ++k) {
    at.sliders.*quorvex::kSliders[k].position = sliders_[k]->value();
  }
  at.boxes = {CBray->isChecked(), CBrisc->isChecked()};
  // Zoomed, the frame of a picture zoom times smaller, drawn zoom times as fine.
  const int zoom = img->Zoom();
  at.look = frame_.LookAt(img->DrawScale() * zoom);
  const quorvex::PictureSize size =
      quorvex::CappedPictureSize(img->width() / zoom, img->height() / zoom, at.look.scale);
  at.width = size.width, at.height = size.height;  // beyond the cap the widget shows nothing
  return at;
}

void TMForm::SetPositionsOnce(std::span<const std::pair<QSlider*, int>> writes) {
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

// --- Where events arrive -----------------------------------------------------------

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
  HandleEvent([this] { TBfazChange(); });
}

void TMForm::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  HandleEvent([this] { FormResize(); });
}

void TMForm::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Every key event of the window passes its QWindow first and once, whichever control
  // has the focus: the place to watch for F1. Installing twice keeps one filter.
  if (QWindow* window = windowHandle()) window->installEventFilter(this);
}

bool TMForm::eventFilter(QObject* watched, QEvent* event) {
  const bool ourWindow = watched == windowHandle() || watched == pinning->panel->windowHandle() ||
                         watched == projectionView->windowHandle();
  if (event->type() == QEvent::KeyRelease && ourWindow && watched->isWindowType()) {
    const auto* key = static_cast<const QKeyEvent*>(event);
    // A held key repeats its release on X11; the key goes up only once.
    if (!key->isAutoRepeat()) HandleEvent([&] { FormKeyUp(key->key()); });
  } else if (event->type() == QEvent::KeyPress) {
    for (const auto& [slider, handler] : keyPressHandlers_) {
      if (watched == slider) {
        const char key = quorvex::TypedChar(*static_cast<const QKeyEvent*>(event));
        HandleEvent([&] { (this->*handler)(key); });
      }
    }
  }
  return QWidget::eventFilter(watched, event);
}

int TMForm::Zoom() const { return img->Zoom(); }

void TMForm::SetZoom(int zoom) {
  zoom =
      std::clamp(zoom, 1, std::max(1, std::min(kMaxZoom, quorvex::kMaxScale / img->DrawScale())));
  if (zoom == img->Zoom()) return;
  img->SetZoom(zoom);
  pinning->panel->SetZoom(zoom);
  // The tooltips' font, from the one they had before any zoom.
  static const QFont tipFont = QToolTip::font();
  QToolTip::setFont(ZoomedFont(tipFont, zoom));
  DrawScene();
}
