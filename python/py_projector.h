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

// Projector(voxels, threads, **settings).
Projector MakeProjector(py::handle voxels, py::handle threads, const py::kwargs& kwargs);

// The Projector self as a float32 scipy.sparse.linalg.LinearOperator; self is kept alive
// by its matvec and rmatvec.
py::object AsLinearOperator(py::object self);

}  // namespace quorvex::python
