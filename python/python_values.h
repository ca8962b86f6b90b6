// What kind of Python value an argument is, and how the module's messages quote it.
// Each reader of an argument asks here, so that an integer is the same thing to all.
#pragma once

#include <pybind11/pybind11.h>

#include <optional>
#include <string>

namespace quorvex::python {

namespace py = pybind11;

// A Python int or numpy integer, not a bool (True is no focal angle). An object that
// only claims an __index__ (an array of more than one number) counts too: reading it
// raises the object's own TypeError.
bool IsInteger(py::handle value);

// True or False, a Python bool or a numpy bool scalar.
bool IsBool(py::handle value);

// operator.index(value) as a new int; throws py::error_already_set with the object's
// error when it has none.
py::int_ IndexOf(py::handle value);

// The integer's decimal digits, however large it is: the parser judges the range.
std::string IntegerText(py::handle value);

// A str's UTF-8, or nothing for a str that has none (a lone surrogate).
std::optional<std::string> Utf8(py::handle text);

// The value as the messages quote it: repr(), a character UTF-8 cannot carry escaped.
std::string Repr(py::handle value);

}  // namespace quorvex::python
