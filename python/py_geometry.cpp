// The scanner's geometry in Python: reading shapes, boxes, views and rays into the
// structs of geometry/ and products/, and copying paths and matrices out into numpy.
#include "python/py_geometry.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "geometry/scanner_rays.h"
#include "products/frame_products.h"
#include "python/arrays.h"
#include "python/functions.h"
#include "python/interrupts.h"
#include "python/keywords.h"
#include "python/python_values.h"

namespace quorvex::python {
namespace {

// Turns Python's description of a volume and its rays into VolumeGeometry and ScannerRays, and
// these back into tuples, numpy arrays and scipy matrices. Small helpers convert and check single
// arguments; ReadScannerRays removes the keywords it knows from the dict, and its callers here
// then pass the rest to RefuseLeftovers. Shapes, corners and voxel sizes are z, y, x in Python but
// x, y, z in the structs, while points of views and rays are x, y, z in both. The path table and
// the matrix each count their entries first, then allocate and fill in a second walk.
py::object Numpy() { return py::module_::import("numpy"); }

std::string ShapeText(const py::array& a) { return py::str(a.attr("shape")); }

// value as a C-order float64 array (any real numbers numpy converts), or ValueError
// naming it. Complex, text and objects numpy cannot read as float64 are refused.
py::array_t<double, py::array::c_style> Doubles(py::handle value, const std::string& name) {
  // Whatever fails in here, numpy's own conversion or the test of the kind, ends at the one throw
  // below, so the caller sees a single message. The empty text of the inner value_error is
  // discarded.
  try {
    // Converted without a dtype first, so that the kind shows what the value really holds. Asking
    // for float64 at once would turn True into 1 and the text "1.5" into a number.
    const py::object array = Numpy().attr("asarray")(value);
    const char kind = py::reinterpret_borrow<py::array>(array).dtype().kind();
    // Floats and signed or unsigned integers pass. A Python integer too big for 64 bits becomes an
    // object array, kind O, and is refused here.
    if (kind != 'f' && kind != 'i' && kind != 'u') throw py::value_error("");
    // asarray keeps a 0-d array 0-d, where ascontiguousarray would make it 1-d.
    return py::array_t<double, py::array::c_style>::ensure(Numpy().attr("asarray")(
        array, py::arg("dtype") = Numpy().attr("float64"), py::arg("order") = "C"));
  } catch (const py::error_already_set&) {
  } catch (const py::value_error&) {
  }
  throw py::value_error(name + " must be real numbers (got " + Repr(value) + ")");
}

// Every value finite, or ValueError naming what holds one that is not.
void CheckFinite(const py::array_t<double, py::array::c_style>& a, const std::string& name) {
  // The array is contiguous, so one run over size() values covers it whatever its number of axes.
  const double* v = a.data();
  for (py::ssize_t k = 0; k < a.size(); ++k) {
    if (!std::isfinite(v[k])) throw py::value_error(name + " holds a NaN or infinite number");
  }
}

// One number, or per-axis numbers: a scalar or `count` of them, finite.
std::vector<double> Numbers(py::handle value, const std::string& name, std::size_t count) {
  // With count 3, the number 2 gives {2, 2, 2} and [1, 2, 3] is kept as it is. With count 1, a
  // list of one number does as well as the number.
  const auto a = Doubles(value, name);
  if (a.ndim() > 1 || (a.ndim() == 1 && std::size_t(a.size()) != count)) {
    throw py::value_error(name + " must be a number or " + std::to_string(count) +
                          " of them (got shape " + ShapeText(a) + ")");
  }
  CheckFinite(a, name);
  // There is a first value to read: a 0-d array holds one, and an empty 1-d array has been refused
  // for its length. The scalar fills all places, and a sequence then replaces them.
  std::vector<double> out(count, a.data()[0]);
  if (a.ndim() == 1) out.assign(a.data(), a.data() + count);
  return out;
}

// A count of at least 1 and at most most: an integer, not a bool.
int Count(py::handle value, const std::string& name, long most) {
  if (IsInteger(value)) {
    const py::int_ v = IndexOf(value);
    // Compared as Python integers, which do not overflow, so 10**30 is refused for its range; the
    // cast to int comes only once the value is known to be within most.
    if (v >= py::int_(1) && v <= py::int_(most)) return v.cast<int>();
  }
  throw py::value_error(name + " must be whole numbers from 1 to " + std::to_string(most) +
                        " (got " + Repr(value) + ")");
}

// Two counts: a sequence of two integers.
std::array<int, 2> Pair(py::handle value, const std::string& name, long most) {
  // Text is ruled out by itself because a string of two characters is also a sequence of length 2.
  if (!py::isinstance<py::sequence>(value) || py::isinstance<py::str>(value) ||
      py::len(value) != 2) {
    throw py::value_error(name + " must be two whole numbers (got " + Repr(value) + ")");
  }
  const py::sequence s = py::reinterpret_borrow<py::sequence>(value);
  return {Count(s[0], name, most), Count(s[1], name, most)};
}

Vec3d Xyz(const double* v) { return {v[0], v[1], v[2]}; }

// An (R, width) float64 array of finite numbers.
py::array_t<double, py::array::c_style> Rows(py::handle value, const std::string& name,
                                             py::ssize_t width) {
  const auto a = Doubles(value, name);
  // ndim is tested first, since a 1-d array has no shape(1). A single row must still be 2-d: three
  // numbers are refused for width 3, while shape (1, 3) passes.
  if (a.ndim() != 2 || a.shape(1) != width || a.shape(0) < 1) {
    throw py::value_error(name + " must have shape (R, " + std::to_string(width) +
                          ") with R >= 1 (got shape " + ShapeText(a) + ")");
  }
  CheckFinite(a, name);
  return a;
}

// A row holds source, centre, u and v, three numbers each, so view r starts at 12 * r.
// ScannerState and TrajectoryArray write the same order, which is why a trajectory's rows can be
// read back here.
std::vector<View> ReadViews(py::handle value, const std::string& name) {
  const auto a = Rows(value, name, 12);
  std::vector<View> views(std::size_t(a.shape(0)));
  for (std::size_t r = 0; r < views.size(); ++r) {
    const double* v = a.data() + 12 * r;
    views[r] = {Xyz(v), Xyz(v + 3), Xyz(v + 6), Xyz(v + 9)};
  }
  return views;
}

// None counts as not given, but the key is removed all the same, so that RefuseLeftovers does not
// report it later.
std::optional<py::object> Take(py::dict& kwargs, const char* key) {
  if (!kwargs.contains(key)) return std::nullopt;
  // Holds a reference of its own, so the value lives on after the dict drops its entry on the next
  // line.
  py::object value = kwargs[key];
  PyDict_DelItemString(kwargs.ptr(), key);
  if (value.is_none()) return std::nullopt;
  return value;
}

// Points on a face count as inside. The test is written as a negation so that a NaN coordinate,
// which fails both comparisons, is outside.
bool InClosedBox(const VolumeBox& box, const Vec3d& p) {
  for (int a = 0; a < 3; ++a) {
    if (!(p[a] >= box.lo[a] && p[a] <= box.hi[a])) return false;
  }
  return true;
}

// Struct order to Python order: {1, 2, 3} becomes (3, 2, 1).
py::tuple ZyxOf(const Vec3d& v) { return py::make_tuple(v[2], v[1], v[0]); }

}  // namespace

// Reports the first keyword left over; with an empty dict the loop does not run and the function
// just returns. Call it after ReadScannerRays, which would otherwise still have its own keywords
// in the dict.
void RefuseLeftovers(const char* function, const py::dict& kwargs) {
  for (const auto& item : kwargs) {
    throw py::type_error(std::string(function) + "() got an unexpected keyword argument " +
                         Repr(item.first));
  }
}

// The box is placed in one of three ways: by voxel_size, centred on the origin; by its corners lo
// and hi; or, with none of them, as a fixed cube. The conflicts are settled before a number is
// read, and VolumeBoxFault judges the finished box whichever way it was made.
VolumeGeometry MakeVolumeGeometry(py::handle shape, py::handle voxelSize, py::handle lo,
                                  py::handle hi) {
  VolumeBox box{};
  // shape: (nz, ny, nx), or one count for all three.
  if (IsInteger(shape)) {
    const int n = Count(shape, "shape", kMaxBoxVoxels);
    box.n = {n, n, n};
  } else {
    // Text of three characters would pass the length test, so strings are refused by type.
    if (!py::isinstance<py::sequence>(shape) || py::isinstance<py::str>(shape) ||
        py::len(shape) != 3) {
      throw py::value_error("shape must be (nz, ny, nx), whole numbers from 1 to 4096 (got " +
                            Repr(shape) + ")");
    }
    const py::sequence s = py::reinterpret_borrow<py::sequence>(shape);
    // Reversed into struct order: shape=(10, 20, 30) gives n = {30, 20, 10}.
    for (int a = 0; a < 3; ++a) box.n[std::size_t(2 - a)] = Count(s[a], "shape", kMaxBoxVoxels);
  }
  // Even one of lo and hi beside voxel_size is a conflict. After this and the next check, either
  // voxel_size is given alone, or both corners are, or nothing is.
  if (!voxelSize.is_none() && (!lo.is_none() || !hi.is_none())) {
    throw py::value_error("give voxel_size, or lo and hi, not both");
  }
  if (lo.is_none() != hi.is_none()) throw py::value_error("lo and hi must be given together");
  if (!voxelSize.is_none()) {
    const std::vector<double> size = Numbers(voxelSize, "voxel_size", 3);
    for (int a = 0; a < 3; ++a) {
      // size is still in z, y, x order, so axis a of the struct reads entry 2 - a.
      const double s = size[std::size_t(2 - a)];
      if (!(s > 0))
        throw py::value_error("voxel_size must be positive (got " + Repr(voxelSize) + ")");
      // Half the extent on either side of the origin: 5 voxels of size 1 reach from -2.5 to 2.5.
      // The product is a double, so an odd count is halved without rounding.
      box.hi[std::size_t(a)] = box.n[std::size_t(a)] * s / 2;
      box.lo[std::size_t(a)] = -box.hi[std::size_t(a)];
    }
  } else if (!lo.is_none()) {
    // A single number stands for all three axes: lo=-50, hi=50 is a cube.
    const std::vector<double> l = Numbers(lo, "lo", 3), h = Numbers(hi, "hi", 3);
    for (int a = 0; a < 3; ++a) {
      box.lo[std::size_t(a)] = l[std::size_t(2 - a)];
      box.hi[std::size_t(a)] = h[std::size_t(2 - a)];
    }
  } else {
    // The cube is the same whatever the shape, so the shape sets the voxel size: (100, 200, 200)
    // gives voxels of 2 along z and 1 along y and x.
    box.lo = {-100, -100, -100};
    box.hi = {100, 100, 100};
  }
  // A null result means no fault; otherwise it is the reason, put into the message.
  if (const char* why = VolumeBoxFault(box))
    throw py::value_error(std::string("the volume: ") + why);
  return {box};
}

py::tuple GeometryShape(const VolumeGeometry& g) {
  return py::make_tuple(g.box.n[2], g.box.n[1], g.box.n[0]);
}
py::tuple GeometryLo(const VolumeGeometry& g) { return ZyxOf(g.box.lo); }
py::tuple GeometryHi(const VolumeGeometry& g) { return ZyxOf(g.box.hi); }
py::tuple GeometryVoxelSize(const VolumeGeometry& g) {
  Vec3d size;
  // Worked out from the corners, not stored: -100 to 100 in 50 voxels gives 4. A voxel_size passed
  // in can therefore come back with a rounding difference.
  for (std::size_t a = 0; a < 3; ++a) size[a] = (g.box.hi[a] - g.box.lo[a]) / g.box.n[a];
  return ZyxOf(size);
}

// Shows the corners even when the box was made from voxel_size, since shape, lo and hi are all the
// box consists of.
std::string GeometryRepr(const VolumeGeometry& g) {
  return "quorvex.VolumeGeometry(shape=" + Repr(GeometryShape(g)) + ", lo=" + Repr(GeometryLo(g)) +
         ", hi=" + Repr(GeometryHi(g)) + ")";
}

// Reads the rays in one of three forms: views, directions, or sources with targets. It changes the
// caller's dict, taking out its own keywords and leaving unknown ones for RefuseLeftovers.
ScannerRays ReadScannerRays(const char* function, const VolumeGeometry& geometry,
                            py::dict& kwargs) {
  ScannerRays scanner;
  scanner.box = geometry.box;
  const auto views = Take(kwargs, "views"), directions = Take(kwargs, "directions");
  const auto detector = Take(kwargs, "detector");
  const auto sources = Take(kwargs, "sources"), targets = Take(kwargs, "targets");
  const auto line = Take(kwargs, "line");
  const std::string fn = function;
  // Either of sources and targets counts as that form, and the tests below ask for its other half.
  // views with targets makes two forms; sources alone makes one but fails the last test; sources
  // and targets with a detector fail the middle one.
  const int forms = int(bool(views)) + int(bool(directions)) + int(sources || targets);
  if (forms != 1 || (views || directions) != bool(detector) || bool(sources) != bool(targets)) {
    throw py::type_error(fn +
                         "() with a VolumeGeometry takes views= and detector= (cone beam), "
                         "directions= and detector= (parallel beam), or sources= and "
                         "targets=");
  }
  if (line && !IsBool(*line))
    throw py::type_error("line must be True or False (got " + Repr(*line) + ")");
  // Without line, or with line=None, the extent is the segment.
  scanner.extent = line && line->cast<bool>() ? RayExtent::Line : RayExtent::Segment;
  if (views || directions) {
    scanner.beam = views ? Beam::Cone : Beam::Parallel;
    scanner.views = ReadViews(views ? *views : *directions, views ? "views" : "directions");
    // Rows come before columns, and both are limited to 1048576.
    const auto [rows, cols] = Pair(*detector, "detector", 1 << 20);
    scanner.detector = {rows, cols};
  } else {
    // Both are set here: exactly one form was given, it is neither views nor directions, and
    // sources without targets was refused above.
    const auto s = Rows(*sources, "sources", 3), t = Rows(*targets, "targets", 3);
    if (s.shape(0) != t.shape(0)) {
      throw py::value_error("sources and targets must have the same shape (R, 3) (got " +
                            ShapeText(s) + " and " + ShapeText(t) + ")");
    }
    scanner.rays.resize(std::size_t(s.shape(0)));
    for (std::size_t r = 0; r < scanner.rays.size(); ++r) {
      scanner.rays[r] = {Xyz(s.data() + 3 * r), Xyz(t.data() + 3 * r)};
    }
  }
  // Asked once everything has been read, so that the scanner is judged as a whole, and before the
  // warning below, which is only for rays that are accepted.
  if (const char* why = ScannerRaysFault(scanner)) throw py::value_error(why);
  // Only a cone beam has a source for the line to run behind. Views and single rays are not both
  // filled, so one of the two loops below has nothing to do. A source on the box's face also
  // counts as inside.
  if (ExtentOf(scanner) == RayExtent::Line && scanner.beam == Beam::Cone) {
    bool inside = false;
    for (const View& v : scanner.views) inside = inside || InClosedBox(scanner.box, v.source);
    for (const RayEnds& r : scanner.rays) inside = inside || InClosedBox(scanner.box, r.from);
    // PyErr_WarnEx gives a negative result when the caller's warning filter turns the warning into
    // an exception. That exception is then already set and has to be thrown on; otherwise the
    // scanner is returned as usual.
    if (inside &&
        PyErr_WarnEx(PyExc_UserWarning,
                     "line=True integrates each ray's whole line, which runs behind a source "
                     "inside the volume; line=False integrates from the source to the pixel",
                     1) < 0) {
      throw py::error_already_set();
    }
  }
  return scanner;
}

// Rays given one by one make a flat array, 500 rays (500,). 180 views on a detector of 64 rows and
// 128 columns make (180, 64, 128).
std::vector<py::ssize_t> ProjectionShape(const ScannerRays& scanner) {
  if (scanner.views.empty()) return {py::ssize_t(scanner.rays.size())};
  return {py::ssize_t(scanner.views.size()), scanner.detector.rows, scanner.detector.cols};
}

// The state is a tuple of nine items that ScannerFromState reads by position, so the two functions
// must change together. Its triples stay in the structs' x, y, z order, unlike the tuples of
// GeometryShape and GeometryLo, and the enums travel as integers.
py::tuple ScannerState(const ScannerRays& s) {
  auto views = NewArray<double>({py::ssize_t(s.views.size()), 12});
  for (std::size_t r = 0; r < s.views.size(); ++r) {
    double* v = views.mutable_data() + 12 * r;
    for (const Vec3d* p : {&s.views[r].source, &s.views[r].centre, &s.views[r].u, &s.views[r].v}) {
      for (double x : *p) *v++ = x;
    }
  }
  // Six numbers a ray, its from point and then its to point. With no rays the array has shape (0,
  // 6), which reads back as an empty list.
  auto rays = NewArray<double>({py::ssize_t(s.rays.size()), 6});
  for (std::size_t r = 0; r < s.rays.size(); ++r) {
    double* v = rays.mutable_data() + 6 * r;
    for (int a = 0; a < 3; ++a)
      v[a] = s.rays[r].from[std::size_t(a)], v[3 + a] = s.rays[r].to[std::size_t(a)];
  }
  // Laid out like views, but kept as an item of its own, so that the near views do not come back
  // as the scanner's views.
  auto near = NewArray<double>({py::ssize_t(s.nearViews.size()), 12});
  double* nv = near.mutable_data();
  for (const View& view : s.nearViews) {
    for (const Vec3d* p : {&view.source, &view.centre, &view.u, &view.v}) {
      for (double x : *p) *nv++ = x;
    }
  }
  return py::make_tuple(py::make_tuple(s.box.n[0], s.box.n[1], s.box.n[2]),
                        py::make_tuple(s.box.lo[0], s.box.lo[1], s.box.lo[2]),
                        py::make_tuple(s.box.hi[0], s.box.hi[1], s.box.hi[2]), int(s.beam), views,
                        py::make_tuple(s.detector.rows, s.detector.cols), rays, int(s.extent),
                        near);
}

// The inverse of ScannerState, item by item. Wrong counts raise ValueError, and the rebuilt
// scanner goes through ScannerRaysFault just as one read from keywords does.
ScannerRays ScannerFromState(const py::tuple& t) {
  if (t.size() != 9) throw py::value_error("not a pickled Projector's state");
  ScannerRays s;
  for (std::size_t a = 0; a < 3; ++a) {
    s.box.n[a] = t[0].cast<py::tuple>()[a].cast<int>();
    s.box.lo[a] = t[1].cast<py::tuple>()[a].cast<double>();
    s.box.hi[a] = t[2].cast<py::tuple>()[a].cast<double>();
  }
  s.beam = Beam(t[3].cast<int>());
  // The cast yields contiguous doubles in C order, converting where needed, and the steps of 12
  // numbers below rely on that.
  const auto views = t[4].cast<py::array_t<double, py::array::c_style | py::array::forcecast>>();
  s.views.resize(std::size_t(views.shape(0)));
  for (std::size_t r = 0; r < s.views.size(); ++r) {
    const double* v = views.data() + 12 * r;
    s.views[r] = {Xyz(v), Xyz(v + 3), Xyz(v + 6), Xyz(v + 9)};
  }
  s.detector = {t[5].cast<py::tuple>()[0].cast<int>(), t[5].cast<py::tuple>()[1].cast<int>()};
  const auto rays = t[6].cast<py::array_t<double, py::array::c_style | py::array::forcecast>>();
  s.rays.resize(std::size_t(rays.shape(0)));
  for (std::size_t r = 0; r < s.rays.size(); ++r)
    s.rays[r] = {Xyz(rays.data() + 6 * r), Xyz(rays.data() + 6 * r + 3)};
  s.extent = RayExtent(t[7].cast<int>());
  const auto near = t[8].cast<py::array_t<double, py::array::c_style | py::array::forcecast>>();
  s.nearViews.resize(std::size_t(near.shape(0)));
  for (std::size_t r = 0; r < s.nearViews.size(); ++r) {
    const double* v = near.data() + 12 * r;
    s.nearViews[r] = {Xyz(v), Xyz(v + 3), Xyz(v + 6), Xyz(v + 9)};
  }
  // Near views go with one ray for each of their pixels: 2 near views on a detector of 3 rows and
  // 4 columns need 24 rays. Without near views the number of rays is left free.
  if (!s.nearViews.empty() && s.rays.size() != s.nearViews.size() * std::size_t(s.detector.rows) *
                                                   std::size_t(s.detector.cols)) {
    throw py::value_error("not a pickled Projector's state");
  }
  if (const char* why = ScannerRaysFault(s)) throw py::value_error(why);
  return s;
}

// Makes the rows that ReadViews takes, from a list of angles and one set of distances and detector
// settings shared by all of them. The settings are checked together by TrajectoryFault before the
// views are computed.
py::array_t<double> TrajectoryArray(py::handle angles, py::handle sourceOrigin,
                                    py::handle originDetector, py::handle detector,
                                    py::handle pixelSize, py::handle offset, py::handle tilt,
                                    py::handle pitch) {
  // One number is allowed: it becomes a 0-d array of size 1, which the span below passes on as a
  // list of one angle.
  const auto a = Doubles(angles, "angles");
  if (a.ndim() > 1)
    throw py::value_error("angles must be a number or a 1-d sequence (got shape " + ShapeText(a) +
                          ")");
  CheckFinite(a, "angles");
  Trajectory t{};
  t.sourceOrigin = Numbers(sourceOrigin, "source_origin", 1)[0];
  t.originDetector = Numbers(originDetector, "origin_detector", 1)[0];
  const auto [rows, cols] = Pair(detector, "detector", 1 << 20);
  t.detector = {rows, cols};
  // Pairs run v before u, as the detector runs rows before columns: pixel_size=(2, 1) sets pixelV
  // to 2 and pixelU to 1, and a single number sets both. The offset is read the same way.
  const std::vector<double> pixel = Numbers(pixelSize, "pixel_size", 2);
  t.pixelV = pixel[0];
  t.pixelU = pixel[1];
  const std::vector<double> moved = Numbers(offset, "offset", 2);
  t.offsetV = moved[0];
  t.offsetU = moved[1];
  t.tiltDegrees = Numbers(tilt, "tilt", 1)[0];
  t.pitch = Numbers(pitch, "pitch", 1)[0];
  if (const char* why = TrajectoryFault(t)) throw py::value_error(why);
  const std::vector<View> views =
      TrajectoryViews(std::span<const double>(a.data(), std::size_t(a.size())), t);
  auto out = NewArray<double>({py::ssize_t(views.size()), 12});
  double* v = out.mutable_data();
  for (const View& view : views) {
    for (const Vec3d* p : {&view.source, &view.centre, &view.u, &view.v}) {
      for (double x : *p) *v++ = x;
    }
  }
  return out;
}

// Gives the rays of a frame as two (R, 3) arrays in x, y, z order, the form that sources= and
// targets= are read in.
py::tuple FrameRays(const py::kwargs& kwargs) {
  const std::vector<RayRecord> rays = DrawRays(ReadSettings("frame_rays", kwargs));
  auto sources = NewArray<double>({py::ssize_t(rays.size()), 3});
  auto targets = NewArray<double>({py::ssize_t(rays.size()), 3});
  double* s = sources.mutable_data();
  double* t = targets.mutable_data();
  for (const RayRecord& r : rays) {
    // Placed by row and column, so the order of the records does not matter. On a grid of side 4,
    // row 1 and column 2 are ray 6, whose numbers start at 18.
    const std::size_t at =
        3 * (std::size_t(r.row) * std::size_t(RayGridSide(rays)) + std::size_t(r.column));
    s[at] = r.focal.x, s[at + 1] = r.focal.y, s[at + 2] = r.focal.z;
    t[at] = r.grid.x, t[at + 1] = r.grid.y, t[at + 2] = r.grid.z;
  }
  return py::make_tuple(sources, targets);
}

namespace {

// One line of a scanner's voxel paths, as the structured dtype of ScannerVoxelPaths:
// packed, as numpy lays out a dtype made from a list of fields.
struct [[gnu::packed]] ScannerPathRow {
  // The 8-byte ray number would make the compiler pad the struct to 32 bytes; packed, it is 8 + 5
  // * 4 = 28, the row length of the numpy table.
  std::int64_t ray;
  std::int32_t step, i, j, k;
  float length;
};
static_assert(sizeof(ScannerPathRow) == 28);

// Walks the paths with the same function that later fills the path table, so that count and rows
// agree. The counter is a plain variable, which relies on the callback being run one call at a
// time.
std::uint64_t CountScannerEntries(const ScannerRays& scanner) {
  const py::gil_scoped_release unlocked;
  SignalPoll poll;
  std::uint64_t entries = 0;
  ForEachScannerPath(scanner, [&](std::size_t, const std::vector<VoxelStep>& path) {
    poll();
    entries += path.size();
  });
  return entries;
}

}  // namespace

// Unknown keywords are refused right after the rays are read, before the long count starts. The
// paths are then walked twice, first to size the table and then to fill it.
py::array ScannerVoxelPaths(const VolumeGeometry& geometry, py::dict kwargs) {
  const ScannerRays scanner = ReadScannerRays("voxel_paths", geometry, kwargs);
  RefuseLeftovers("voxel_paths", kwargs);
  const std::uint64_t entries = CountScannerEntries(scanner);
  py::list fields;
  fields.append(py::make_tuple("ray", "<i8"));
  for (const char* name : {"step", "i", "j", "k"}) fields.append(py::make_tuple(name, "<i4"));
  fields.append(py::make_tuple("length", "<f4"));
  // The table is allocated unset at exactly the counted length; the walk below has to fill all of
  // it and no more.
  py::array table = Numpy().attr("empty")(entries, Numpy().attr("dtype")(fields));
  auto* out = static_cast<ScannerPathRow*>(table.mutable_data());
  {
    const py::gil_scoped_release unlocked;
    SignalPoll poll;
    // out is carried along by reference from path to path, so rows follow the order of the walk,
    // with the steps of one ray next to each other and numbered from 0.
    ForEachScannerPath(scanner, [&](std::size_t r, const std::vector<VoxelStep>& path) {
      poll();
      for (std::size_t s = 0; s < path.size(); ++s) {
        *out++ = {std::int64_t(r), std::int32_t(s), path[s].i,
                  path[s].j,       path[s].k,       path[s].length};
      }
    });
  }
  return table;
}

// Counts first, then chooses the index width, then compares the size with the limit, and only then
// allocates.
py::object ScannerSystemMatrix(const VolumeGeometry& geometry, std::uint64_t limit,
                               py::dict kwargs) {
  const ScannerRays scanner = ReadScannerRays("system_matrix", geometry, kwargs);
  RefuseLeftovers("system_matrix", kwargs);
  const py::object sparse = py::module_::import("scipy.sparse");
  const std::uint64_t rays = RayCount(scanner);
  // Widened before multiplying: 4096 voxels a side make 68719476736, beyond 32 bits.
  const std::uint64_t voxels = std::uint64_t(scanner.box.n[0]) * std::uint64_t(scanner.box.n[1]) *
                               std::uint64_t(scanner.box.n[2]);
  const std::uint64_t nnz = CountScannerEntries(scanner);
  // 32-bit indices where every count fits, else 64-bit ones (as scipy itself chooses).
  const std::uint64_t int32Max = std::uint64_t(std::numeric_limits<std::int32_t>::max());
  // nnz may equal the largest 32-bit value because it is stored as the last row start. rays must
  // stay below it so that rays + 1, the number of starts, fits too.
  const bool narrow = nnz <= int32Max && voxels <= int32Max && rays < int32Max;
  const std::uint64_t indexBytes = narrow ? 4 : 8;
  // An entry takes a 4-byte value and one index, a row start one index. 1000 entries of 100 rays
  // take 8 * 1000 + 4 * 101 = 8404 bytes with narrow indices and 12 * 1000 + 8 * 101 = 12808 with
  // wide ones.
  const std::uint64_t bytes = (4 + indexBytes) * nnz + indexBytes * (rays + 1);
  if (bytes > limit) RefuseMatrix(bytes, nnz, limit);
  auto values = NewArray<float>({py::ssize_t(nnz)});
  // Only the type of index matters, its value is not used: the lambda is compiled once for each
  // width, and narrow picks one at run time.
  const auto fill = [&](auto index) -> py::object {
    using Index = decltype(index);
    auto columns = NewArray<Index>({py::ssize_t(nnz)});
    auto starts = NewArray<Index>({py::ssize_t(rays + 1)});
    {
      const std::span<float> v(values.mutable_data(), nnz);
      const std::span<Index> c(columns.mutable_data(), nnz);
      const std::span<Index> r(starts.mutable_data(), rays + 1);
      // Released after the spans have been taken from the arrays, and held again at the end of
      // this block, because the call to scipy below needs it.
      const py::gil_scoped_release unlocked;
      FillScannerCsr<Index>(scanner, r, c, v);
    }
    return sparse.attr("csr_matrix")(py::make_tuple(values, columns, starts),
                                     py::arg("shape") = py::make_tuple(rays, voxels));
  };
  return narrow ? fill(std::int32_t{}) : fill(std::int64_t{});
}

}  // namespace quorvex::python
