// SharedOutputFile: which two outputs are refused for reaching one file, and the line
// that says so; parsed requests whose outputs each have a file of their own pass.
#include "tools/shared_output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <variant>
#include <vector>

#include "io/scratch_folder_test.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

// Runs command lines through ParseRenderArgs and then SharedOutputFile, comparing the whole
// message, so that the labels, their order and the wording are all pinned down. The scratch folder
// supplies the different ways to one file: a link, a detour through a subfolder and a file not yet
// made. The refused rows come first, files before standard output for the most part, and the
// accepted rows with an empty message come last.
TEST(SharedOutputFile, RefusesTwoOutputsThatReachOneFile) {
  ScratchFolder dir;
  // Only a.png is made beforehand. new.csv stays missing, so its row covers two paths to a file
  // that does not exist yet.
  std::ofstream(dir / "a.png") << "old";
  // The folder has to exist for "x/../a.png" to lead anywhere, as the system looks up x before it
  // goes back up. It also gives "x/a.png" a real folder, which shows that an equal file name alone
  // is no clash.
  fs::create_directory(dir.path() / "x");
  // A relative link is followed from the folder that holds it, so this one leads to the a.png
  // beside it.
  fs::create_symlink("a.png", dir.path() / "link.png");
  // A link to a device, used by the last row: it reaches /dev/null by another name and is still
  // accepted.
  fs::create_symlink("/dev/null", dir.path() / "null");
  const std::string a = dir / "a.png";
  struct Case {
    std::vector<std::string> args;
    std::string message;  // empty: accepted
  };
  const Case cases[] = {
      {{"--output", a, "--projection", dir / "x/../a.png"},
       "quorvex-render: --output '" + a + "' and --projection '" + dir / "x/../a.png" +
           "' both name one file: give each output its own file"},
      {{"--svg", dir / "link.png", "--line-integrals", a, "--voxels", "2"},
       "quorvex-render: --svg '" + dir / "link.png" + "' and --line-integrals '" + a +
           "' both name one file: give each output its own file"},
      {{"--hits", dir / "new.csv", "--voxel-paths", dir / "x/../new.csv", "--voxels", "2"},
       "quorvex-render: --hits '" + dir / "new.csv" + "' and --voxel-paths '" +
           dir / "x/../new.csv" + "' both name one file: give each output its own file"},
      // Standard output counts once, whatever names it.
      {{"--output", "/dev/stdout", "--hits", "-"},
       "quorvex-render: --output '/dev/stdout' and --hits - cannot both write to standard output"},
      {{"--output", "/dev/stdout", "--svg", "/dev/fd/1"},
       "quorvex-render: --output '/dev/stdout' and --svg '/dev/fd/1' cannot both write to "
       "standard output"},
      {{"--trace", "--hits", "/dev/stdout"},
       "quorvex-render: --trace and --hits '/dev/stdout' cannot both write to standard output"},
      {{"--trace", "--voxel-paths", "/proc/self/fd/1", "--voxels", "2"},
       "quorvex-render: --trace and --voxel-paths '/proc/self/fd/1' cannot both write to "
       "standard output"},
      // The explanation writes to standard output, and the animation is an output like
      // the others.
      {{"--explain", "2,2", "--output", "/dev/stdout"},
       "quorvex-render: --explain and --output '/dev/stdout' cannot both write to standard output"},
      {{"--explain", "2,2", "--svg", "/dev/fd/1"},
       "quorvex-render: --explain and --svg '/dev/fd/1' cannot both write to standard output"},
      {{"--explain-slabs", "2,2", "--hits", "/dev/stdout"},
       "quorvex-render: --explain-slabs and --hits '/dev/stdout' cannot both write to standard output"},
      {{"--explain", "2,2", "--hits", "/proc/self/fd/1"},
       "quorvex-render: --explain and --hits '/proc/self/fd/1' cannot both write to standard "
       "output"},
      {{"--explain", "2,2", "--sweep", "cam-z=0:1:1", "--animation", "//dev/./stdout"},
       "quorvex-render: --explain and --animation '//dev/./stdout' cannot both write to standard "
       "output"},
      {{"--sweep", "cam-z=0:1:1", "--animation", "/dev/stdout", "--hits", "-"},
       "quorvex-render: --hits - and --animation '/dev/stdout' cannot both write to standard "
       "output"},
      {{"--trace", "--sweep", "cam-z=0:1:1", "--animation", "/dev/fd/1"},
       "quorvex-render: --trace and --animation '/dev/fd/1' cannot both write to standard output"},
      {{"--projection", dir / "x/../a.png", "--sweep", "cam-z=0:1:1", "--animation",
        dir / "link.png"},
       "quorvex-render: --projection '" + dir / "x/../a.png" + "' and --animation '" +
           dir / "link.png" + "' both name one file: give each output its own file"},
      // Each its own file.
      {{"--explain", "2,2", "--hits", dir / "h.csv", "--sweep", "cam-z=0:1:1", "--animation",
        dir / "b.png"},
       ""},
      {{"--output", "/dev/null", "--svg", "/dev/null", "--sweep", "cam-z=0:1:1", "--animation",
        "/dev/null"},
       ""},
      {{"--output", a, "--svg", dir / "x/a.png", "--hits", "-"}, ""},
      {{"--trace", "--hits", dir / "h.csv", "--svg", dir / "missing/a.svg"}, ""},
      {{"--output", "/dev/null", "--svg", dir / "null"}, ""},  // one after the other, lost nothing
  };
  for (const Case& c : cases) {
    // The expected message labels a failure, so the accepted rows all fail under the same empty
    // label.
    SCOPED_TRACE(c.message);
    const RenderArgs parsed = ParseRenderArgs(c.args);
    // Fatal, because std::get below would throw on the other alternative. It also shows that the
    // parser lets each of these command lines through, so that a refusal comes from
    // SharedOutputFile.
    ASSERT_TRUE(std::holds_alternative<RenderRequest>(parsed));
    const auto shared = SharedOutputFile(std::get<RenderRequest>(parsed));
    // No error reads as the empty text, which lets accepted and refused rows share one comparison.
    EXPECT_EQ(shared ? shared->message : "", c.message);
    // A refusal must not ask for the usage text as well; for an accepted row this holds by itself.
    EXPECT_FALSE(shared && shared->showUsage);
  }
}

}  // namespace
}  // namespace quorvex
