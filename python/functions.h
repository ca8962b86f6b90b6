// The module's functions on one frame: its picture, its rays' numbers, their voxel paths
// and the system matrix, each a copy into numpy of what products/ makes. The heavy work
// runs without the GIL.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>
#include <vector>

#include "render/ray_record.h"
#include "render/sliders.h"

namespace quorvex::python {

namespace py = pybind11;

// The rays of the frame of these settings, drawn without the GIL.
std::vector<RayRecord> DrawRays(const FrameSettings& settings);

// render(size, **settings): the picture, uint8 (height, width, 3), RGB.
py::array_t<std::uint8_t> Render(py::handle size, const py::kwargs& kwargs);

// rays(**settings): a dict of each ray's numbers, as quorvex-render --hits writes them.
py::dict Rays(const py::kwargs& kwargs);

// voxel_paths(voxels, **settings): the structured array of every ray's voxel path.
py::array VoxelPaths(py::handle voxels, const py::kwargs& kwargs);

// system_matrix(voxels, max_bytes, **settings): a scipy.sparse.csr_matrix, or
// MemoryError when it would take more than max_bytes or need 64-bit indices.
py::object SystemMatrix(py::handle voxels, py::handle maxBytes, const py::kwargs& kwargs);

// MemoryError: the system matrix would take bytes (nnz entries), more than max_bytes.
[[noreturn]] void RefuseMatrix(std::uint64_t bytes, std::uint64_t nnz, std::uint64_t limit);

}  // namespace quorvex::python
