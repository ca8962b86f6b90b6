// TMForm: the main window. It holds the image, ten sliders, ten labels and two check
// boxes; every event either redraws the scene, resets slider positions or shows help.
// The pin and tooltips (RayPinning), the menu (PictureActions) and the drag
// (SliderDrag) are parts of their own that read the frame the redraw made (ShownFrame).
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <span>
#include <utility>

#include <QWidget>

#include "app/form_layout.h"
#include "app/image_view.h"
#include "app/slider_drag.h"
#include "app/window_args.h"
#include "products/shown_frame.h"
#include "render/sliders.h"

class PictureActions;
class QAction;
class ProjectionView;
class QCheckBox;
class QLabel;
class QSlider;
class RayPinning;

class TMForm : public QWidget {
  Q_OBJECT

 public:
  // With a start, the sliders and check boxes begin at its settings, and with its size
  // given the picture has that size as far as the minimum size and the screen allow.
  explicit TMForm(QWidget* parent = nullptr, const quorvex::WindowStart& start = {});

  // The controls. The form creates them in another order (CreateControls), which sets
  // the order of the children.
  ImageView* img;
  QSlider *TBfaz, *TBfay, *TBmn, *TBmsz, *TBax, *TBfd, *TBmd;
  QLabel *LblFz, *LblFy, *LblFdst, *LblGres, *LblGsize, *LblGdst, *LblCax, *LblFx;
  QSlider* TBfax;
  QCheckBox *CBray, *CBrisc;
  QLabel* LblCay;
  QSlider *TBay, *TBaz;
  QLabel* LblCaz;

  // The event handlers. They may throw: the connections made in the constructor are
  // where a failure is caught and shown.
  void TBfazChange();           // any slider's value changed
  void TBfazKeyPress(char key);  // a character typed on TBfaz
  void TBfayKeyPress(char key);
  void TBaxKeyPress(char key);
  void FormResize();
  void TBfaxKeyPress(char key);
  void imgDblClick();
  void CBrayClick();  // either check box clicked, after its state changed
  void TBayKeyPress(char key);
  void TBazKeyPress(char key);
  void FormKeyUp(int key);  // a key of the window released (Qt::Key)

  // The one redraw: the sliders to the scene, the captions, the frame, the repaint.
  void DrawScene();

  // The forward projection of the current frame, in a window of its own; kept up to date
  // by every redraw while it is shown.
  ProjectionView* projectionView;
  RayPinning* pinning;  // the tooltips, the pin and the ray panel
  PictureActions* actions;  // the picture's menu and the window's shortcuts
  // "Controls beside the picture" in the picture's menu: checkable, checked while the
  // controls stand in a column right of the picture.
  QAction* besideAction;

  // Puts the controls beside the picture or back below it and draws again. A window
  // neither maximised nor full-screen changes size so that the picture keeps its own,
  // as far as the screen allows.
  void SetControlsBeside(bool beside);

  // Ctrl+plus, Ctrl+minus and Ctrl+0, for the back of the room: the picture's lines and
  // labels, the ray panel's text and the tooltips zoom times as large (1 to kMaxZoom, and
  // the picture's scale at most kMaxScale), then a redraw. zoomActions holds the three.
  void SetZoom(int zoom);
  int Zoom() const;
  static constexpr int kMaxZoom = 4;
  QList<QAction*> zoomActions;

  // The smallest client area at which every control lies wholly inside the window and
  // the picture keeps 64 x 64 pixels: 343 x 435.
  QSize MinimumClientSize() const { return layout_.MinimumClientSize(); }

  // How many redraws have started.
  int redrawCount() const { return redraws_; }

  // Test seam: when set, DrawScene calls it right after writing the captions, before
  // drawing, so a test can watch every redraw or make one fail.
  std::function<void()> testHookAfterCaptions;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void CreateControls(const quorvex::FrameSettings& start);
  void ConnectEvents();

  // What the controls, the image's size and the menu's look show; reading changes nothing.
  quorvex::FrameSettings Settings() const;

  // Sets several sliders and redraws once if any of them moved.
  void SetPositionsOnce(std::span<const std::pair<QSlider*, int>> writes);

  // Enter typed on a slider sets it back to 0 when its row of quorvex::kSliders says so.
  void ResetOnEnter(QSlider* slider, char key);

  // Sets a slider's position. A write that changes it redraws at once, nested in the
  // write, and one that does not draws nothing. A failure of that redraw ends the
  // caller's reset and is rethrown here.
  void SetPosition(QSlider* slider, int position);

  // Where Qt delivers our events: nothing thrown by a handler may leave these.
  void OnSliderChange();

  std::array<QSlider*, quorvex::kSliders.size()> sliders_{};  // in the order of quorvex::kSliders
  std::array<std::pair<QSlider*, void (TMForm::*)(char)>, 6> keyPressHandlers_{};
  std::array<QLabel*, quorvex::kSliders.size()> captionLabels_{};  // in the order of quorvex::kSliders
  FormLayout layout_{this};
  int redraws_ = 0;
  bool inPositionWrite_ = false;
  bool inBatchWrite_ = false;
  quorvex::ShownFrame frame_;
  SliderDrag drag_{sliders_};
  std::exception_ptr writeFailure_;
};

// The one instance, set by main.
extern TMForm* MForm;
