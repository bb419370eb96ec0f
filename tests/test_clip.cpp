// Draws reaching far outside the window: cut to it before the renderer sees
// them, they cost what a draw crossing the window costs and light the pixels
// the whole draw lights. On the offscreen software renderer, and with
// PELMORA_REAL_DISPLAY set under an X server, on the accelerated one.
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/video.h"
#include "support/screen.h"

namespace {

// Window sizes showing the 1280 x 960 virtual screen at 1, 0.625 and 1.25.
struct Size {
  int w, h;
};
const Size kSizes[] = {{1280, 960}, {800, 600}, {1600, 1200}};

class Clip : public ::testing::Test {
 protected:
  // Every frame drawn whole, so each draw reaches the renderer once.
  void SetUp() override {
    PlainDrawing();
    PlatClipDraws(true);
    PlatKeepFrames(PLAT_KEEP_NEVER);
  }
  void TearDown() override {
    PlatClipDraws(true);
    PlatKeepFrames(PLAT_KEEP_AUTO);
  }
  static void TearDownTestSuite() { OpenTestScreen(); }
  // The whole window's pixels (RGB) as the next frame shows them.
  static std::vector<uint32_t> Screen() {
    static std::vector<uint32_t> shown;
    PlatWatchFrames([](const uint32_t* argb, int w, int h) {
      shown.resize(static_cast<size_t>(w) * h);
      std::transform(argb, argb + shown.size(), shown.begin(), [](uint32_t c) { return c & 0xFFFFFF; });
    });
    PlatFlip(0);
    PlatWatchFrames(nullptr);
    return shown;
  }
  // Draws on a cleared screen; the pieces it handed to the renderer, and
  // the pixels it gave.
  template <typename Draw>
  static int64_t Drawn(Draw draw, std::vector<uint32_t>& px) {
    PlatCls();
    const int64_t before = PlatDrawPieces();
    draw();
    px = Screen();
    return PlatDrawPieces() - before;
  }
  static int Lit(const std::vector<uint32_t>& px) {
    return static_cast<int>(std::count_if(px.begin(), px.end(), [](uint32_t c) { return c != 0; }));
  }
};

// A line from 2^22 steps outside to a point inside lies on the line through
// the point where it crosses the window's edge, in whole pixels at every
// scale; from there on it lights what a line starting at that edge point
// lights, and costs the same, in either direction.
TEST_F(Clip, FarLineCostsWhatTheLineFromTheEdgeCostsAndLightsItsPixels) {
  struct Case {
    const char* name;
    float ex, ey;  // the edge point (virtual units)
    float dx, dy;  // one step
  };
  const Case cases[] = {
      {"from the left", 0, 96, 5, 2},
      {"from the top", 480, 0, -2, 5},
      {"from the right", 1280, 800, -5, -2},
      {"from the bottom", 800, 960, 2, -5},
  };
  constexpr float kFar = 1 << 22;
  for (const Size& size : kSizes) {
    ASSERT_TRUE(OpenTestScreen(size.w, size.h));
    for (const Case& c : cases) {
      for (bool inward : {true, false}) {
        const float px = c.ex + 96 * c.dx, py = c.ey + 96 * c.dy;
        const float fx = c.ex - kFar * c.dx, fy = c.ey - kFar * c.dy;
        const std::string what = std::string(c.name) + (inward ? ", inwards" : ", outwards") + " at " +
                                 std::to_string(size.w) + " x " + std::to_string(size.h);
        std::vector<uint32_t> edge, far;
        const int64_t edgeCost = Drawn(
            [&] { inward ? PlatDrawLine(c.ex, c.ey, px, py) : PlatDrawLine(px, py, c.ex, c.ey); }, edge);
        const int64_t farCost =
            Drawn([&] { inward ? PlatDrawLine(fx, fy, px, py) : PlatDrawLine(px, py, fx, fy); }, far);
        EXPECT_GT(Lit(edge), 0.6 * 96 * 5 * size.w / 1280) << what;
        EXPECT_TRUE(far == edge) << what << ": " << Lit(far) << " pixels lit, " << Lit(edge) << " from the edge";
        EXPECT_EQ(farCost, edgeCost) << what;
      }
    }
  }
}

// Lines crossing the window with ends on either side of it, upright, level
// and slanted, at fractional positions: cut, they light the pixels they
// light drawn whole, and cost no more than a pixel per window column or row.
TEST_F(Clip, CutLinesLightWhatWholeLinesLight) {
  std::mt19937 rng(38);
  std::uniform_real_distribution<float> span(-2400, 3600);
  for (const Size& size : kSizes) {
    ASSERT_TRUE(OpenTestScreen(size.w, size.h));
    for (int i = 0; i < 60; i++) {
      float x1 = span(rng), y1 = span(rng), x2 = span(rng), y2 = span(rng);
      if (i % 6 == 0) x2 = x1;                     // upright
      if (i % 6 == 1) y2 = y1;                     // level
      if (i % 6 == 2) x1 = -x1, x2 = 1280 - x1;    // across, both ends out
      const std::string what = "line (" + std::to_string(x1) + ", " + std::to_string(y1) + ") - (" +
                               std::to_string(x2) + ", " + std::to_string(y2) + ") at " + std::to_string(size.w);
      std::vector<uint32_t> whole, cut;
      PlatClipDraws(false);
      Drawn([&] { PlatDrawLine(x1, y1, x2, y2); }, whole);
      PlatClipDraws(true);
      const int64_t cost = Drawn([&] { PlatDrawLine(x1, y1, x2, y2); }, cut);
      EXPECT_TRUE(cut == whole) << what << ": " << Lit(cut) << " pixels lit, " << Lit(whole) << " whole";
      EXPECT_LE(cost, std::max(size.w, size.h) + 1) << what;
    }
  }
}

// Every primitive with coordinates no sane draw has, such as a score file's
// values met unchecked: each costs no more than a draw across the window,
// and what can show shows where it belongs.
TEST_F(Clip, ExtremeCoordinatesCostWhatADrawAcrossTheWindowCosts) {
  const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
  const float big = 4294967295.0f, low = -2147483648.0f, huge = 3e38f;
  const int image = PlatCreateImage(8, 8, 1, 0);
  ASSERT_NE(image, 0);
  struct Case {
    const char* name;
    void (*draw)(float big, float low, float huge, float inf, float nan, int image);
    int x, y;  // a window pixel it lights, or -1: it may light nothing
  };
  const Case cases[] = {
      {"slanted line from 2^32 - 1 below", [](float b, float, float, float, float, int) { PlatDrawLine(300, b, 318, 500); }, -1, -1},
      {"slanted line from -2^31", [](float, float l, float, float, float, int) { PlatDrawLine(318, 500, 300, l); }, -1, -1},
      {"slanted line between two far corners", [](float, float, float h, float, float, int) { PlatDrawLine(-h, -h, h, h); }, -1, -1},
      {"slanted line to infinity", [](float, float, float, float i, float, int) { PlatDrawLine(100, 100, i, 200); }, -1, -1},
      {"slanted line to NaN", [](float, float, float, float, float n, int) { PlatDrawLine(100, 100, n, 200); }, -1, -1},
      {"level line across", [](float b, float, float, float, float, int) { PlatDrawLine(-b, 480, b, 480); }, 640, 480},
      {"upright line across", [](float b, float l, float, float, float, int) { PlatDrawLine(640, l, 640, b); }, 640, 480},
      {"rectangle over everything", [](float b, float l, float, float, float, int) { PlatDrawRect(l, l, 2 * b, 2 * b); }, 0, 0},
      {"rectangle of infinite width", [](float, float, float, float i, float, int) { PlatDrawRect(0, 0, i, 10); }, -1, -1},
      {"turned rectangle", [](float b, float, float, float, float, int) {
         PlatSetRotation(30);
         PlatDrawRect(-b, 400, 2 * b, 50);
       }, -1, -1},
      {"picture scaled beyond the window", [](float b, float, float, float, float, int img) {
         PlatSetScale(b, b);
         PlatDrawImage(img, 640, 480, 0);
       }, -1, -1},
      {"turned picture scaled beyond the window", [](float b, float, float, float, float, int img) {
         PlatSetScale(b, b / 3);
         PlatSetRotation(10);
         PlatDrawImage(img, 640, 480, 0);
       }, -1, -1},
      {"text far out", [](float b, float l, float, float, float, int) { PlatDrawText("Shepherd", l, b); }, -1, -1},
      {"text scaled beyond the window", [](float b, float, float, float, float, int) {
         PlatSetScale(b, b);
         PlatDrawText("W", 0, 0);
       }, -1, -1},
  };
  for (const Size& size : kSizes) {
    ASSERT_TRUE(OpenTestScreen(size.w, size.h));
    for (const Case& c : cases) {
      PlainDrawing();
      std::vector<uint32_t> px;
      const int64_t cost = Drawn([&] { c.draw(big, low, huge, inf, nan, image); }, px);
      const std::string what = std::string(c.name) + " at " + std::to_string(size.w);
      EXPECT_LE(cost, 4 * (size.w + size.h)) << what;
      if (c.x >= 0) {
        const int wx = c.x * size.w / 1280, wy = c.y * size.h / 960;
        EXPECT_NE(px[static_cast<size_t>(wy) * size.w + wx], 0u) << what;
      }
    }
  }
  PlatFreeImage(image);
}

}  // namespace
