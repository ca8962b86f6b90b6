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
  std::string text =
      "Settings are keyword arguments named after quorvex-render's options, with the same\n"
      "ranges and defaults (whole numbers only):\n\n";
  for (const Slider& s : kSliders) {
    text += "    " + KeywordOf(s.option) + ": " + s.help + ", " + std::to_string(s.min) + " ... " +
            std::to_string(s.max) + " (default " + std::to_string(s.start) + ")\n";
  }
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

PYBIND11_MODULE(quorvex, m) {
  using namespace quorvex::python;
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
(row-major), then step. The work is shared among threads (None: every core; never more
than the cores, nor than the rays' blocks of 16) without the GIL, and the bits do not
depend on how many there are. Back holds N**3 doubles while it sums. Ctrl-C takes effect
once a forward or back under way has ended.
)")
      .def(py::init(&MakeProjector), py::arg("voxels"), py::arg("threads") = py::none(),
           ("Makes the projector of a frame's rays on a voxels**3 grid (1 ... 1024).\n\n" + settings).c_str())
      .def("forward", [](MadeProjector p, py::handle volume) { return p->Forward(volume); },
           py::arg("volume"),
           R"(forward(volume) -> numpy.ndarray

volume: float32 (N, N, N), indexed [z, y, x]. Returns float32 (n, n): for each ray, the
sum along its voxel path of length * volume value, in double, rounded once.)")
      .def("back", [](MadeProjector p, py::handle projection) { return p->Back(projection); },
           py::arg("projection"),
           R"(back(projection) -> numpy.ndarray

projection: float32 (n, n). Returns float32 (N, N, N) indexed [z, y, x]: for each voxel,
the sum over the rays whose path holds it of length * projection value, in double, in
ray order, rounded once. The transpose (adjoint) of forward.)")
      .def_property_readonly("shape", [](MadeProjector p) { return p->Shape(); },
                             "(n**2, N**3): rays by voxels")
      .def_property_readonly("voxels", [](MadeProjector p) { return p->N; },
                             "N, the voxel grid's side")
      .def_property_readonly("grid_res", [](MadeProjector p) { return p->n; },
                             "n, the rays along each side of the grid")
      .def_property_readonly("threads", [](MadeProjector p) { return p->threads; },
                             "the threads each product runs on: those asked for, but no more "
                             "than the machine's cores nor than the rays' blocks of 16")
      .def("as_linear_operator", &AsLinearOperator,
           R"(as_linear_operator() -> scipy.sparse.linalg.LinearOperator

The projector as a float32 LinearOperator of shape (n**2, N**3): matvec is forward on
the vector seen as an (N, N, N) volume, rmatvec is back. Its vectors are converted to
float32 (solvers hand over float64); a complex vector gives complex64, the operator
applied to its real and imaginary parts. Needs scipy.)")
      .def("__repr__", [](MadeProjector p) {
        return "quorvex.Projector(voxels=" + std::to_string(p->N) +
               ", grid_res=" + std::to_string(p->n) + ", threads=" + std::to_string(p->threads) + ")";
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
