// The pause screen: a modal loop of its own frames, each ending in the
// end-of-frame service, so Tab, F11, F12 and the exit stay live.
#include "framework/pause.h"

#include <string>

#include "framework/controls.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/enginetest.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/random.h"
#include "framework/state.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/signals.h"
#include "platform/video.h"

namespace {
enum : int { kKeyEscape = 27, kKeySpace = 32, kKeyUp = 38, kKeyDown = 40 };
constexpr int32_t kDecorationSeed = 37171650;
constexpr int32_t kCopiesUnder = 140, kCopiesAll = 180;

bool AnyPlayerHolds(int32_t control) {
  for (int32_t p = 1; p <= 4; p++)
    if (PlayKey(control, p)) return true;
  return false;
}
bool Up() { return AnyPlayerHolds(0) || PlatKeyDown(kKeyUp); }
bool Down() { return AnyPlayerHolds(8) || PlatKeyDown(kKeyDown); }
bool Fire() { return AnyPlayerHolds(10) || AnyPlayerHolds(11) || PlatKeyDown(kKeySpace); }

// A stop signal ends the wait too: the next frame's end then takes the exit.
void WaitForEscapeUp() {
  while (PlatKeyDown(kKeyEscape) && !PlatStopSignalled()) PlatDelay(1);
}

// Copies first..last of the game name; with the generator seeded the same,
// every frame places and colours them alike.
void ScatterNames(int32_t first, int32_t last, float angle) {
  for (int32_t n = first; n <= last; n++) {
    SetRot(angle + static_cast<float>(2 * n));
    const int32_t blue = RandomInt(1, 5) * 50;
    const int32_t green = RandomInt(1, 5) * 50;
    const int32_t red = RandomInt(1, 5) * 50;
    SetCol(static_cast<float>(red), static_cast<float>(green), static_cast<float>(blue), 0.4f);
    const int32_t y = RandomInt(0, VScrh);
    const int32_t x = RandomInt(0, VScrw);
    Text(x, y, GameName, 1, 1);
  }
}

// Draws one menu item, highlighted when it is the selection; Fire on the
// highlighted item with the latch clear chooses it.
void MenuItem(const char* label, int32_t item, int32_t choice, int32_t y, int32_t selection,
              int32_t& latch, int32_t& result) {
  int32_t indent = 0;
  SetCol(255, 255, 255, 1);
  if (selection == item) {
    SetCol(255, 255, 0, 1);
    indent = 20;
    if (Fire() && latch == 0) {
      latch = 1;
      result = choice;
    }
  }
  Text(static_cast<int32_t>(0.1f * static_cast<float>(VScrw) + 10.0f + static_cast<float>(indent)),
       y, label, 0, 0);
}
}  // namespace

int32_t PauseMe() {
  WaitForEscapeUp();
  // The frame under the menu is the window as it is now, which the desktop
  // may have sized away from the chosen MyScrw x MyScrh; drawn, it takes the
  // room a frame of the chosen size takes.
  const int grabW = PlatDisplayWidth(), grabH = PlatDisplayHeight();
  const float fitX = static_cast<float>(MyScrw) / static_cast<float>(grabW);
  const float fitY = static_cast<float>(MyScrh) / static_cast<float>(grabH);
  const int32_t grab = PlatCreateImage(grabW, grabH, 1, PLAT_IMG_DYNAMIC);
  PlatMidHandleImage(grab);
  PlatGrabImage(grab, 0, 0, 0);

  float angle = 0, phase = 0;
  int32_t selection = 0, latch = 1, result = 0;
  const float boxX = 0.1f * static_cast<float>(VScrw), boxY = 0.375f * static_cast<float>(VScrh);
  do {
    CLS3d(1);
    ResetDraw();
    Blend(1);
    phase += 0.4f;
    const float sx = 1.5f + 0.5f * dsin(phase), sy = 1.5f + 0.5f * dsin(1.3f * phase);
    SetSize(sx * fitX, sy * fitY);
    angle += 0.1f;
    SetRot(angle);
    PlatSetFont(Font[7]);
    PlatDrawImage(grab, static_cast<float>(VScrw / 2), static_cast<float>(VScrh / 2), 0);
    SetSize(sx, sy);

    SeedRandom(kDecorationSeed);
    ScatterNames(1, kCopiesUnder, angle);

    SetRot(0);
    SetSize(1);
    SetCol(0, 0, 0, 0.5f);
    PlatDrawRect(boxX, boxY, static_cast<float>(VScrw / 6), static_cast<float>(VScrh / 4));

    if (Up() && latch == 0) {
      selection--;
      latch = 1;
    }
    if (Down() && latch == 0) {
      selection++;
      latch = 1;
    }
    if (!(Fire() || Down() || Up())) latch = 0;

    const int32_t y0 = static_cast<int32_t>(boxY);
    if (selection < 0) selection = 1;
    MenuItem("Continue", 0, 1, y0 + 60, selection, latch, result);
    MenuItem("Quit", 1, 99, y0 + 120, selection, latch, result);
    if (selection > 1) selection = 0;

    SetSize(sx, sy);
    ScatterNames(kCopiesUnder + 1, kCopiesAll, angle);

    fps(UseFPS, 1, 1);
    if (PlatKeyDown(kKeyEscape)) result = selection == 1 ? 99 : 1;
  } while (result == 0);

  SeedRandom(MMillisecs());
  WaitForEscapeUp();
  PlatFreeImage(grab);
  return result;
}
