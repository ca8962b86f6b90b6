// The line engine of the raster canvas: the Bresenham path of a line, widened by the pen,
// clipped to the bitmap before any pixel is touched and filled run by run.
#pragma once

#include <cstdint>

namespace quorvex {

// Draws the line from (x0, y0) up to, not including, (x1, y1) into a width x height bitmap
// of 32-bit pixels, row after row, by the line rules of raster_canvas.h. The work is
// bounded by the bitmap, whatever the coordinates; a line of length zero draws nothing.
void DrawRasterLine(std::uint32_t* pixels, int width, int height, int x0, int y0, int x1, int y1,
                    int penWidth, std::uint32_t color);

}  // namespace quorvex
