// The scanner's face in Python: quorvex.VolumeGeometry, the rays a geometry call takes
// (views and a detector, directions and a detector, or sources and targets), the
// trajectories' helpers, the frame's rays as rays given one by one, and the voxel paths
// and system matrix of a scanner. Per-axis values of a volume are in array order (z, y,
// x); points and vectors are (x, y, z).
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <cstdint>

#include "geometry/volume_box.h"
#include "products/scanner_projector.h"

namespace quorvex::python {

namespace py = pybind11;

struct VolumeGeometry {
  VolumeBox box;
};

// VolumeGeometry(shape, voxel_size=None, lo=None, hi=None); ValueError with what a value
// may be.
VolumeGeometry MakeVolumeGeometry(py::handle shape, py::handle voxelSize, py::handle lo,
                                  py::handle hi);

// The per-axis values, (z, y, x).
py::tuple GeometryShape(const VolumeGeometry& g);
py::tuple GeometryLo(const VolumeGeometry& g);
py::tuple GeometryHi(const VolumeGeometry& g);
py::tuple GeometryVoxelSize(const VolumeGeometry& g);
std::string GeometryRepr(const VolumeGeometry& g);

// The rays of a geometry call from its keywords (views, directions, detector, sources,
// targets, line), each taken out of kwargs; what is left is the caller's. function names
// the call in messages. Warns (UserWarning) where line=True puts a source inside the box.
ScannerRays ReadScannerRays(const char* function, const VolumeGeometry& geometry,
                            py::dict& kwargs);

// A projection's shape for these rays: (views, rows, cols), or (rays,) for rays given.
std::vector<py::ssize_t> ProjectionShape(const ScannerRays& scanner);

// The pickled form of scanner rays, and back.
py::tuple ScannerState(const ScannerRays& scanner);
ScannerRays ScannerFromState(const py::tuple& state);

// circular(...) and helical(...): the (V, 12) float64 views of the trajectory.
py::array_t<double> TrajectoryArray(py::handle angles, py::handle sourceOrigin,
                                    py::handle originDetector, py::handle detector,
                                    py::handle pixelSize, py::handle offset, py::handle tilt,
                                    py::handle pitch);

// frame_rays(**settings): (sources, targets), float64 (n * n, 3) each, the frame's rays
// row-major with their float ends exactly.
py::tuple FrameRays(const py::kwargs& kwargs);

// voxel_paths and system_matrix over a geometry.
py::array ScannerVoxelPaths(const VolumeGeometry& geometry, py::dict kwargs);
py::object ScannerSystemMatrix(const VolumeGeometry& geometry, std::uint64_t maxBytes,
                               py::dict kwargs);

// TypeError naming the first keyword left in kwargs, as Python words it.
void RefuseLeftovers(const char* function, const py::dict& kwargs);

}  // namespace quorvex::python
