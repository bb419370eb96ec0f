// Screenshots: the back buffer as an opaque PNG in Files/.
#include "framework/screenshot.h"

#include <string>

#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/globals.h"
#include "framework/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/video.h"

namespace {
// Characters that have no place in a file name, removed in this order.
const char kUnsafe[] = {'#', '\'', ',', '`', '.', '\\', '/', ':', '|', '*', '?', '"'};

// The picture as grabbed, with every pixel made opaque: the whole window,
// at the size it has now (the desktop may have sized it anew).
int GrabOpaque() {
  const int w = PlatDisplayWidth(), h = PlatDisplayHeight();
  const int pm = PlatGrabPixmap(0, 0, w, h);
  if (pm == 0) return 0;
  for (int x = 0; x < w; x++) {
    for (int y = 0; y < h; y++)
      PlatWritePixel(pm, x, y, (PlatReadPixel(pm, x, y) & 0x00FFFFFFu) + 0xFF000000u);
  }
  return pm;
}

// Names tried for the shots of one second before the save gives up.
const int kMostShotsPerSecond = 999;

// The file name of the n-th shot of a second (counted from 1): the first
// has no number, the later ones "_" and their number before the ")".
std::string ShotName(const std::string& stem, int n) {
  return SFW(stem + (n > 1 ? "_" + std::to_string(n) : "") + ")") + ".png";
}

void ShowNotice() {
  PlatSetFont(Font[5]);
  Text(VScrw / 2, VScrh / 2 - 30, "Saving Screenshot", 1, 1);
  PlatSetFont(Font[6]);
  Text(VScrw / 2, VScrh / 2 + 30, "Sometimes, this takes a while!", 1, 1);
  PlatFlip(-1);
}
}  // namespace

std::string SFW(const std::string& txt) {
  std::string out = txt;
  for (char c : kUnsafe) {
    std::string kept;
    for (char k : out)
      if (k != c) kept += k;
    out = kept;
  }
  return out;
}

int32_t SaveScreenshot() {
  Debug("");
  Debug("\tScreenshot");
  PlatChangeDir("../");
  Debug("\tGrabbing Screenshot");
  const int pm = GrabOpaque();
  ResetDraw();
  ShowNotice();

  const std::string time = PlatCurrentTime();
  const std::string date = PlatCurrentDate();
  const std::string stem = GameName1 + " " + GameName2 + " (Screenshot_" + date + "_" + time;
  std::string name = ShotName(stem, 1);
  Debug("\tSaving Screenshot : " + name);
  std::string png;
  const bool encoded = pm != 0 && PlatPixmapPNG(pm, 9, png);
  PlatNewFileResult result = encoded ? PlatWriteNewFile(name, png) : PLAT_NEW_FAILED;
  // Shots in the same second never replace one another: the later ones get
  // a number.
  for (int n = 2; result == PLAT_NEW_TAKEN && n <= kMostShotsPerSecond; n++) {
    name = ShotName(stem, n);
    result = PlatWriteNewFile(name, png);
  }
  const int saved = result == PLAT_NEW_WRITTEN ? 1 : 0;
  if (saved != 0 && name != ShotName(stem, 1)) Debug("\tName taken, saved as : " + name);
  Debug("\tSaved Screenshot " + std::to_string(saved));
  if (saved == 0) {
    const std::string why = pm == 0    ? "the screen could not be grabbed"
                            : !encoded ? "the picture could not be encoded"
                                       : PlatLastFileError();
    Debug("\tScreenshot not saved : " + why);
  }
  Debug("");
  PlatFreePixmap(pm);
  PlatChangeDir(GameFolder());
  AddComment(saved != 0 ? "Saved Screenshot" : "Screenshot could not be saved", 1);
  return 0;
}
