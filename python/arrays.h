// The module's numpy arrays: new ones for results, and the checks of float32 arguments.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <vector>

namespace quorvex::python {

namespace py = pybind11;

// A new C-order array of this shape, its values unset: the caller fills every one.
template <class T>
py::array_t<T> NewArray(std::vector<py::ssize_t> shape) {
  return py::array_t<T>(shape);
}

// A C-order float32 array of exactly this shape, or a ValueError saying what was
// expected, the argument called name. Another dtype is refused rather than converted
// behind the caller's back; float32 in another memory order is copied into C order.
py::array_t<float, py::array::c_style> FloatArray(py::handle value, const char* name,
                                                  const std::vector<py::ssize_t>& shape);

}  // namespace quorvex::python
