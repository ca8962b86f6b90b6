// quorvex.sinogram and the operators of many frames: the frames of one angle slider
// turned, or of a list of settings, each drawn without the GIL.
#include "python/sinogram.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "products/chord_projection.h"
#include "products/frame_products.h"
#include "products/projector.h"
#include "python/arguments.h"
#include "python/arrays.h"
#include "python/interrupts.h"
#include "python/keywords.h"
#include "python/python_values.h"
#include "python/setting_keywords.h"
#include "render/scene.h"

namespace quorvex::python {

namespace {

// The frames of a turned slider: the settings, the slider and its positions.
struct TurnedFrames {
  // DrawFrame writes into these settings, so after a drawing the turned slider holds the position
  // of the last frame drawn.
  FrameSettings settings;
  // Points into kSliders and is set before a TurnedFrames is built, so DrawFrame uses it without a
  // null check.
  const Slider* turned;
  std::vector<int> positions;
};

// The slider is settled first, then the keywords, then the angles: a wrong name or setting raises
// before anything is taken from an iterator the caller passed. function only names the caller in
// the errors raised here and is handed on to ReadSettings.
TurnedFrames ReadTurnedFrames(const char* function, py::handle angles, py::handle slider,
                              const py::kwargs& kwargs) {
  // The slider: one of the six angle settings.
  const Slider* turned = nullptr;
  std::string choices;
  // No break at a match: the loop also gathers the full list of choices for the error below.
  for (const Slider& s : kSliders) {
    if (s.unit != SliderUnit::Degrees) continue;
    const std::string keyword = KeywordOf(s.option);
    choices += (choices.empty() ? "" : ", ") + keyword;
    // Compared as str, so that a str UTF-8 cannot carry is only another wrong name.
    if (py::isinstance<py::str>(slider) &&
        PyUnicode_CompareWithASCIIString(slider.ptr(), keyword.c_str()) == 0) {
      turned = &s;
    }
  }
  if (turned == nullptr) {
    throw py::value_error("slider must be one of " + choices + " (got " + Repr(slider) + ")");
  }
  const std::string sliderKeyword = KeywordOf(turned->option);
  // Without this check the keyword's value would be lost, since DrawFrame overwrites that slider
  // for every frame.
  if (kwargs.contains(sliderKeyword)) {
    throw py::type_error(std::string(function) + "() got " + sliderKeyword +
                         " both as the slider and as a keyword");
  }
  TurnedFrames frames{ReadSettings(function, kwargs), turned, {}};
  // An iterator may be endless (itertools.count()): Ctrl-C ends the reading.
  for (py::handle a : py::iter(angles)) {
    frames.positions.push_back(SliderAngle(a));
    CheckSignals();
  }
  return frames;
}

// The rays of frame a, drawn into rays.
void DrawFrame(TurnedFrames& frames, std::size_t a, std::vector<RayRecord>& rays) {
  // The position is replaced, not added to: with positions 10 and 30, frame 1 is drawn at 30, not
  // 40. Frames can therefore be drawn in any order.
  frames.settings.sliders.*(frames.turned->position) = frames.positions[a];
  ProductTargets to;
  to.rays = &rays;
  DrawProducts(MakeScene(frames.settings.sliders), frames.settings.boxes, frames.settings.width,
               frames.settings.height, to);
}

}  // namespace

py::array_t<float> Sinogram(py::handle angles, py::handle slider, py::handle voxels, py::handle volume,
                            py::handle threads, const py::kwargs& kwargs) {
  TurnedFrames frames = ReadTurnedFrames("sinogram", angles, slider, kwargs);
  const FrameSettings& settings = frames.settings;
  const std::vector<int>& positions = frames.positions;
  const int n = settings.sliders.gridRes;
  const int workers = UsableProjectorThreads(ReadThreads(threads), std::size_t(n) * std::size_t(n));

  int N = 0;
  // Declared out here because v points into its data for the whole loop, and before the GIL's
  // release so that it is destroyed after the GIL is taken back.
  py::array_t<float, py::array::c_style> in;
  if (!volume.is_none()) {
    // Given voxels win. Otherwise the first axis sets N, so a (64, 32, 32) array gives 64 and is
    // then held against the shape (64, 64, 64).
    if (!voxels.is_none()) {
      N = ReadVoxels(voxels);
    } else if (py::isinstance<py::array>(volume) && py::reinterpret_borrow<py::array>(volume).ndim() == 3) {
      N = ReadVoxels(py::int_(py::reinterpret_borrow<py::array>(volume).shape(0)));
    } else {
      throw py::value_error("volume must be a numpy float32 array of shape (N, N, N) (got " + Repr(volume.attr("__class__")) + ")");
    }
    in = FloatArray(volume, "volume", {N, N, N});
  } else if (!voxels.is_none()) {
    // The result is dropped: chord lengths need no N, and the argument is read just for the errors
    // that reading it may raise.
    ReadVoxels(voxels);
  }

  // With no angles the loop below does not run and the result has shape (0, n, n).
  auto out = NewArray<float>({py::ssize_t(positions.size()), n, n});
  float* stack = out.mutable_data();
  const float* v = volume.is_none() ? nullptr : in.data();
  // Held to the end of the function, so the loop works on raw pointers taken beforehand and
  // touches no Python object.
  const py::gil_scoped_release unlocked;
  const std::size_t cells = std::size_t(n) * std::size_t(n);
  std::vector<RayRecord> rays;
  SignalPoll poll;
  for (std::size_t a = 0; a < positions.size(); ++a) {
    poll();
    DrawFrame(frames, a, rays);
    // Frame a fills the n * n floats from a * cells on: with n = 4, frame 2 starts at 32.
    const std::span<float> slice(stack + a * cells, cells);
    if (v == nullptr) {
      const std::vector<float> chords = ChordLengthGrid(rays);
      // The copy checks no bounds: it relies on the grid having no more than n * n values, or it
      // would run into the next frame's slice.
      std::copy(chords.begin(), chords.end(), slice.begin());
    } else {
      // The cast comes first so that the whole product is computed in size_t: N = 1300 gives
      // 2,197,000,000, more than a 32-bit int holds.
      ForwardProject(rays, N, {v, std::size_t(N) * N * N}, slice, workers);
    }
  }
  return out;
}

Projector SinogramOperator(py::handle angles, py::handle slider, py::handle voxels,
                           py::handle threads, const py::kwargs& kwargs) {
  TurnedFrames frames = ReadTurnedFrames("sinogram_operator", angles, slider, kwargs);
  const int N = ReadVoxels(voxels);
  const int requested = ReadThreads(threads);
  // Sinogram returns an empty stack for no angles, but an operator is refused, before any drawing.
  if (frames.positions.empty()) throw py::value_error("sinogram_operator needs at least one angle");
  // Outlives the block below, whose end takes the GIL back before the Projector is built.
  ScannerRays scanner;
  {
    const py::gil_scoped_release unlocked;
    SignalPoll poll;
    // Starts without rays; the loop then appends each frame in the order of positions, which is
    // what makes the angle the first axis of projectionShape.
    scanner = FrameScannerRays({}, N);
    std::vector<RayRecord> rays;
    for (std::size_t a = 0; a < frames.positions.size(); ++a) {
      poll();
      DrawFrame(frames, a, rays);
      AppendFrameRays(scanner, rays);
    }
  }
  const int n = frames.settings.sliders.gridRes;
  Projector p = ScannerProjector(std::move(scanner), requested);
  p.projectionShape = {py::ssize_t(frames.positions.size()), n, n};
  return p;
}

// Works in two passes: every frame's settings are read and checked with the GIL held, then all are
// drawn without it. An error in the last dict thus costs no drawing.
Projector FramesProjector(int N, int requested, py::handle frames, const py::dict& common) {
  // Each frame's keywords over the common ones, read as the settings of a call would be.
  std::vector<FrameSettings> settings;
  // A str or bytes has __iter__ too, so it is refused by name. A lone dict gets through here, but
  // iterating it yields its keys, and a str key is refused below as frame 0.
  if (py::isinstance<py::str>(frames) || py::isinstance<py::bytes>(frames) ||
      !py::hasattr(frames, "__iter__")) {
    throw py::type_error("frames must be a sequence of dicts of settings (got " +
                         Repr(frames.attr("__class__")) + ")");
  }
  for (py::handle frame : py::iter(frames)) {
    if (!py::isinstance<py::dict>(frame)) {
      // One entry is pushed per frame, so the size is the index of the frame being read; after the
      // push below it is size() - 1.
      throw py::type_error("frames must be a sequence of dicts of settings (frame " +
                           std::to_string(settings.size()) + " is " + Repr(frame.attr("__class__")) + ")");
    }
    // A copy: py::dict(common) would be common itself, and each frame's keywords would
    // stay on for the frames after it.
    py::dict merged = common.attr("copy")();
    // The frame's value wins: focal_z 5 in common and 7 in the frame gives 7.
    for (const auto item : py::reinterpret_borrow<py::dict>(frame)) merged[item.first] = item.second;
    settings.push_back(ReadSettings("Projector", py::reinterpret_borrow<py::kwargs>(merged)));
    // Frame 0 is compared with itself and passes; matching every later one with it makes all
    // equal, as the single n in projectionShape requires.
    const int n = settings.back().sliders.gridRes, first = settings.front().sliders.gridRes;
    if (n != first) {
      throw py::value_error("every frame needs the same grid_res (frame 0 has " + std::to_string(first) +
                            ", frame " + std::to_string(settings.size() - 1) + " has " +
                            std::to_string(n) + ")");
    }
    CheckSignals();
  }
  // Also guards the front() further down, which is undefined on an empty vector.
  if (settings.empty()) throw py::value_error("frames needs at least one frame");
  ScannerRays scanner;
  {
    const py::gil_scoped_release unlocked;
    SignalPoll poll;
    scanner = FrameScannerRays({}, N);
    std::vector<RayRecord> rays;
    for (const FrameSettings& s : settings) {
      poll();
      ProductTargets to;
      to.rays = &rays;
      DrawProducts(MakeScene(s.sliders), s.boxes, s.width, s.height, to);
      AppendFrameRays(scanner, rays);
    }
  }
  const int n = settings.front().sliders.gridRes;
  Projector p = ScannerProjector(std::move(scanner), requested);
  p.projectionShape = {py::ssize_t(settings.size()), n, n};
  return p;
}

}  // namespace quorvex::python
