// ProjectionActions: the projection view's menu and keys, the main picture's conventions:
// Save picture… (its PNG, as quorvex-render --projection writes it), Copy picture,
// Export numbers… (the chord lengths as quorvex-render --projection-data writes them),
// and the span of its colors, from 0 or from the shortest chord to the longest.
#pragma once

#include <functional>

#include <QObject>
#include <QString>

#include "products/shown_frame.h"

class ProjectionView;
class QAction;
class QActionGroup;

class ProjectionActions : public QObject {
  Q_OBJECT

 public:
  // The actions go on view (its menu, and its keys while it has the focus); redraw draws
  // the frame again, as the window does on any change.
  ProjectionActions(quorvex::ShownFrame& frame, ProjectionView* view, std::function<void()> redraw);

  QAction* savePictureAction;  // Ctrl+S
  QAction* copyPictureAction;  // Ctrl+C
  QAction* exportNumbersAction;
  // The submenu "0 to the longest" (checked at the start) and "Shortest to longest",
  // each holding its ProjectionRange as data.
  QAction* colorRangeAction;
  QActionGroup* colorRanges;

  // Chooses the span of the colors and draws again.
  void SetColorRange(quorvex::ProjectionRange range);
  // Writes the projection as it is shown to path as a PNG. Throws with the reason when it
  // cannot; a file that was there is then left as it was.
  void SavePicture(const QString& path);
  // Writes the chord lengths of the frame to path as a NumPy array. Fails as SavePicture.
  void ExportNumbers(const QString& path);

 private:
  void OnSavePicture();
  void OnCopyPicture();
  void OnExportNumbers();

  quorvex::ShownFrame& frame_;
  ProjectionView* view_;
  std::function<void()> redraw_;
};
