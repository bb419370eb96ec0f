// The video platform on the offscreen software renderer: real pixels read
// back from the back buffer.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <string>
#include <vector>

#include "framework/debuglog.h"
#include "platform/files.h"
#include "platform/texture_idle.h"
#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

// A PNG of any colour type, written with libpng directly, so the reader is
// tried on files it did not write itself. Pixels are given as RGBA and
// reduced to the type's channels.
void WriteTestPng(const std::string& path, int w, int h, int colorType, const std::vector<uint8_t>& rgba) {
  // A failed ASSERT_NE here returns from this helper only, not from the test that called it.
  FILE* f = std::fopen(path.c_str(), "wb");
  ASSERT_NE(f, nullptr);
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_init_io(png, f);
  png_set_IHDR(png, info, w, h, 8, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  // The channel count follows from the colour type: 1 for grey, 2 for grey with alpha, 3 for RGB
  // and 4 for RGBA. One row buffer of w * channels bytes is reused for every row.
  const int channels = png_get_channels(png, info);
  std::vector<uint8_t> row(static_cast<size_t>(w) * channels);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      // Source pixels are always 4 bytes apart, whatever type is written, so rgba must hold w * h
      // * 4 bytes.
      const uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
      uint8_t* o = &row[static_cast<size_t>(x) * channels];
      switch (colorType) {
        // Grey takes the red byte alone, so green and blue are dropped rather than averaged. This
        // is why the reader test expects greys of 10 and 200.
        case PNG_COLOR_TYPE_GRAY: o[0] = p[0]; break;
        case PNG_COLOR_TYPE_GRAY_ALPHA: o[0] = p[0]; o[1] = p[3]; break;
        case PNG_COLOR_TYPE_RGB: o[0] = p[0]; o[1] = p[1]; o[2] = p[2]; break;
        // RGBA, like every type not named above, takes all four bytes.
        default: o[0] = p[0]; o[1] = p[1]; o[2] = p[2]; o[3] = p[3]; break;
      }
    }
    png_write_row(png, row.data());
  }
  // Ends the image before the structs are freed and the file is closed.
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  std::fclose(f);
}

// One display is opened for the whole suite. Each test resets the drawing state in SetUp and gets
// a fresh ScopedTempDir member.
class Video : public ::testing::Test {
 protected:
  // Runs once before the first test. The title is set before the screen opens, so
  // DisplayOpensAtItsSizeWithTheTitle can read it back.
  static void SetUpTestSuite() {
    PlatSetAppTitle("Video test");
    ASSERT_TRUE(OpenTestScreen());
  }
  // Puts back every drawing setting a test may change and clears the screen, since all tests share
  // one display.
  void SetUp() override {
    PlatSetColor(255, 255, 255);
    PlatSetAlpha(1);
    PlatSetBlend(PLAT_BLEND_ALPHA);
    PlatSetScale(1, 1);
    PlatSetRotation(0);
    PlatSetFont(0);
    PlatAutoMidHandle(true);
    PlatCls();
  }
  ScopedTempDir tmp;
};

TEST_F(Video, DisplayOpensAtItsSizeWithTheTitle) {
  EXPECT_TRUE(PlatDisplayOpen());
  // 1280 x 960 is the suite's size. Every test that reopens the display at another size reopens it
  // at 1280 x 960 before it ends.
  EXPECT_EQ(PlatDisplayWidth(), 1280);
  EXPECT_EQ(PlatDisplayHeight(), 960);
  EXPECT_EQ(PlatAppTitle(), "Video test");
  EXPECT_NE(PlatWindowId(), 0u);
}

TEST_F(Video, ModeListIsScriptableHeadless) {
  PlatSetHeadlessModes({{1366, 768, 32, 60}, {1366, 768, 16, 75}, {800, 600, 16, 60}});
  ASSERT_EQ(PlatModes().size(), 3u);
  // A depth or rate of 0 matches any, so 1366 x 768 at 16 bits exists whatever its rate.
  EXPECT_TRUE(PlatModeExists(1366, 768, 16, 0));
  EXPECT_TRUE(PlatModeExists(800, 600, 0, 0));
  // 800 x 600 is listed only at 16 bits, so asking for 32 fails.
  EXPECT_FALSE(PlatModeExists(800, 600, 32, 0));
  // The 32-bit 1366 x 768 mode runs at 60, not 75, so depth and rate must match within one entry.
  EXPECT_FALSE(PlatModeExists(1366, 768, 32, 75));
}

TEST_F(Video, RectanglesOfNoSizeDrawNothing) {
  const float cases[][2] = {{-50, 20}, {50, -20}, {0, 20}, {50, 0}};
  for (auto& c : cases) {
    PlatCls();
    PlatDrawRect(100, 100, c[0], c[1]);
    // The grab spans x 40..159 and y 70..129. This leaves room around the corner (100, 100)
    // whichever way a negative size might extend the rectangle.
    const int pm = PlatGrabPixmap(40, 70, 120, 60);
    bool any = false;
    for (int y = 0; y < 60; y++)
      for (int x = 0; x < 120; x++) any = any || (PlatReadPixel(pm, x, y) & 0xFFFFFF) != 0;
    PlatFreePixmap(pm);
    EXPECT_FALSE(any) << c[0] << " x " << c[1];
  }
  // A proper 50 x 20 rectangle still draws, so the empty cases did not fail for some other reason.
  PlatDrawRect(100, 100, 50, 20);
  EXPECT_TRUE(ScreenLit(120, 110));
}

TEST_F(Video, PositiveRotationTurnsClockwise) {
  PlatSetRotation(90);
  PlatDrawRect(600, 400, 100, 4);  // the long side turns from right to down
  // Turned 90 degrees about its corner (600, 400), the 100 x 4 bar covers x 596..600 and y
  // 400..500. So (598, 480) is lit and the unturned spot (680, 401) is not.
  EXPECT_TRUE(ScreenLit(598, 480));
  EXPECT_FALSE(ScreenLit(680, 401));
  PlatCls();
  PlatSetRotation(-90);
  PlatDrawRect(600, 400, 100, 4);  // and anticlockwise: up
  // At -90 degrees the bar covers x 600..604 and y 300..400.
  EXPECT_TRUE(ScreenLit(602, 320));
  EXPECT_FALSE(ScreenLit(598, 480));
}

TEST_F(Video, LinesTurnAboutTheirFirstPoint) {
  PlatDrawLine(100, 100, 200, 100);
  EXPECT_TRUE(ScreenLit(150, 100));
  // Unturned, the line lights y 100 only, so 3 pixels below stays dark.
  EXPECT_FALSE(ScreenLit(150, 103));
  PlatCls();
  PlatSetRotation(90);
  PlatDrawLine(100, 100, 200, 100);  // now straight down from (100, 100)
  EXPECT_TRUE(ScreenLit(100, 150));
  EXPECT_FALSE(ScreenLit(150, 100));
}

TEST_F(Video, ScaleStretchesAboutTheCorner) {
  // With the corner (100, 100) fixed, the width doubles to 100 and the height halves to 20,
  // covering x 100..200 and y 100..120.
  PlatSetScale(2, 0.5f);
  PlatDrawRect(100, 100, 50, 40);
  EXPECT_TRUE(ScreenLit(195, 115));
  // x 205 lies past the doubled width and y 125 past the halved height.
  EXPECT_FALSE(ScreenLit(205, 110));
  EXPECT_FALSE(ScreenLit(120, 125));
}

TEST_F(Video, VirtualScreenIsScaledToTheWindow) {
  // The window is half the suite's size while the virtual screen stays 1280 x 960, so each window
  // pixel holds 2 x 2 virtual ones.
  ASSERT_TRUE(PlatOpenDisplay(640, 480, 0, 60));
  PlatSetVirtualRes(1280, 960);
  PlatCls();
  PlatDrawRect(0, 0, 640, 480);  // the top-left quarter of the virtual screen
  // The 640 x 480 virtual area maps to window 0..320 by 0..240: lit just inside, dark just
  // outside.
  EXPECT_TRUE(ScreenLit(310, 230));
  EXPECT_FALSE(ScreenLit(330, 250));
  float vx, vy;
  // The reverse mapping turns the window centre (320, 240) into virtual (640, 480).
  PlatWindowToVirtual(320, 240, vx, vy);
  EXPECT_FLOAT_EQ(vx, 640);
  EXPECT_FLOAT_EQ(vy, 480);
  ASSERT_TRUE(PlatOpenDisplay(1280, 960, 0, 60));
}

// The pointer is put on a pixel of the window for every virtual position:
// the virtual screen's far corner is the window's own bottom-right pixel
// (not the first pixel past it), at every window size and virtual screen.
TEST_F(Video, PointerPixelsLieInTheWindow) {
  // The windows are smaller than, equal to and larger than the virtual screen, with other aspects
  // and an odd 333 x 217.
  struct Case {
    int w, h, vw, vh;
  } cases[] = {{800, 600, 1280, 960},  {640, 480, 1280, 960},  {1024, 768, 1280, 960}, {1280, 960, 1280, 960},
               {1600, 900, 1600, 900}, {1920, 1080, 1600, 900}, {1280, 800, 1440, 900}, {333, 217, 1280, 960}};
  for (const Case& c : cases) {
    ASSERT_TRUE(PlatOpenDisplay(c.w, c.h, 0, 60));
    PlatSetVirtualRes(c.vw, c.vh);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h);
    int x, y;
    // The far virtual corner gives (w - 1, h - 1). For 800 x 600, (1280, 960) maps to (799, 599),
    // not (800, 600).
    PlatPointerPixel(static_cast<float>(c.vw), static_cast<float>(c.vh), x, y);
    EXPECT_EQ(x, c.w - 1) << what;
    EXPECT_EQ(y, c.h - 1) << what;
    PlatPointerPixel(0, 0, x, y);
    EXPECT_EQ(x, 0) << what;
    EXPECT_EQ(y, 0) << what;
    PlatPointerPixel(c.vw / 2.0f, c.vh / 2.0f, x, y);
    // The centre maps to w / 2 by integer division, e.g. 333 / 2 = 166.
    EXPECT_EQ(x, c.w / 2) << what;
    EXPECT_EQ(y, c.h / 2) << what;
  }
  // Both the virtual screen and the display go back to 1280 x 960 for the tests that follow.
  PlatSetVirtualRes(1280, 960);
  ASSERT_TRUE(PlatOpenDisplay(1280, 960, 0, 60));
}

TEST_F(Video, ReaderTurnsEveryColourTypeIntoRgba) {
  const std::vector<uint8_t> px = {10, 20, 30, 255, 200, 100, 50, 128};
  // Expected pixels are packed 0xAARRGGBB. The first RGB pixel is 0xFF0A141E: alpha 255, then 10,
  // 20, 30. Grey types repeat the red byte in all three channels, and types without alpha read
  // back opaque as 0xFF.
  struct Case {
    int type;
    uint32_t first, second;
  } cases[] = {
      {PNG_COLOR_TYPE_GRAY, 0xFF0A0A0A, 0xFFC8C8C8},
      {PNG_COLOR_TYPE_GRAY_ALPHA, 0xFF0A0A0A, 0x80C8C8C8},
      {PNG_COLOR_TYPE_RGB, 0xFF0A141E, 0xFFC86432},
      {PNG_COLOR_TYPE_RGB_ALPHA, 0xFF0A141E, 0x80C86432},
  };
  for (const Case& c : cases) {
    // The same file name is rewritten for each colour type, and its pixmap is freed before the
    // next case.
    WriteTestPng("t.png", 2, 1, c.type, px);
    const int pm = PlatLoadPixmap("t.png");
    ASSERT_NE(pm, 0) << c.type;
    EXPECT_EQ(PlatReadPixel(pm, 0, 0), c.first) << c.type;
    EXPECT_EQ(PlatReadPixel(pm, 1, 0), c.second) << c.type;
    PlatFreePixmap(pm);
  }
}

TEST_F(Video, WrittenPngReadsBackIdentical) {
  const int w = 37, h = 23;
  const int pm = PlatCreatePixmap(w, h);
  // Each pixel gets an ARGB value built from x and y, alpha included, so dropped alpha or swapped
  // channels would show as a mismatch.
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++)
      PlatWritePixel(pm, x, y, (static_cast<uint32_t>(x * 7 + y) << 24) | (x * 6 << 16) | (y * 11 << 8) | ((x ^ y) * 3));
  // A save returns 1 on success and 0 on failure, as the missing-folder case below checks.
  ASSERT_EQ(PlatSavePixmapPNG(pm, "round.png", 9), 1);
  const int back = PlatLoadPixmap("round.png");
  ASSERT_NE(back, 0);
  ASSERT_EQ(PlatPixmapWidth(back), w);
  ASSERT_EQ(PlatPixmapHeight(back), h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) ASSERT_EQ(PlatReadPixel(back, x, y), PlatReadPixel(pm, x, y)) << x << "," << y;
  EXPECT_EQ(PlatSavePixmapPNG(pm, "no/such/folder/x.png", 9), 0);
  PlatFreePixmap(pm);
  PlatFreePixmap(back);
}

TEST_F(Video, PixelMapAccessOutsideIsHarmless) {
  const int pm = PlatCreatePixmap(2, 2);
  // x 2 is one past the 2 x 2 map and -1 is one before it.
  PlatWritePixel(pm, 2, 0, 0xFFFFFFFF);
  PlatWritePixel(pm, -1, 0, 0xFFFFFFFF);
  EXPECT_EQ(PlatReadPixel(pm, 2, 0), 0u);
  // (1, 1) still reads 0, so neither stray write landed on a pixel inside.
  EXPECT_EQ(PlatReadPixel(pm, 1, 1), 0u);
  // Handle 0, the failure value of the loaders, reads as 0.
  EXPECT_EQ(PlatReadPixel(0, 0, 0), 0u);
  PlatFreePixmap(pm);
}

TEST_F(Video, DamagedOrMissingFilesGiveNoHandleAndALogLine) {
  // The log is opened first so the load failures below are written to it.
  DebugOpen("Debug.txt");
  // The 8-byte PNG signature followed by text that is no PNG data.
  WriteAll("broken.png", std::string("\x89PNG\r\n\x1a\n", 8) + "not really");
  EXPECT_EQ(PlatLoadImage("absent.png", PLAT_IMG_MASKED), 0);
  EXPECT_EQ(PlatLoadImage("broken.png", PLAT_IMG_MASKED), 0);
  EXPECT_EQ(PlatLoadFont("absent.ttf", 20), 0);
  EXPECT_EQ(PlatLoadFont("broken.png", 20), 0);
  // The log is closed before it is read back, so that everything written is in the file.
  DebugClose();
  const std::string log = ReadAll("Debug.txt");
  EXPECT_NE(log.find("absent.png"), std::string::npos);
  EXPECT_NE(log.find("broken.png"), std::string::npos);
  EXPECT_NE(log.find("absent.ttf"), std::string::npos);
  PlatDrawImage(0, 100, 100, 0);  // handle 0 draws nothing
  EXPECT_FALSE(ScreenLit(100, 100));
}

TEST_F(Video, MaskedImageTurnsBlackTransparentOnlyWithoutAlpha) {
  // Pixel 0 is opaque black and pixel 1 opaque red. The RGB file loses the alpha byte; the RGBA
  // file keeps it.
  const std::vector<uint8_t> px = {0, 0, 0, 255, 255, 0, 0, 255};
  WriteTestPng("rgb.png", 2, 1, PNG_COLOR_TYPE_RGB, px);
  WriteTestPng("rgba.png", 2, 1, PNG_COLOR_TYPE_RGB_ALPHA, px);
  PlatSetScale(20, 20);
  struct Case {
    const char* file;
    int flags;
    bool blackShows;
  } cases[] = {{"rgb.png", PLAT_IMG_MASKED, false},
               {"rgb.png", 0, true},
               {"rgba.png", PLAT_IMG_MASKED, true}};
  for (const Case& c : cases) {
    PlatCls();
    // The background is drawn at scale 1, so 200 x 200 covers 0..199. Scale 20 is set again before
    // the image is drawn.
    PlatSetScale(1, 1);
    PlatSetColor(0, 255, 0);
    PlatDrawRect(0, 0, 200, 200);  // green background
    PlatSetColor(255, 255, 255);
    PlatSetScale(20, 20);
    const int img = PlatLoadImage(c.file, c.flags);
    ASSERT_NE(img, 0);
    PlatDrawImage(img, 100, 100, 0);  // spans 80..120, the black half on the left
    // x 90 lies in the black pixel and x 110 in the red one. Green showing at 90 means the black
    // was masked out.
    const Rgb left = ScreenRgb(90, 100), right = ScreenRgb(110, 100);
    // Masked black turns transparent only for the RGB file. Unmasked, or with its own alpha
    // channel, black covers the green.
    EXPECT_EQ(left.g, c.blackShows ? 0 : 255) << c.file << " " << c.flags;
    EXPECT_EQ(right.r, 255) << c.file;
    EXPECT_EQ(right.g, 0) << c.file;
    PlatFreeImage(img);
  }
}

TEST_F(Video, FramesAreCutInReadingOrderWithCentredHandles) {
  // A 3 x 2 sheet of 4 x 4 cells, cell n in red n * 40.
  const int w = 12, h = 8;
  std::vector<uint8_t> px(w * h * 4);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      uint8_t* p = &px[(y * w + x) * 4];
      // The cell index is row * 3 + column and its red is (index + 1) * 40, so cell 0 is 40 and
      // cell 5 is 240.
      p[0] = static_cast<uint8_t>(((y / 4) * 3 + x / 4 + 1) * 40);
      p[3] = 255;
    }
  WriteTestPng("sheet.png", w, h, PNG_COLOR_TYPE_RGB_ALPHA, px);
  // Cells are 4 x 4, starting at cell 1, 5 frames, so frames 0..4 are cells 1..5 in reading order.
  const int img = PlatLoadAnimImage("sheet.png", 4, 4, 1, 5, 0);
  ASSERT_NE(img, 0);
  EXPECT_EQ(PlatImageFrames(img), 5);
  EXPECT_EQ(PlatImageWidth(img), 4);
  EXPECT_EQ(PlatImageHeight(img), 4);
  for (int f = 0; f < 5; f++) {
    PlatCls();
    PlatDrawImage(img, 100, 100, f);  // centred: covers 98..101
    // Frame f is cell f + 1, whose red is (f + 2) * 40; frame 0 reads 80.
    EXPECT_EQ(ScreenRgb(98, 98).r, (f + 2) * 40) << f;
    EXPECT_EQ(ScreenRgb(101, 101).r, (f + 2) * 40) << f;
    EXPECT_FALSE(ScreenLit(97, 100));
    EXPECT_FALSE(ScreenLit(102, 100));
  }
  PlatCls();
  PlatDrawImage(img, 100, 100, 5);  // no such frame
  EXPECT_FALSE(ScreenLit(100, 100));
  PlatFreeImage(img);
  // Starting at cell 1, six frames would need a cell 6, past the six cells 0..5.
  EXPECT_EQ(PlatLoadAnimImage("sheet.png", 4, 4, 1, 6, 0), 0);  // too few cells
  // 5 x 5 cells fit twice across 12 pixels and once down 8, giving only two whole cells.
  EXPECT_EQ(PlatLoadAnimImage("sheet.png", 5, 5, 0, 3, 0), 0);  // only two whole cells
}

TEST_F(Video, ImagesSurviveANewDisplayAndGrabsRoundTrip) {
  // A dynamic 20 x 10 image with one frame, so the screen can be grabbed into it.
  const int img = PlatCreateImage(20, 10, 1, PLAT_IMG_DYNAMIC);
  PlatSetColor(30, 60, 90);
  PlatDrawRect(200, 200, 20, 10);
  // Copies the rectangle just drawn at (200, 200) in (30, 60, 90) into frame 0.
  PlatGrabImage(img, 200, 200, 0);
  // The image must keep its pixels through this reopening of the display.
  ASSERT_TRUE(PlatOpenDisplay(1280, 960, 0, 60));
  PlatSetColor(255, 255, 255);
  PlatDrawImage(img, 510, 505, 0);  // handle at the centre: covers 500..519
  const Rgb c = ScreenRgb(501, 501);
  EXPECT_EQ(c.r, 30);
  EXPECT_EQ(c.g, 60);
  EXPECT_EQ(c.b, 90);
  // x 499 and 521 lie just outside the image's span.
  EXPECT_FALSE(ScreenLit(499, 501));
  EXPECT_FALSE(ScreenLit(521, 501));
  PlatFreeImage(img);
  // A freed handle reports width 0.
  EXPECT_EQ(PlatImageWidth(img), 0);
}

TEST_F(Video, TintAndAlphaApplyToImages) {
  // One opaque pixel of grey 200, drawn at scale 10 so that (50, 50) lands well inside it.
  const std::vector<uint8_t> px = {200, 200, 200, 255};
  WriteTestPng("grey.png", 1, 1, PNG_COLOR_TYPE_RGB_ALPHA, px);
  const int img = PlatLoadImage("grey.png", 0);
  PlatSetScale(10, 10);
  PlatSetColor(255, 128, 0);
  PlatDrawImage(img, 50, 50, 0);
  const Rgb c = ScreenRgb(50, 50);
  // The tint multiplies each channel by colour / 255: red 200 * 255 / 255 = 200, green 200 * 128 /
  // 255 ≈ 100, blue 0. The tolerances allow for rounding.
  EXPECT_NEAR(c.r, 200, 1);
  EXPECT_NEAR(c.g, 100, 2);
  EXPECT_EQ(c.b, 0);
  PlatFreeImage(img);
}

TEST_F(Video, BuiltInFontHasMetricsAndDraws) {
  PlatSetFont(0);
  // Each glyph is 12 wide, so "AB" is 24.
  EXPECT_EQ(PlatFontHeight(), 16);
  EXPECT_EQ(PlatTextWidth("AB"), 24);
  EXPECT_EQ(PlatTextWidth(std::string("A\x01\xE9", 3)), 12);  // codes it lacks add nothing
  PlatDrawText("I", 100, 100);  // the I's top bar: columns 1..3 of row 0, doubled
  EXPECT_TRUE(ScreenLit(103, 102));
  // Glyph column 0, doubled to x 100..101, lies left of the bar.
  EXPECT_FALSE(ScreenLit(100, 100));
}

TEST_F(Video, TextTurnsAboutItsTopLeftCorner) {
  PlatSetRotation(90);  // the line runs down the screen, its top edge on the right
  PlatDrawText("AB", 300, 300);
  // (301, 310) is right of the corner, where no glyph may lie.
  EXPECT_FALSE(ScreenLit(301, 310));
  bool left = false;  // the glyphs lie to the left of the corner
  // Some glyph pixel must be lit within 16 pixels left of x 300 at y 305.
  for (int x = 284; x < 300; x++) left = left || ScreenLit(x, 305);
  EXPECT_TRUE(left);
  // Nothing lies above the corner at y 296, nor past the 24 pixels of "AB" turned downward, at y
  // 325.
  EXPECT_FALSE(ScreenLit(290, 296));
  EXPECT_FALSE(ScreenLit(290, 325));
}

TEST_F(Video, GrabsReachingPastTheWindowKeepTheirShape) {
  // The rectangle fills the window's bottom-right corner, x 1270..1279 and y 950..959.
  PlatDrawRect(1270, 950, 10, 10);
  // The grab covers x 1275..1284 and y 955..964, and only its top-left 5 x 5 lies inside the
  // window.
  const int pm = PlatGrabPixmap(1275, 955, 10, 10);  // half inside
  EXPECT_EQ(PlatPixmapWidth(pm), 10);
  EXPECT_EQ(PlatReadPixel(pm, 0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(PlatReadPixel(pm, 4, 4) & 0xFFFFFF, 0xFFFFFFu);
  // Pixels from outside the window read 0, alpha included.
  EXPECT_EQ(PlatReadPixel(pm, 5, 0), 0u);
  EXPECT_EQ(PlatReadPixel(pm, 0, 5), 0u);
  PlatFreePixmap(pm);
}

TEST_F(Video, TrueTypeFontsRasteriseLatin1) {
  const std::string face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  if (PlatFileType(face) != 1) GTEST_SKIP() << "no system font to try";
  const int small = PlatLoadFont(face, 12), big = PlatLoadFont(face, 48);
  ASSERT_NE(small, 0);
  ASSERT_NE(big, 0);
  PlatSetFont(big);
  EXPECT_EQ(PlatGetFont(), big);
  const int hBig = PlatFontHeight(), wBig = PlatTextWidth("Wii");
  EXPECT_GT(PlatTextWidth("\xE9"), 0);  // e acute
  // A string's width is the sum of its parts' widths.
  EXPECT_EQ(PlatTextWidth("W") + PlatTextWidth("ii"), wBig);
  PlatDrawText("W", 300, 300);
  const int pm = PlatGrabPixmap(300, 300, PlatTextWidth("W"), hBig);
  int lit = 0;
  for (int y = 0; y < hBig; y++)
    for (int x = 0; x < PlatTextWidth("W"); x++) lit += (PlatReadPixel(pm, x, y) & 0xFF) > 128;
  PlatFreePixmap(pm);
  EXPECT_GT(lit, 50);
  PlatSetFont(small);
  EXPECT_LT(PlatFontHeight(), hBig);
  EXPECT_LT(PlatTextWidth("Wii"), wBig);
  PlatFreeFont(small);
  EXPECT_EQ(PlatGetFont(), 0);  // the freed font falls back to the built-in one
  PlatFreeFont(big);
}

// The window's pixels in a square, to compare two draws.
std::vector<uint32_t> Square(int x, int y, int size) {
  // Pixels are read row by row, so two squares compare equal only if every pixel matches in place.
  const int pm = PlatGrabPixmap(x, y, size, size);
  std::vector<uint32_t> px;
  for (int py = 0; py < size; py++)
    for (int px0 = 0; px0 < size; px0++) px.push_back(PlatReadPixel(pm, px0, py));
  PlatFreePixmap(pm);
  return px;
}

// A picture or font not drawn for half a minute lets its textures go (one
// for each frame), and draws the same pixels when it is drawn again; one
// drawn or made ready meanwhile keeps them, and a picture grabbed into has
// nothing to make them from, so it keeps its own.
TEST_F(Video, IdleTexturesGoAndComeBackTheSame) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < 16 * 8; i++) rgba.insert(rgba.end(), {uint8_t(i * 7), uint8_t(i * 3), uint8_t(255 - i), 255});
  WriteTestPng("sheet.png", 16, 8, PNG_COLOR_TYPE_RGB_ALPHA, rgba);
  const std::string face = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  const bool haveFace = PlatFileType(face) == 1;
  // Two filtered 8 x 8 frames cut from the 16 x 8 sheet. They are drawn only before the wait.
  const int idle = PlatLoadAnimImage("sheet.png", 8, 8, 0, 2, PLAT_IMG_FILTERED);
  // busy is drawn during the wait and ready is prepared during it, so both keep their textures.
  const int busy = PlatLoadImage("sheet.png", 0), ready = PlatLoadImage("sheet.png", 0);
  const int grabbed = PlatCreateImage(8, 8, 1, PLAT_IMG_DYNAMIC);
  // When the face is missing this is font 0, the built-in one.
  const int font = haveFace ? PlatLoadFont(face, 30) : 0;
  auto drawIdleOnes = [&] {
    PlatCls();
    PlatSetScale(5, 5);
    PlatDrawImage(idle, 100, 100, 1);
    PlatDrawImage(grabbed, 200, 100, 0);
    PlatSetScale(1, 1);
    PlatSetFont(font);
    PlatDrawText("Wa\xE9", 300, 100);
  };
  drawIdleOnes();
  // The square 80..119 holds frame 1 of idle, centred at 100 and scaled 5 times to 40 pixels.
  const std::vector<uint32_t> picture = Square(80, 80, 40), text = Square(300, 100, 40);
  PlatPrepareImage(ready);

  const int64_t released = VidIdleReleased();
  // 20 plus 11 seconds makes 31 since the idle ones were drawn: past half a minute for them, but
  // only 11 since ready was last prepared.
  VidIdleShift(20);
  PlatPrepareImage(ready);
  VidIdleShift(11);
  PlatSetFont(0);
  for (int i = 0; i < 64; i++) {  // a reading of the idle clock comes with every 64th draw
    PlatDrawImage(busy, 500, 500, 0);
    PlatDrawText("x", 500, 600);
  }
  // The two frames of idle go, plus one texture for the font when it loaded; busy, ready and
  // grabbed keep theirs.
  EXPECT_EQ(VidIdleReleased() - released, haveFace ? 3 : 2);
  drawIdleOnes();
  // Drawn again, the pixels match those taken before the release.
  EXPECT_EQ(Square(80, 80, 40), picture);
  EXPECT_EQ(Square(300, 100, 40), text);
  for (int img : {idle, busy, ready, grabbed}) PlatFreeImage(img);
  PlatFreeFont(font);
}

TEST_F(Video, MemoryFigureFollowsLoadsAndFrees) {
  const int64_t before = PlatMemoryInUse();
  const int img = PlatCreateImage(10, 10, 2, 0);
  // 10 x 10 pixels times 2 frames times 4 bytes gives 800.
  EXPECT_EQ(PlatMemoryInUse() - before, 800);
  PlatFreeImage(img);
  EXPECT_EQ(PlatMemoryInUse(), before);
}

}  // namespace
