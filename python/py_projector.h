// quorvex.Projector: the rays of one frame and a voxel grid, whose forward and back
// products are those of the system matrix without the matrix (products/projector.h).
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <vector>

#include "products/scanner_projector.h"
#include "render/ray_record.h"

namespace quorvex::python {

namespace py = pybind11;

// A frame's projector (its rays on an N-grid over the cube) or a scanner's (its rays
// through a VolumeGeometry).
struct Projector {
  std::vector<RayRecord> rays;
  int N = 0;        // the voxel grid's side (a frame's)
  int n = 0;        // the rays along each side of the ray grid (a frame's)
  std::optional<ScannerRays> scanner;
  std::vector<py::ssize_t> volumeShape, projectionShape;
  int requested = 1;  // the threads asked for
  int threads = 1;    // the threads each product runs on
  py::dict settings;  // a frame's keywords, for pickling

  // volume float32 volumeShape -> float32 projectionShape, into out when it is given.
  py::array_t<float> Forward(py::handle volume, py::handle out = py::none()) const;
  // projection float32 projectionShape -> float32 volumeShape, the transpose of Forward,
  // into out when it is given.
  py::array_t<float> Back(py::handle projection, py::handle out = py::none()) const;
  // (rays, voxels), as a LinearOperator's.
  py::tuple Shape() const;
  // The views along the projection's first axis: 1 for a frame's.
  py::ssize_t Views() const;
  // The projector of views start ... stop - 1 alone.
  Projector Block(py::handle start, py::handle stop) const;
};

// A shape as a tuple of ints.
py::tuple TupleOf(const std::vector<py::ssize_t>& shape);

// Projector(voxels, threads, **settings), or Projector(geometry, threads, views=...,
// detector=..., line=False) and the other forms of ReadScannerRays. threads is what
// UsableProjectorThreads allows of the count asked for.
Projector MakeProjector(py::handle voxels, py::handle threads, const py::kwargs& kwargs);

// True where each ray's whole line is integrated (a frame's, line=True, a parallel beam).
bool WholeLines(const Projector& p);

// quorvex.Projector(voxels=..., grid_res=..., threads=...), or the geometry's form.
std::string ProjectorRepr(const Projector& p);

// The projector of a scanner's rays, the projection shaped as ProjectionShape says.
Projector ScannerProjector(ScannerRays scanner, int requested);

// The pickled state of a projector, and the projector again.
py::tuple ProjectorState(const Projector& p);
Projector ProjectorFromState(const py::tuple& state);

// self in the methods and properties: a Projector that __init__ has made. pybind11 would
// hand them quorvex.Projector.__new__(quorvex.Projector) too, whose memory was never
// constructed; that is refused with TypeError, as pybind11 refuses a subclass whose
// __init__ skips the base's.
struct MadeProjector {
  PyObject* self;  // borrowed, for as long as the call
  const Projector* projector;
  const Projector* operator->() const { return projector; }
};

// The Projector self as a float32 scipy.sparse.linalg.LinearOperator; self is kept alive
// by its matvec and rmatvec. A complex vector gives complex64: the operator applied to
// its real and its imaginary part, as a real scipy matrix does.
py::object AsLinearOperator(MadeProjector self);

}  // namespace quorvex::python

namespace pybind11::detail {

template <>
class type_caster<quorvex::python::MadeProjector> {
 public:
  PYBIND11_TYPE_CASTER(quorvex::python::MadeProjector, const_name("quorvex.Projector"));
  bool load(handle src, bool);
};

}  // namespace pybind11::detail
