// What kind of Python value an argument is, and how the module's messages quote it.
// Each reader of an argument asks here, so that an integer is the same thing to all.
#pragma once

#include <pybind11/pybind11.h>

#include <string>

namespace quorvex::python {

namespace py = pybind11;

// A Python int or numpy integer, not a bool (True is no focal angle).
bool IsInteger(py::handle value);

// True or False, a Python bool or a numpy bool scalar.
bool IsBool(py::handle value);

// The integer's decimal digits, however large it is: the parser judges the range.
std::string IntegerText(py::handle value);

// The value as the messages quote it: repr().
std::string Repr(py::handle value);

}  // namespace quorvex::python
