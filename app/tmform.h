// TMForm: the main window. It holds the image, ten sliders, ten labels and two check
// boxes; every event either redraws the scene, resets slider positions or shows help.
#pragma once

#include <array>
#include <exception>
#include <functional>
#include <utility>

#include <QWidget>

#include "app/image_view.h"

class QCheckBox;
class QLabel;
class QSlider;

class TMForm : public QWidget {
  Q_OBJECT

 public:
  explicit TMForm(QWidget* parent = nullptr);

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

  void CreateControls();
  void ConnectEvents();
  void PlaceControls();

  // Sets a slider's position. A write that changes it redraws at once, nested in the
  // write, and one that does not draws nothing. A failure of that redraw ends the
  // caller's reset and is rethrown here.
  void SetPosition(QSlider* slider, int position);

  // Where Qt delivers our events: nothing thrown by a handler may leave these.
  void OnSliderChange();
  void OnCheckBoxClick();
  void OnImageDoubleClick();
  template <class Handler>
  void Handle(Handler&& handler);

  std::array<QSlider*, 10> sliders_{};  // in the order of quorvex::kSliders
  std::array<std::pair<QSlider*, void (TMForm::*)(char)>, 6> keyPressHandlers_{};
  std::array<QLabel*, 10> captionLabels_{};  // in the order of quorvex::kSliders
  std::array<Placement, 22> placements_{};   // every control but the image
  int redraws_ = 0;
  bool inPositionWrite_ = false;
  std::exception_ptr writeFailure_;
};

// The one instance, set by main.
extern TMForm* MForm;
