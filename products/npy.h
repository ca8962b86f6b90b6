// A two-dimensional array of floats as a NumPy .npy file (format 1.0), which numpy.load
// reads as an array of dtype float32 and shape (rows, columns).
#pragma once

#include <span>
#include <string>

#include "io/write_file.h"

namespace quorvex {

// Everything before the data: the magic "\x93NUMPY", the version 1 0, the header's length
// as two little-endian bytes and the header itself, the dictionary
// "{'descr': '<f4', 'fortran_order': False, 'shape': (ROWS, COLUMNS), }" padded with
// spaces and ended by "\n" so that the data starts at a multiple of 64 bytes.
std::string NpyFloat32Header(int rows, int columns);

// The header, then values row after row as little-endian IEEE 754 single floats.
// values holds rows * columns floats, else nothing is written and the result says so.
WriteResult EncodeNpyFloat32(std::span<const float> values, int rows, int columns,
                             const ByteSink& sink);

}  // namespace quorvex
