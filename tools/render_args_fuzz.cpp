// libFuzzer harness for the quorvex-render command line: the input, split at NUL
// bytes, is the argument list. Beyond the sanitizers' checks, every answer must keep the
// parser's promises.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "geometry/voxel_path.h"
#include "products/animation_png.h"
#include "products/sweep.h"
#include "render/sliders.h"
#include "tools/render_args.h"

namespace {

void Check(bool ok) {
  if (!ok) std::abort();
}

bool InRange(int v, int lo, int hi) { return lo <= v && v <= hi; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args(1);
  for (std::size_t k = 0; k < size; ++k) {
    if (data[k] == 0) {
      args.emplace_back();
    } else {
      args.back() += char(data[k]);
    }
  }
  const quorvex::RenderArgs parsed = quorvex::ParseRenderArgs(args);
  if (const auto* e = std::get_if<quorvex::UsageError>(&parsed)) {
    Check(e->message.starts_with("quorvex-render: "));
    Check(e->message.find('\n') == std::string::npos);
    Check(e->message.find('\r') == std::string::npos);
    Check(e->message.size() < 200);
  } else if (const auto* r = std::get_if<quorvex::RenderRequest>(&parsed)) {
    for (const quorvex::Slider& slider : quorvex::kSliders) {
      Check(InRange(r->sliders.*slider.position, slider.min, slider.max));
    }
    Check(InRange(r->width, 0, quorvex::kMaxImageSide));
    Check(InRange(r->height, 0, quorvex::kMaxImageSide));
    // The bitmap K W x K H stays within the largest side too.
    Check(InRange(r->look.scale, quorvex::kMinScale, quorvex::kMaxScale));
    Check(InRange(r->look.scale * std::max(r->width, r->height), 0, quorvex::kMaxImageSide));
    const std::vector<quorvex::RequestOutput> outputs = quorvex::OutputsOf(*r);
    Check(std::ranges::any_of(outputs, &quorvex::RequestOutput::asked));
    Check(r->output.empty() || (r->width > 0 && r->height > 0));
    // An animation has its sweep, a drawable one, its frame rate and its pixels.
    Check(r->animation.empty() == !r->sweep.has_value());
    Check(!r->sweep || !quorvex::CheckSweep(*r->sweep).has_value());
    Check(InRange(r->timing.fps, quorvex::kMinFps, quorvex::kMaxFps));
    Check(r->animation.empty() || (r->width > 0 && r->height > 0));
    Check(r->svg.empty() || (r->width > 0 && r->height > 0));
    // One writer of standard output at most.
    Check(std::ranges::count_if(outputs, &quorvex::RequestOutput::standardOutput) <= 1);
    // The explained ray is one of the grid's.
    Check(!r->explain || (InRange(r->explain->row, 0, r->sliders.gridRes - 1) &&
                          InRange(r->explain->column, 0, r->sliders.gridRes - 1)));
    // The voxel outputs have their grid, within its range, whenever they are asked for.
    Check(r->voxels == 0 || InRange(r->voxels, quorvex::kMinVoxels, quorvex::kMaxVoxels));
    for (const quorvex::RequestOutput& o : outputs) {
      Check(r->voxels != 0 || !o.asked || o.row == nullptr ||
            !(o.row->needs & quorvex::kNeedsVoxels));
    }
    // No two outputs write one file but /dev/null, which keeps nothing ("-" of the CSVs
    // is standard output, not a file).
    for (const quorvex::RequestOutput& a : outputs) {
      for (const quorvex::RequestOutput& b : outputs) {
        if (&a == &b || !a.asked || !b.asked || a.standardOutput || b.standardOutput) continue;
        Check(a.path != b.path || quorvex::SpellsDevNull(a.path));
      }
    }
    // Warnings are lines of their own.
    for (const std::string& w : r->warnings) {
      Check(w.starts_with("quorvex-render: warning: "));
      Check(w.find('\n') == std::string::npos);
    }
  }
  return 0;
}
