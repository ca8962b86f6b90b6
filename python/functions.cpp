// The module's functions on one frame, copied into numpy arrays from products/.
#include "python/functions.h"

#include <algorithm>
#include <cstddef>
#include <limits>
#include <span>
#include <string>

#include "geometry/voxel_path.h"
#include "products/chord_projection.h"
#include "products/frame_products.h"
#include "products/system_matrix.h"
#include "python/arguments.h"
#include "python/arrays.h"
#include "python/interrupts.h"
#include "python/keywords.h"
#include "render/raster_canvas.h"
#include "render/scene.h"

namespace quorvex::python {
namespace {

// One line of the voxel paths' table, laid out as the structured dtype of VoxelPaths.
struct PathRow {
  // The order must stay that of the names listed in VoxelPaths, since rows are written straight
  // into numpy's memory. Six integers and a float of 4 bytes each leave no padding, 28 bytes in
  // all, as in numpy's packed dtype.
  std::int32_t row, column, step, i, j, k;
  float length;
};
static_assert(sizeof(PathRow) == 28);

// SystemMatrixEntries a block of rays at a time, with the GIL released, so that Ctrl-C
// can end the count between blocks.
std::uint64_t CountEntries(std::span<const RayRecord> rays, int N) {
  constexpr std::size_t kRaysPerBlock = 64;
  // Released for the whole loop; poll takes the GIL back by itself when it is due. If poll throws,
  // the destructor retakes the GIL before the exception reaches the caller.
  const py::gil_scoped_release unlocked;
  SignalPoll poll;
  std::uint64_t entries = 0;
  // The last block takes what is left: 150 rays are counted as 64, 64 and 22.
  for (std::size_t r = 0; r < rays.size(); r += kRaysPerBlock) {
    poll();
    entries += SystemMatrixEntries(rays.subspan(r, std::min(kRaysPerBlock, rays.size() - r)), N);
  }
  return entries;
}

}  // namespace

std::vector<RayRecord> DrawRays(const FrameSettings& settings) {
  std::vector<RayRecord> rays;
  ProductTargets to;
  to.rays = &rays;
  // From here on only C++ data is touched: the settings were read from Python before the call, and
  // the rays go into a plain vector through to.rays.
  const py::gil_scoped_release unlocked;
  DrawProducts(MakeScene(settings.sliders), settings.boxes, settings.width, settings.height, to);
  return rays;
}

py::array_t<std::uint8_t> Render(py::handle size, const py::kwargs& kwargs) {
  FrameSettings settings = ReadSettings("render", kwargs);
  ApplySize(size, settings);
  const int W = settings.width, H = settings.height;
  RasterCanvas raster;
  {
    const py::gil_scoped_release unlocked;
    raster.SetSize(W, H);
    ProductTargets to;
    to.picture = &raster;
    DrawProducts(MakeScene(settings.sliders), settings.boxes, W, H, to);
  }
  // numpy puts rows first, so the axes are swapped against size: size=(640, 480) gives the shape
  // (480, 640, 3).
  py::array_t<std::uint8_t> picture = NewArray<std::uint8_t>({H, W, 3});
  std::uint8_t* out = picture.mutable_data();
  // The casts below keep the low 8 bits of the shifted word: 0xFF204060 gives 0x20, 0x40, 0x60,
  // and the top byte is dropped.
  const std::uint32_t* pixels = raster.Pixels();
  // 0xFFRRGGBB words to the PNG's R, G, B bytes.
  for (std::size_t p = 0, count = std::size_t(W) * std::size_t(H); p < count; ++p) {
    *out++ = std::uint8_t(pixels[p] >> 16);
    *out++ = std::uint8_t(pixels[p] >> 8);
    *out++ = std::uint8_t(pixels[p]);
  }
  return picture;
}

// Places the records by their row and column, not by their order in the vector. NewArray leaves
// its values unset, so the rays have to cover all n x n cells for the result to be fully defined.
py::dict Rays(const py::kwargs& kwargs) {
  const FrameSettings settings = ReadSettings("rays", kwargs);
  const std::vector<RayRecord> rays = DrawRays(settings);
  const int n = settings.sliders.gridRes;
  const float nan = std::numeric_limits<float>::quiet_NaN();
  auto focal = NewArray<float>({3});
  auto grid = NewArray<float>({n, n, 3});
  auto count = NewArray<std::uint8_t>({n, n});
  auto hits = NewArray<float>({n, n, 2, 3});
  auto faces = NewArray<std::int8_t>({n, n, 2});
  auto chord = NewArray<float>({n, n});
  // The scene is made again from the same settings, so this is the focal point of the rays drawn
  // above.
  const Vec3 f = MakeScene(settings.sliders).focal;
  focal.mutable_at(0) = f.x, focal.mutable_at(1) = f.y, focal.mutable_at(2) = f.z;
  float* g = grid.mutable_data();
  std::uint8_t* c = count.mutable_data();
  float* h = hits.mutable_data();
  std::int8_t* fc = faces.mutable_data();
  float* ch = chord.mutable_data();
  for (const RayRecord& r : rays) {
    // The ray's cell in C order, scaled below by the numbers per cell. With n = 5, row 2 and
    // column 3 give cell 13: its grid point starts at 39, its hits at 78 and 81, its faces at 26.
    const std::size_t at = std::size_t(r.row) * std::size_t(n) + std::size_t(r.column);
    g[3 * at] = r.grid.x, g[3 * at + 1] = r.grid.y, g[3 * at + 2] = r.grid.z;
    c[at] = std::uint8_t(r.hits.count);
    // Both slots are written whatever the count, because the arrays start unset. A ray with one
    // hit gets its point and face in slot 0, and NaN and -1 in slot 1.
    for (int k = 0; k < 2; ++k) {
      float* p = h + 6 * at + 3 * std::size_t(k);
      const bool hit = k < r.hits.count;
      p[0] = hit ? r.hits.hits[k].x : nan;
      p[1] = hit ? r.hits.hits[k].y : nan;
      p[2] = hit ? r.hits.hits[k].z : nan;
      fc[2 * at + std::size_t(k)] = hit ? std::int8_t(r.faces.face[k]) : std::int8_t(-1);
    }
    // NaN where ChordLength gives no value, so that it cannot be taken for a chord of length 0.
    ch[at] = ChordLength(r.hits).value_or(nan);
  }
  py::dict out;
  out["focal"] = focal;
  out["grid"] = grid;
  out["count"] = count;
  out["hits"] = hits;
  out["faces"] = faces;
  out["chord"] = chord;
  return out;
}

// Works in two passes over the same rays: the first counts the entries to size the table, the
// second fills it. The count must equal the number of steps VoxelPath lists, since out moves on
// with no bound of its own.
py::array VoxelPaths(py::handle voxels, const py::kwargs& kwargs) {
  const int N = ReadVoxels(voxels);
  const std::vector<RayRecord> rays = DrawRays(ReadSettings("voxel_paths", kwargs));
  const std::uint64_t entries = CountEntries(rays, N);
  py::list fields;
  for (const char* name : {"row", "column", "step", "i", "j", "k"})
    fields.append(py::make_tuple(name, "<i4"));
  fields.append(py::make_tuple("length", "<f4"));
  const py::object numpy = py::module_::import("numpy");
  py::array table = numpy.attr("empty")(entries, numpy.attr("dtype")(fields));
  auto* out = static_cast<PathRow*>(table.mutable_data());
  {
    const py::gil_scoped_release unlocked;
    SignalPoll poll;
    // One vector serves all rays, so that its storage is reused instead of allocated for each
    // path.
    std::vector<VoxelStep> path;
    for (const RayRecord& r : rays) {
      poll();
      VoxelPath(r.focal, r.grid, N, path);
      for (std::size_t s = 0; s < path.size(); ++s) {
        *out++ = {r.row,     r.column,  std::int32_t(s), path[s].i,
                  path[s].j, path[s].k, path[s].length};
      }
    }
  }
  return table;
}

// Needs the GIL. The Python error is set first because error_already_set picks up the error that
// is current when it is constructed.
void RefuseMatrix(std::uint64_t bytes, std::uint64_t nnz, std::uint64_t limit) {
  PyErr_SetString(PyExc_MemoryError, ("the system matrix would take " + std::to_string(bytes) +
                                      " bytes (" + std::to_string(nnz) +
                                      " entries), more than max_bytes = " + std::to_string(limit) +
                                      "; raise max_bytes or use Projector, which holds no matrix")
                                         .c_str());
  throw py::error_already_set();
}

py::object SystemMatrix(py::handle voxels, py::handle maxBytes, const py::kwargs& kwargs) {
  const int N = ReadVoxels(voxels);
  const std::uint64_t limit = ReadMaxBytes(maxBytes);
  const FrameSettings settings = ReadSettings("system_matrix", kwargs);
  // Imported before the rays are drawn, so that a missing scipy is reported at once and not after
  // the long work.
  const py::object sparse = py::module_::import("scipy.sparse");
  const std::vector<RayRecord> rays = DrawRays(settings);
  const int n = RayGridSide(rays);
  const std::uint64_t nnz = CountEntries(rays, N);
  const std::uint64_t bytes = SystemMatrixCsrBytes(n, nnz);
  // Checked on the count alone, before the arrays are allocated, so that a refused matrix costs no
  // memory for them.
  if (bytes > limit) RefuseMatrix(bytes, nnz, limit);
  // The last row start holds nnz itself, so nnz may be at most 2147483647.
  if (nnz > std::uint64_t(std::numeric_limits<std::int32_t>::max())) {
    PyErr_SetString(PyExc_MemoryError,
                    ("the system matrix has " + std::to_string(nnz) +
                     " entries, more than 32-bit indices can count; use Projector")
                        .c_str());
    throw py::error_already_set();
  }
  auto values = NewArray<float>({py::ssize_t(nnz)});
  auto columns = NewArray<std::int32_t>({py::ssize_t(nnz)});
  // One start more than there are rays: row k's entries lie between starts k and k + 1. A grid
  // with n = 3 has 9 rows and 10 starts.
  auto rowStarts = NewArray<std::int32_t>({py::ssize_t(n) * n + 1});
  {
    // The pointers are taken while the GIL is held, as they come from Python objects; the fill
    // then works on plain memory, and the arrays outlive the spans.
    const std::span<float> v(values.mutable_data(), nnz);
    const std::span<std::int32_t> c(columns.mutable_data(), nnz);
    const std::span<std::int32_t> r(rowStarts.mutable_data(), std::size_t(n) * std::size_t(n) + 1);
    const py::gil_scoped_release unlocked;
    FillSystemMatrixCsr(rays, N, r, c, v);
  }
  // Multiplied in 64 bits: N = 2048 would already give 8589934592, too much for 32.
  const py::int_ voxelCount(std::uint64_t(N) * std::uint64_t(N) * std::uint64_t(N));
  // scipy wants values, columns, row starts, the reverse of the order in which FillSystemMatrixCsr
  // takes them.
  return sparse.attr("csr_matrix")(
      py::make_tuple(values, columns, rowStarts),
      py::arg("shape") = py::make_tuple(py::int_(std::int64_t(n) * n), voxelCount));
}

}  // namespace quorvex::python
