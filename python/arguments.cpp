// The module's arguments beside the settings: voxels, threads, max_bytes, angles.
#include "python/arguments.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "products/projector.h"
#include "products/settings_args.h"
#include "products/voxel_side.h"
#include "python/python_values.h"

namespace quorvex::python {
namespace {

// Converts Python arguments to C++ numbers, raising ValueError that quotes the value when one is
// unsuitable. Each reader first asks IsInteger, so other types are refused before any conversion.
// Voxels and threads are then parsed as text within a range, while byte limits and angles stay
// Python integers until their size is dealt with.
constexpr int kMaxThreads = 1024;

}  // namespace

int ReadVoxels(py::handle value) {
  const auto side = IsInteger(value) ? ParseInteger(IntegerText(value), kMinVoxels, kMaxVoxels)
                                     : std::nullopt;
  if (!side) throw py::value_error("voxels must be " + VoxelsRange() + " (got " + Repr(value) + ")");
  return *side;
}

int ReadThreads(py::handle value) {
  if (value.is_none()) return ProjectorThreads(0);
  const auto count = IsInteger(value) ? ParseInteger(IntegerText(value), 1, kMaxThreads)
                                      : std::nullopt;
  if (!count) {
    throw py::value_error("threads must be None (every core) or an integer from 1 to " +
                          std::to_string(kMaxThreads) + " (got " + Repr(value) + ")");
  }
  return *count;
}


std::uint64_t ReadMaxBytes(py::handle value) {
  const std::optional<py::int_> bytes =
      IsInteger(value) ? std::optional(IndexOf(value)) : std::nullopt;
  if (!bytes || *bytes < py::int_(0)) {
    throw py::value_error("max_bytes must be an integer of at least 0 (got " + Repr(value) + ")");
  }
  // Negatives are already refused, so the only error left here is a value too large for 64 bits.
  const unsigned long long count = PyLong_AsUnsignedLongLong(bytes->ptr());
  // All bits set is also the valid value 2^64 - 1, so only a pending Python error tells failure
  // apart.
  if (count == static_cast<unsigned long long>(-1) && PyErr_Occurred()) {
    PyErr_Clear();  // beyond 64 bits: no limit a machine has
    return std::numeric_limits<std::uint64_t>::max();
  }
  return count;
}

// Wraps any whole angle into -180 ... 179: 270 gives -90, -190 gives 170 and 180 gives -180. The
// remainder is taken in Python, so huge integers work too.
int SliderAngle(py::handle angle) {
  if (!IsInteger(angle)) {
    throw py::value_error("angles must be whole degrees, as the sliders are (got " + Repr(angle) + ")");
  }
  // 0 ... 359, Python's sign rule.
  const py::object turned = py::reinterpret_steal<py::object>(
      PyNumber_Remainder(IndexOf(angle).ptr(), py::int_(360).ptr()));
  if (!turned) throw py::error_already_set();
  const int degrees = turned.cast<int>();
  return degrees >= 180 ? degrees - 360 : degrees;
}

}  // namespace quorvex::python
