// Layers on the offscreen software renderer: a backdrop kept as a picture,
// the draws held back behind it and a shading layer drawn over them must give
// the very pixels of drawing everything step by step, frame after frame.
#include <gtest/gtest.h>

#include <string>

#include "platform/texture_idle.h"
#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

constexpr int kW = 800, kH = 600;

int backdrop = 0, shading = 0;

// One frame: a backdrop of pictures and fills on the cleared screen, sprites
// and lines that move with the frame number, then translucent margins.
// `layered` draws the backdrop and the margins as layers.
void DrawFrame(int pic, int frame, bool layered, bool grabMidway) {
  PlatCls();
  PlainDrawing();
  if (layered) PlatBeginLayer(backdrop, {1});
  PlatSetScale(5.3f, 4.1f);
  for (int i = 0; i < 4; i++) PlatDrawImage(pic, 170.0f + 330 * i, 300, 0);
  PlatSetScale(1, 1);
  PlatSetColor(40, 90, 160);
  PlatSetAlpha(0.5f);
  PlatDrawRect(0, 500, 1280, 200);
  if (layered) {
    PlatEndLayer();
    PlatDrawLayer(backdrop);
  }
  PlainDrawing();
  // Sprites: one crossing the left margin, one in the middle, one turned
  // at the right edge, one wholly inside the right margin.
  PlatDrawImage(pic, 100.0f + 7 * frame, 200, 0);
  PlatDrawImage(pic, 640, 400.0f + frame, 0);
  PlatSetRotation(30.0f + 11 * frame);
  PlatSetScale(2, 2);
  PlatDrawImage(pic, 1110, 600, 0);
  PlainDrawing();
  PlatSetAlpha(0.6f);
  PlatDrawRect(1200.0f - frame, 100, 50, 40);
  PlatSetColor(250, 250, 0);
  PlatDrawLine(20, 20 + 3.0f * frame, 400, 700);
  if (grabMidway) PlatFreePixmap(PlatGrabPixmap(0, 0, 10, 10));
  PlainDrawing();
  if (layered) PlatBeginLayer(shading, {2});
  PlatSetColor(0, 0, 0);
  PlatSetAlpha(0.08f);
  for (int n = 0; n < 16; n++) {
    PlatDrawRect(0, 0, 160.0f - 10 * n, 736);
    PlatDrawRect(1120.0f + 10 * n, 0, 1280, 736);
  }
  PlatSetColor(255, 255, 255);
  PlatSetAlpha(0.2f);
  PlatDrawRect(0, 734, 1280, 480);
  if (layered) {
    PlatEndLayer();
    PlatDrawLayer(shading);
  }
  PlainDrawing();
  PlatSetColor(200, 30, 30);
  PlatDrawRect(600, 800, 80, 30);  // drawn after the margins
}

}  // namespace

TEST(Layers, KeptBackdropAndHeldDrawsGiveTheStepByStepPixels) {
  ASSERT_TRUE(OpenTestScreen(kW, kH));
  ScopedTempDir tmp;
  const int pic = MakeSoftPicture(tmp.path() + "pic.png", 64, 48);
  ASSERT_NE(pic, 0);
  PlatMidHandleImage(pic);
  for (int frame = 0; frame < 6; frame++) {
    // The fourth frame reads the screen while draws are held back.
    const bool grab = frame == 3;
    DrawFrame(pic, frame, false, grab);
    const int want = PlatGrabPixmap(0, 0, kW, kH);
    DrawFrame(pic, frame, true, grab);
    const int got = PlatGrabPixmap(0, 0, kW, kH);
    int differing = 0;
    for (int y = 0; y < kH; y++)
      for (int x = 0; x < kW; x++)
        if ((PlatReadPixel(want, x, y) & 0xFFFFFF) != (PlatReadPixel(got, x, y) & 0xFFFFFF)) differing++;
    EXPECT_EQ(differing, 0) << "frame " << frame;
    EXPECT_TRUE(ScreenLit(kW / 2, kH / 3));
    PlatFreePixmap(want);
    PlatFreePixmap(got);
  }
  PlatFreeImage(pic);
}

TEST(Layers, RecordedOnceThenKeptUntilTheKeyChanges) {
  ASSERT_TRUE(OpenTestScreen(kW, kH));
  int layer = 0;
  const int keys[] = {3, 3, 4, 4};
  const bool recorded[] = {true, false, true, false};
  for (int i = 0; i < 4; i++) {
    PlatCls();
    PlainDrawing();
    EXPECT_EQ(PlatBeginLayer(layer, {keys[i]}), recorded[i]) << i;
    PlatSetColor(keys[i] * 50, 0, 0);
    PlatDrawRect(0, 0, 100, 100);
    PlatEndLayer();
    PlatDrawLayer(layer);
    PlatFlip(0);
    EXPECT_EQ(ScreenRgb(10, 10).r, keys[i] * 50) << i;
  }
}

namespace {

// A w x h picture of one colour with a lighter frame, loaded from a PNG file.
int Plain(const std::string& path, uint32_t rgb) {
  const int pm = PlatCreatePixmap(24, 16);
  for (int y = 0; y < 16; y++)
    for (int x = 0; x < 24; x++)
      PlatWritePixel(pm, x, y, 0xFF000000u | (x % 23 == 0 || y % 15 == 0 ? rgb | 0x404040u : rgb));
  PlatSavePixmapPNG(pm, path);
  PlatFreePixmap(pm);
  return PlatLoadImage(path, 0);
}

int Grab() { return PlatGrabPixmap(0, 0, kW, kH); }

int Differing(int want, int got) {
  int n = 0;
  for (int y = 0; y < kH; y++)
    for (int x = 0; x < kW; x++) n += (PlatReadPixel(want, x, y) & 0xFFFFFF) != (PlatReadPixel(got, x, y) & 0xFFFFFF);
  return n;
}

}  // namespace

// A backdrop layer of two pictures, kept as a picture, is left for another
// backdrop while its pictures' textures go for want of use and a new picture
// is made (perhaps where one of them was); coming back, it must show its own
// pictures. So must a layer during whose draws a second begins on the idle
// clock, with one of its pictures idle by then.
TEST(Layers, ARecordingOutlivesNoTextureItWasMadeFrom) {
  ASSERT_TRUE(OpenTestScreen(kW, kH));
  ScopedTempDir tmp;
  const int a = Plain(tmp.path() + "a.png", 0xC03020), b = Plain(tmp.path() + "b.png", 0x20A040);
  const int other = Plain(tmp.path() + "c.png", 0x3040E0);
  int layer = 0, away = 0;
  // `aDraws` draws of picture a, then b; on a screen drawn on before the
  // layer unless `clean`.
  auto frame = [&](bool layered, bool clean, int aDraws) {
    PlatCls();
    PlainDrawing();
    if (!clean) PlatDrawRect(0, 0, 10, 10);
    if (layered) PlatBeginLayer(layer, {7});
    PlatSetScale(20, 20);
    for (int i = 0; i < aDraws; i++) PlatDrawImage(a, 100, 80, 0);
    PlatDrawImage(b, 620, 400, 0);
    if (layered) {
      PlatEndLayer();
      PlatDrawLayer(layer);
    }
    PlainDrawing();
    PlatDrawImage(other, 640, 480, 0);
  };
  auto compare = [&](const char* when, bool clean, int aDraws) {
    frame(true, clean, aDraws);
    const int got = Grab();
    PlatFlip(0);
    frame(false, clean, aDraws);
    const int want = Grab();
    PlatFlip(0);
    EXPECT_EQ(Differing(want, got), 0) << when;
    EXPECT_TRUE(ScreenLit(kW / 8, kH / 8)) << when;
    PlatFreePixmap(want);
    PlatFreePixmap(got);
  };
  for (int i = 0; i < 3; i++) compare("before", true, 1);
  // Another backdrop, kept in its turn; then half a minute without a and b.
  for (int i = 0; i < 3; i++) {
    PlatCls();
    PlainDrawing();
    PlatBeginLayer(away, {8});
    PlatSetColor(90, 90, 90);
    PlatDrawRect(0, 0, 1280, 960);
    PlatEndLayer();
    PlatDrawLayer(away);
    PlatFlip(0);
  }
  const int64_t released = VidIdleReleased();
  VidIdleShift(31);
  for (int i = 0; i < 64; i++) PlatDrawImage(other, 640, 480, 0);
  const int made = Plain(tmp.path() + "d.png", 0xE0E0E0);
  PlatDrawImage(made, 40, 40, 0);
  EXPECT_EQ(VidIdleReleased() - released, 2);
  for (int i = 0; i < 3; i++) compare("back", true, 1);
  // The idle clock's reading (one every 64 draws) falls among the layer's
  // draws of a, when b has been idle for half a minute.
  VidIdleShift(31);
  compare("a second begins among the layer's draws", false, 64);
  compare("after it", false, 1);
  for (int img : {a, b, other, made}) PlatFreeImage(img);
}
