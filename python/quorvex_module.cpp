// import quorvex: a frame's picture, rays, voxel paths and system matrix, and a
// matrix-free projector, as numpy arrays. A thin shell over products/: the keywords are
// read by the command line's own parser (products/settings_args.h), the frame is drawn
// by DrawProducts, and every number comes from products/ and geometry/; this file only
// checks Python values and copies results into arrays. Heavy work runs without the GIL.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/voxel_path.h"
#include "products/chord_projection.h"
#include "products/frame_products.h"
#include "products/projector.h"
#include "products/settings_args.h"
#include "products/system_matrix.h"
#include "products/voxel_side.h"
#include "render/raster_canvas.h"
#include "render/scene.h"
#include "render/sliders.h"

namespace py = pybind11;

namespace quorvex {
namespace {

// --- keywords: each one read by the option of quorvex-render it is named after ---

// focal_z -> --focal-z.
std::string OptionOf(std::string_view keyword) {
  std::string option = "--";
  for (char c : keyword) option += c == '_' ? '-' : c;
  return option;
}

// --focal-z -> focal_z.
std::string KeywordOf(std::string_view option) {
  std::string keyword;
  for (char c : option.substr(2)) keyword += c == '-' ? '_' : c;
  return keyword;
}

// The parser's message with the keyword where it names the option.
std::string AsKeywordMessage(std::string message, const std::string& option,
                             const std::string& keyword) {
  if (message.starts_with(option)) message.replace(0, option.size(), keyword);
  return message;
}

bool IsSliderOption(std::string_view option) {
  for (const Slider& s : kSliders) {
    if (option == s.option) return true;
  }
  return false;
}

// A Python int or numpy integer, not a bool (True is no focal angle).
bool IsInteger(py::handle value) {
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) return false;
  return !py::hasattr(value, "dtype") || py::str(value.attr("dtype").attr("kind")).cast<std::string>() != "b";
}

bool IsBool(py::handle value) {
  return PyBool_Check(value.ptr()) ||
         (py::hasattr(value, "dtype") && py::hasattr(value, "ndim") &&
          value.attr("ndim").cast<int>() == 0 &&
          py::str(value.attr("dtype").attr("kind")).cast<std::string>() == "b");
}

// The integer's decimal digits, however large it is: the parser judges the range.
std::string IntegerText(py::handle value) {
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) throw py::error_already_set();
  return py::str(index).cast<std::string>();
}

std::string Repr(py::handle value) { return py::repr(value).cast<std::string>(); }

[[noreturn]] void UnknownKeyword(const char* function, const std::string& keyword) {
  throw py::type_error(std::string(function) + "() got an unexpected keyword argument '" +
                       keyword + "'");
}

// Applies one setting keyword (a slider's, rays or chords); false when it is none.
bool ApplyKeyword(const std::string& keyword, py::handle value, FrameSettings& settings) {
  const std::string option = OptionOf(keyword);
  if (IsSliderOption(option)) {
    // A value that is no integer is given to the parser as no number at all, so that
    // the range comes from one place.
    const std::string text = IsInteger(value) ? IntegerText(value) : std::string();
    if (auto error = ApplySetting(option, text, settings)) {
      throw py::value_error(AsKeywordMessage(*error, option, keyword) + " (got " + Repr(value) + ")");
    }
    return true;
  }
  const std::string flag = "--no-" + keyword;
  if (KindOfSetting(flag) == SettingKind::Flag) {
    if (!IsBool(value)) {
      throw py::value_error(keyword + " must be True or False (got " + Repr(value) + ")");
    }
    if (!value.cast<bool>()) ApplySetting(flag, std::nullopt, settings);
    return true;
  }
  return false;
}

FrameSettings ReadSettings(const char* function, const py::kwargs& kwargs) {
  FrameSettings settings;
  for (const auto& [key, value] : kwargs) {
    const std::string keyword = py::str(key).cast<std::string>();
    if (!ApplyKeyword(keyword, value, settings)) UnknownKeyword(function, keyword);
  }
  return settings;
}

// size=(width, height) through --size's parser.
void ApplySize(py::handle size, FrameSettings& settings) {
  std::string text;
  if (py::isinstance<py::sequence>(size) && !py::isinstance<py::str>(size) && py::len(size) == 2) {
    const py::sequence wh = py::reinterpret_borrow<py::sequence>(size);
    if (IsInteger(wh[0]) && IsInteger(wh[1])) text = IntegerText(wh[0]) + "x" + IntegerText(wh[1]);
  }
  if (auto error = ApplySetting("--size", text, settings)) {
    std::string message = AsKeywordMessage(*error, "--size", "size");
    if (const auto at = message.find("WxH"); at != std::string::npos) {
      message.replace(at, 3, "(width, height)");
    }
    throw py::value_error(message + " (got " + Repr(size) + ")");
  }
}

// voxels=N, as --voxels reads it.
int ReadVoxels(py::handle value) {
  const auto side = IsInteger(value) ? ParseInteger(IntegerText(value), kMinVoxels, kMaxVoxels)
                                     : std::nullopt;
  if (!side) throw py::value_error("voxels must be " + VoxelsRange() + " (got " + Repr(value) + ")");
  return *side;
}

constexpr int kMaxThreads = 1024;

// threads=None (every core) or a count.
int ReadThreads(py::handle value) {
  if (value.is_none()) return ProjectorThreads(0);
  const auto count = IsInteger(value) ? ParseInteger(IntegerText(value), 1, kMaxThreads)
                                      : std::nullopt;
  if (!count) {
    throw py::value_error("threads must be None (every core) or an integer from 1 to " +
                          std::to_string(kMaxThreads) + " (got " + Repr(value) + ")");
  }
  return *count;
}

// --- drawing ---

std::vector<RayRecord> DrawRays(const FrameSettings& settings) {
  std::vector<RayRecord> rays;
  ProductTargets to;
  to.rays = &rays;
  const py::gil_scoped_release unlocked;
  DrawProducts(MakeScene(settings.sliders), settings.boxes, settings.width, settings.height, to);
  return rays;
}

template <class T>
py::array_t<T> NewArray(std::vector<py::ssize_t> shape) {
  return py::array_t<T>(shape);
}

// A C-order float32 array of exactly this shape, or a ValueError saying what was
// expected. Another dtype is refused rather than converted behind the caller's back;
// float32 in another memory order is copied into C order.
py::array_t<float, py::array::c_style> FloatArray(py::handle value, const char* name,
                                                  const std::vector<py::ssize_t>& shape) {
  std::string expected = "(";
  for (std::size_t k = 0; k < shape.size(); ++k) expected += (k ? ", " : "") + std::to_string(shape[k]);
  expected += ")";
  const std::string want = std::string(name) + " must be a numpy float32 array of shape " + expected;
  if (!py::isinstance<py::array>(value)) {
    throw py::value_error(want + " (got " + std::string(py::str(py::type::of(value).attr("__name__"))) + ")");
  }
  const py::array array = py::reinterpret_borrow<py::array>(value);
  if (!array.dtype().is(py::dtype::of<float>())) {
    throw py::value_error(want + " (got dtype " + std::string(py::str(array.dtype())) +
                          "; convert it with .astype(numpy.float32))");
  }
  bool same = std::size_t(array.ndim()) == shape.size();
  for (std::size_t k = 0; same && k < shape.size(); ++k) same = array.shape(py::ssize_t(k)) == shape[k];
  if (!same) {
    throw py::value_error(want + " (got shape " + std::string(py::str(value.attr("shape"))) + ")");
  }
  return py::array_t<float, py::array::c_style>::ensure(array);
}

// --- the functions ---

py::array_t<std::uint8_t> Render(py::handle size, const py::kwargs& kwargs) {
  FrameSettings settings = ReadSettings("render", kwargs);
  ApplySize(size, settings);
  const int W = settings.width, H = settings.height;
  RasterCanvas raster;
  {
    const py::gil_scoped_release unlocked;
    raster.SetSize(W, H);
    ProductTargets to;
    to.picture = &raster;
    DrawProducts(MakeScene(settings.sliders), settings.boxes, W, H, to);
  }
  py::array_t<std::uint8_t> picture = NewArray<std::uint8_t>({H, W, 3});
  std::uint8_t* out = picture.mutable_data();
  const std::uint32_t* pixels = raster.Pixels();
  // 0xFFRRGGBB words to the PNG's R, G, B bytes.
  for (std::size_t p = 0, count = std::size_t(W) * std::size_t(H); p < count; ++p) {
    *out++ = std::uint8_t(pixels[p] >> 16);
    *out++ = std::uint8_t(pixels[p] >> 8);
    *out++ = std::uint8_t(pixels[p]);
  }
  return picture;
}

py::dict Rays(const py::kwargs& kwargs) {
  const FrameSettings settings = ReadSettings("rays", kwargs);
  const std::vector<RayRecord> rays = DrawRays(settings);
  const int n = settings.sliders.gridRes;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto focal = NewArray<float>({3});
  auto grid = NewArray<float>({n, n, 3});
  auto count = NewArray<std::uint8_t>({n, n});
  auto hits = NewArray<float>({n, n, 2, 3});
  auto faces = NewArray<std::int8_t>({n, n, 2});
  auto chord = NewArray<float>({n, n});
  const Vec3 f = MakeScene(settings.sliders).focal;
  focal.mutable_at(0) = f.x, focal.mutable_at(1) = f.y, focal.mutable_at(2) = f.z;
  float* g = grid.mutable_data();
  std::uint8_t* c = count.mutable_data();
  float* h = hits.mutable_data();
  std::int8_t* fc = faces.mutable_data();
  float* ch = chord.mutable_data();
  for (const RayRecord& r : rays) {
    const std::size_t at = std::size_t(r.row) * std::size_t(n) + std::size_t(r.column);
    g[3 * at] = r.grid.x, g[3 * at + 1] = r.grid.y, g[3 * at + 2] = r.grid.z;
    c[at] = std::uint8_t(r.hits.count);
    for (int k = 0; k < 2; ++k) {
      float* p = h + 6 * at + 3 * std::size_t(k);
      const bool hit = k < r.hits.count;
      p[0] = hit ? r.hits.hits[k].x : nan;
      p[1] = hit ? r.hits.hits[k].y : nan;
      p[2] = hit ? r.hits.hits[k].z : nan;
      fc[2 * at + std::size_t(k)] = hit ? std::int8_t(r.faces.face[k]) : std::int8_t(-1);
    }
    ch[at] = ChordLength(r.hits).value_or(nan);
  }
  py::dict out;
  out["focal"] = focal;
  out["grid"] = grid;
  out["count"] = count;
  out["hits"] = hits;
  out["faces"] = faces;
  out["chord"] = chord;
  return out;
}

// One line of the voxel paths' table, laid out as the structured dtype below.
struct PathRow {
  std::int32_t row, column, step, i, j, k;
  float length;
};
static_assert(sizeof(PathRow) == 28);

py::array VoxelPaths(py::handle voxels, const py::kwargs& kwargs) {
  const int N = ReadVoxels(voxels);
  const std::vector<RayRecord> rays = DrawRays(ReadSettings("voxel_paths", kwargs));
  std::uint64_t entries = 0;
  {
    const py::gil_scoped_release unlocked;
    entries = SystemMatrixEntries(rays, N);
  }
  py::list fields;
  for (const char* name : {"row", "column", "step", "i", "j", "k"}) fields.append(py::make_tuple(name, "<i4"));
  fields.append(py::make_tuple("length", "<f4"));
  const py::object numpy = py::module_::import("numpy");
  py::array table = numpy.attr("empty")(entries, numpy.attr("dtype")(fields));
  auto* out = static_cast<PathRow*>(table.mutable_data());
  {
    const py::gil_scoped_release unlocked;
    std::vector<VoxelStep> path;
    for (const RayRecord& r : rays) {
      VoxelPath(r.focal, r.grid, N, path);
      for (std::size_t s = 0; s < path.size(); ++s) {
        *out++ = {r.row, r.column, std::int32_t(s), path[s].i, path[s].j, path[s].k, path[s].length};
      }
    }
  }
  return table;
}

constexpr std::uint64_t kDefaultMaxBytes = std::uint64_t(2) << 30;

std::uint64_t ReadMaxBytes(py::handle value) {
  if (!IsInteger(value) || py::int_(py::reinterpret_borrow<py::object>(value)) < py::int_(0)) {
    throw py::value_error("max_bytes must be an integer of at least 0 (got " + Repr(value) + ")");
  }
  const unsigned long long bytes = PyLong_AsUnsignedLongLong(py::int_(py::reinterpret_borrow<py::object>(value)).ptr());
  if (bytes == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
    PyErr_Clear();  // beyond 64 bits: no limit a machine has
    return std::numeric_limits<std::uint64_t>::max();
  }
  return bytes;
}

py::object SystemMatrix(py::handle voxels, py::handle maxBytes, const py::kwargs& kwargs) {
  const int N = ReadVoxels(voxels);
  const std::uint64_t limit = ReadMaxBytes(maxBytes);
  const FrameSettings settings = ReadSettings("system_matrix", kwargs);
  const py::object sparse = py::module_::import("scipy.sparse");
  const std::vector<RayRecord> rays = DrawRays(settings);
  const int n = RayGridSide(rays);
  std::uint64_t nnz = 0;
  {
    const py::gil_scoped_release unlocked;
    nnz = SystemMatrixEntries(rays, N);
  }
  const std::uint64_t bytes = SystemMatrixCsrBytes(n, nnz);
  if (bytes > limit) {
    PyErr_SetString(PyExc_MemoryError,
                    ("the system matrix would take " + std::to_string(bytes) + " bytes (" +
                     std::to_string(nnz) + " entries), more than max_bytes = " +
                     std::to_string(limit) + "; raise max_bytes or use Projector, which holds no matrix")
                        .c_str());
    throw py::error_already_set();
  }
  if (nnz > std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
    PyErr_SetString(PyExc_MemoryError, ("the system matrix has " + std::to_string(nnz) +
                                        " entries, more than 32-bit indices can count; use Projector")
                                           .c_str());
    throw py::error_already_set();
  }
  auto values = NewArray<float>({py::ssize_t(nnz)});
  auto columns = NewArray<std::int32_t>({py::ssize_t(nnz)});
  auto rowStarts = NewArray<std::int32_t>({py::ssize_t(n) * n + 1});
  {
    const std::span<float> v(values.mutable_data(), nnz);
    const std::span<std::int32_t> c(columns.mutable_data(), nnz);
    const std::span<std::int32_t> r(rowStarts.mutable_data(), std::size_t(n) * std::size_t(n) + 1);
    const py::gil_scoped_release unlocked;
    FillSystemMatrixCsr(rays, N, r, c, v);
  }
  const py::int_ voxelCount(std::uint64_t(N) * std::uint64_t(N) * std::uint64_t(N));
  return sparse.attr("csr_matrix")(py::make_tuple(values, columns, rowStarts),
                                   py::arg("shape") = py::make_tuple(py::int_(std::int64_t(n) * n), voxelCount));
}

// The projector: the rays of one frame and a voxel grid, no matrix.
struct Projector {
  std::vector<RayRecord> rays;
  int N = 0;
  int n = 0;
  int threads = 1;

  py::array_t<float> Forward(py::handle volume) const {
    const auto in = FloatArray(volume, "volume", {N, N, N});
    auto out = NewArray<float>({n, n});
    const std::span<const float> v(in.data(), std::size_t(in.size()));
    const std::span<float> p(out.mutable_data(), std::size_t(out.size()));
    const py::gil_scoped_release unlocked;
    ForwardProject(rays, N, v, p, threads);
    return out;
  }

  py::array_t<float> Back(py::handle projection) const {
    const auto in = FloatArray(projection, "projection", {n, n});
    auto out = NewArray<float>({N, N, N});
    const std::span<const float> p(in.data(), std::size_t(in.size()));
    const std::span<float> v(out.mutable_data(), std::size_t(out.size()));
    const py::gil_scoped_release unlocked;
    BackProject(rays, N, p, v, threads);
    return out;
  }

  py::tuple Shape() const {
    return py::make_tuple(py::int_(std::int64_t(n) * n),
                          py::int_(std::int64_t(N) * std::int64_t(N) * std::int64_t(N)));
  }
};

Projector MakeProjector(py::handle voxels, py::handle threads, const py::kwargs& kwargs) {
  Projector p;
  p.N = ReadVoxels(voxels);
  p.threads = ReadThreads(threads);
  const FrameSettings settings = ReadSettings("Projector", kwargs);
  p.rays = DrawRays(settings);
  p.n = settings.sliders.gridRes;
  return p;
}

py::object AsLinearOperator(py::object self) {
  const Projector& p = self.cast<const Projector&>();
  const py::object linalg = py::module_::import("scipy.sparse.linalg");
  const py::object numpy = py::module_::import("numpy");
  const py::object float32 = numpy.attr("float32");
  const py::tuple volumeShape = py::make_tuple(p.N, p.N, p.N);
  const py::tuple projectionShape = py::make_tuple(p.n, p.n);
  // The operator's vectors may come in any dtype a solver uses: they are converted to
  // float32 here, as the operator's dtype says.
  const py::cpp_function matvec([self, numpy, float32, volumeShape](py::object x) {
    const py::object v = numpy.attr("ascontiguousarray")(x, float32).attr("reshape")(volumeShape);
    return self.cast<const Projector&>().Forward(v).attr("ravel")();
  });
  const py::cpp_function rmatvec([self, numpy, float32, projectionShape](py::object y) {
    const py::object q = numpy.attr("ascontiguousarray")(y, float32).attr("reshape")(projectionShape);
    return self.cast<const Projector&>().Back(q).attr("ravel")();
  });
  return linalg.attr("LinearOperator")(py::arg("shape") = p.Shape(), py::arg("matvec") = matvec,
                                       py::arg("rmatvec") = rmatvec, py::arg("dtype") = float32);
}

// An angle in whole degrees, of any size, as the slider's position: -180 ... 179.
int SliderAngle(py::handle angle) {
  if (!IsInteger(angle)) {
    throw py::value_error("angles must be whole degrees, as the sliders are (got " + Repr(angle) + ")");
  }
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(angle.ptr()));
  const py::object turned = py::reinterpret_steal<py::object>(
      PyNumber_Remainder(index.ptr(), py::int_(360).ptr()));  // 0 ... 359, Python's sign rule
  if (!turned) throw py::error_already_set();
  const int degrees = turned.cast<int>();
  return degrees >= 180 ? degrees - 360 : degrees;
}

py::array_t<float> Sinogram(py::handle angles, py::handle slider, py::handle voxels, py::handle volume,
                            py::handle threads, const py::kwargs& kwargs) {
  // The slider: one of the six angle settings.
  const Slider* turned = nullptr;
  std::string choices;
  for (const Slider& s : kSliders) {
    if (s.unit != SliderUnit::Degrees) continue;
    const std::string keyword = KeywordOf(s.option);
    choices += (choices.empty() ? "" : ", ") + keyword;
    if (py::isinstance<py::str>(slider) && slider.cast<std::string>() == keyword) turned = &s;
  }
  if (turned == nullptr) {
    throw py::value_error("slider must be one of " + choices + " (got " + Repr(slider) + ")");
  }
  const std::string sliderKeyword = KeywordOf(turned->option);
  if (kwargs.contains(sliderKeyword)) {
    throw py::type_error("sinogram() got " + sliderKeyword + " both as the slider and as a keyword");
  }
  FrameSettings settings = ReadSettings("sinogram", kwargs);
  std::vector<int> positions;
  for (py::handle a : py::iter(angles)) positions.push_back(SliderAngle(a));
  const int workers = ReadThreads(threads);
  const int n = settings.sliders.gridRes;

  int N = 0;
  py::array_t<float, py::array::c_style> in;
  if (!volume.is_none()) {
    if (!voxels.is_none()) {
      N = ReadVoxels(voxels);
    } else if (py::isinstance<py::array>(volume) && py::reinterpret_borrow<py::array>(volume).ndim() == 3) {
      N = ReadVoxels(py::int_(py::reinterpret_borrow<py::array>(volume).shape(0)));
    } else {
      throw py::value_error("volume must be a numpy float32 array of shape (N, N, N) (got " + Repr(volume.attr("__class__")) + ")");
    }
    in = FloatArray(volume, "volume", {N, N, N});
  } else if (!voxels.is_none()) {
    ReadVoxels(voxels);
  }

  auto out = NewArray<float>({py::ssize_t(positions.size()), n, n});
  float* stack = out.mutable_data();
  const float* v = volume.is_none() ? nullptr : in.data();
  const py::gil_scoped_release unlocked;
  const std::size_t cells = std::size_t(n) * std::size_t(n);
  std::vector<RayRecord> rays;
  for (std::size_t a = 0; a < positions.size(); ++a) {
    settings.sliders.*(turned->position) = positions[a];
    ProductTargets to;
    to.rays = &rays;
    DrawProducts(MakeScene(settings.sliders), settings.boxes, settings.width, settings.height, to);
    const std::span<float> slice(stack + a * cells, cells);
    if (v == nullptr) {
      const std::vector<float> chords = ChordLengthGrid(rays);
      std::copy(chords.begin(), chords.end(), slice.begin());
    } else {
      ForwardProject(rays, N, {v, std::size_t(N) * N * N}, slice, workers);
    }
  }
  return out;
}

// --- what help() shows ---

std::string SettingsDoc() {
  std::string text =
      "Settings are keyword arguments named after quorvex-render's options, with the same\n"
      "ranges and defaults (whole numbers only):\n\n";
  for (const Slider& s : kSliders) {
    text += "    " + KeywordOf(s.option) + ": " + s.help + ", " + std::to_string(s.min) + " ... " +
            std::to_string(s.max) + " (default " + std::to_string(s.start) + ")\n";
  }
  text +=
      "    rays: draw the rays (default True)\n"
      "    chords: draw the chords through the cube (default True)\n\n"
      "An unknown keyword raises TypeError; a value out of range or not an integer raises\n"
      "ValueError with the range.\n";
  return text;
}

}  // namespace
}  // namespace quorvex

PYBIND11_MODULE(quorvex, m) {
  using namespace quorvex;
  const std::string settings = SettingsDoc();
  m.doc() = "Quorvex: a cube with corners at +-100, a focal point F and an n x n grid of rays,\n"
            "each the line through F and a grid point; where each line crosses the cube, and\n"
            "its exact path through an N x N x N voxel grid over the cube.\n\n"
            "Arrays are C-order; float32 for coordinates and lengths; volumes are indexed\n"
            "[z, y, x] (voxel (i, j, k) at volume[k, j, i]); ray (row, column) of the grid\n"
            "is entry [row, column] of an (n, n) array and row row * n + column of a matrix.\n\n" +
            settings;
  m.attr("__version__") = QUORVEX_VERSION;

  m.def("render", &Render, py::arg("size") = py::make_tuple(400, 300),
        (R"(render(size=(400, 300), **settings) -> numpy.ndarray

The picture quorvex-render --output draws: a uint8 array of shape (height, width, 3),
RGB, equal to the PNG's pixels. size is (width, height), each 0 ... 16384.

)" + settings).c_str());

  m.def("rays", &Rays,
        (R"(rays(**settings) -> dict

Every ray's numbers, equal bit for bit to quorvex-render --hits:
    focal: float32 (3,), the focal point
    grid: float32 (n, n, 3), each ray's grid point
    count: uint8 (n, n), how many crossings of the cube (0, 1 or 2)
    hits: float32 (n, n, 2, 3), the crossings, NaN where there is none
    faces: int8 (n, n, 2), 0 ... 5 for x-, x+, y-, y+, z-, z+; -1 where there is no hit
    chord: float32 (n, n), the distance between the two crossings, NaN without two

)" + settings).c_str());

  m.def("voxel_paths", &VoxelPaths, py::arg("voxels"),
        (R"(voxel_paths(voxels, **settings) -> numpy.ndarray

Every ray's path through the voxels x voxels x voxels grid (1 ... 1024) over the cube, as
quorvex-render --voxel-paths writes it: a structured array with the fields row, column,
step, i, j, k (int32) and length (float32), one entry per voxel a line runs through,
ray after ray (row-major), then along the line from the focal point.

)" + settings).c_str());

  m.def("system_matrix", &SystemMatrix, py::arg("voxels"), py::arg("max_bytes") = kDefaultMaxBytes,
        (R"(system_matrix(voxels, max_bytes=2**31, **settings) -> scipy.sparse.csr_matrix

The entries of quorvex-render --system-matrix as a float32 CSR matrix of shape
(n**2, voxels**3): row row * n + column for each ray, column (k * N + j) * N + i for
each voxel, each entry the length of the ray's line in the voxel. Within a row the
entries come in the path's order (has_sorted_indices may be False).

Before allocating it counts the entries; when 8 * nnz + 4 * (n**2 + 1) bytes exceed
max_bytes it raises MemoryError with that estimate. Needs scipy.

)" + settings).c_str());

  py::class_<Projector>(m, "Projector", R"(Projector(voxels, threads=None, **settings)

The system matrix of a frame as an operator, without the matrix: each product walks the
rays' exact voxel paths again (the paths of voxel_paths, the entries of system_matrix).

    forward(volume): volume float32 (N, N, N) indexed [z, y, x] -> float32 (n, n), each
        ray's sum of length * voxel value along its path
    back(projection): projection float32 (n, n) -> float32 (N, N, N), the transpose
    shape: (n**2, N**3), as a LinearOperator's
    as_linear_operator(): a scipy.sparse.linalg.LinearOperator

Input of another dtype is refused with ValueError (convert with .astype(numpy.float32));
float32 input that is not C-contiguous is copied. Sums are added in double and rounded
once to float32: forward per ray in the order of its path, back per voxel in ray order
(row-major), then step. The work is shared among threads (None: every core) without the
GIL, and the bits do not depend on how many there are. Back holds N**3 doubles while it
sums.
)")
      .def(py::init(&MakeProjector), py::arg("voxels"), py::arg("threads") = py::none(),
           ("Makes the projector of a frame's rays on a voxels**3 grid (1 ... 1024).\n\n" + settings).c_str())
      .def("forward", &Projector::Forward, py::arg("volume"),
           R"(forward(volume) -> numpy.ndarray

volume: float32 (N, N, N), indexed [z, y, x]. Returns float32 (n, n): for each ray, the
sum along its voxel path of length * volume value, in double, rounded once.)")
      .def("back", &Projector::Back, py::arg("projection"),
           R"(back(projection) -> numpy.ndarray

projection: float32 (n, n). Returns float32 (N, N, N) indexed [z, y, x]: for each voxel,
the sum over the rays whose path holds it of length * projection value, in double, in
ray order, rounded once. The transpose (adjoint) of forward.)")
      .def_property_readonly("shape", &Projector::Shape, "(n**2, N**3): rays by voxels")
      .def_readonly("voxels", &Projector::N, "N, the voxel grid's side")
      .def_readonly("grid_res", &Projector::n, "n, the rays along each side of the grid")
      .def_readonly("threads", &Projector::threads, "the threads each product runs on")
      .def("as_linear_operator", &AsLinearOperator,
           R"(as_linear_operator() -> scipy.sparse.linalg.LinearOperator

The projector as a float32 LinearOperator of shape (n**2, N**3): matvec is forward on
the vector seen as an (N, N, N) volume, rmatvec is back. Its vectors are converted to
float32 (solvers hand over float64). Needs scipy.)")
      .def("__repr__", [](const Projector& p) {
        return "quorvex.Projector(voxels=" + std::to_string(p.N) + ", grid_res=" + std::to_string(p.n) +
               ", threads=" + std::to_string(p.threads) + ")";
      });

  m.def("sinogram", &Sinogram, py::arg("angles"), py::arg("slider") = "focal_z",
        py::arg("voxels") = py::none(), py::arg("volume") = py::none(), py::arg("threads") = py::none(),
        (R"(sinogram(angles, slider="focal_z", voxels=None, volume=None, threads=None, **settings) -> numpy.ndarray

A float32 stack of shape (len(angles), n, n), one frame per angle with the slider set
to it:
    without a volume, each ray's chord length through the cube, 0 where there is none
        (the values of quorvex-render --projection-data);
    with a volume (float32 (N, N, N), indexed [z, y, x]), Projector(N).forward(volume);
        voxels, when given, must be its side.
slider is one of focal_z, focal_y, focal_x, cam_x, cam_y, cam_z. Angles are whole
degrees, as the sliders are, of any sign and size, taken into -180 ... 179 modulo 360,
so range(360) turns the setting once round. The slider's own keyword cannot be given too.

)" + settings).c_str());
}
