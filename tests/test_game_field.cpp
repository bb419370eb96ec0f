// The frame head (counter, backdrop pair and budget) and the shading of the
// bottom panel and side margins, read back from the offscreen display.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/draw.h"
#include "framework/globals.h"
#include "game/field.h"
#include "game/game.h"
#include "platform/video.h"

TEST(FrameHead, CounterWrapsAndBackdropTakesTenDraws) {
  DrawMax[1] = 1000;
  level = 1;
  struct Case {
    float before, after;
  } cases[] = {{0, 1}, {1, 2}, {3598, 3599}, {3599, 0}};
  for (const Case& c : cases) {
    ang = c.before;
    DrawCount[1] = 55;
    DrawCount[2] = 7;
    FrameHead();
    EXPECT_EQ(ang, c.after);
    EXPECT_EQ(DrawCount[1], 10);
    EXPECT_EQ(DrawCount[2], 0);
  }
}

TEST(FrameHead, BackdropPairPerTenLevels) {
  struct Case {
    int32_t level, pair;
  } cases[] = {{1, 1}, {10, 1}, {11, 2}, {20, 2}, {91, 10}, {100, 10}};
  for (const Case& c : cases) EXPECT_EQ(BackdropPair(c.level), c.pair) << c.level;
}

namespace {

// Channel value of a grey 128 screen after the bands, at a pixel.
int Grey(int pm, int x, int y) { return static_cast<int>(PlatReadPixel(pm, x, y) & 0xFF); }

}  // namespace

TEST(Bands, LightLinePanelAndMarginStrips) {
  struct Case {
    int w, h, line, strips;
  } cases[] = {{1280, 960, 734, 16}, {1600, 900, 704, 32}, {1440, 900, 704, 24}};
  for (const Case& c : cases) {
    ASSERT_TRUE(PlatOpenDisplay(c.w, c.h, 0, 60));
    PlatSetVirtualRes(c.w, c.h);
    VScrw = c.w;
    VScrh = c.h;
    ResetDraw();
    SetCol(128, 128, 128);
    PlatDrawRect(0, 0, static_cast<float>(c.w), static_cast<float>(c.h));
    DrawBands();
    const int pm = PlatGrabPixmap(0, 0, c.w, c.h);
    const int mid = c.w / 2;
    const int margin = mid - 480;
    EXPECT_NEAR(Grey(pm, mid, c.line - 1), 128, 1) << c.w;
    EXPECT_NEAR(Grey(pm, mid, c.line), 0.8 * 128 + 0.2 * 255, 2) << c.w;
    EXPECT_NEAR(Grey(pm, mid, c.line + 1), 0.8 * 128 + 0.2 * 255, 2) << c.w;
    EXPECT_NEAR(Grey(pm, mid, c.line + 2), 0.48 * 128 + 0.12 * 255, 2) << c.w;
    EXPECT_NEAR(Grey(pm, mid, c.h - 1), 0.48 * 128 + 0.12 * 255, 2) << c.w;
    // Margins: k black layers of alpha 0.08 on the k-th strip outward.
    EXPECT_NEAR(Grey(pm, margin, 100), 128, 1) << c.w;
    EXPECT_NEAR(Grey(pm, margin - 1, 100), 128 * 0.92, 2) << c.w;
    // (Each 8-bit blend rounds down, so many layers land a little darker.)
    EXPECT_NEAR(Grey(pm, 0, 100), 128 * std::pow(0.92, c.strips), 6) << c.w;
    for (int k = 2; k <= c.strips; k++)
      EXPECT_LT(Grey(pm, margin - 10 * k + 5, 100), Grey(pm, margin - 10 * (k - 1) + 5, 100)) << k;
    EXPECT_NEAR(Grey(pm, c.w - margin, 100), 128 * 0.92, 2) << c.w;
    EXPECT_EQ(Grey(pm, c.w - 1, 100), Grey(pm, 0, 100)) << c.w;
    // The panel under the margins is not darkened by them.
    EXPECT_NEAR(Grey(pm, 0, c.line + 2), 0.48 * 128 + 0.12 * 255, 2) << c.w;
    PlatFreePixmap(pm);
    PlatCloseDisplay();
  }
}
