// What kind of Python value an argument is: ints and bools, numpy's among them.
#include "python/python_values.h"

#include <pybind11/numpy.h>

namespace quorvex::python {
namespace {

// numpy's bools have an __index__ of their own: numpy.bool_ and a 0-d bool array. Only
// numpy's own types are asked for a dtype, so that another object's attributes are
// never read.
bool IsNumpyBool(py::handle value) {
  if (py::isinstance(value, py::module_::import("numpy").attr("bool_"))) return true;
  if (!py::isinstance<py::array>(value)) return false;
  const py::array array = py::reinterpret_borrow<py::array>(value);
  return array.ndim() == 0 && array.dtype().kind() == 'b';
}

}  // namespace

bool IsInteger(py::handle value) {
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) return false;
  if (!py::isinstance<py::array>(value)) return !IsNumpyBool(value);
  return py::reinterpret_borrow<py::array>(value).dtype().kind() != 'b';
}

bool IsBool(py::handle value) { return PyBool_Check(value.ptr()) || IsNumpyBool(value); }

py::int_ IndexOf(py::handle value) {
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) throw py::error_already_set();
  return py::reinterpret_borrow<py::int_>(index);
}

std::string IntegerText(py::handle value) { return py::str(IndexOf(value)).cast<std::string>(); }

std::optional<std::string> Utf8(py::handle text) {
  Py_ssize_t size = 0;
  const char* bytes = PyUnicode_AsUTF8AndSize(text.ptr(), &size);
  if (bytes == nullptr) {
    PyErr_Clear();
    return std::nullopt;
  }
  return std::string(bytes, std::size_t(size));
}

std::string Repr(py::handle value) {
  const py::str text = py::repr(value);
  const py::object utf8 = py::reinterpret_steal<py::object>(
      PyUnicode_AsEncodedString(text.ptr(), "utf-8", "backslashreplace"));
  if (!utf8) throw py::error_already_set();
  return py::reinterpret_borrow<py::bytes>(utf8);
}

}  // namespace quorvex::python
