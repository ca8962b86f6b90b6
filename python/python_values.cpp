// What kind of Python value an argument is: ints and bools, numpy's among them.
#include "python/python_values.h"

namespace quorvex::python {

bool IsInteger(py::handle value) {
  if (PyBool_Check(value.ptr()) || !PyIndex_Check(value.ptr())) return false;
  return !py::hasattr(value, "dtype") || py::str(value.attr("dtype").attr("kind")).cast<std::string>() != "b";
}

bool IsBool(py::handle value) {
  return PyBool_Check(value.ptr()) ||
         (py::hasattr(value, "dtype") && py::hasattr(value, "ndim") &&
          value.attr("ndim").cast<int>() == 0 &&
          py::str(value.attr("dtype").attr("kind")).cast<std::string>() == "b");
}

std::string IntegerText(py::handle value) {
  const py::object index = py::reinterpret_steal<py::object>(PyNumber_Index(value.ptr()));
  if (!index) throw py::error_already_set();
  return py::str(index).cast<std::string>();
}

std::string Repr(py::handle value) { return py::repr(value).cast<std::string>(); }

}  // namespace quorvex::python
