// quorvex.Projector: its products, its making and its LinearOperator.
#include "python/py_projector.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "products/projector.h"
#include "python/arguments.h"
#include "python/arrays.h"
#include "python/functions.h"
#include "python/interrupts.h"
#include "python/keywords.h"
#include "python/py_geometry.h"
#include "python/python_values.h"
#include "python/sinogram.h"

namespace quorvex::python {

py::array_t<float> Projector::Forward(py::handle volume, py::handle into) const {
  const auto in = FloatArray(volume, "volume", volumeShape);
  auto out = OutArray(into, projectionShape, in, "volume");
  // The raw pointers are taken while the GIL is still held. in and out own the memory the spans
  // view, and unlocked is declared after them, so it is destroyed first and the GIL is back before
  // their references are dropped.
  const std::span<const float> v(in.data(), std::size_t(in.size()));
  const std::span<float> p(out.mutable_data(), std::size_t(out.size()));
  const py::gil_scoped_release unlocked;
  // Ctrl-C between takes of rays: the product stops and raises KeyboardInterrupt.
  SignalPoll poll;
  const BetweenTakes between = [&poll] { poll(); };
  if (scanner) {
    ForwardProject(*scanner, v, p, threads, between);
  } else {
    ForwardProject(rays, N, v, p, threads, between);
  }
  return out;
}

py::array_t<float> Projector::Back(py::handle projection, py::handle into) const {
  const auto in = FloatArray(projection, "projection", projectionShape);
  auto out = OutArray(into, volumeShape, in, "projection");
  const std::span<const float> p(in.data(), std::size_t(in.size()));
  const std::span<float> v(out.mutable_data(), std::size_t(out.size()));
  const py::gil_scoped_release unlocked;
  // Ctrl-C between blocks: the product stops and raises KeyboardInterrupt.
  SignalPoll poll;
  const BetweenTakes between = [&poll] { poll(); };
  if (scanner) {
    BackProject(*scanner, p, v, threads, between);
  } else {
    BackProject(rays, N, p, v, threads, between);
  }
  return out;
}

py::tuple Projector::Shape() const {
  const auto count = [](const std::vector<py::ssize_t>& shape) {
    // Counted in 64 bits: a volume of 4096 voxels along each axis has 2^36 of them, more than 32
    // bits can hold.
    std::int64_t c = 1;
    for (py::ssize_t s : shape) c *= s;
    return py::int_(c);
  };
  return py::make_tuple(count(projectionShape), count(volumeShape));
}

py::tuple TupleOf(const std::vector<py::ssize_t>& shape) {
  py::tuple t(shape.size());
  for (std::size_t k = 0; k < shape.size(); ++k) t[k] = py::int_(shape[k]);
  return t;
}

// For rays given one by one the first extent is the number of rays. A frame's shape is (n, n),
// whose first extent counts rows and not views, hence the fixed 1.
py::ssize_t Projector::Views() const { return scanner ? projectionShape[0] : 1; }

Projector Projector::Block(py::handle start, py::handle stop) const {
  const py::ssize_t views = Views();
  const auto index = [&](py::handle v, const char* name) {
    if (!IsInteger(v)) throw py::type_error(std::string(name) + " must be an integer (got " + Repr(v) + ")");
    return IndexOf(v).cast<py::ssize_t>();
  };
  const py::ssize_t a = index(start, "start"), b = index(stop, "stop");
  // An empty block is refused, and a negative index does not count from the end. With 10 views, 8
  // and 10 select the last two, while 5, 5 and 8, 11 raise ValueError.
  if (!(0 <= a && a < b && b <= views)) {
    throw py::value_error("the views must be 0 <= start < stop <= " + std::to_string(views) + " (got " +
                          std::to_string(a) + ", " + std::to_string(b) + ")");
  }
  // Without a scanner Views() is 1, so only 0, 1 has passed the check, and that block is the whole
  // projector.
  if (!scanner) return *this;
  Projector p = *this;
  ScannerRays& s = *p.scanner;
  const std::size_t first = std::size_t(a), last = std::size_t(b);
  if (!s.views.empty()) {
    s.views = std::vector<View>(s.views.begin() + a, s.views.begin() + b);
  } else {
    // Rays given: one per view, or a near view's rows x cols of them.
    const std::size_t per = s.nearViews.empty() ? 1 : std::size_t(s.detector.rows) * std::size_t(s.detector.cols);
    s.rays = std::vector<RayEnds>(s.rays.begin() + std::ptrdiff_t(first * per), s.rays.begin() + std::ptrdiff_t(last * per));
    if (!s.nearViews.empty()) s.nearViews = std::vector<View>(s.nearViews.begin() + a, s.nearViews.begin() + b);
  }
  p.projectionShape[0] = b - a;
  // Worked out again from the count first asked for, since the limit depends on the number of rays
  // and the block has its own.
  p.threads = UsableProjectorThreads(p.requested, RayCount(s));
  return p;
}

namespace {

Projector FrameProjector(int N, int requested, const py::dict& settings) {
  Projector p;
  p.N = N;
  p.requested = requested;
  const FrameSettings frame = ReadSettings("Projector", py::kwargs(settings));
  p.rays = DrawRays(frame);
  p.n = frame.sliders.gridRes;
  p.volumeShape = {N, N, N};
  p.projectionShape = {p.n, p.n};
  p.threads = UsableProjectorThreads(requested, p.rays.size());
  // ProjectorState pickles these keywords in place of the rays, which ProjectorFromState then
  // draws again.
  p.settings = settings;
  return p;
}

}  // namespace

Projector ScannerProjector(ScannerRays scanner, int requested) {
  Projector p;
  // box.n is in (x, y, z) order and numpy shapes are (z, y, x): n = (6, 5, 4) gives the shape (4,
  // 5, 6).
  p.volumeShape = {scanner.box.n[2], scanner.box.n[1], scanner.box.n[0]};
  p.projectionShape = ProjectionShape(scanner);
  p.requested = requested;
  p.threads = UsableProjectorThreads(requested, RayCount(scanner));
  // The move comes last because the shapes and the thread count above are read from scanner.
  p.scanner = std::move(scanner);
  return p;
}

Projector MakeProjector(py::handle voxels, py::handle threads, const py::kwargs& kwargs) {
  if (py::isinstance<VolumeGeometry>(voxels)) {
    // left is a second reference to the dict of kwargs, not a copy. ReadScannerRays takes out the
    // keywords it knows, so whatever is still there afterwards is an unknown one, and
    // RefuseLeftovers must run after it.
    py::dict left(kwargs);
    ScannerRays scanner = ReadScannerRays("Projector", voxels.cast<const VolumeGeometry&>(), left);
    RefuseLeftovers("Projector", left);
    return ScannerProjector(std::move(scanner), ReadThreads(threads));
  }
  const int N = ReadVoxels(voxels);
  if (kwargs.contains("frames")) {
    // A real copy here, so that popping frames leaves the keywords of the call as they were.
    py::dict common = kwargs.attr("copy")();
    const py::object frames = common.attr("pop")("frames");
    return FramesProjector(N, ReadThreads(threads), frames, common);
  }
  return FrameProjector(N, ReadThreads(threads), py::dict(kwargs));
}

bool WholeLines(const Projector& p) {
  return !p.scanner || ExtentOf(*p.scanner) == RayExtent::Line;
}

std::string ProjectorRepr(const Projector& p) {
  const std::string threads = "threads=" + std::to_string(p.threads) + ")";
  if (!p.scanner) {
    return "quorvex.Projector(voxels=" + std::to_string(p.N) + ", grid_res=" + std::to_string(p.n) +
           ", " + threads;
  }
  const ScannerRays& s = *p.scanner;
  // views is empty for rays given one by one, which have no detector to show. A cone beam of 180
  // views reads "views=180, detector=(64, 96)"; a parallel beam says directions instead.
  const std::string rays =
      s.views.empty() ? "rays=" + std::to_string(s.rays.size())
                      : std::string(s.beam == Beam::Cone ? "views=" : "directions=") +
                            std::to_string(s.views.size()) + ", detector=(" +
                            std::to_string(s.detector.rows) + ", " + std::to_string(s.detector.cols) +
                            ")";
  return "quorvex.Projector(" + GeometryRepr(VolumeGeometry{s.box}) + ", " + rays +
         ", line=" + (WholeLines(p) ? "True" : "False") + ", " + threads;
}

py::tuple ProjectorState(const Projector& p) {
  // The threads asked for are stored, not those in use, so the limit is applied anew where the
  // projector is unpickled. The tag in front tells ProjectorFromState which form follows.
  if (p.scanner) return py::make_tuple("scanner", ScannerState(*p.scanner), p.requested, TupleOf(p.projectionShape));
  return py::make_tuple("frame", p.N, p.requested, p.settings);
}

Projector ProjectorFromState(const py::tuple& state) {
  if (state.size() == 4 && py::str(state[0]).equal(py::str("scanner"))) {
    Projector p = ScannerProjector(ScannerFromState(state[1].cast<py::tuple>()), state[2].cast<int>());
    // The shape the rays were made with ((views, n, n) for a sinogram's frames), when it
    // counts them.
    std::vector<py::ssize_t> shape;
    py::ssize_t count = 1;
    for (const py::handle s : state[3].cast<py::tuple>()) shape.push_back(s.cast<py::ssize_t>()), count *= shape.back();
    // A shape of (3, 64, 64) is accepted only with 12288 rays, because the products size their
    // arrays by the shape and walk the rays.
    if (count != py::ssize_t(RayCount(*p.scanner))) throw py::value_error("not a pickled Projector's state");
    p.projectionShape = shape;
    return p;
  }
  if (state.size() == 4 && py::str(state[0]).equal(py::str("frame"))) {
    return FrameProjector(state[1].cast<int>(), state[2].cast<int>(), state[3].cast<py::dict>());
  }
  throw py::value_error("not a pickled Projector's state");
}

py::object AsLinearOperator(MadeProjector made) {
  const Projector& p = *made.projector;
  // made.self is borrowed for this call only. This reference is captured by Product, and through
  // it by both callbacks, so the projector outlives every use of the operator.
  const py::object self = py::reinterpret_borrow<py::object>(made.self);
  const py::object linalg = py::module_::import("scipy.sparse.linalg");
  const py::object numpy = py::module_::import("numpy");
  const py::object float32 = numpy.attr("float32");
  // The operator's vectors may come in any dtype a solver uses: they are converted to
  // float32 here, as the operator's dtype says; a complex one is taken a part at a time.
  const auto Product = [self, numpy, float32](py::object x, py::tuple shape, bool forward) {
    const auto apply = [&](py::object part) -> py::object {
      // Solvers pass flat vectors or single columns; reshape turns either into the shape Forward
      // or Back expects, and raises if the number of elements differs.
      const py::object in = numpy.attr("ascontiguousarray")(part, float32).attr("reshape")(shape);
      const Projector& q = self.cast<const Projector&>();
      return (forward ? q.Forward(in) : q.Back(in)).attr("ravel")();
    };
    if (!numpy.attr("iscomplexobj")(x).cast<bool>()) return apply(x);
    // The cast to complex64 makes room for an imaginary part, which the next line fills by a
    // second product. This works because the operator is real and linear.
    py::object out = apply(x.attr("real")).attr("astype")(numpy.attr("complex64"));
    py::setattr(out, "imag", apply(x.attr("imag")));
    return out;
  };
  const py::tuple volumeShape = TupleOf(p.volumeShape), projectionShape = TupleOf(p.projectionShape);
  const py::cpp_function matvec(
      [Product, volumeShape](py::object x) { return Product(x, volumeShape, true); });
  // rmatvec stands for the conjugate transpose. The entries are real lengths, so the plain
  // transpose that Back applies is the same thing.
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
  // Projector.__new__ alone gives an instance of the right type whose C++ object was never built,
  // so isinstance has let it through. The holder shows whether __init__ ran, and must be checked
  // before value_ptr is used.
  if (!made.holder_constructed()) {
    throw type_error(
        "this quorvex.Projector was never initialised: make it with "
        "quorvex.Projector(voxels, ...), not Projector.__new__ alone");
  }
  value = {src.ptr(), made.value_ptr<Projector>()};
  return true;
}
