// TMForm: the main window. It holds the image, ten sliders, ten labels and two check
// boxes; every event either redraws the scene, resets slider positions or shows help.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <utility>

#include <QTimer>
#include <vector>
#include <QWidget>

#include "app/drag_turn.h"
#include "app/image_view.h"
#include "app/window_args.h"
#include "render/ray_pick.h"
#include "render/ray_record.h"
#include "render/scene.h"

class QAction;
class ProjectionView;
class RayPanel;
class QCheckBox;
class QLabel;
class QSlider;

class TMForm : public QWidget {
  Q_OBJECT

 public:
  // With a start, the sliders and check boxes begin at its settings, and with its size
  // given the picture has that size as far as the minimum size and the screen allow.
  explicit TMForm(QWidget* parent = nullptr, const quorvex::WindowStart& start = {});

  // The controls. The form creates them in another order (CreateControls), which sets
  // the order of the children.
  ImageView* img;
  QSlider* TBfaz;
  QSlider* TBfay;
  QSlider* TBmn;
  QSlider* TBmsz;
  QSlider* TBax;
  QSlider* TBfd;
  QSlider* TBmd;
  QLabel* LblFz;
  QLabel* LblFy;
  QLabel* LblFdst;
  QLabel* LblGres;
  QLabel* LblGsize;
  QLabel* LblGdst;
  QLabel* LblCax;
  QLabel* LblFx;
  QSlider* TBfax;
  QCheckBox* CBray;
  QCheckBox* CBrisc;
  QLabel* LblCay;
  QSlider* TBay;
  QSlider* TBaz;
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

  // The picture's menu, whose actions are also the window's shortcuts.
  QAction* savePictureAction;  // Ctrl+S
  QAction* copyPictureAction;  // Ctrl+C
  QAction* copyCommandAction;  // Ctrl+Shift+C

  // The quorvex-render command line that writes the frame as it stands to quorvex.png.
  QString RenderCommand() const;
  QAction* exportRayDataAction;
  QAction* projectionViewAction;

  // Writes the frame as it stands, without the pin, to path: as an SVG when the name
  // ends in ".svg", as a PNG otherwise. Throws with the reason when it cannot; a file
  // that was there is then left as it was.
  void SavePicture(const QString& path);
  // Writes the numbers of every ray of the frame as it stands to path, as the CSV of
  // quorvex-render --hits. Fails as SavePicture does.
  void ExportRayData(const QString& path);

  // The forward projection of the current frame, in a window of its own; kept up to date
  // by every redraw while it is shown.
  ProjectionView* projectionView;

  // The pinned ray's numbers, in a window of their own; hidden while nothing is pinned.
  RayPanel* rayPanel;

  // The ray a click pinned, by its cell; nothing when no ray is pinned.
  std::optional<quorvex::RayCell> PinnedRay() const { return pinned_; }
  // Pins the ray drawn at this point of the picture, or unpins when none is.
  void PinAt(QPoint at);
  // Pins the ray of this cell of the grid.
  void PinCell(quorvex::RayCell cell);
  void Unpin();

  // The ray under this point of the picture, as hovering and clicking find it.
  std::optional<quorvex::RayCell> RayAt(QPoint at) const;
  // The numbers of a ray of the current frame, as its tooltip and the panel show them.
  QString RayText(quorvex::RayCell cell) const;

  // The smallest client area at which every control lies wholly inside the window and
  // the picture keeps 64 x 64 pixels: 343 x 435.
  QSize MinimumClientSize() const;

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
  struct Placement {
    QWidget* control;
    int left, top, width, height;  // as designed for the 416 x 671 client area
  };

  void CreateControls(const quorvex::FrameSettings& start);
  void CreateActions();
  void ConnectEvents();
  void PlaceControls();

  // The ten positions; reading changes nothing.
  quorvex::SliderPositions Positions() const;

  // Sets several sliders and redraws once if any of them moved.
  void SetPositionsOnce(std::initializer_list<std::pair<QSlider*, int>> writes);

  // The pin drawn over the new frame, or dropped when the grid no longer has its cell.
  void FollowPin(const quorvex::Scene& scene);

  // Sets a slider's position. A write that changes it redraws at once, nested in the
  // write, and one that does not draws nothing. A failure of that redraw ends the
  // caller's reset and is rethrown here.
  void SetPosition(QSlider* slider, int position);

  // Where Qt delivers our events: nothing thrown by a handler may leave these.
  void OnSliderChange();
  void OnCheckBoxClick();
  void OnImageDoubleClick();
  void OnImageDragStart(bool shift);
  void OnImageDrag(QPoint offset);
  void OnImageClick(QPoint at);
  void OnImageToolTip(QPoint at, QPoint global);
  void OnSavePicture();
  void OnCopyPicture();
  void OnCopyCommand();
  void OnExportRayData();
  void OnProjectionView();

  // The numbers of every ray of the frame as it stands, in the pass's order: those of the
  // last redraw when it recorded them, else worked out now by a pass that draws nothing.
  const std::vector<quorvex::RayRecord>& Record() const;
  template <class Handler>
  void Handle(Handler&& handler);

  std::array<QSlider*, 10> sliders_{};  // in the order of quorvex::kSliders
  std::array<std::pair<QSlider*, void (TMForm::*)(char)>, 6> keyPressHandlers_{};
  std::array<QLabel*, 10> captionLabels_{};  // in the order of quorvex::kSliders
  std::array<Placement, 22> placements_{};   // every control but the image
  int redraws_ = 0;
  bool inPositionWrite_ = false;
  bool inBatchWrite_ = false;
  // The drag: the two sliders it turns and their angles at the press.
  std::array<QSlider*, 2> dragSliders_{};
  quorvex::TurnAngles dragPress_;
  // A click pins once the double-click interval has passed without a double-click.
  QTimer pinDelay_;
  QPoint pendingClick_;
  std::optional<quorvex::RayCell> pinned_;
  mutable std::vector<quorvex::RayRecord> record_;
  mutable int recordOfRedraw_ = -1;  // the redraw whose rays record_ holds
  std::exception_ptr writeFailure_;
};

// The one instance, set by main.
extern TMForm* MForm;
