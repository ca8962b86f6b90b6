/*
 * Checks the page's query reader and writer against each other and against literal strings. Most
 * tests pass a query to ReadUrlQuery and compare the returned settings, grid, size flag and
 * notices; the later ones build a FrameSettings by hand, turn it into text with UrlQuery, and
 * finally read such text back. Notices are compared largely word for word, so the defaults, ranges
 * and limits quoted in the tables have to change together with the code that produces them. Each
 * query is read into a fresh PageStart, so no case depends on an earlier one.
 */
#include "web/url_settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvex {
namespace {

TEST(ReadUrlQuery, GoodParametersSetTheirSettings) {
  const PageStart s =
      ReadUrlQuery("focal-z=30&grid-res=9&no-rays&size=640x480&cam-x=-20&voxels=5&theme=light&labels&show-grid");
  EXPECT_TRUE(s.notices.empty());
  EXPECT_EQ(s.settings.sliders.focalZDegrees, 30);
  EXPECT_EQ(s.settings.sliders.gridRes, 9);
  EXPECT_EQ(s.settings.sliders.camXDegrees, -20);
  // The no- flags clear a box that starts checked. Only no-rays is in the query, so CBray goes
  // false while CBrisc, which no-chords would clear, stays true.
  EXPECT_FALSE(s.settings.boxes.CBray);
  EXPECT_TRUE(s.settings.boxes.CBrisc);
  EXPECT_EQ(s.settings.width, 640);
  EXPECT_EQ(s.settings.height, 480);
  EXPECT_EQ(s.voxels, 5);
  EXPECT_EQ(s.settings.look.theme, Theme::Light);
  EXPECT_TRUE(s.settings.look.labels);
  EXPECT_TRUE(s.settings.look.grid);
  EXPECT_EQ(s.settings.look.scale, 1);
  EXPECT_TRUE(s.fixedSize);
  // The largest frame the page draws, and one side as long as any picture's.
  for (const char* size : {"size=4096x2048", "size=3840x2160", "size=16384x512"}) {
    // 4096 x 2048 and 16384 x 512 are both exactly 8388608 pixels, which is kMaxPagePixels, so the
    // limit itself must be accepted. 16384 is also the longest side the size parser takes.
    EXPECT_TRUE(ReadUrlQuery(size).notices.empty()) << size;
    EXPECT_TRUE(ReadUrlQuery(size).fixedSize) << size;
  }
}

TEST(ReadUrlQuery, EmptyQueryAndEmptyParametersAreTheStart) {
  for (const char* query : {"", "&", "&&", "no-chords&"}) {
    const PageStart s = ReadUrlQuery(query);
    EXPECT_TRUE(s.notices.empty()) << query;
    EXPECT_EQ(s.settings.sliders.focalZDegrees, 0);
    // 400 is the starting width, a placeholder here because fixedSize is false.
    EXPECT_EQ(s.settings.width, 400);
    EXPECT_FALSE(s.fixedSize);
  }
}

TEST(ReadUrlQuery, PercentEncodingAndTheLastGoodValue) {
  // %2D is '-', '+' a space (which no number takes).
  const PageStart s = ReadUrlQuery("focal%2Dz=%2D45&grid-res=7&grid-res=8&grid-res=+9");
  // The escape stands in the name as well as in the value, so decoding has to come before the name
  // is looked up.
  EXPECT_EQ(s.settings.sliders.focalZDegrees, -45);
  EXPECT_EQ(s.settings.sliders.gridRes, 8);
  ASSERT_EQ(s.notices.size(), 1u);
  // The notice shows the decoded text, hence the space before 9. The kept value is 8 rather than 7
  // because the second good value had already replaced the first.
  EXPECT_EQ(s.notices[0], "grid-res= 9: grid-res must be an integer from 1 to 64; 8 is kept");
}

TEST(ReadUrlQuery, EachBadParameterHasOneLineAndKeepsTheDefault) {
  struct Case {
    const char* query;
    const char* notice;
  };
  // The size rows meet two separate checks. 16385x1 has few pixels but fails the limit on a side,
  // while 0x300 passes that limit, where 0 is allowed, and is then refused for having no pixels.
  // 2897x2897 is 8392609 pixels, just over the 8388608 allowed; 2896x2896, at 8386816, would fit.
  const Case cases[] = {
      {"focal-z=500", "focal-z=500: focal-z must be an integer from -180 to 180; the default 0 is kept"},
      {"focal-dist=abc", "focal-dist=abc: focal-dist must be an integer from 0 to 1000; the default 200 is kept"},
      {"grid-res=2.5", "grid-res=2.5: grid-res must be an integer from 1 to 64; the default 5 is kept"},
      {"cam-z", "cam-z: cam-z needs a value: an integer from -180 to 180; the default 0 is kept"},
      {"bogus=1", "bogus=1: unknown setting bogus; ignored"},
      {"--focal-z=3", "--focal-z=3: unknown setting --focal-z; ignored"},
      {"output=x.png", "output=x.png: unknown setting output; ignored"},
      {"no-rays=1", "no-rays=1: no-rays takes no value; the default checked is kept"},
      {"show-grid=1", "show-grid=1: show-grid takes no value; the default off is kept"},
      {"size=400", "size=400: size must be WxH, each an integer from 0 to 16384; the default, the page's width at 4:3, is kept"},
      {"size=0x300", "size=0x300: the page draws from 1x1 up to 8388608 pixels; the default, the page's width at 4:3, is kept"},
      // Past the pixels whose first frame takes about a second, and past a side.
      {"size=2897x2897", "size=2897x2897: the page draws from 1x1 up to 8388608 pixels; the default, the page's width at 4:3, is kept"},
      {"size=16385x1", "size=16385x1: size must be WxH, each an integer from 0 to 16384; the default, the page's width at 4:3, is kept"},
      {"size=8192x8192", "size=8192x8192: the page draws from 1x1 up to 8388608 pixels; the default, the page's width at 4:3, is kept"},
      {"theme=blue", "theme=blue: theme must be dark or light; the default dark is kept"},
      {"voxels=65", "voxels=65: voxels must be an integer from 1 to 64; the default off is kept"},
      {"voxels=0", "voxels=0: voxels must be an integer from 1 to 64; the default off is kept"},
      // Control bytes never break the line; a long parameter is cut.
      {"bad%0Aname=1", "bad\\x0aname=1: unknown setting bad\\x0aname; ignored"},
  };
  for (const Case& c : cases) {
    const PageStart s = ReadUrlQuery(c.query);
    ASSERT_EQ(s.notices.size(), 1u) << c.query;
    EXPECT_EQ(s.notices[0], c.notice);
    EXPECT_EQ(s.notices[0].find('\n'), std::string::npos);
    // A default-constructed FrameSettings supplies the expected values, so these checks follow a
    // changed default, whereas the notice texts above spell the defaults out.
    const FrameSettings start;
    EXPECT_EQ(s.settings.sliders.focalZDegrees, start.sliders.focalZDegrees) << c.query;
    EXPECT_EQ(s.settings.sliders.focalDist, start.sliders.focalDist) << c.query;
    EXPECT_EQ(s.settings.sliders.gridRes, start.sliders.gridRes) << c.query;
    EXPECT_EQ(s.settings.width, start.width) << c.query;
    EXPECT_EQ(s.settings.height, start.height) << c.query;
    EXPECT_TRUE(s.settings.boxes.CBray) << c.query;
    EXPECT_EQ(s.settings.look.theme, start.look.theme) << c.query;
    EXPECT_FALSE(s.settings.look.grid) << c.query;
    EXPECT_EQ(s.voxels, 0) << c.query;
    EXPECT_FALSE(s.fixedSize) << c.query;
  }
  // An unknown name appears twice in its notice, once with its value and once alone, so 200
  // letters left whole would make a line of over 400 bytes. The bound of 160 therefore needs both
  // places shortened, and the ellipsis shows that something was cut.
  const PageStart longOne = ReadUrlQuery(std::string(200, 'x') + "=1");
  ASSERT_EQ(longOne.notices.size(), 1u);
  EXPECT_LT(longOne.notices[0].size(), 160u);
  EXPECT_NE(longOne.notices[0].find("\u2026"), std::string::npos);
}

TEST(ReadUrlQuery, BadParametersAmongGoodOnesEachGetTheirNotice) {
  const PageStart s = ReadUrlQuery("focal-z=500&grid-res=9&grid-size=x&bogus&cam-y=10");
  // Stops the test before the indexing below if a notice is missing.
  ASSERT_EQ(s.notices.size(), 3u);
  EXPECT_EQ(s.notices[0].substr(0, 12), "focal-z=500:");
  EXPECT_EQ(s.notices[1].substr(0, 12), "grid-size=x:");
  EXPECT_EQ(s.notices[2].substr(0, 6), "bogus:");
  EXPECT_EQ(s.settings.sliders.gridRes, 9);
  EXPECT_EQ(s.settings.sliders.camYDegrees, 10);
  EXPECT_EQ(s.settings.sliders.focalZDegrees, 0);
  EXPECT_EQ(s.settings.sliders.gridSize, 200);
}

// A notice names the value its setting keeps: the last good value given, before or after
// the bad one, else the default. A good value given twice gets no notice.
TEST(ReadUrlQuery, NoticesNameTheValueKept) {
  // In the first row the bad value comes before the good one, yet the notice says 7 is kept, so
  // the kept value can only be filled in once the later parameters have been read. Flags are
  // worded by their setting: no-rays leaves its box "unchecked", show-grid leaves the grid "on".
  const struct {
    const char* query;
    const char* notice;  // "" for none
  } cases[] = {
      {"grid-res=abc&grid-res=7", "grid-res=abc: grid-res must be an integer from 1 to 64; 7 is kept"},
      {"grid-res=7&grid-res=abc", "grid-res=abc: grid-res must be an integer from 1 to 64; 7 is kept"},
      {"grid-res=abc", "grid-res=abc: grid-res must be an integer from 1 to 64; the default 5 is kept"},
      {"grid-res=7&grid-res=9", ""},
      {"theme=light&theme=pink", "theme=pink: theme must be dark or light; light is kept"},
      {"voxels=4&voxels=99", "voxels=99: voxels must be an integer from 1 to 64; 4 is kept"},
      {"no-rays&no-rays=1", "no-rays=1: no-rays takes no value; unchecked is kept"},
      {"show-grid&show-grid=on", "show-grid=on: show-grid takes no value; on is kept"},
      {"size=640x480&size=0x0", "size=0x0: the page draws from 1x1 up to 8388608 pixels; 640x480 is kept"},
  };
  for (const auto& c : cases) {
    const PageStart s = ReadUrlQuery(c.query);
    if (*c.notice == '\0') {
      EXPECT_TRUE(s.notices.empty()) << c.query;
      continue;
    }
    ASSERT_EQ(s.notices.size(), 1u) << c.query;
    EXPECT_EQ(s.notices[0], c.notice) << c.query;
  }
}

// Thousands of mistakes get the first few notices and one line counting the rest; the
// good parameters among them still apply.
TEST(ReadUrlQuery, ManyBadParametersAreCountedPastTheFirstFew) {
  // The rows sit at the limit, one past it and far past it: 5 mistakes give no counting line, 6
  // give the singular "parameter", and 3000 - 5 leaves 2995. "k4:" and 2995 are written out for a
  // kShownNotices of 5 and must be changed with it.
  const struct {
    int bad;
    std::size_t lines;
    const char* last;  // the last line, or the start of the last notice
  } cases[] = {
      {int(kShownNotices), kShownNotices, "k4:"},
      {int(kShownNotices) + 1, kShownNotices + 1, "and 1 more parameter left out"},
      {3000, kShownNotices + 1, "and 2995 more parameters left out"},
  };
  for (const auto& c : cases) {
    std::string query = "grid-res=7";
    for (int k = 0; k < c.bad; ++k) query += "&k" + std::to_string(k);
    // A good parameter after the last mistake shows that reading goes on once the notices are
    // full.
    query += "&cam-x=5";
    const PageStart s = ReadUrlQuery(query);
    ASSERT_EQ(s.notices.size(), c.lines) << c.bad;
    // Only as much of the line as the expected text is compared, so "k4:" matches the start of a
    // whole notice.
    EXPECT_EQ(s.notices.back().substr(0, std::string(c.last).size()), c.last) << c.bad;
    EXPECT_EQ(s.notices[0], "k0: unknown setting k0; ignored") << c.bad;
    EXPECT_EQ(s.settings.sliders.gridRes, 7) << c.bad;
    EXPECT_EQ(s.settings.sliders.camXDegrees, 5) << c.bad;
  }
}

// One FrameSettings is changed step by step, so each expected query also carries the settings made
// before it.
TEST(UrlQuery, OnlyWhatDiffersInTheTableOrder) {
  FrameSettings s;
  EXPECT_EQ(UrlQuery(s, 0, false), "");
  s.sliders.camZDegrees = -30;  // the table's last
  s.sliders.focalZDegrees = 30;  // its first
  s.sliders.gridRes = 9;
  s.boxes.CBrisc = false;
  s.width = 640;
  // Only the width was changed, but size is written as a pair, with the starting height of 300.
  // The sliders come out in table order although camZDegrees was set first.
  EXPECT_EQ(UrlQuery(s, 4, true), "focal-z=30&grid-res=9&cam-z=-30&no-chords&size=640x300&voxels=4");
  s.boxes.CBray = false;
  s.look.labels = true;
  s.look.theme = Theme::Light;
  EXPECT_EQ(UrlQuery(s, 0, true), "focal-z=30&grid-res=9&cam-z=-30&no-rays&no-chords&labels&theme=light&size=640x300");
  s.look.grid = true;
  EXPECT_EQ(UrlQuery(s, 0, true),
            "focal-z=30&grid-res=9&cam-z=-30&no-rays&no-chords&labels&theme=light&show-grid&size=640x300");
  // A size that fits the page is the page's, not the link's.
  EXPECT_EQ(UrlQuery(s, 0, false), "focal-z=30&grid-res=9&cam-z=-30&no-rays&no-chords&labels&theme=light&show-grid");
  // A fixed size is written even when it is the default's.
  EXPECT_EQ(UrlQuery(FrameSettings{}, 0, true), "size=400x300");
  // This is why the default size has to be written: read back, it fixes the frame, while an empty
  // query leaves the picture to fit the page.
  EXPECT_TRUE(ReadUrlQuery("size=400x300").fixedSize);
}

// Uses values at the edge of what is accepted, such as a distance of 0, a height of 1 and 64
// voxels. The 0 must be written out, since focalDist starts at 200 and leaving it out would bring
// that back.
TEST(UrlQuery, ReadsBackToTheSameSettings) {
  FrameSettings s;
  s.sliders.focalYDegrees = -180;
  s.sliders.focalDist = 0;
  s.sliders.gridDist = 1000;
  s.boxes.CBray = false;
  s.look.grid = true;
  s.height = 1;
  const PageStart back = ReadUrlQuery(UrlQuery(s, 64, true));
  EXPECT_TRUE(back.notices.empty());
  // Comparing the two queries covers everything UrlQuery writes, but a setting it dropped would be
  // missing from both sides, so some fields are also checked directly below.
  EXPECT_EQ(UrlQuery(back.settings, back.voxels, back.fixedSize), UrlQuery(s, 64, true));
  EXPECT_EQ(back.voxels, 64);
  EXPECT_EQ(back.settings.sliders.focalYDegrees, -180);
  EXPECT_EQ(back.settings.height, 1);
  EXPECT_TRUE(back.settings.look.grid);
}

}  // namespace
}  // namespace quorvex
