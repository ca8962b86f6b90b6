// The font's file: the first readable regular file among the candidates, and the message
// when there is none.
#include "text/font_file.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include <unistd.h>

namespace quorvex {
namespace {

// Checks the search against real files in a scratch folder, then the built-in candidate list, then
// the exact wording of the message. The search cases cover an empty list, a missing file, a folder
// and two usable files in either order, so position alone decides between files that both qualify.
// The list's test also needs the font to be installed where it runs.
TEST(FindFontFile, TakesTheFirstReadableRegularFile) {
  char folder[] = "/tmp/quorvex-font-XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  // mkdtemp has filled in the X's of the array by now, so the copy holds the real name.
  const std::string dir = folder;
  const std::string file = dir + "/DejaVuSans.ttf", other = dir + "/Other.ttf";
  for (const std::string& f : {file, other}) {
    std::FILE* out = std::fopen(f.c_str(), "w");
    ASSERT_NE(out, nullptr);
    // An empty file is enough, as FindFontFile looks at type and permission and never at the
    // contents.
    std::fclose(out);
  }
  struct Case {
    std::vector<std::string> candidates;
    std::optional<std::string> found;
  };
  const Case cases[] = {
      {{}, std::nullopt},
      {{dir + "/missing.ttf"}, std::nullopt},
      {{dir}, std::nullopt},  // a folder is no font
      {{dir + "/missing.ttf", dir, file, other}, file},
      {{other, file}, other},
  };
  for (const Case& c : cases) EXPECT_EQ(FindFontFile(c.candidates), c.found) << c.candidates.size();
  // rmdir removes only an empty folder, so the files go first.
  for (const std::string& f : {file, other}) std::remove(f.c_str());
  rmdir(folder);
}

TEST(DejaVuSansCandidates, StartsWhereTheBuildFoundItAndRepeatsNoPlace) {
  const std::vector<std::string> places = DejaVuSansCandidates();
  ASSERT_FALSE(places.empty());
  for (std::size_t a = 0; a < places.size(); ++a) {
    EXPECT_TRUE(places[a].ends_with("/DejaVuSans.ttf")) << places[a];
    for (std::size_t b = a + 1; b < places.size(); ++b) EXPECT_NE(places[a], places[b]);
  }
  // Searched for anywhere in the list, since a build path may stand before it.
  EXPECT_NE(std::find(places.begin(), places.end(), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"),
            places.end());
  // On this machine (the scripts install fonts-dejavu-core) one of them is there.
  EXPECT_TRUE(FindFontFile(places).has_value());
}

TEST(MissingFontMessage, NamesEveryPlaceAndThePackage) {
  const std::vector<std::string> places = {"/a/DejaVuSans.ttf", "/b/DejaVuSans.ttf", "/c/DejaVuSans.ttf"};
  EXPECT_EQ(MissingFontMessage(places),
            "the labels need the font DejaVu Sans, which is not in /a/DejaVuSans.ttf, "
            "/b/DejaVuSans.ttf or /c/DejaVuSans.ttf (Debian's fonts-dejavu-core has it)");
  EXPECT_EQ(MissingFontMessage({}),
            "the labels need the font DejaVu Sans, which is not in any place looked at "
            "(Debian's fonts-dejavu-core has it)");
}

}  // namespace
}  // namespace quorvex
