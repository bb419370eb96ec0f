// What the title screen shows left of the panel: the settings hints, the
// start-world selector and the game logo.
#include <cstdlib>
#include <string>

#include "app/title.h"
#include "framework/controls.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/helpers.h"
#include "framework/sound.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "game/loadgame.h"
#include "platform/video.h"

namespace {

// A world-selector control: the slot read for players 1 and 2, the step it
// makes and the pitch of its click. Tested in this order; the first that
// acts closes the latch. None moves the selector while a log-in field has
// the focus, where the arrows belong to the field.
struct WorldControl {
  int32_t slot;
  int32_t step;
  float rate;
};
const WorldControl kWorldControls[] = {
    {3, -1, 0.9f},   // left
    {5, 1, 1.1f},    // right
    {0, 0, 0.95f},   // up
    {8, 0, 1.05f},   // down
};

constexpr int32_t kWorlds = 20;
constexpr int32_t kWorldGap = 90;

}  // namespace

void TitleHints() {
  ResetDraw();
  SetCol(255, 255, 255, 1);
  const bool narrow = MyScrw < 900;
  UseFont(2, narrow ? 4 : 3);
  // The default width blinks yellow, 400 ms of every 800 (the remainder
  // keeps the clock's sign).
  if (Options[5] == 800 && MMillisecs() % 800 < 400) SetCol(255, 255, 0, 1);
  Text(4, 4, "Hit [Tab] for settings", 0, 0);
  SetCol(180, 255, 180, 1);
  UseFont(2, narrow ? 3 : 2);
  Text(4, 35, "Redefine Controls", 0, 0);
  Text(4, 55, "Audio Options", 0, 0);
  Text(4, 75, "and Hi-Def gaming!", 0, 0);
}

void TitleWorldSelector() {
  const int32_t centre = (VScrw - panelW) / 2;
  UseFont(2, 6);
  SetCol(255, 255, 255, 1);
  Text(centre, VScrh / 2 + 70 - SlideOffset(), "< Start World >", 1, 1);
  for (int32_t w = 1; w <= kWorlds; w++) {
    SetCol(180, 180, 180);
    PlatSetAlpha(static_cast<float>(0.7 - std::abs(w - GameLevel) / 5.0));
    if (w == GameLevel) SetCol(180, 255, 255, 1);
    if (w > upto) SetCol(180, 0, 0);
    Text(centre + kWorldGap * w - kWorldGap * GameLevel, VScrh / 2 + 125 - SlideOffset(),
         std::to_string(w), 1, 1);
  }
  GameMode = 1;

  for (const WorldControl& c : kWorldControls) {
    if (waitRelease != 0) return;
    if (!PlayKey(c.slot, 1) && !PlayKey(c.slot, 2)) continue;
    waitRelease = 1;
    // Held while a log-in field has the focus: the arrow is the field's, yet
    // it still waits for its release, so it never starts a game either.
    if (intextedit != 0) return;
    GameLevel += c.step;
    if (c.step < 0 && GameLevel < 1) GameLevel = 1;
    if (c.step > 0 && GameLevel > upto) GameLevel = upto;
    PlaySFX(98, c.rate, 1, 0);
  }
}

void TitleLogo() {
  SetCol(255, 255, 255, 1);
  const int32_t height = PlatImageHeight(gamelogo);
  const int32_t x = (VScrw - panelW) / 2;
  const int32_t y = VScrh / 2 - height / 2 + SlideOffset() - 150;
  PlatDrawImage(gamelogo, static_cast<float>(x), static_cast<float>(y), 0);
}
