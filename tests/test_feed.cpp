#include <gtest/gtest.h>

#include "framework/draw.h"
#include "framework/feed.h"
#include "platform/video.h"
#include "support/screen.h"

namespace {
class Feed : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenTestScreen());
    comments.clear();
  }
  void TearDown() override { comments.clear(); }

  // Paints the screen white, runs one feed step and returns the colour of
  // the pixel just inside the top-left corner of the given row (1 lowest).
  uint32_t StepAndReadRow(int row) {
    PlatCls();
    ResetDraw();
    PlatDrawRect(0, 0, 1280, 960);
    DrawComments();
    UseFont(1, 4);
    const int h = PlatFontHeight();
    return ScreenPixel(1, VScrh - row * h + 1);
  }
};
constexpr uint32_t kWhite = 0xFFFFFF;
}  // namespace

TEST_F(Feed, NoticeLivesFor180DrawsAndIsHighlightedFor59) {
  EXPECT_EQ(AddComment("    ", 1), 0);
  ASSERT_EQ(comments.size(), 1u);
  EXPECT_EQ(comments.front().tick, 0);
  EXPECT_EQ(comments.front().c, 1);
  uint32_t highlighted = 0, plain = 0;
  for (int step = 1; step <= 180; step++) {
    ASSERT_EQ(comments.size(), 1u) << "gone before draw " << step;
    const uint32_t px = StepAndReadRow(1);
    if (step == 1) highlighted = px;
    if (step == 60) plain = px;
    if (step < 60) {
      EXPECT_EQ(px, highlighted) << step;
    } else {
      EXPECT_EQ(px, plain) << step;
    }
  }
  EXPECT_TRUE(comments.empty());
  // Yellow at 0.7 over white, then black at 0.5 over white.
  EXPECT_NEAR(static_cast<int>(highlighted & 0xFF), 76, 2) << std::hex << highlighted;
  EXPECT_GT((highlighted >> 16) & 0xFF, 0xF0u);
  EXPECT_NEAR(static_cast<int>(plain & 0xFF), 127, 2);
  EXPECT_NEAR(static_cast<int>((plain >> 16) & 0xFF), 127, 2);
}

TEST_F(Feed, NoticesStackUpwardOldestLowestAndLeaveTogether) {
  AddComment("World Complete", 1);
  AddComment("Extra Life", 1);
  AddComment("", 1);      // an empty text still takes its row
  AddComment("    ", 1);  // blanks: a box with no glyphs on it
  EXPECT_NE(StepAndReadRow(4), kWhite);
  EXPECT_EQ(StepAndReadRow(5), kWhite);
  for (int step = 3; step <= 180; step++) DrawComments();
  EXPECT_TRUE(comments.empty());
}

TEST_F(Feed, LaterNoticeGoesAboveOlderOnesAndMovesDownWhenTheyLeave) {
  AddComment("    ", 1);
  for (int step = 1; step <= 170; step++) DrawComments();
  AddComment("    ", 1);
  EXPECT_NE(StepAndReadRow(2), kWhite);  // above the older notice
  for (int step = 172; step <= 180; step++) DrawComments();
  ASSERT_EQ(comments.size(), 1u);
  EXPECT_EQ(comments.front().tick, 10);
  EXPECT_NE(StepAndReadRow(1), kWhite);
  EXPECT_EQ(StepAndReadRow(2), kWhite);
}

TEST_F(Feed, RowsAboveTheScreenStillAgeAndVanish) {
  for (int i = 0; i < 200; i++) AddComment("x", 1);
  for (int step = 1; step <= 180; step++) DrawComments();
  EXPECT_TRUE(comments.empty());
}
