// quorvex.Projector: the rays of one frame and a voxel grid, whose forward and back
// products are those of the system matrix without the matrix (products/projector.h).
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <vector>

#include "render/ray_record.h"

namespace quorvex::python {

namespace py = pybind11;

struct Projector {
  std::vector<RayRecord> rays;
  int N = 0;        // the voxel grid's side
  int n = 0;        // the rays along each side of the ray grid
  int threads = 1;  // the threads each product runs on

  // volume float32 (N, N, N) -> float32 (n, n).
  py::array_t<float> Forward(py::handle volume) const;
  // projection float32 (n, n) -> float32 (N, N, N), the transpose of Forward.
  py::array_t<float> Back(py::handle projection) const;
  // (n**2, N**3), as a LinearOperator's.
  py::tuple Shape() const;
};

// Projector(voxels, threads, **settings). threads is what UsableProjectorThreads allows of the
// count asked for.
Projector MakeProjector(py::handle voxels, py::handle threads, const py::kwargs& kwargs);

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
