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
  const int requested = ReadThreads(threads);
  const FrameSettings settings = ReadSettings("Projector", kwargs);
  p.rays = DrawRays(settings);
  p.n = settings.sliders.gridRes;
  p.threads = UsableProjectorThreads(requested, p.rays.size());
  return p;
}

py::object AsLinearOperator(MadeProjector made) {
  const Projector& p = *made.projector;
  const py::object self = py::reinterpret_borrow<py::object>(made.self);
  const py::object linalg = py::module_::import("scipy.sparse.linalg");
  const py::object numpy = py::module_::import("numpy");
  const py::object float32 = numpy.attr("float32");
  // The operator's vectors may come in any dtype a solver uses: they are converted to
  // float32 here, as the operator's dtype says; a complex one is taken a part at a time.
  const auto Product = [self, numpy, float32](py::object x, py::tuple shape, bool forward) {
    const auto apply = [&](py::object part) -> py::object {
      const py::object in = numpy.attr("ascontiguousarray")(part, float32).attr("reshape")(shape);
      const Projector& q = self.cast<const Projector&>();
      return (forward ? q.Forward(in) : q.Back(in)).attr("ravel")();
    };
    if (!numpy.attr("iscomplexobj")(x).cast<bool>()) return apply(x);
    py::object out = apply(x.attr("real")).attr("astype")(numpy.attr("complex64"));
    py::setattr(out, "imag", apply(x.attr("imag")));
    return out;
  };
  const py::tuple volumeShape = py::make_tuple(p.N, p.N, p.N);
  const py::tuple projectionShape = py::make_tuple(p.n, p.n);
  const py::cpp_function matvec(
      [Product, volumeShape](py::object x) { return Product(x, volumeShape, true); });
  const py::cpp_function rmatvec(
      [Product, projectionShape](py::object y) { return Product(y, projectionShape, false); });
  return linalg.attr("LinearOperator")(py::arg("shape") = p.Shape(), py::arg("matvec") = matvec,
                                       py::arg("rmatvec") = rmatvec, py::arg("dtype") = float32);
}

}  // namespace quorvex::python

bool pybind11::detail::type_caster<quorvex::python::MadeProjector>::load(handle src, bool) {
  using quorvex::python::Projector;
  if (!pybind11::isinstance<Projector>(src)) return false;
  auto* inst = reinterpret_cast<instance*>(src.ptr());
  const value_and_holder made = inst->get_value_and_holder(get_type_info(typeid(Projector)));
  if (!made.holder_constructed()) {
    throw type_error(
        "this quorvex.Projector was never initialised: make it with "
        "quorvex.Projector(voxels, ...), not Projector.__new__ alone");
  }
  value = {src.ptr(), made.value_ptr<Projector>()};
  return true;
}
