// Draws reaching far outside the window: cut to it before the renderer sees
// them, they cost what a draw crossing the window costs and light the pixels
// the whole draw lights. On the offscreen software renderer, and with
// PELMORA_REAL_DISPLAY set under an X server, on the accelerated one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

// Window sizes showing the 1280 x 960 virtual screen at 1, 0.625 and 1.25.
struct Size {
  int w, h;
};
const Size kSizes[] = {{1280, 960}, {800, 600}, {1600, 1200}};

// A rectangle of window pixels.
struct Box {
  int x, y, w, h;
};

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
  // The pixels (RGB) of the boxes as drawn so far, one box after another.
  // Reading back only these, not the whole window, keeps the checks cheap.
  static std::vector<uint32_t> Pixels(const std::vector<Box>& boxes) {
    std::vector<uint32_t> px;
    for (const Box& b : boxes) {
      const int pm = PlatGrabPixmap(b.x, b.y, b.w, b.h);
      for (int y = 0; y < b.h; y++)
        for (int x = 0; x < b.w; x++) px.push_back(PlatReadPixel(pm, x, y) & 0xFFFFFF);
      PlatFreePixmap(pm);
    }
    return px;
  }
  // The window's pixels near the whole line through two points (virtual
  // units), across the window however short the segment: kNear pixels on
  // either side of it, in boxes of whole kTile x kTile tiles. A cut line
  // that lit a pixel off its own line would have to get the line's own
  // pixels wrong as well, so these are the pixels that show what it lights.
  static constexpr int kTile = 16, kNear = 4;
  static std::vector<Box> Along(float x1, float y1, float x2, float y2) {
    const int w = PlatDisplayWidth(), h = PlatDisplayHeight();
    const int cols = (w + kTile - 1) / kTile, rows = (h + kTile - 1) / kTile;
    std::vector<bool> near(static_cast<size_t>(cols) * rows);
    float ax, ay, bx, by;
    PlatVirtualToWindow(x1, y1, ax, ay);
    PlatVirtualToWindow(x2, y2, bx, by);
    const bool alongX = std::fabs(bx - ax) >= std::fabs(by - ay);
    const double major0 = alongX ? ax : ay, minor0 = alongX ? ay : ax;
    const double slope = alongX ? (by - ay) / (bx - ax) : (bx - ax) / (by - ay);
    const int majorSize = alongX ? w : h, minorSize = alongX ? h : w;
    for (int m = 0; m < majorSize; m++) {
      const double n = (bx == ax && by == ay) ? minor0 : minor0 + (m + 0.5 - major0) * slope;
      const double lo = std::max(0.0, n - kNear), hi = std::min(minorSize - 1.0, n + kNear);
      for (int t = static_cast<int>(lo) / kTile; lo <= hi && t <= static_cast<int>(hi) / kTile; t++) {
        const int c = alongX ? m / kTile : t, r = alongX ? t : m / kTile;
        near[static_cast<size_t>(r) * cols + c] = true;
      }
    }
    // Runs of tiles along a row of tiles, each one box.
    std::vector<Box> boxes;
    for (int r = 0; r < rows; r++) {
      for (int c = 0; c < cols; c++) {
        if (!near[static_cast<size_t>(r) * cols + c]) continue;
        int end = c;
        while (end < cols && near[static_cast<size_t>(r) * cols + end]) end++;
        const int x = c * kTile, y = r * kTile;
        boxes.push_back({x, y, std::min(end * kTile, w) - x, std::min(kTile, h - y)});
        c = end;
      }
    }
    return boxes;
  }
  // Draws on a cleared screen; the pieces it handed to the renderer, and
  // the pixels it gave in the boxes.
  template <typename Draw>
  static int64_t Drawn(Draw draw, const std::vector<Box>& boxes, std::vector<uint32_t>& px) {
    PlatCls();
    const int64_t before = PlatDrawPieces();
    draw();
    PlatFinishDrawing();
    px = Pixels(boxes);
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
        const std::vector<Box> near = Along(c.ex, c.ey, px, py);
        std::vector<uint32_t> edge, far;
        const int64_t edgeCost = Drawn(
            [&] { inward ? PlatDrawLine(c.ex, c.ey, px, py) : PlatDrawLine(px, py, c.ex, c.ey); }, near, edge);
        const int64_t farCost =
            Drawn([&] { inward ? PlatDrawLine(fx, fy, px, py) : PlatDrawLine(px, py, fx, fy); }, near, far);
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
      const std::vector<Box> near = Along(x1, y1, x2, y2);
      std::vector<uint32_t> whole, cut;
      PlatClipDraws(false);
      Drawn([&] { PlatDrawLine(x1, y1, x2, y2); }, near, whole);
      PlatClipDraws(true);
      const int64_t cost = Drawn([&] { PlatDrawLine(x1, y1, x2, y2); }, near, cut);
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
      const int wx = c.x * size.w / 1280, wy = c.y * size.h / 960;
      std::vector<Box> at;
      if (c.x >= 0) at.push_back({wx, wy, 1, 1});
      std::vector<uint32_t> px;
      const int64_t cost = Drawn([&] { c.draw(big, low, huge, inf, nan, image); }, at, px);
      const std::string what = std::string(c.name) + " at " + std::to_string(size.w);
      EXPECT_LE(cost, 4 * (size.w + size.h)) << what;
      if (c.x >= 0) {
        EXPECT_NE(px[0], 0u) << what;
      }
    }
  }
  PlatFreeImage(image);
}

// Upright and level lines on the window's first two and last two columns and
// rows, on a pixel's edge and a little into it, with ends inside, on the
// end pixels, just past them and far past them: cut, they light the pixels
// the whole line lights. A line on the first pixel and one on the last are
// drawn together, their pixels far apart.
TEST_F(Clip, LinesOnTheWindowsEdgePixelsLightWhatWholeLinesLight) {
  constexpr float kFar = 1 << 22;
  // The ends along the line, in window pixels: from + fromLength * the
  // window's length that way, and the same for the other end.
  struct Span {
    const char* name;
    float from, fromLength, to, toLength;
  };
  const Span spans[] = {
      {"inside", 2.5f, 0, -2.5f, 1},
      {"on the end pixels", 0.5f, 0, -0.5f, 1},
      {"on the second pixels", 1.5f, 0, -1.5f, 1},
      {"from edge to edge", 0, 0, 0, 1},
      {"half a pixel past the edges", -0.5f, 0, 0.5f, 1},
      {"a pixel and a half past the edges", -1.5f, 0, 1.5f, 1},
      {"a few thousand pixels past", -3000, 0, 3000, 1},
      {"far past, backwards", kFar, 1, -kFar, 0},
      {"from far before to the middle", -kFar, 0, 0, 0.5f},
      {"from the middle to far after", 0, 0.5f, kFar, 1},
  };
  for (const Size& size : kSizes) {
    ASSERT_TRUE(OpenTestScreen(size.w, size.h));
    for (bool upright : {true, false}) {
      const int across = upright ? size.w : size.h, length = upright ? size.h : size.w;
      for (int nth : {0, 1}) {
        for (float within : {0.0f, 0.3f}) {
          for (const Span& s : spans) {
            // The ends along the window (window pixels), and the two lines'
            // ends in virtual units.
            const float p = s.from + s.fromLength * length, q = s.to + s.toLength * length;
            float ends[2][4];
            std::vector<Box> near;
            for (int k = 0; k < 2; k++) {
              const float at = (k == 0 ? nth : across - 1 - nth) + within;
              float* e = ends[k];
              PlatWindowToVirtual(upright ? at : p, upright ? p : at, e[0], e[1]);
              PlatWindowToVirtual(upright ? at : q, upright ? q : at, e[2], e[3]);
              const std::vector<Box> line = Along(e[0], e[1], e[2], e[3]);
              near.insert(near.end(), line.begin(), line.end());
            }
            const auto draw = [&] {
              for (const float* e : ends) PlatDrawLine(e[0], e[1], e[2], e[3]);
            };
            std::vector<uint32_t> whole, cut;
            PlatClipDraws(false);
            Drawn(draw, near, whole);
            PlatClipDraws(true);
            Drawn(draw, near, cut);
            const std::string what = std::string(upright ? "upright" : "level") + " lines on the " +
                                     (nth == 0 ? "first and last" : "second and last but one") + " pixels (+" +
                                     std::to_string(within) + "), " + s.name + ", at " +
                                     std::to_string(size.w) + " x " + std::to_string(size.h);
            // Each line lights its pixels from end to end within the window.
            const float lo = std::max(0.0f, std::min(p, q)), hi = std::min<float>(length, std::max(p, q));
            EXPECT_GE(Lit(whole), 2 * (hi - lo - 3)) << what;
            EXPECT_TRUE(cut == whole) << what << ": " << Lit(cut) << " pixels lit, " << Lit(whole) << " whole";
          }
        }
      }
    }
  }
}

// A picture and a text's glyph, scaled to reach thousands of pixels past
// the window's edges (each edge by its own amount), square and turned: cut
// to the window, they show in it the pixels the whole draw shows, so the
// texture follows the cut. Their texel edges lie a quarter pixel off the
// pixel grid, away from where a renderer samples. The pixels read are
// three-pixel bands along the window's edges and across its middle.
TEST_F(Clip, FarReachingPictureAndTextShowWhatTheWholeDrawShows) {
  ScopedTempDir tmp;
  const int picture = MakeSoftPicture(tmp.path() + "pic.png", 40, 30);
  ASSERT_NE(picture, 0);
  const std::string glyph = "W";
  struct Case {
    const char* name;
    bool text;
    float turn;
    int left, top;      // the top-left corner (turned about the centre), window pixels
    int width, height;  // beyond the window's own size, about
  };
  const Case cases[] = {
      {"picture", false, 0, -4500, -5000, 10500, 11800},
      {"turned picture", false, 25, -6300, -6000, 12000, 13000},
      // A glyph a little narrower than the window, from 5000 pixels above
      // it to some 7000 below: its strokes stand across the whole window.
      {"tall text", true, 0, 60, -5000, -200, 12000},
      {"wide text", true, 0, -4600, 50, 9000, -100},
  };
  // SDL's software renderer takes a corner's texture coordinates in whole
  // texels, so a cut between two texel edges moves the texture there by up
  // to a texel; the accelerated renderer (PELMORA_REAL_DISPLAY) takes them
  // as they are.
  if (PlatHeadless()) GTEST_SKIP() << "the software renderer rounds texture coordinates to whole texels";
  for (const Size& size : kSizes) {
    ASSERT_TRUE(OpenTestScreen(size.w, size.h));
    const int w = size.w, h = size.h;
    const std::vector<Box> read = {{0, 0, w, 3}, {0, h / 2 - 1, w, 3}, {0, h - 3, w, 3},
                                   {0, 0, 3, h}, {w / 2 - 1, 0, 3, h}, {w - 3, 0, 3, h}};
    for (const Case& c : cases) {
      const int texelsX = c.text ? PlatTextWidth(glyph) : PlatImageWidth(picture);
      const int texelsY = c.text ? PlatFontHeight() : PlatImageHeight(picture);
      // Whole window pixels to a texel; a picture is put by its centre.
      const int tx = (w + c.width) / texelsX, ty = (h + c.height) / texelsY;
      if (!c.text) PlatSetImageHandle(picture, texelsX / 2.0f, texelsY / 2.0f);
      const int atX = c.left + (c.text ? 0 : tx * texelsX / 2), atY = c.top + (c.text ? 0 : ty * texelsY / 2);
      float x, y, sx, sy;
      PlatWindowToVirtual(atX + 0.25f, atY + 0.25f, x, y);
      PlatWindowToVirtual(static_cast<float>(tx), static_cast<float>(ty), sx, sy);
      const auto draw = [&] {
        PlatSetScale(sx, sy);
        PlatSetRotation(c.turn);
        c.text ? PlatDrawText(glyph, x, y) : PlatDrawImage(picture, x, y, 0);
        PlainDrawing();
      };
      std::vector<uint32_t> whole, cut;
      PlatClipDraws(false);
      Drawn(draw, read, whole);
      PlatClipDraws(true);
      Drawn(draw, read, cut);
      const std::string what = std::string(c.name) + " at " + std::to_string(w) + " x " + std::to_string(h);
      // What is compared holds more than one colour.
      std::vector<uint32_t> colours = whole;
      std::sort(colours.begin(), colours.end());
      EXPECT_GE(std::unique(colours.begin(), colours.end()) - colours.begin(), c.text ? 2 : 5) << what;
      int differ = 0;
      for (size_t i = 0; i < cut.size(); i++) differ += cut[i] != whole[i];
      EXPECT_EQ(differ, 0) << what << ": " << differ << " of " << cut.size() << " pixels unlike the whole draw's";
    }
  }
  PlatFreeImage(picture);
}

}  // namespace
