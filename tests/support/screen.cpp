/*
 * Test fixtures built on the platform layer's display, image and mixer calls. They open a window
 * onto the game's 1280 x 960 virtual screen, read single pixels back, and generate a blended test
 * picture. They also reset drawing state, list the message feed, lay out the program's folders,
 * and render mixer output for counting.
 */
#include "support/screen.h"

#include "framework/draw.h"
#include "framework/feed.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/video.h"

bool OpenTestScreen(int w, int h) {
  if (!PlatOpenDisplay(w, h, 0, 60)) return false;
  PlatSetVirtualRes(1280, 960);
  VScrw = 1280;
  VScrh = 960;
  return true;
}

uint32_t ScreenPixel(int x, int y) {
  const int pm = PlatGrabPixmap(x, y, 1, 1);
  // A 1 x 1 grab of the back buffer; the top byte is masked off so only the colour remains, and
  // the pixmap is freed before returning.
  const uint32_t c = PlatReadPixel(pm, 0, 0) & 0xFFFFFF;
  PlatFreePixmap(pm);
  return c;
}

Rgb ScreenRgb(int x, int y) {
  const uint32_t c = ScreenPixel(x, y);
  return {static_cast<int>((c >> 16) & 255), static_cast<int>((c >> 8) & 255), static_cast<int>(c & 255)};
}

bool ScreenLit(int x, int y) { return ScreenPixel(x, y) != 0; }

int MakeSoftPicture(const std::string& path, int w, int h) {
  const int pm = PlatCreatePixmap(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      // Alpha climbs 0, 60, 120 and 180 across the first four columns, then stays at 255; pixel
      // (2, 3), for example, is alpha 120, red 8, green 15, blue 90.
      const uint32_t a = x < 4 ? 60u * x : 255u;
      PlatWritePixel(pm, x, y, a << 24 | static_cast<uint32_t>(x * 4 % 256) << 16 | static_cast<uint32_t>(y * 5 % 256) << 8 | 90u);
    }
  PlatSavePixmapPNG(pm, path);
  PlatFreePixmap(pm);
  return PlatLoadImage(path, PLAT_IMG_FILTERED);
}

void PlainDrawing() {
  PlatSetColor(255, 255, 255);
  PlatSetAlpha(1);
  PlatSetBlend(PLAT_BLEND_ALPHA);
  PlatSetScale(1, 1);
  PlatSetRotation(0);
}

std::vector<std::string> FeedTexts() {
  std::vector<std::string> out;
  for (const ment& m : comments) out.push_back(m.txt);
  return out;
}

// Stops at the first failure, so the game folder is made current only when all three folders were
// made.
bool MakeGameFolders() {
  return PlatMakeDir("Files") && PlatMakeDir("Files/Common") && PlatMakeDir("Files/003") &&
         PlatChangeDir("Files/003/");
}

std::vector<int16_t> MixRender(int frames) {
  // Pre-filled with 12345, so any sample the mixer leaves unwritten shows up as sound in Audible.
  std::vector<int16_t> out(static_cast<size_t>(frames) * 2, 12345);
  PlatMixRender(out.data(), frames);
  return out;
}

int Audible(const std::vector<int16_t>& out) {
  int n = 0;
  // Steps one stereo frame at a time, and a frame counts when either side is non-zero.
  for (size_t i = 0; i < out.size(); i += 2) n += (out[i] != 0 || out[i + 1] != 0);
  return n;
}
