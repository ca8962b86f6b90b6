// BM_DrawScene: TMForm::DrawScene on a shown window whose image is 1600 x 1200, with the
// sliders of the frame benchmarks: the labels' captions, the frame and the repaint; on a
// screen of ratio 1, and of ratio 2, where the frame is drawn 2 times as fine.
#include "bench/scene_window_bench.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QScreen>
#include <QSlider>
#include <QString>

#include "app/ray_pinning.h"
#include "app/tmform.h"
#include "bench/allocation_count.h"
#include "bench/bench_scene.h"
#include "render/sliders.h"

namespace quorvex::bench {

namespace {

constexpr int kImageWidth = 1600;
constexpr int kImageHeight = 1200;

void BM_DrawScene(benchmark::State& state, bool pinned, int screen) {
  const QList<QScreen*> screens = QGuiApplication::screens();
  if (screen >= screens.size()) {
    state.SkipWithError("the benchmarks' second screen is missing (kBenchScreens)");
    return;
  }
  TMForm form;
  form.setScreen(screens[screen]);
  form.move(screens[screen]->geometry().topLeft());
  const SliderPositions s = FrameSliders();
  const CheckBoxes boxes = FrameBoxes();
  for (const Slider& slider : kSliders) {
    form.findChild<QSlider*>(QString::fromLatin1(slider.control))->setValue(s.*slider.position);
  }
  form.CBray->setChecked(boxes.CBray);
  form.CBrisc->setChecked(boxes.CBrisc);

  // The image follows the window's edges: grow the window by what the image lacks.
  form.show();
  QApplication::processEvents();
  form.resize(form.width() + kImageWidth - form.img->width(),
              form.height() + kImageHeight - form.img->height());
  QApplication::processEvents();
  if (form.img->width() != kImageWidth || form.img->height() != kImageHeight || !form.isVisible()) {
    state.SkipWithError(QStringLiteral("the image is %1 x %2, not 1600 x 1200 on a shown window")
                            .arg(form.img->width())
                            .arg(form.img->height())
                            .toUtf8()
                            .constData());
    return;
  }
  const int K = form.img->DrawScale();
  if (K != int(screens[screen]->devicePixelRatio())) {
    state.SkipWithError(QStringLiteral("the window draws at %1 on a screen of ratio %2")
                            .arg(K)
                            .arg(screens[screen]->devicePixelRatio())
                            .toUtf8()
                            .constData());
    return;
  }
  if (pinned) {
    // The ray in the middle of the grid: every redraw then draws its pin and writes its text.
    form.pinning->PinCell({32, 32});
    if (!form.pinning->PinnedRay()) {
      state.SkipWithError("no ray was pinned");
      return;
    }
  }
  form.DrawScene();

  const int before = form.redrawCount();
  const AllocationCount allocations;
  for (auto _ : state) {
    form.DrawScene();
  }
  allocations.Report(state);
  if (form.redrawCount() - before != state.iterations()) state.SkipWithError("a redraw did not run");
  benchmark::DoNotOptimize(form.img->Bitmap().Pixels());
}

}  // namespace

void RegisterSceneWindowBenchmark() {
  benchmark::RegisterBenchmark("BM_DrawScene/1600x1200", BM_DrawScene, false, 0)->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_DrawScene/1600x1200/pinned", BM_DrawScene, true, 0)
      ->Unit(benchmark::kMicrosecond);
  benchmark::RegisterBenchmark("BM_DrawScene/1600x1200/ratio2", BM_DrawScene, false, 1)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace quorvex::bench
