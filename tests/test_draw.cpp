// The drawing layer and the backdrop, checked on real pixels of the
// offscreen software renderer.
#include <gtest/gtest.h>

#include <cmath>

#include "framework/draw.h"
#include "framework/globals.h"
#include "framework/gradient.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "platform/files.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

// Bounding box of the lit pixels in a region: {left, top, right, bottom},
// all -1 when nothing is lit.
struct Box {
  int l = -1, t = -1, r = -1, b = -1;
};

Box LitBox(int x0, int y0, int w, int h) {
  const int pm = PlatGrabPixmap(x0, y0, w, h);
  Box box;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      if ((PlatReadPixel(pm, x, y) & 0xFFFFFF) == 0) continue;
      if (box.l < 0 || x0 + x < box.l) box.l = x0 + x;
      if (box.t < 0) box.t = y0 + y;
      if (x0 + x > box.r) box.r = x0 + x;
      box.b = y0 + y;
    }
  PlatFreePixmap(pm);
  return box;
}

// A white image of w x h, handle at its centre.
int WhiteImage(int w, int h) {
  PlatAutoMidHandle(true);
  const int pm = PlatCreatePixmap(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) PlatWritePixel(pm, x, y, 0xFFFFFFFF);
  PlatSavePixmapPNG(pm, "white.png", 1);
  PlatFreePixmap(pm);
  return PlatLoadImage("white.png", 0);
}

class Draw : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(OpenTestScreen());
  }
  void SetUp() override {
    VScrw = 1280;
    VScrh = 960;
    Options[7] = 0;
    SkipDraw = 0;
    DrawMax[1] = DrawMax[2] = 50000;
    PlatSetFont(0);
    ResetDraw();
    CLS3d(1);
  }
  void TearDown() override { ResetDraw(); }
  ScopedTempDir tmp;
};

TEST_F(Draw, SetColClampsTruncatesAndKnowsTheOmittedAlpha) {
  struct Case {
    float r, g, b, a;
    int er, eg, eb;
    float ea;
  } cases[] = {
      {300, -5, 127.9f, OmittedAlpha, 255, 0, 127, 0.3f},
      {0, 0, 0, 1.5f, 0, 0, 0, 1.0f},
      {0, 0, 0, -0.2f, 0, 0, 0, 0.0f},
      {10, 10, 10, 37171648.0f, 10, 10, 10, 0.3f},
      {254.99f, 0.5f, 1, 0.25f, 254, 0, 1, 0.25f},
  };
  for (const Case& c : cases) {
    PlatSetAlpha(0.3f);
    SetCol(c.r, c.g, c.b, c.a);
    int r, g, b;
    PlatGetColor(r, g, b);
    EXPECT_EQ(r, c.er);
    EXPECT_EQ(g, c.eg);
    EXPECT_EQ(b, c.eb);
    EXPECT_FLOAT_EQ(PlatGetAlpha(), c.ea);
  }
}

TEST_F(Draw, SetSizeOmittedYAndBlendNumbers) {
  float sx, sy;
  SetSize(2);
  PlatGetScale(sx, sy);
  EXPECT_EQ(sx, 2);
  EXPECT_EQ(sy, 2);
  SetSize(2, 0.5f);
  PlatGetScale(sx, sy);
  EXPECT_EQ(sy, 0.5f);
  SetSize(2, -37171648.0f);
  PlatGetScale(sx, sy);
  EXPECT_EQ(sy, 2);
  Blend(2);
  Blend(7);
  EXPECT_EQ(PreBlend, 7);
  EXPECT_EQ(PlatGetBlend(), PLAT_BLEND_MULTIPLY);
  ResetDraw();
  EXPECT_EQ(PreBlend, 1);
  EXPECT_EQ(PlatGetBlend(), PLAT_BLEND_ALPHA);
  PlatGetScale(sx, sy);
  EXPECT_EQ(sx, 1);
  EXPECT_EQ(PlatGetRotation(), 0);
}

// Each blend number's arithmetic over a known background, for a rectangle
// and for an image: s = (200, 50, 0), alpha 0.5, d = (100, 100, 100).
TEST_F(Draw, BlendModesFollowTheirArithmetic) {
  struct Case {
    int n;
    int r, g, b;
  } cases[] = {
      {0, 200, 50, 0},                 // s
      {1, 150, 75, 50},                // s*a + d*(1-a)
      {2, 100 * 200 / 255, 100 * 50 / 255, 0},  // d*s
      {3, 200, 125, 100},              // d + s*a
  };
  const int img = WhiteImage(4, 4);
  ASSERT_NE(img, 0);
  for (const Case& c : cases) {
    for (int useImage = 0; useImage < 2; useImage++) {
      CLS3d(1);
      ResetDraw();
      SetCol(100, 100, 100);
      PlatDrawRect(0, 0, 200, 200);
      Blend(c.n);
      SetCol(200, 50, 0, 0.5f);
      if (useImage) {
        SetSize(10);
        PlatDrawImage(img, 100, 100, 0);
      } else {
        PlatDrawRect(80, 80, 40, 40);
      }
      const Rgb p = ScreenRgb(100, 100);
      EXPECT_NEAR(p.r, c.r, 2) << "blend " << c.n << " image " << useImage;
      EXPECT_NEAR(p.g, c.g, 2) << "blend " << c.n << " image " << useImage;
      EXPECT_NEAR(p.b, c.b, 2) << "blend " << c.n << " image " << useImage;
    }
  }
  PlatFreeImage(img);
}

TEST_F(Draw, UseFontIndexesTheSizedFontsWithFallbacks) {
  const std::string face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (PlatFileType(face) != 1) GTEST_SKIP() << "no system font to try";
  const int slots[] = {0, 28, 5, 10};
  for (int s : slots) Fontb[s] = PlatLoadFont(face, 10 + s);
  struct Case {
    int family, size, slot;
  } cases[] = {{0, 9, 0}, {3, 8, 28}, {4, 5, 5}, {2, -1, 10}};
  for (const Case& c : cases) {
    UseFont(c.family, c.size);
    EXPECT_EQ(PlatGetFont(), Fontb[c.slot]) << c.family << "," << c.size;
  }
  UseFont(1, 3);  // an empty entry: the built-in font
  EXPECT_EQ(PlatGetFont(), 0);
  for (int s : slots) {
    PlatFreeFont(Fontb[s]);
    Fontb[s] = 0;
  }
}

// With the built-in font "AB" is 24 wide and 16 high, and the 'A' has its
// first lit pixel at column 0, row 2.
TEST_F(Draw, TextIsAlignedByItsUnscaledSize) {
  struct Case {
    int h, v, left, top;
  } cases[] = {{0, 0, 400, 302}, {1, 0, 388, 302}, {2, 0, 376, 302},
               {0, 1, 400, 294}, {0, 2, 400, 286}, {5, 5, 400, 302}};
  for (const Case& c : cases) {
    CLS3d(1);
    Text(400, 300, "AB", c.h, c.v);
    const Box box = LitBox(300, 200, 200, 200);
    EXPECT_EQ(box.l, c.left) << c.h << "," << c.v;
    EXPECT_EQ(box.t, c.top) << c.h << "," << c.v;
  }
  CLS3d(1);
  SetSize(2);
  Text(400, 300, "AB", 2, 0);  // placed by its scale-1 width, drawn twice as large
  const Box box = LitBox(300, 200, 300, 200);
  EXPECT_EQ(box.l, 376);
  EXPECT_EQ(box.t, 304);
  EXPECT_GT(box.r, 376 + 40);
}

// The recorded box of a text is where its pixels land, after scale and
// rotation; with drawing off a text is noted but leaves the screen alone.
TEST_F(Draw, RecordedTextBoxesHoldTheDrawnPixels) {
  struct Case {
    float scale, angle;
  } cases[] = {{1, 0}, {2, 0}, {1, 90}, {1.5f, 180}};
  for (const Case& c : cases) {
    CLS3d(1);
    RecordTexts(true);
    SetSize(c.scale);
    SetRot(c.angle);
    Text(400, 300, "AB", 0, 0);
    ResetDraw();
    ASSERT_EQ(DrawnTexts().size(), 1u);
    const DrawnText& d = DrawnTexts()[0];
    const Box lit = LitBox(300, 200, 200, 200);
    EXPECT_EQ(d.txt, "AB");
    EXPECT_NEAR(d.x0, lit.l, 1) << c.scale << " " << c.angle;
    EXPECT_NEAR(d.y0, lit.t, 1) << c.scale << " " << c.angle;
    EXPECT_NEAR(d.x1, lit.r + 1, 1) << c.scale << " " << c.angle;
    EXPECT_NEAR(d.y1, lit.b + 1, 1) << c.scale << " " << c.angle;
  }
  CLS3d(1);
  RecordTexts(true, false);
  SetCol(255, 0, 0, 0.5f);
  Text(400, 300, "AB", 0, 0);
  ASSERT_EQ(DrawnTexts().size(), 1u);
  EXPECT_EQ(DrawnTexts()[0].r, 255);
  EXPECT_FLOAT_EQ(DrawnTexts()[0].alpha, 0.5f);
  EXPECT_EQ(LitBox(300, 200, 200, 200).l, -1);
  RecordTexts(false);
  ResetDraw();
  Text(400, 300, "AB", 0, 0);
  EXPECT_TRUE(DrawnTexts().empty());
  EXPECT_EQ(LitBox(300, 200, 200, 200).l, 400);
}

// With the built-in font every character is 12 wide: "ABCD" is 48.
TEST_F(Draw, TextWithinShrinksOnlyWhatDoesNotFitAboutItsAlignment) {
  struct Case {
    int maxW, maxH, h, left, right;
  } cases[] = {{48, 0, 1, 376, 421},   // fits: drawn as Text draws it
               {24, 0, 1, 388, 410},   // half size, still centred on 400
               {24, 0, 0, 400, 422},   // half size from its left edge
               {24, 0, 2, 376, 398},   // half size, ending at 400
               {0, 8, 0, 400, 422}};   // pixels 16 below the top: half size
  for (const Case& c : cases) {
    CLS3d(1);
    TextWithin(400, 300, "ABCD", c.maxW, c.maxH, c.h, 0);
    const Box lit = LitBox(300, 200, 200, 200);
    EXPECT_NEAR(lit.l, c.left, 1) << c.maxW << "/" << c.maxH << " h " << c.h;
    EXPECT_NEAR(lit.r, c.right, 1) << c.maxW << "/" << c.maxH << " h " << c.h;
  }
  float sx, sy;
  PlatGetScale(sx, sy);
  EXPECT_EQ(sx, 1.0f);  // the caller's scale is put back
}

TEST_F(Draw, CutToWidthEndsALongTextInDots) {
  struct Case {
    const char* txt;
    int maxW;
    const char* out;
  } cases[] = {{"ABCD", 48, "ABCD"},     {"ABCDEFGH", 60, "AB..."}, {"A BCDEF", 60, "A..."},
               {"ABCDEFGH", 30, "..."},  {"", 0, ""}};
  for (const Case& c : cases) {
    const std::string out = CutToWidth(c.txt, c.maxW);
    EXPECT_EQ(out, c.out) << c.txt << " in " << c.maxW;
    if (out != "...") {
      EXPECT_LE(PlatTextWidth(out), c.maxW);
    }
  }
}

TEST_F(Draw, ShadowtextDrawsABlackCopyAndKeepsTheColour) {
  SetCol(128, 128, 128);
  PlatDrawRect(0, 0, 200, 200);
  SetCol(255, 255, 0, 1);
  Shadowtext(100, 100, "I", 0, 0);
  int r, g, b;
  PlatGetColor(r, g, b);
  EXPECT_EQ(r, 255);
  EXPECT_EQ(b, 0);
  EXPECT_FLOAT_EQ(PlatGetAlpha(), 1);
  // The I's top bar spans x 102..107, y 102..103; its shadow lies 2 lower and
  // to the right, so (108, 104) is shadow and (103, 102) is text.
  const Rgb shadow = ScreenRgb(108, 104), text = ScreenRgb(103, 102);
  EXPECT_EQ(shadow.r + shadow.g + shadow.b, 0);
  EXPECT_EQ(text.r, 255);
  EXPECT_EQ(text.b, 0);
}

TEST_F(Draw, Cls3dClearsOnlyOnOneButAlwaysResetsTheCounts) {
  for (int clear : {0, 2, 1}) {
    SetCol(255, 255, 255);
    PlatDrawRect(10, 10, 10, 10);
    for (int i = 0; i < 20; i++) DrawCount[i] = 5;
    CLS3d(clear);
    EXPECT_EQ(ScreenLit(15, 15), clear != 1) << clear;
    EXPECT_EQ(DrawCount[0], 5);
    for (int i = 1; i <= 10; i++) EXPECT_EQ(DrawCount[i], 0);
    EXPECT_EQ(DrawCount[11], 5);
  }
}

TEST_F(Draw, DrawimgPlacesTheTopLeftCorner) {
  const int img = WhiteImage(32, 16);
  drawimg(img, 100, 50, 0, 1);
  EXPECT_TRUE(ScreenLit(100, 50));
  EXPECT_TRUE(ScreenLit(131, 65));
  EXPECT_FALSE(ScreenLit(99, 50));
  EXPECT_FALSE(ScreenLit(132, 50));
  EXPECT_FALSE(ScreenLit(100, 66));
  CLS3d(1);
  SetSize(2);
  drawimg(img, 100, 50, 0, 1);  // centre (132, 66)
  const Box box = LitBox(50, 0, 200, 150);
  EXPECT_EQ(box.l, 100);
  EXPECT_EQ(box.t, 50);
  EXPECT_EQ(box.r, 163);
  EXPECT_EQ(box.b, 81);
  EXPECT_EQ(DrawCount[1], 1);
  PlatFreeImage(img);
}

TEST_F(Draw, DrawiimgMapsThePlayField) {
  const int img = WhiteImage(2, 2);
  struct Case {
    int vscrw, px, py, cx, cy;
  } cases[] = {{1280, 0, 0, 160, 0}, {1600, 0, 0, 320, 0}, {1440, 0, 0, 240, 0}, {1280, 480, 100, 1120, 200}};
  for (const Case& c : cases) {
    CLS3d(1);
    VScrw = c.vscrw;
    drawiimg(img, c.px, c.py, 0, 1);
    const Box box = LitBox(0, 0, 1280, 300);
    EXPECT_EQ(box.l, c.cx - 1) << c.vscrw << " " << c.px;
    EXPECT_EQ(box.r, c.cx) << c.vscrw << " " << c.px;
    EXPECT_EQ(box.b, c.cy) << c.vscrw << " " << c.px;
  }
  PlatFreeImage(img);
}

TEST_F(Draw, BudgetsDropTheDrawsPastTheMaximum) {
  const int img = WhiteImage(4, 4);
  DrawMax[1] = 2;
  for (int i = 0; i < 3; i++) drawimg(img, 100 + i * 10, 100, 0, 1);
  EXPECT_TRUE(ScreenLit(101, 101));
  EXPECT_TRUE(ScreenLit(111, 101));
  EXPECT_FALSE(ScreenLit(121, 101));
  EXPECT_EQ(DrawCount[1], 2);
  drawiimg(img, 0, 0, 0, 1);
  EXPECT_EQ(DrawCount[1], 2);
  // GlowImg: the base is dropped, the glow copy on layer 2 still draws, and
  // the state comes back.
  SetCol(255, 255, 255, 0.8f);
  SetSize(3);
  Blend(0);
  GlowImg(img, 200, 200, 0, 0, 2, 1);
  EXPECT_EQ(DrawCount[2], 1);
  EXPECT_TRUE(ScreenLit(206, 206));  // centre of the copy: (206, 206), 24 wide
  EXPECT_TRUE(ScreenLit(195, 195));
  float sx, sy;
  PlatGetScale(sx, sy);
  EXPECT_EQ(sx, 3);
  EXPECT_FLOAT_EQ(PlatGetAlpha(), 0.8f);
  EXPECT_EQ(PlatGetBlend(), PLAT_BLEND_SOLID);
  EXPECT_EQ(PreBlend, 3);
  // A layer outside the tables never draws.
  drawimg(img, 300, 300, 0, 20);
  drawimg(img, 300, 300, 0, -1);
  EXPECT_FALSE(ScreenLit(301, 301));
  PlatFreeImage(img);
}

TEST_F(Draw, GlowImageAddsTheGlowOverTheBase) {
  const int img = WhiteImage(4, 4);
  SetCol(100, 0, 0);
  GlowImage(img, 300, 300, 0, 0, 1, 0.5f);
  EXPECT_EQ(DrawCount[1], 1);
  EXPECT_EQ(DrawCount[2], 1);
  EXPECT_NEAR(ScreenRgb(301, 301).r, 150, 2);  // 100 + 100 * 0.5
  PlatFreeImage(img);
}

TEST_F(Draw, TheDrawGateStopsEveryBudgetedDraw) {
  const int img = WhiteImage(4, 4);
  struct Case {
    int option, skip;
  } cases[] = {{1, 1}, {2, 0}};
  for (const Case& c : cases) {
    Options[7] = c.option;
    SkipDraw = c.skip;
    drawimg(img, 100, 100, 0, 1);
    drawiimg(img, 0, 0, 0, 1);
    GlowImg(img, 100, 100, 0, 0, 1, 1);
    EXPECT_EQ(DrawCount[1], 0);
    EXPECT_EQ(DrawCount[2], 0);
    EXPECT_FALSE(ScreenLit(101, 101));
  }
  Options[7] = 1;
  SkipDraw = 0;
  drawimg(img, 100, 100, 0, 1);
  EXPECT_EQ(DrawCount[1], 1);
  PlatFreeImage(img);
}

TEST_F(Draw, GradientBandsWithTheStartUpFactors) {
  GradR = AimGradR = 0.2f;
  GradG = AimGradG = 0.0f;
  GradB = AimGradB = 1.0f;
  struct Case {
    int x, y, r, g, b;
  } cases[] = {
      {0, 0, 5, 0, 29},         // band 3
      {1279, 959, 20, 0, 103},  // band 77
      {20, 15, 6, 0, 30},       // band 4
      {640, 480, 13, 0, 66},    // band 40
  };
  SetRot(30);
  SetCol(1, 2, 3, 0.5f);
  AddGradient();
  for (const Case& c : cases) {
    const Rgb p = ScreenRgb(c.x, c.y);
    EXPECT_EQ(p.r, c.r) << c.x << "," << c.y;
    EXPECT_EQ(p.g, c.g) << c.x << "," << c.y;
    EXPECT_EQ(p.b, c.b) << c.x << "," << c.y;
  }
  // Band 0, the first painted, has the colour (5, 0, 26); the later bands
  // cover it entirely on screen, so it shows only in a frame of its own.
  EXPECT_EQ(static_cast<int>(26 * GradR), 5);
  // Opaque everywhere, whatever was drawn before.
  const int pm = PlatGrabPixmap(0, 0, 1280, 960);
  int black = 0;
  for (int y = 0; y < 960; y += 7)
    for (int x = 0; x < 1280; x += 7) black += (PlatReadPixel(pm, x, y) & 0xFFFFFF) == 0;
  PlatFreePixmap(pm);
  EXPECT_EQ(black, 0);
  // The state is left reset.
  int r, g, b;
  PlatGetColor(r, g, b);
  EXPECT_EQ(r + g + b, 765);
  EXPECT_EQ(PlatGetAlpha(), 1);
  EXPECT_EQ(PlatGetRotation(), 0);
  EXPECT_EQ(PlatGetBlend(), PLAT_BLEND_ALPHA);
}

TEST_F(Draw, GradientOnWideScreens) {
  GradR = AimGradR = 0.2f;
  GradG = AimGradG = 0.0f;
  GradB = AimGradB = 1.0f;
  struct Case {
    int w, h, k;
  } cases[] = {{1600, 900, 112}, {1440, 900, 107}};
  for (const Case& c : cases) {
    ASSERT_TRUE(PlatOpenDisplay(c.w, c.h, 0, 60));
    PlatSetVirtualRes(c.w, c.h);
    VScrw = c.w;
    VScrh = c.h;
    CLS3d(1);
    AddGradient();
    const Rgb p = ScreenRgb(c.w - 1, c.h - 1);
    EXPECT_EQ(p.b, c.k) << c.w;
    EXPECT_EQ(p.r, static_cast<int>(c.k * 0.2f)) << c.w;
  }
  ASSERT_TRUE(OpenTestScreen());
}

TEST_F(Draw, GradientEasesGeometricallyThenSnaps) {
  struct Case {
    float from, to;
    int calls;
  } cases[] = {{0.0f, 1.0f, 83}, {1.0f, 0.2f, 79}, {0.2f, 0.0f, 58}};
  for (const Case& c : cases) {
    GradR = GradG = GradB = c.from;
    AimGradR = AimGradG = AimGradB = c.to;
    int calls = 0;
    while (GradR != c.to && calls < 1000) {
      AddGradient();
      calls++;
    }
    EXPECT_EQ(calls, c.calls) << c.from << " -> " << c.to;
    EXPECT_EQ(GradB, c.to);
    AddGradient();  // settled: no further change
    EXPECT_EQ(GradR, c.to);
  }
  GradR = AimGradR = 0.2f;
  GradG = AimGradG = 0.0f;
  GradB = AimGradB = 1.0f;
}

}  // namespace
