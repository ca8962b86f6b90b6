// quorvex.Projector: its products, its making and its LinearOperator.
#include "python/py_projector.h"

#include <cstddef>
#include <cstdint>
#include <span>

#include "products/projector.h"
#include "python/arguments.h"
#include "python/arrays.h"
#include "python/functions.h"
#include "python/keywords.h"

namespace quorvex::python {

py::array_t<float> Projector::Forward(py::handle volume) const {
  const auto in = FloatArray(volume, "volume", {N, N, N});
  auto out = NewArray<float>({n, n});
  const std::span<const float> v(in.data(), std::size_t(in.size()));
  const std::span<float> p(out.mutable_data(), std::size_t(out.size()));
  const py::gil_scoped_release unlocked;
  ForwardProject(rays, N, v, p, threads);
  return out;
}

py::array_t<float> Projector::Back(py::handle projection) const {
  const auto in = FloatArray(projection, "projection", {n, n});
  auto out = NewArray<float>({N, N, N});
  const std::span<const float> p(in.data(), std::size_t(in.size()));
  const std::span<float> v(out.mutable_data(), std::size_t(out.size()));
  const py::gil_scoped_release unlocked;
  BackProject(rays, N, p, v, threads);
  return out;
}

py::tuple Projector::Shape() const {
  return py::make_tuple(py::int_(std::int64_t(n) * n),
                        py::int_(std::int64_t(N) * std::int64_t(N) * std::int64_t(N)));
}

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

}  // namespace quorvex::python
