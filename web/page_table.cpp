// quorvex_page_table: prints, as one JSON object, what the page's controls must follow:
// {"sliders": the slider table as the page's core writes it (SlidersJson), "captions":
// the ten captions of the start, "shared": the hints, colours and voxel grids of a page
// started without a voxel grid (SharedJson)}. Built natively, beside the page's own
// WebAssembly, for web/browser_test.py.
#include <cstdio>
#include <string>

#include "render/scene.h"
#include "web/page_json.h"
#include "web/page_state.h"

int main() {
  using namespace quorvex;
  std::string out = "{\"sliders\":" + SlidersJson() + ",\"captions\":[";
  bool first = true;
  for (const std::string& caption : MakeCaptions(MakeScene(SliderPositions{}))) {
    if (!first) out += ',';
    first = false;
    AppendJsonString(out, caption);
  }
  out += "],\"shared\":" + SharedJson(VoxelMenu(0)) + "}\n";
  std::fputs(out.c_str(), stdout);
  return 0;
}
