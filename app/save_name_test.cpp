// ResolveSaveName: the suffix of the file name decides, the chosen filter only where the
// name has none, and what cannot be written is refused.
#include "app/save_name.h"

#include <gtest/gtest.h>

namespace quorvex {
namespace {

// Two tables of cases and one list of refusals cover the naming of a save: FileSuffix is tried on
// bare paths, then ResolveSaveName on paths paired with a filter and the outputs found by
// FindFileOutput. The answer is a variant, so its alternative is asserted before std::get reads
// it, since std::get on the wrong one would throw.
TEST(FileSuffix, OfTheFileNameOnly) {
  const struct {
    const char* path;
    const char* suffix;
  } cases[] = {
      {"a.png", "png"},       {"/tmp/out.d/vecpic", ""}, {"dir/x.tar.SVG", "SVG"},
      {".png", ""},           {"dir/.hidden", ""},       {"c.", ""},
      {"/a.b/c", ""},         {"pic.jpg", "jpg"},        {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FileSuffix(c.path), c.suffix) << c.path;
}

TEST(ResolveSaveName, TheNameDecidesThenTheChosenType) {
  const FileOutput* png = FindFileOutput("--output");
  const FileOutput* svg = FindFileOutput("--svg");
  // The first entry is the default, so png must stay in front: "vecpic" with an empty filter
  // becomes "vecpic.png".
  const FileOutput* types[] = {png, svg};
  const struct {
    const char* path;
    std::string_view filter;
    const char* resolved;
    const FileOutput* type;
  } cases[] = {
      {"/tmp/out.d/vecpic", svg->filter, "/tmp/out.d/vecpic.svg", svg},
      {"/tmp/out.d/vecpic", png->filter, "/tmp/out.d/vecpic.png", png},
      {"vecpic", "", "vecpic.png", png},
      {"x.png", svg->filter, "x.png", png},
      {"x.SVG", png->filter, "x.SVG", svg},
      {".png", svg->filter, ".png.svg", svg},
  };
  for (const auto& c : cases) {
    const auto name = ResolveSaveName(c.path, c.filter, types);
    ASSERT_TRUE(std::holds_alternative<SaveName>(name)) << c.path;
    EXPECT_EQ(std::get<SaveName>(name).path, c.resolved);
    EXPECT_EQ(std::get<SaveName>(name).type, c.type) << c.path;
  }
}

TEST(ResolveSaveName, RefusesWhatItCannotWrite) {
  const FileOutput* types[] = {FindFileOutput("--output"), FindFileOutput("--svg")};
  for (const char* path : {"pic.jpg", "dir/frame.pn", "a.csv"}) {
    // The filter names a writable type, yet it must not rescue the name: "dir/frame.pn" is
    // refused, not turned into "dir/frame.pn.svg".
    const auto name = ResolveSaveName(path, FindFileOutput("--svg")->filter, types);
    ASSERT_TRUE(std::holds_alternative<std::string>(name)) << path;
    EXPECT_EQ(std::get<std::string>(name),
              "cannot write '" + std::string(path) + "': this window writes only .png or .svg files here");
  }
}

}  // namespace
}  // namespace quorvex
