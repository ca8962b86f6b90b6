#include "render/sliders.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvex {
namespace {

// What the window shows and quorvex-render accepts, slider by slider, in caption order.
TEST(Sliders, EachRowHoldsItsSlidersRangeStartOptionAndCaption) {
  struct Row {
    const char* control;
    int SliderPositions::*position;
    int min, max, start, tickInterval;
    const char* option;
    const char* label;
    const char* head;
    const char* tail;
  };
  const Row rows[] = {
      {"TBfaz", &SliderPositions::focalZDegrees, -180, 180, 0, 4, "--focal-z", "LblFz", "Foc. Z (", " deg):"},
      {"TBfay", &SliderPositions::focalYDegrees, -180, 180, 0, 4, "--focal-y", "LblFy", "Foc. Y (", " deg):"},
      {"TBfax", &SliderPositions::focalXDegrees, -180, 180, 0, 4, "--focal-x", "LblFx", "Foc. X (", " deg):"},
      {"TBfd", &SliderPositions::focalDist, 0, 1000, 200, 10, "--focal-dist", "LblFdst", "Foc. dist. (", "):"},
      {"TBmn", &SliderPositions::gridRes, 1, 64, 5, 1, "--grid-res", "LblGres", "Grid res. (", "):"},
      {"TBmsz", &SliderPositions::gridSize, 0, 1000, 200, 10, "--grid-size", "LblGsize", "Grid size (", "):"},
      {"TBmd", &SliderPositions::gridDist, 0, 1000, 200, 10, "--grid-dist", "LblGdst", "Grid dist. (", "):"},
      {"TBax", &SliderPositions::camXDegrees, -180, 180, 0, 4, "--cam-x", "LblCax", "Cam. X (", "):"},
      {"TBay", &SliderPositions::camYDegrees, -180, 180, 0, 4, "--cam-y", "LblCay", "Cam. Y (", "):"},
      {"TBaz", &SliderPositions::camZDegrees, -180, 180, 0, 4, "--cam-z", "LblCaz", "Cam. Z (", "):"},
  };
  ASSERT_EQ(std::size(rows), kSliders.size());
  for (std::size_t k = 0; k < kSliders.size(); ++k) {
    const Row& want = rows[k];
    const Slider& got = kSliders[k];
    SCOPED_TRACE(want.control);
    EXPECT_EQ(std::string(got.control), want.control);
    EXPECT_TRUE(got.position == want.position);
    EXPECT_EQ(got.min, want.min);
    EXPECT_EQ(got.max, want.max);
    EXPECT_EQ(got.start, want.start);
    EXPECT_EQ(got.pageStep, 2);
    EXPECT_EQ(got.tickInterval, want.tickInterval);
    EXPECT_EQ(std::string(got.option), want.option);
    EXPECT_EQ(std::string(got.label), want.label);
    EXPECT_EQ(std::string(got.captionHead), want.head);
    EXPECT_EQ(std::string(got.captionTail), want.tail);
  }
}

// Enter on an angle slider sets it back to 0, and a double-click on the picture sets the
// six angles back to 0: the camera's first, then the focal point's. A drag turns the
// camera's Z angle across and its X angle down, with Shift the focal point's Z and Y.
TEST(Sliders, ResetsAndDragsFollowTheAngleSliders) {
  const struct {
    const char* control;
    bool enter;
    int doubleClickTurn;
    DragAxis drag;
    bool shift;
  } rows[] = {
      {"TBfaz", true, 4, DragAxis::Across, true}, {"TBfay", true, 5, DragAxis::Down, true},
      {"TBfax", true, 6, DragAxis::None, false},  {"TBfd", false, 0, DragAxis::None, false},
      {"TBmn", false, 0, DragAxis::None, false},  {"TBmsz", false, 0, DragAxis::None, false},
      {"TBmd", false, 0, DragAxis::None, false},  {"TBax", true, 1, DragAxis::Down, false},
      {"TBay", true, 2, DragAxis::None, false},   {"TBaz", true, 3, DragAxis::Across, false},
  };
  ASSERT_EQ(std::size(rows), kSliders.size());
  for (std::size_t k = 0; k < kSliders.size(); ++k) {
    SCOPED_TRACE(rows[k].control);
    EXPECT_EQ(std::string(kSliders[k].control), rows[k].control);
    EXPECT_EQ(kSliders[k].enterResets, rows[k].enter);
    EXPECT_EQ(kSliders[k].doubleClickTurn, rows[k].doubleClickTurn);
    EXPECT_EQ(kSliders[k].drag, rows[k].drag);
    if (rows[k].drag != DragAxis::None) {
      EXPECT_EQ(kSliders[k].dragWithShift, rows[k].shift);
    }
  }

  std::string order;
  for (const std::size_t k : DoubleClickResetOrder()) order += std::string(kSliders[k].control) + " ";
  EXPECT_EQ(order, "TBax TBay TBaz TBfaz TBfay TBfax ");
  EXPECT_EQ(std::string(kSliders[DraggedBy(false).across].control), "TBaz");
  EXPECT_EQ(std::string(kSliders[DraggedBy(false).down].control), "TBax");
  EXPECT_EQ(std::string(kSliders[DraggedBy(true).across].control), "TBfaz");
  EXPECT_EQ(std::string(kSliders[DraggedBy(true).down].control), "TBfay");
}

TEST(SliderPositions, StartAtTheWindowsStartPositions) {
  const SliderPositions s;
  const int got[] = {s.focalZDegrees, s.focalYDegrees, s.focalXDegrees, s.focalDist, s.gridRes, s.gridSize, s.gridDist, s.camXDegrees, s.camYDegrees, s.camZDegrees};
  const int want[] = {0, 0, 0, 200, 5, 200, 200, 0, 0, 0};
  for (std::size_t k = 0; k < std::size(want); ++k) EXPECT_EQ(got[k], want[k]) << k;
}

}  // namespace
}  // namespace quorvex

namespace quorvex {
namespace {

TEST(CappedPictureSize, SidesThenPixels) {
  const struct {
    int w, h;
    PictureSize capped;
  } cases[] = {
      {400, 300, {400, 300}},
      {0, 300, {0, 300}},
      {-5, 7, {0, 7}},
      {16384, 4096, {16384, 4096}},          // 64 M pixels exactly: kept
      {16984, 429, {16384, 429}},            // a side over the limit
      {30000, 30000, {8192, 8192}},          // both sides, then the pixels: sqrt(64 M)
      {16384, 16384, {8192, 8192}},
      {16384, 8000, {11723, 5724}},          // scaled by sqrt(0.512), rounded down
  };
  for (const auto& c : cases) {
    const PictureSize got = CappedPictureSize(c.w, c.h);
    EXPECT_EQ(got, c.capped) << c.w << "x" << c.h << " gave " << got.width << "x" << got.height;
    EXPECT_LE((long long)got.width * got.height, kMaxWindowPixels);
  }
  // At device scale K the limits hold for the device picture, K times each side.
  EXPECT_EQ(CappedPictureSize(400, 300, 2), (PictureSize{400, 300}));
  EXPECT_EQ(CappedPictureSize(9000, 100, 2), (PictureSize{8192, 100}));
  EXPECT_EQ(CappedPictureSize(8192, 8192, 2), (PictureSize{4096, 4096}));
  EXPECT_EQ(CappedPictureSize(3000, 3000, 3), (PictureSize{2730, 2730}));
}

}  // namespace
}  // namespace quorvex
