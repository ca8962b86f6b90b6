// quorvex.sinogram: one frame per angle of a slider, as a stack of (n, n) projections, and
// the operators over many frames.
#pragma once

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include "python/py_projector.h"

namespace quorvex::python {

namespace py = pybind11;

// sinogram(angles, slider, voxels, volume, threads, **settings): float32
// (len(angles), n, n), each frame's chord lengths, or its forward projection of volume.
py::array_t<float> Sinogram(py::handle angles, py::handle slider, py::handle voxels, py::handle volume,
                            py::handle threads, const py::kwargs& kwargs);

// sinogram_operator(angles, slider, voxels, threads, **settings): the Projector of all
// those frames at once, whose forward is sinogram(angles, volume=...) bit for bit and whose
// back is its transpose, every frame's back summed.
Projector SinogramOperator(py::handle angles, py::handle slider, py::handle voxels,
                           py::handle threads, const py::kwargs& kwargs);

// Projector(voxels, threads, frames=[{...}, ...], **settings): the Projector of one frame
// per dict, each dict's settings over the common ones, with forward (len(frames), n, n),
// each frame's slice Projector(voxels, **its settings).forward bit for bit, and back every
// frame's back summed. Every frame needs the same grid_res.
Projector FramesProjector(int N, int requested, py::handle frames, const py::dict& common);

}  // namespace quorvex::python
