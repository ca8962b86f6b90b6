// RayPinning: tooltips, the pin and the ray panel.
#include "app/ray_pinning.h"

#include <QFontMetrics>
#include <QStringList>

#include <QAction>
#include <QApplication>
#include <QToolTip>
#include <QWindow>

#include "app/image_view.h"
#include "app/message_box.h"
#include "app/projection_view.h"
#include "app/ray_panel.h"
#include "products/picture_hints.h"
#include "products/pin_picture.h"

#include <algorithm>

namespace {

// The image's tooltip away from the rays: the hints the page shows too, and a line of
// the window's own.
QString ImageHints() {
  return QString::fromLatin1(quorvex::kPictureHints) + QLatin1String("\nRight-click for the menu, F1 for help.");
}

// Breaks each line wider than width at the last spaces that keep it within; a word wider
// than width stays whole on its own line.
QString WrapToWidth(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList out;
  for (const QString& line : text.split(QLatin1Char('\n'))) {
    if (metrics.horizontalAdvance(line) <= width) {
      out << line;
      continue;
    }
    QString current;
    for (const QString& word : line.split(QLatin1Char(' '))) {
      const QString longer = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
      if (!current.isEmpty() && metrics.horizontalAdvance(longer) > width) {
        out << current;
        current = word;
      } else {
        current = longer;
      }
    }
    out << current;
  }
  return out.join(QLatin1Char('\n'));
}

}  // namespace

RayPinning::RayPinning(quorvex::ShownFrame& frame, ImageView* img, ProjectionView* view,
                           QWidget* parent)
    : QObject(parent), panel(new RayPanel(parent)), frame_(frame), img_(img), view_(view) {
  using quorvex::HandleEvent;
  connect(img, &ImageView::clicked, this, &RayPinning::OnClick);
  connect(img, &ImageView::toolTipWanted, this, &RayPinning::OnToolTip);
  connect(panel, &RayPanel::closed, this, &RayPinning::Unpin);
  connect(panel, &RayPanel::stepWanted, this,
          [this](int by) { quorvex::HandleEvent([&] { StepBy(by); }); });
  connect(view, &ProjectionView::cellClicked, this,
          [this](quorvex::RayCell cell) { HandleEvent([&] { PinCell(cell); }); });
  connect(view, &ProjectionView::toolTipWanted, this, [this](quorvex::RayCell cell, QPoint global) {
    HandleEvent([&] { QToolTip::showText(global, ToolTipText(cell), view_); });
  });
  // Esc drops the pin; it is no item of the menu.
  auto* unpin = new QAction(parent);
  unpin->setShortcut(Qt::Key_Escape);
  unpin->setShortcutContext(Qt::WindowShortcut);
  connect(unpin, &QAction::triggered, this, &RayPinning::Unpin);
  parent->addAction(unpin);
  pinDelay_.setSingleShot(true);
  connect(&pinDelay_, &QTimer::timeout, this, [this] { HandleEvent([this] { PinAt(pendingClick_); }); });
}

std::optional<quorvex::RayCell> RayPinning::RayAt(QPoint at) const {
  return frame_.RayAt({at.x(), at.y()});
}

QString RayPinning::RayText(quorvex::RayCell cell) {
  return QString::fromStdString(frame_.RayText(cell));
}

QString RayPinning::ToolTipText(quorvex::RayCell cell) {
  // As wide as the zoom makes the font: the same lines, larger.
  return WrapToWidth(RayText(cell), QFontMetrics(QToolTip::font()),
                     kToolTipMaxWidth * img_->Zoom());
}

void RayPinning::PinCell(quorvex::RayCell cell) {
  // The step's marks are in the bitmap: a frame without them is drawn first.
  const bool stepShown = step_ > 0;
  if (pinned_ != cell) step_ = 0;
  pinned_ = cell;
  if (stepShown) {
    emit redrawWanted();
  } else {
    Follow();
  }
}

void RayPinning::StepBy(int by) {
  if (!pinned_) return;
  const int steps = int(frame_.MethodWalk(*pinned_).size());
  const int step = std::clamp(step_ + by, 0, steps);
  if (step == step_) return;
  step_ = step;
  emit redrawWanted();
}

void RayPinning::PinAt(QPoint at) {
  if (const std::optional<quorvex::RayCell> cell = RayAt(at)) {
    PinCell(*cell);
  } else {
    Unpin();
  }
}

void RayPinning::Unpin() {
  pinDelay_.stop();
  const bool stepShown = step_ > 0;
  pinned_.reset();
  step_ = 0;
  img_->SetPin(std::nullopt);
  img_->SetPinInBitmap(false);
  view_->SetPinned(std::nullopt);
  panel->hide();
  if (stepShown) emit redrawWanted();  // the frame without the step's marks
}

void RayPinning::Follow() {
  if (!pinned_) return;
  const quorvex::FrameSettings& shown = frame_.settings();
  if (pinned_->row >= frame_.scene().params.GridRes || pinned_->column >= frame_.scene().params.GridRes) {
    Unpin();
    return;
  }
  img_->SetPin(quorvex::PixelsOfRay(frame_.scene(), shown.width, shown.height, *pinned_),
               frame_.VoxelWireOf(*pinned_), frame_.RejectedOf(*pinned_));
  const std::vector<quorvex::WalkStep> walk = frame_.MethodWalk(*pinned_);
  step_ = std::min(step_, int(walk.size()));
  if (step_ > 0) {
    quorvex::DrawPinnedRay(img_->Bitmap(), frame_.scene(), shown.width, shown.height,
                           shown.look.scale,
                           quorvex::PinnedRay{*pinned_, frame_.voxelGrid(), step_});
  }
  img_->SetPinInBitmap(step_ > 0);
  view_->SetPinned(*pinned_);
  panel->ShowText(RayText(*pinned_), QString::fromStdString(frame_.MethodText(*pinned_)),
                  QString::fromStdString(frame_.SlabText(*pinned_)));
  const quorvex::WalkStep* at = step_ > 0 ? &walk[std::size_t(step_ - 1)] : nullptr;
  panel->ShowStep(step_, int(walk.size()), at ? int(at->firstLine) : 0,
                  at ? int(at->lines.size()) : 0);
  // F1 there too, as in every window of the program: the main window watches its keys.
  if (QWindow* window = panel->windowHandle()) window->installEventFilter(parent());
}

void RayPinning::OnClick(QPoint at) {
  pendingClick_ = at;
  pinDelay_.start(QApplication::doubleClickInterval());
}

void RayPinning::OnToolTip(QPoint at, QPoint global) {
  quorvex::HandleEvent([&] {
    const std::optional<quorvex::RayCell> cell = RayAt(at);
    QToolTip::showText(global, cell ? ToolTipText(*cell) : ImageHints(), img_);
  });
}
