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

// The array a product writes into: out when it is given (a C-contiguous, writeable float32
// array of exactly this shape that shares no memory with input), else a new one. A wrong
// out raises ValueError naming what is wrong with it.
py::array_t<float, py::array::c_style> OutArray(py::handle out, const std::vector<py::ssize_t>& shape,
                                                py::handle input, const char* inputName);

}  // namespace quorvex::python
