// The checks of the module's float32 array arguments.
#include "python/arrays.h"

#include <cstddef>
#include <string>

namespace quorvex::python {

// Checks that a Python argument is a float32 array of one exact shape, either to be read or to be
// written into. Both functions test in the same order, first that it is a numpy array, then its
// dtype, then its shape, and a failed test raises a ValueError that starts with what was wanted
// and ends with what was given. They part at the last step: an input may be copied into C order,
// while a given output has to be the caller's own memory, so it is returned as it is or refused.
py::array_t<float, py::array::c_style> FloatArray(py::handle value, const char* name,
                                                  const std::vector<py::ssize_t>& shape) {
  std::string expected = "(";
  for (std::size_t k = 0; k < shape.size(); ++k) expected += (k ? ", " : "") + std::to_string(shape[k]);
  expected += ")";
  const std::string want = std::string(name) + " must be a numpy float32 array of shape " + expected;
  if (!py::isinstance<py::array>(value)) {
    throw py::value_error(want + " (got " + std::string(py::str(py::type::of(value).attr("__name__"))) + ")");
  }
  const py::array array = py::reinterpret_borrow<py::array>(value);
  // Equal, not the same object: float32 with metadata attached is float32 all the same,
  // while float32 of the other byte order is not.
  if (!array.dtype().equal(py::dtype::of<float>())) {
    throw py::value_error(want + " (got dtype " + std::string(py::str(array.dtype())) +
                          "; convert it with .astype(numpy.float32))");
  }
  // The number of axes is compared first, and same in the loop's condition stops it there, so
  // array.shape is not asked for an axis the array lacks.
  bool same = std::size_t(array.ndim()) == shape.size();
  for (std::size_t k = 0; same && k < shape.size(); ++k) same = array.shape(py::ssize_t(k)) == shape[k];
  if (!same) {
    throw py::value_error(want + " (got shape " + std::string(py::str(value.attr("shape"))) + ")");
  }
  // An array already in C order comes back without a copy, so the result may share the caller's
  // memory.
  return py::array_t<float, py::array::c_style>::ensure(array);
}

py::array_t<float, py::array::c_style> OutArray(py::handle out, const std::vector<py::ssize_t>& shape,
                                                py::handle input, const char* inputName) {
  if (out.is_none()) return py::array_t<float, py::array::c_style>(shape);
  std::string expected = "(";
  for (std::size_t k = 0; k < shape.size(); ++k) expected += (k ? ", " : "") + std::to_string(shape[k]);
  expected += ")";
  const std::string want = "out must be a numpy float32 array of shape " + expected;
  if (!py::isinstance<py::array>(out)) {
    throw py::value_error(want + " (got " + std::string(py::str(py::type::of(out).attr("__name__"))) + ")");
  }
  const py::array array = py::reinterpret_borrow<py::array>(out);
  if (!array.dtype().equal(py::dtype::of<float>())) {
    throw py::value_error(want + " (got dtype " + std::string(py::str(array.dtype())) + ")");
  }
  bool same = std::size_t(array.ndim()) == shape.size();
  for (std::size_t k = 0; same && k < shape.size(); ++k) same = array.shape(py::ssize_t(k)) == shape[k];
  if (!same) throw py::value_error(want + " (got shape " + std::string(py::str(out.attr("shape"))) + ")");
  // The product writes straight into it: a copy in C order would leave out unchanged.
  if (!(array.flags() & py::array::c_style)) throw py::value_error("out must be C-contiguous");
  if (!array.writeable()) throw py::value_error("out must be writeable");
  const py::object numpy = py::module_::import("numpy");
  // shares_memory compares the elements themselves, not just the address ranges. An overlap would
  // let the product overwrite input it has still to read.
  if (numpy.attr("shares_memory")(out, input).cast<bool>()) {
    throw py::value_error(std::string("out must not share memory with the ") + inputName);
  }
  // No conversion here: the result is one more reference to the caller's object, which the checks
  // above have shown to fit the type.
  return py::reinterpret_borrow<py::array_t<float, py::array::c_style>>(out);
}

}  // namespace quorvex::python
