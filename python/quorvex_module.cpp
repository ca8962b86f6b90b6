// import quorvex: a frame's picture, rays, voxel paths and system matrix, and a
// matrix-free projector, as numpy arrays. A thin shell over products/: the keywords are
// read by the command line's own parser (products/settings_args.h), the frame is drawn
// by DrawProducts, and every number comes from products/ and geometry/; the files beside
// this one check Python values and copy results into arrays, and this one binds them
// with what help() shows. Heavy work runs without the GIL.
#include <pybind11/pybind11.h>

#include <string>

#include "python/arguments.h"
#include "python/functions.h"
#include "python/py_geometry.h"
#include "python/py_projector.h"
#include "python/setting_keywords.h"
#include "python/sinogram.h"
#include "render/sliders.h"

namespace py = pybind11;

namespace quorvex::python {
namespace {

// The settings' part of each docstring: every keyword with its range and default, from
// the slider table and the check boxes.
std::string SettingsDoc() {
  // The text is put together from the same tables that define the sliders and check boxes, so a
  // new entry there, or a changed range, shows up in every docstring without an edit here.
  std::string text =
      "Settings are keyword arguments named after quorvex-render's options, with the same\n"
      "ranges and defaults (whole numbers only):\n\n";
  for (const Slider& s : kSliders) {
    // One line per slider, in the table's order. A keyword k with the limits 1 and 9 and the start
    // 5 becomes "k: ", its help text, then ", 1 ... 9 (default 5)", indented by four spaces.
    text += "    " + KeywordOf(s.option) + ": " + s.help + ", " + std::to_string(s.min) + " ... " +
            std::to_string(s.max) + " (default " + std::to_string(s.start) + ")\n";
  }
  // Check boxes have no range, so only their default is given, in the wording BoxDefault chooses.
  for (const BoxKeyword& b : kBoxKeywords) {
    text += "    " + std::string(b.keyword) + ": " + b.help + " (default " + BoxDefault(b) + ")\n";
  }
  text +=
      "\n"
      "An unknown keyword raises TypeError; a value out of range or not an integer raises\n"
      "ValueError with the range.\n";
  return text;
}

}  // namespace
}  // namespace quorvex::python

// The body runs once, when the module is first imported, and an exception thrown in it makes the
// import fail. The name has to match that of the built extension file, because Python looks for
// the entry point PyInit__quorvex in it.
PYBIND11_MODULE(_quorvex, m) {
  using namespace quorvex::python;
  // Built once, before the first binding, and appended to each docstring that takes settings.
  // Those joined strings are temporaries that end with their m.def statement; that is enough,
  // because pybind11 keeps its own copy of a function's docstring.
  const std::string settings = SettingsDoc();
  // The two index rules in numbers: voxel (i, j, k) = (3, 2, 1) is volume[1, 2, 3], and with n =
  // 10 the ray at row 2, column 5 is row 25 of a matrix. Both follow from C order, where the last
  // index runs fastest.
  m.doc() = "Quorvex: a cube with corners at +-100, a focal point F and an n x n grid of rays,\n"
            "each the line through F and a grid point; where each line crosses the cube, and\n"
            "its exact path through an N x N x N voxel grid over the cube.\n\n"
            "Arrays are C-order; float32 for coordinates and lengths; volumes are indexed\n"
            "[z, y, x] (voxel (i, j, k) at volume[k, j, i]); ray (row, column) of the grid\n"
            "is entry [row, column] of an (n, n) array and row row * n + column of a matrix.\n\n" +
            settings;
  m.attr("__version__") = QUORVEX_VERSION;

  // The default size is made once, at import, and shared by every call, which does no harm since a
  // tuple cannot change. Mind the order: size is (width, height), while the array that comes back
  // is (height, width, 3), so the default gives an array of shape (300, 400, 3).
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

  m.def("voxel_paths",
        [](py::handle voxels, const py::kwargs& kwargs) -> py::array {
          // voxels is taken as a bare handle so that one Python function can serve both forms. The
          // type is looked at here, at call time, so it does not matter that VolumeGeometry is
          // bound further down.
          if (py::isinstance<VolumeGeometry>(voxels)) {
            // The dict is handed over for the scanner's reader to take its keywords out of. It
            // shares the object of kwargs, which is harmless because nothing reads kwargs after
            // this.
            return ScannerVoxelPaths(voxels.cast<const VolumeGeometry&>(), py::dict(kwargs));
          }
          // Anything that is not a VolumeGeometry ends up here, a value of a wrong type included,
          // so refusing it is left to VoxelPaths and its reading of voxels.
          return VoxelPaths(voxels, kwargs);
        },
        py::arg("voxels"),
        (R"(voxel_paths(voxels, **settings) -> numpy.ndarray
voxel_paths(geometry, *, views=, detector= | directions=, detector= | sources=, targets=, line=False)

Every ray's path through the voxels x voxels x voxels grid (1 ... 1024) over the cube, as
quorvex-render --voxel-paths writes it: a structured array with the fields row, column,
step, i, j, k (int32) and length (float32), one entry per voxel a line runs through,
ray after ray (row-major), then along the line from the focal point. The frame's rays are
whole lines.

With a VolumeGeometry and a scanner's rays (see Projector), the fields are ray (int64,
the ray's flat index in the projection's C order), step, i, j, k (int32: voxel (i, j, k)
is volume[k, j, i]) and length (float32); each ray's segment from its source to its
pixel unless line=True.

)" + settings).c_str());

  // The column numbers are the C-order positions in the volume, so the matrix can be multiplied by
  // volume.ravel(). For a geometry of shape (4, 5, 6), voxel (i, j, k) = (1, 2, 3) has column (3 *
  // 5 + 2) * 6 + 1 = 103. As for the estimate, a frame with n = 100 and a million entries comes to
  // 8 * 1000000 + 4 * 10001 = 8040004 bytes.
  m.def("system_matrix",
        [](py::handle voxels, py::handle maxBytes, const py::kwargs& kwargs) -> py::object {
          // The two branches treat max_bytes differently: the scanner's function takes a finished
          // 64-bit number, so it is read here with ReadMaxBytes, while SystemMatrix gets the
          // Python value itself. A new form of the call has to settle which of the two it expects.
          if (py::isinstance<VolumeGeometry>(voxels)) {
            return ScannerSystemMatrix(voxels.cast<const VolumeGeometry&>(), ReadMaxBytes(maxBytes),
                                       py::dict(kwargs));
          }
          return SystemMatrix(voxels, maxBytes, kwargs);
        },
        py::arg("voxels"), py::arg("max_bytes") = kDefaultMaxBytes,
        (R"(system_matrix(voxels, max_bytes=2**31, **settings) -> scipy.sparse.csr_matrix
system_matrix(geometry, max_bytes=2**31, *, views=, detector= | directions=, detector= | sources=, targets=, line=False)

The entries of quorvex-render --system-matrix as a float32 CSR matrix of shape
(n**2, voxels**3): row row * n + column for each ray, column (k * N + j) * N + i for
each voxel, each entry the length of the ray's line in the voxel. Within a row the
entries come in the path's order (has_sorted_indices may be False).

Before allocating it counts the entries; when 8 * nnz + 4 * (n**2 + 1) bytes exceed
max_bytes it raises MemoryError with that estimate. Needs scipy. The frame's rays are
whole lines.

With a VolumeGeometry and a scanner's rays (see Projector): one row per ray in the
projection's C order, column (k * ny + j) * nx + i for voxel (i, j, k), each ray's
segment from its source to its pixel unless line=True; 64-bit indices where 32 bits
cannot count the entries or voxels (then 12 bytes an entry in the estimate).

)" + settings).c_str());

  // A geometry has no setters: its four properties are read-only and the box is fixed by the
  // constructor. Code may therefore hold on to one without watching for changes, and another box
  // means another object.
  py::class_<VolumeGeometry>(m, "VolumeGeometry", R"(VolumeGeometry(shape, voxel_size=None, lo=None, hi=None)

A volume's box cut into voxels: the box lo <= (z, y, x) < hi cut into shape = (nz, ny,
nx) voxels (1 ... 4096 each; one number for all three). Every per-axis value of the
volume (shape, voxel_size, lo, hi) is in array order (z, y, x); points and vectors
(sources, detectors, u, v) are (x, y, z). Arrays are indexed [z, y, x].

voxel_size (a number, or (dz, dy, dx)) gives a box centred on 0; lo and hi give its
corners; with neither, the box is the cube -100 ... 100. The voxel planes of each axis
lie at the exact real values lo + (hi - lo) k / n, not at a rounded voxel size; voxels
are half-open, the lo face inside and the hi face outside.

Paths through it are exact for every number 0 or of magnitude 1e-30 to 1e30: the voxels
in order, decided exactly from the doubles, and each length the exact real length
rounded once to float32. Rays with numbers outside that range are refused (ValueError).
)")
      .def(py::init(&MakeVolumeGeometry), py::arg("shape"), py::arg("voxel_size") = py::none(),
           py::arg("lo") = py::none(), py::arg("hi") = py::none())
      .def_property_readonly("shape", &GeometryShape, "(nz, ny, nx)")
      .def_property_readonly("lo", &GeometryLo, "the box's low corner, (z, y, x)")
      .def_property_readonly("hi", &GeometryHi, "the box's high corner, (z, y, x)")
      .def_property_readonly("voxel_size", &GeometryVoxelSize, "(hi - lo) / shape, (z, y, x)")
      .def("__eq__",
           [](const VolumeGeometry& a, py::object b) {
             // Comparing with any other type gives False instead of an error, so a geometry can be
             // compared with None or a number. As __eq__ is defined without __hash__, pybind11
             // makes the class unhashable: a geometry cannot be a dict key or a member of a set.
             if (!py::isinstance<VolumeGeometry>(b)) return false;
             const VolumeGeometry& g = b.cast<const VolumeGeometry&>();
             // The corners are compared as exact doubles, with no tolerance. The voxel size needs
             // no comparison of its own, since it follows from the corners and the shape; two
             // geometries made in different ways are equal when they arrive at the same numbers.
             return a.box.n == g.box.n && a.box.lo == g.box.lo && a.box.hi == g.box.hi;
           })
      .def("__repr__", &GeometryRepr)
      .def(py::pickle(
          [](const VolumeGeometry& g) {
            // The corners are stored and not the voxel size, because a box made from a voxel size
            // is centred on 0 and one that lies elsewhere would lose its place.
            return py::make_tuple(GeometryShape(g), GeometryLo(g), GeometryHi(g));
          },
          [](const py::tuple& t) {
            // The length is checked before the entries are read. The values then pass through the
            // same maker as a constructor call, with None for the voxel size, so a state altered
            // by hand meets the checks of ordinary arguments.
            if (t.size() != 3) throw py::value_error("not a pickled VolumeGeometry's state");
            return MakeVolumeGeometry(t[0], py::none(), t[1], t[2]);
          }));

  // A scan in numbers: with source_origin 500 and origin_detector 300, the view at angle 0 has its
  // source at (-500, 0, 0) and its detector's centre at (300, 0, 0) while the offset is (0, 0).
  // The two are 800 apart, so something at the origin appears 800 / 500 = 1.6 times as large on
  // the detector.
  m.def("circular",
        [](py::handle angles, py::handle sourceOrigin, py::handle originDetector,
           py::handle detector, py::handle pixelSize, py::handle offset, py::handle tilt) {
          // A circle is a helix that does not rise, so both functions share TrajectoryArray and
          // differ only in the pitch passed, here 0. A change to the trajectory there reaches
          // both.
          return TrajectoryArray(angles, sourceOrigin, originDetector, detector, pixelSize,
                                 offset, tilt, py::float_(0.0));
        },
        py::arg("angles"), py::arg("source_origin"), py::arg("origin_detector"),
        py::arg("detector"), py::arg("pixel_size"), py::arg("offset") = py::make_tuple(0, 0),
        py::arg("tilt") = 0,
        R"(circular(angles, source_origin, origin_detector, detector, pixel_size, offset=(0, 0), tilt=0) -> numpy.ndarray

The (V, 12) float64 views of a circular cone-beam scan, for Projector(geometry, views=...,
detector=detector). It turns about z: angle 0 puts the source at (-source_origin, 0, 0),
as focal_z = 0 puts the focal point, and angles (degrees, any value, floats included)
turn the same way as focal_z. The detector's centre lies origin_detector beyond the
origin on the far side; at angle 0 its columns run along +y and its rows along +z.
detector is (rows, cols), pixel_size a number or (pv, pu). offset (v, u) moves the
detector's centre along its rows and columns, in world units; tilt (degrees) turns the
detector about the ray from the source through its centre. One ray per pixel centre:
there is no detector blur.)");

  // pitch has no default and therefore stands before offset and tilt, unlike in circular. With a
  // pitch of 40 the view at 90 degrees lies at height 10, the one at -90 at -10, and the one at
  // 720, after two full turns, at 80.
  m.def("helical",
        [](py::handle angles, py::handle sourceOrigin, py::handle originDetector,
           py::handle detector, py::handle pixelSize, py::handle pitch, py::handle offset,
           py::handle tilt) {
          // The order changes here: Python passes pitch, offset, tilt, but TrajectoryArray takes
          // offset, tilt, pitch. All of them are plain handles, so the compiler would accept a
          // swapped pair without a word.
          return TrajectoryArray(angles, sourceOrigin, originDetector, detector, pixelSize,
                                 offset, tilt, pitch);
        },
        py::arg("angles"), py::arg("source_origin"), py::arg("origin_detector"),
        py::arg("detector"), py::arg("pixel_size"), py::arg("pitch"),
        py::arg("offset") = py::make_tuple(0, 0), py::arg("tilt") = 0,
        R"(helical(angles, source_origin, origin_detector, detector, pixel_size, pitch, offset=(0, 0), tilt=0) -> numpy.ndarray

circular()'s views with the source and the detector rising along z by pitch (world
units) per turn: at height pitch * angle / 360.)");

  // The arrays are float64 although the frame's numbers are floats: each float is exactly
  // representable as a double, so nothing is rounded on the way. line=True is needed to match the
  // frame's projector, since rays given to a geometry are otherwise cut off at their source and
  // target.
  m.def("frame_rays", &FrameRays,
        (R"(frame_rays(**settings) -> (sources, targets)

The frame's rays as rays given one by one: float64 (n * n, 3) arrays, ray row * n +
column from the focal point to its grid point, with the frame's float numbers exactly.
Projector(VolumeGeometry(N), sources=sources, targets=targets, line=True) is
Projector(N, **settings), bit for bit.

)" + settings).c_str());

  // Methods and properties take MadeProjector and not a Projector reference, so that its caster
  // can refuse an object whose __init__ never ran; a new binding has to do the same. The pixel
  // formula centres the grid on the detector: with 4 columns they lie at -1.5, -0.5, 0.5 and 1.5
  // times u from the centre, so no pixel sits on it, while with 3 the middle one does.
  py::class_<Projector>(m, "Projector", R"(Projector(voxels, threads=None, **settings)
Projector(voxels, threads=None, *, frames=[{settings}, ...], **settings)
Projector(geometry, threads=None, *, views=, detector=, line=False)
Projector(geometry, threads=None, *, directions=, detector=)
Projector(geometry, threads=None, *, sources=, targets=, line=False)

The system matrix as an operator, without the matrix: each product walks the rays' exact
voxel paths again (the paths of voxel_paths, the entries of system_matrix).

A frame's projector takes the number of voxels N (an N x N x N grid over the cube) and
the frame's settings. With frames=, a list of dicts of settings (each over the common
**settings, all with one grid_res), it is the operator of all those frames at once:
forward gives (len(frames), n, n), each frame's slice that frame's own projector's bit for
bit, and back sums every frame's. A scanner's takes a VolumeGeometry and its rays, in double:
    views (V, 12): per view the source, the detector's centre, u (pixel (r, c) to
        (r, c + 1)) and v (pixel (r, c) to (r + 1, c)), each (x, y, z); detector is
        (rows, cols). Pixel (r, c) is centre + (c - (cols - 1) / 2) u + (r - (rows - 1)
        / 2) v; one ray per pixel centre, with no detector blur. circular() and helical()
        make the views.
    directions (V, 12): the same with each view's ray direction in place of the source:
        a parallel beam, each ray the whole line through its pixel centre.
    sources, targets (R, 3): any rays, each from its source to its target.

What is integrated:
    a frame's projector, voxel_paths and system_matrix:  each ray's whole line;
    a geometry's (cone beam, sources and targets):       the segment from the source to
        the pixel centre (or target), clipped to the volume, as a scanner measures;
        line=True: the whole line (a source inside the volume warns: the line then runs
        behind it);
    a geometry's parallel beam:                          the whole line through the pixel.

    forward(volume): volume float32 of the volume's shape, indexed [z, y, x] -> float32
        (n, n) for a frame, (V, rows, cols) for views, (R,) for rays; each ray's sum of
        length * voxel value along its path
    back(projection): the transpose, float32 of the volume's shape
    shape: (rays, voxels), as a LinearOperator's
    as_linear_operator(): a scipy.sparse.linalg.LinearOperator

Input of another dtype is refused with ValueError (convert with .astype(numpy.float32));
float32 input that is not C-contiguous is copied. Sums are added in double and rounded
once to float32: forward per ray in the order of its path, back per voxel in ray order
(row-major), then step. The work is shared among threads (None: every core; never more
than the cores, nor than the rays' blocks of 16) without the GIL, and the bits do not
depend on how many there are. Back holds a block of 32**3 sums in double per thread.
Ctrl-C stops a forward or back between its takes of rays or blocks and raises
KeyboardInterrupt (an out= given is then partly written). A Projector pickles (a frame's
by its settings, a scanner's by its geometry and rays).
)")
      .def(py::init(&MakeProjector), py::arg("voxels"), py::arg("threads") = py::none(),
           ("Makes the projector of a frame's rays on a voxels**3 grid (1 ... 1024), or of a\n"
            "scanner's rays through a VolumeGeometry (see the class's help).\n\n" + settings).c_str())
      .def("forward",
           [](MadeProjector p, py::handle volume, py::handle out) { return p->Forward(volume, out); },
           py::arg("volume"), py::arg("out") = py::none(),
           R"(forward(volume, out=None) -> numpy.ndarray

volume: float32 of the volume's shape ((N, N, N) for a frame's), indexed [z, y, x].
Returns float32 of the projection's shape ((n, n) for a frame's): for each ray, the sum
along its voxel path of length * volume value, in double, rounded once. With out (a
C-contiguous, writeable float32 array of the projection's shape sharing no memory with
volume), the result is written there and out is returned.)")
      .def("back",
           [](MadeProjector p, py::handle projection, py::handle out) { return p->Back(projection, out); },
           py::arg("projection"), py::arg("out") = py::none(),
           R"(back(projection, out=None) -> numpy.ndarray

projection: float32 of the projection's shape. Returns float32 of the volume's shape,
indexed [z, y, x]: for each voxel, the sum over the rays whose path holds it of length *
projection value, in double, in ray order, rounded once. The transpose (adjoint) of
forward. It works block by block, holding one block's sums in double per thread; with
out (a C-contiguous, writeable float32 array of the volume's shape sharing no memory
with projection) it writes there, allocates nothing of the volume's size, and returns
out.)")
      .def_property_readonly("shape", [](MadeProjector p) { return p->Shape(); },
                             "(n**2, N**3): rays by voxels")
      .def_property_readonly("voxels",
                             [](MadeProjector p) -> py::object {
                               // ScannerProjector never sets N, which stays 0, so None is returned
                               // in place of a number that means nothing. The explicit py::object
                               // gives both arms of the conditional one type.
                               return p->scanner ? py::object(py::none()) : py::int_(p->N);
                             },
                             "N, the voxel grid's side; None for a geometry's projector")
      .def_property_readonly("grid_res",
                             [](MadeProjector p) -> py::object {
                               // n is likewise left at 0 for a scanner, whose detector need not be
                               // square; projection_shape is what describes its rays.
                               return p->scanner ? py::object(py::none()) : py::int_(p->n);
                             },
                             "n, the rays along each side of the grid; None for a geometry's")
      .def_property_readonly("geometry",
                             [](MadeProjector p) -> py::object {
                               if (!p->scanner) return py::none();
                               // Each read wraps a fresh copy of the box, so p.geometry is
                               // p.geometry is False in Python while p.geometry == p.geometry is
                               // True. The copy also stays valid after the projector is gone.
                               return py::cast(VolumeGeometry{p->scanner->box});
                             },
                             "the VolumeGeometry, or None for a frame's projector")
      .def_property_readonly("line",
                             [](MadeProjector p) { return WholeLines(*p.projector); },
                             "True where each ray's whole line is integrated, False for segments")
      .def_property_readonly("volume_shape", [](MadeProjector p) { return TupleOf(p->volumeShape); },
                             "the shape of the volume forward takes and back gives, (z, y, x)")
      .def_property_readonly("projection_shape",
                             [](MadeProjector p) { return TupleOf(p->projectionShape); },
                             "the shape of the projection forward gives and back takes")
      .def_property_readonly("views", [](MadeProjector p) { return p->Views(); },
                             "the views a projection holds along its first axis (1 for a "
                             "frame's, the rays for rays given one by one)")
      .def("view_block", [](MadeProjector p, py::handle start, py::handle stop) { return p->Block(start, stop); },
           py::arg("start"), py::arg("stop"),
           R"(view_block(start, stop) -> Projector

The projector of views start ... stop - 1 alone (rays, for rays given one by one; a
frame's projector is one view), with the same volume: its forward is forward's
[start:stop], and the backs of the blocks of all views add up to back. For sharing views
out, as quorvex.dask does.)")
      .def_property_readonly("threads", [](MadeProjector p) { return p->threads; },
                             "the threads each product runs on: those asked for, but no more "
                             "than the machine's cores nor than the rays' blocks of 16")
      .def("as_linear_operator", &AsLinearOperator,
           R"(as_linear_operator() -> scipy.sparse.linalg.LinearOperator

The projector as a float32 LinearOperator of shape (n**2, N**3): matvec is forward on
the vector seen as an (N, N, N) volume, rmatvec is back. Its vectors are converted to
float32 (solvers hand over float64); a complex vector gives complex64, the operator
applied to its real and imaginary parts. Needs scipy.)")
      .def(py::pickle([](MadeProjector p) { return ProjectorState(*p.projector); },
                      [](const py::tuple& state) { return ProjectorFromState(state); }))
      .def("__repr__", [](MadeProjector p) { return ProjectorRepr(*p.projector); });

  // voxels has no default although slider before it does, which pybind11 allows. It can be given
  // by name, as in sinogram_operator(angles, voxels=128), or as the third positional argument. For
  // 180 angles with n = 64 and 128 voxels a side, the shape is (180 * 4096, 128**3) = (737280,
  // 2097152).
  m.def("sinogram_operator", &SinogramOperator, py::arg("angles"), py::arg("slider") = "focal_z",
        py::arg("voxels"), py::arg("threads") = py::none(),
        (R"(sinogram_operator(angles, slider="focal_z", voxels, threads=None, **settings) -> Projector

The frames of sinogram(angles, slider, **settings) as one Projector over the voxels**3
grid of the cube: forward(volume) is sinogram(angles, volume=volume) bit for bit, shape
(len(angles), n, n); back(projection) is its transpose, every frame's back summed; shape
is (len(angles) * n**2, voxels**3), and as_linear_operator() hands it to a solver. Its
geometry is VolumeGeometry(voxels) and its rays the frames' whole lines.

)" + settings).c_str());

  // Examples of the angles' range: 270 becomes -90, 180 becomes -180, -181 becomes 179 and 360
  // becomes 0. Angles a full turn apart thus give the same frame, and each still has its own slice
  // in the stack. Without a volume, a ray that misses the cube counts as 0 here, whereas rays()
  // reports NaN for its chord, so the stack can be summed directly.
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
