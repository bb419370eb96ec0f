#include "framework/frame.h"

#include <string>

#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/finish.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/hooks.h"
#include "framework/media.h"
#include "framework/pause.h"
#include "framework/screenshot.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "framework/wrap.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/video.h"

int32_t Frametook = 0;
int32_t frameavg = 0;
int32_t FramesPerSec = 0;
int32_t DebugMode = 1;
int32_t fc = 0;
int32_t mh1 = 0, mh2 = 0;
int32_t OptionScreen = 0;
void (*FrameObserver)() = nullptr;

namespace {
enum : int {
  kKeyTab = 9, kKeyEscape = 27, kKeyF4 = 115, kKeyF11 = 122, kKeyF12 = 123,
  kKeyLeftAlt = 164, kKeyRightAlt = 165
};
// A frame ends no sooner than this many ms after the previous one: the first
// whole millisecond at or past 1000 / 30 - 2.
constexpr int32_t kFrameMs = 32;
constexpr int kPointerFrame = 63;

void DrawOverlay() {
  SetCol(255, 255, 255, 1);
  Text(2, 2, std::to_string(FramesPerSec), 0, 0);
  PlatSetFont(Font[2]);
  struct Line {
    int y;
    std::string txt;
  };
  const Line lines[] = {
      {40, "Collection : " + std::to_string(fc)},
      {60, "Used Memory : " + std::to_string(PlatMemoryInUse())},
      {80, "Drawn Images : " + std::to_string(DrawCount[1]) + "/" + std::to_string(DrawMax[1])},
      {100, "Drawn Glow : " + std::to_string(DrawCount[2]) + "/" + std::to_string(DrawMax[2])},
      {120, "Drawn Particles : " + std::to_string(DrawCount[3]) + "/" + std::to_string(DrawMax[3])},
      {150, "Hit F12 to remove this"}};
  for (const Line& l : lines) Text(2, l.y, l.txt, 0, 0);
  SetSize(1.5f);
}

// Sleeps in 1 ms steps, at least once, until a whole frame has passed since
// LastFrame. A clock that stepped back ends the wait instead of stalling it.
void PaceWait() {
  int32_t since;
  do {
    PlatDelay(1);
    since = MsSince(MMillisecs(), LastFrame);
  } while (since >= 0 && since < kFrameMs);
}

void KeepFrameTimes() {
  Frametook = MsSince(MMillisecs(), LastFrame);
  // A frame that measured no time (a clock that stepped back) leaves the
  // average as it was.
  if (Frametook > 0) frameavg = (1000 / Frametook + 2 * frameavg) / 3;
  FramesPerSec = frameavg;
  LastFrame = MMillisecs();
}

bool ExitAsked() {
  if (PlatKeyDown(kKeyF4) && (PlatKeyDown(kKeyLeftAlt) || PlatKeyDown(kKeyRightAlt))) return true;
  return PlatCloseRequested();
}
}  // namespace

int32_t fps(int32_t /*rate*/, int32_t /*flag*/, int32_t pointer) {
  int32_t result = 0;
  Options[7] = 0;
  SkipDraw = 0;
  RunHook(Hooks.DrawScorePopups);
  if (PlatKeyHit(kKeyTab) > 0) {
    OptionScreen = 1 - OptionScreen;
    RunHook(Hooks.SaveSettings);
  }
  if (PlatKeyHit(kKeyF11) > 0) SaveScreenshot();
  if (PlatKeyDown(kKeyEscape) && InGame == 1) {
    InGame = 2;
    const int32_t t0 = MMillisecs();
    result = PauseMe();
    InGame = 1;
    GameStart = WrapAdd(GameStart, MsSince(MMillisecs(), t0));
  }
  RunHook(Hooks.SettingsPanel);

  ResetDraw();
  SetSize(1.5f);
  PlatSetFont(Font[1]);
  if (PlatKeyHit(kKeyF12) > 0) DebugMode = 1 - DebugMode;
  if (DebugMode == 1) DrawOverlay();
  if (pointer == 1 || OptionScreen == 1) {
    PlatDrawImage(CommonIconsF, static_cast<float>(PlatMouseX() + 12),
                  static_cast<float>(PlatMouseY() + 12), kPointerFrame);
  }

  wx = mx;
  wy = my;
  mx = PlatMouseX();
  my = PlatMouseY();
  mh1 = PlatMouseHit(1);
  mh2 = PlatMouseHit(2);

  // The frame's drawing is carried out before the wait, so that the flip
  // after it is short and the wait alone sets the pace.
  PlatFinishDrawing();
  PaceWait();
  RunHook(Hooks.PlayMusic);
  DrawComments();
  // The same gate as the budgeted draws: a frame marked skipped is not shown.
  if (Options[7] == 0 || (Options[7] == 1 && SkipDraw == 0)) PlatFlip(0);
  if (FrameObserver) FrameObserver();
  KeepFrameTimes();
  SkipDraw = 0;
  if (ExitAsked()) Finish();
  return result;
}
