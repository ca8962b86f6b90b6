// The module's arguments beside the settings: voxels, threads, max_bytes and the
// sinogram's angles. Each gives the value or raises ValueError with what it may be.
#pragma once

#include <pybind11/pybind11.h>

#include <cstddef>
#include <cstdint>

namespace quorvex::python {

namespace py = pybind11;

// voxels=N, as --voxels reads it.
int ReadVoxels(py::handle value);

// threads=None (every core) or a count.
int ReadThreads(py::handle value);


// system_matrix's max_bytes when it is not given: 2 GiB.
inline constexpr std::uint64_t kDefaultMaxBytes = std::uint64_t(2) << 30;

// max_bytes=B, any integer of at least 0; one beyond 64 bits is no limit.
std::uint64_t ReadMaxBytes(py::handle value);

// An angle in whole degrees, of any size, as the slider's position: -180 ... 179.
int SliderAngle(py::handle angle);

}  // namespace quorvex::python
