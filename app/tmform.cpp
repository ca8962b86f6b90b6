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

#include <QApplication>
#include <QCheckBox>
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
#include "app/slider_style.h"
#include "render/frame.h"
#include "render/ray_pass.h"
#include "render/scene.h"
#include "render/sliders.h"

TMForm* MForm = nullptr;

namespace {

constexpr int kDesignWidth = 416;  // the client area the placements are designed for
constexpr int kDesignHeight = 671;
constexpr QRect kImageDesign(8, 8, 400, 300);

constexpr char kEnter = 13;

const char kHelpText[] =
    "Double-click to surface to reset rotation,\n"
    "Press Enter to reset slider position.";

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

TMForm::TMForm(QWidget* parent) : QWidget(parent) {
  // Tahoma at 11 pixels is not found on Linux; the condensed DejaVu at the same size
  // keeps the longest caption, "Foc. Z (-180 deg):", clear of the sliders.
  QFont font(QStringLiteral("DejaVu Sans Condensed"));
  font.setPixelSize(11);
  setFont(font);
  setWindowTitle(QStringLiteral("Quorvex by Tavrinel"));
  setWindowIcon(quorvex::MainIcon());

  CreateControls();
  ConnectEvents();

  // Centred on the screen's free area and never larger than it. The window is hidden,
  // so the resize is only noted: the first frame comes when it is shown.
  const QRect available = screen()->availableGeometry();
  const QSize client(std::min(kDesignWidth, available.width()),
                     std::min(kDesignHeight, available.height()));
  setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, client, available));
  PlaceControls();
  TBfaz->setFocus();
}

void TMForm::CreateControls() {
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
    s->setValue(row->start);  // before any connection: construction draws nothing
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

void TMForm::ConnectEvents() {
  for (QSlider* s : sliders_) connect(s, &QSlider::valueChanged, this, &TMForm::OnSliderChange);
  connect(CBray, &QCheckBox::clicked, this, &TMForm::OnCheckBoxClick);
  connect(CBrisc, &QCheckBox::clicked, this, &TMForm::OnCheckBoxClick);
  connect(img, &ImageView::doubleClicked, this, &TMForm::OnImageDoubleClick);
  // The typed characters of the six angle sliders; the key releases of the whole
  // window are watched on its QWindow once it exists (showEvent).
  keyPressHandlers_ = {{{TBfaz, &TMForm::TBfazKeyPress}, {TBfay, &TMForm::TBfayKeyPress},
                        {TBfax, &TMForm::TBfaxKeyPress}, {TBax, &TMForm::TBaxKeyPress},
                        {TBay, &TMForm::TBayKeyPress},   {TBaz, &TMForm::TBazKeyPress}}};
  for (const auto& [slider, handler] : keyPressHandlers_) slider->installEventFilter(this);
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
  quorvex::SliderPositions at;
  for (std::size_t k = 0; k < sliders_.size(); ++k) {
    at.*quorvex::kSliders[k].position = sliders_[k]->value();
  }
  const quorvex::Scene scene = quorvex::MakeScene(at);

  // Write the captions from the same values, before the bitmap is touched.
  const auto captions = quorvex::MakeCaptions(scene);
  for (std::size_t k = 0; k < captions.size(); ++k) {
    captionLabels_[k]->setText(QString::fromStdString(captions[k]));
    captionLabels_[k]->adjustSize();
  }
  if (testHookAfterCaptions) testHookAfterCaptions();

  // Give the bitmap the image's size and clear it, draw the cube, then the rays.
  try {
    quorvex::DrawFrame(img->Bitmap(), img->width(), img->height(), scene,
                       quorvex::CheckBoxes{CBray->isChecked(), CBrisc->isChecked()});
  } catch (const std::bad_alloc&) {
    // The bitmap is sized first and keeps its last picture when that fails, so the
    // window can still paint it; the box says in words what could not be had.
    throw std::runtime_error(NotEnoughMemoryText(img->width(), img->height()));
  }

  // Repaint, so that the frame is on screen before the redraw returns.
  img->Repaint();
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
  Handle([this] { imgDblClick(); });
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
  if (event->type() == QEvent::KeyRelease && watched == windowHandle()) {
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
