// FitFrame: the whole frame on the screen, centred, the client as large as it may be.
#include "app/frame_fit.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

TEST(FitFrame, TheFrameFitsAndIsCentred) {
  const QMargins openbox(1, 20, 1, 5);  // _NET_FRAME_EXTENTS left, right, top, bottom: 1, 1, 20, 5
  const QSize design(416, 671), minimum(343, 435);
  const struct {
    const char* name;
    QSize wanted;
    QRect available;
    QSize client;
  } cases[] = {
      {"a low screen: 600 less the frame's 25", design, {0, 0, 1024, 600}, {416, 575}},
      {"room enough: only centred", design, {0, 0, 1280, 1024}, {416, 671}},
      {"a free area that does not start at 0", design, {0, 30, 1024, 570}, {416, 545}},
      // Smaller than the minimum: the screen wins, every control stays on it.
      {"a screen smaller than the minimum size", design, {0, 0, 320, 400}, {318, 375}},
      {"a small wish stays small", {343, 435}, {0, 0, 1024, 768}, {343, 435}},
  };
  for (const auto& c : cases) {
    const QRect client = FitFrame(c.wanted, minimum, openbox, c.available);
    EXPECT_EQ(client.size(), c.client) << c.name;
    const QRect frame = client.marginsAdded(openbox);
    EXPECT_TRUE(c.available.contains(frame)) << c.name;
    EXPECT_LE(std::abs((frame.left() - c.available.left()) - (c.available.right() - frame.right())), 1) << c.name;
    EXPECT_LE(std::abs((frame.top() - c.available.top()) - (c.available.bottom() - frame.bottom())), 1) << c.name;
  }
  // The frame of the low screen: the title bar from the top edge, the bottom border on the
  // bottom edge.
  EXPECT_EQ(FitFrame(design, minimum, openbox, {0, 0, 1024, 600}).marginsAdded(openbox),
            QRect(303, 0, 418, 600));
}

}  // namespace
