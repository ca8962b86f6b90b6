// PictureActions: the picture's menu, whose actions are also the window's shortcuts. Save
// picture… and Export ray data… write through the products layer's file outputs, as
// quorvex-render writes them; Copy picture and Copy as command fill the clipboard;
// Projection view opens the projection of the frame; Voxel grid chooses the grid whose
// voxels the pin shows, and Export voxel paths… writes every ray's path through it; Save
// animation… writes a sweep of the focused slider as quorvex-render --animation does;
// Labels, Theme and Grid of rays choose the picture's look, which saves and copies keep.
#pragma once

#include <functional>
#include <optional>

#include <QObject>
#include <QString>

#include "products/animation_png.h"
#include "products/shown_frame.h"
#include "products/sweep.h"

class BesideWindow;
class ProjectionActions;
class ImageView;
class ProjectionView;
class QAction;
class QActionGroup;
class QWidget;

class PictureActions : public QObject {
  Q_OBJECT

 public:
  // The actions go on window (their shortcuts) and img (its menu); redraw draws the frame
  // again, as the window does on any change.
  PictureActions(quorvex::ShownFrame& frame, ImageView* img, ProjectionView* view, QWidget* window,
                 std::function<void()> redraw);

  QAction* savePictureAction;    // Ctrl+S
  QAction* copyPictureAction;    // Ctrl+C
  QAction* copyCommandAction;    // Ctrl+Shift+C
  QAction* exportRayDataAction;
  QAction* projectionViewAction;
  // The submenu of grid sides: those of quorvex::kVoxelGridChoices (0 shown as Off), and
  // the side the window started with when it is none of these; one of them checked, each
  // holding its side as data.
  QAction* voxelGridAction;
  QActionGroup* voxelGrids;
  QAction* exportVoxelPathsAction;  // enabled while a grid is chosen
  QAction* saveAnimationAction;
  // The projection view's own menu and keys.
  ProjectionActions* projection;
  // "Mouse and keys": the README's tables of what the mouse and the keys do, in a window
  // of their own (made on first use, kept).
  QAction* mouseAndKeysAction;
  QWidget* MouseAndKeysWindow();

  // What Save animation… is told: the sweep, the file to write it to, and the frame
  // rate and loop.
  struct AnimationAnswer {
    quorvex::Sweep sweep;
    QString path;
    quorvex::AnimationTiming timing;
  };
  // Asks for the sweep of this slider (SweepDialog), then for the file; nothing when
  // either is cancelled. A test puts an answer of its own in its place.
  std::function<std::optional<AnimationAnswer>(const quorvex::Slider&)> askAnimation;
  // The slider Save animation… sweeps: the one with the focus, else the one that had it
  // last (at the start, the first of the table).
  const quorvex::Slider& AnimatedSlider() const;
  QAction* labelsAction;            // checkable: the face names and the axis triad
  // Checkable, off at the start: Save picture…, Copy picture, Save animation… and Copy as
  // command hold the pinned ray (pinnedRay) as quorvex-render --pin draws it.
  QAction* pinInSavesAction;
  // The ray pinned in the picture, if any; the window's pinning tells it.
  std::function<std::optional<quorvex::RayCell>()> pinnedRay = [] { return std::optional<quorvex::RayCell>(); };
  // The method's step shown on the pinned ray (0 for none), which the saves hold with it.
  std::function<int()> pinnedStep = [] { return 0; };
  // The settings the saves draw: the frame as it stands, with the pin and the chosen voxel
  // grid's boxes while Pinned ray in saves is checked and a ray is pinned.
  quorvex::FrameSettings SavedSettings() const;
  // The submenu Dark, Light, one of them checked, each holding its Theme as data.
  QAction* themeAction;
  QActionGroup* themes;
  QAction* gridAction;  // checkable: the grid of rays, its outline and points

  // Chooses the voxel grid the pin shows, 0 for none, and draws again; a side that is no
  // entry of the menu changes nothing.
  void SetVoxelGrid(int n);

  // Shows the labels or not, and draws again. Turning them on first opens their font:
  // without it, throws saying so and leaves them off.
  void SetLabels(bool on);
  // Chooses the theme and draws again.
  void SetTheme(quorvex::Theme theme);
  // Shows the grid of rays or not, and draws again.
  void SetGrid(bool on);

  // Writes the frame as it stands (SavedSettings: the pin only when asked) to path: in the format its file
  // name's suffix names (.png or .svg, any case), else in that of the file dialog's chosen
  // filter, whose suffix is then appended (ResolveSaveName). Throws with the reason when
  // it cannot (another suffix, a FIFO or a device, a failed write); a file that was there
  // is then left as it was.
  void SavePicture(const QString& path, const QString& chosenFilter = {});
  // Writes the numbers of every ray of the frame as it stands to path, as the CSV of
  // quorvex-render --hits. Fails as SavePicture does.
  void ExportRayData(const QString& path);
  // Writes every ray's voxel path through the chosen grid to path, as the CSV of
  // quorvex-render --voxel-paths. Fails as SavePicture does; the grid must be chosen.
  void ExportVoxelPaths(const QString& path);
  // Writes the sweep of the frame as it stands (every other setting as shown, in the
  // picture's look and at its size and device scale, as Save picture… writes the picture)
  // to path, as quorvex-render --animation writes it with that timing (--fps, --loop).
  // Fails as SavePicture does.
  void SaveAnimation(const quorvex::Sweep& sweep, const QString& path, quorvex::AnimationTiming timing = {});
  // The quorvex-render command line that writes the frame as it stands to quorvex.png:
  // the bare program name when the PATH finds the program beside this one, else its
  // absolute path (RenderProgramWord). Copy as command refuses, in the error box, a frame
  // that no command draws (WhyNoCommandLine).
  QString RenderCommand() const;

 private:
  void OnSavePicture();
  void OnMouseAndKeys();
  void OnCopyPicture();
  void OnCopyCommand();
  void OnExportRayData();
  void OnProjectionView();
  void OnExportVoxelPaths();
  void OnSaveAnimation();
  std::optional<AnimationAnswer> AskAnimation(const quorvex::Slider& slider);
  const quorvex::RasterCanvas& SavedBitmap(quorvex::RasterCanvas& pinned) const;

  quorvex::ShownFrame& frame_;
  ImageView* img_;
  ProjectionView* view_;
  QWidget* window_;
  std::function<void()> redraw_;
  const quorvex::Slider* lastSlider_;
  BesideWindow* viewPlacement_;  // the projection view opens beside the window
  QWidget* mouseAndKeys_ = nullptr;
};
