/*
 * Moves, draws and sounds the sheep frame by frame through the shared game state. px and py place
 * it, pshow picks its pose, pjsin runs the jump arc from 8 past 180, and sheephit counts up once
 * nonzero. The steps run in the header's order; a hit counted past 30 clears itself and reloads
 * the level with GetLev.
 */
#include "game/sheep.h"

#include <cmath>

#include "framework/controls.h"
#include "framework/draw.h"
#include "framework/random.h"
#include "framework/sound.h"
#include "framework/state.h"
#include "game/game.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/obstacles.h"

namespace {

// Worlds 19 and 20 walk slower, jump higher and slower, and bounce further when hit.
bool SlowWorld() { return world == 19 || world == 20; }

}  // namespace

void HitSequenceStep() {
  ResetDraw();
  walkStep = SlowWorld() ? 1.4f : 2.5f;
  if (sheephit > 0) sheephit++;
  // sheephit equals 30 for one call only, so a hit costs one life in play; lives going from 0 to
  // -1 sets endcode.
  if (sheephit == 30 && GameMode == 1) {
    lives--;
    if (lives == -1) endcode = 1;
  }
  if (sheephit > 30) {
    sheephit = 0;
    // A restart during the level-end pause starts the level afresh, pause
    // included, so the sheep is never left standing at the start.
    endwait = 0;
    GetLev(thispack, level);
  }
}

void WorldStep() { world = (level + 4) / 5; }

void SheepHeight() {
  SetRot(static_cast<float>(7 * sheephit));
  const double jumpAmp = SlowWorld() ? 160.0 : 96.0;
  const double hitAmp = SlowWorld() ? 320.0 : 180.0;
  // For example, outside worlds 19 and 20, pjsin 90 with no hit gives 249 − 96 = 153; a hit adds a
  // bounce of 180 × sin(8 × sheephit).
  const float t = static_cast<float>(249.0 - jumpAmp * DSin(pjsin));
  py = static_cast<float>(t - hitAmp * DSin(static_cast<float>(8 * sheephit)));
  if (pjsin > 0.0f) {
    pshow = 7;
    pjsin = pjsin + static_cast<float>(SlowWorld() ? 3 : 8);
    if (pjsin > 180.0f) pjsin = 0.0f;
  }
}

void DrawSheep() {
  const int32_t x = static_cast<int32_t>(px), y = static_cast<int32_t>(py);
  drawiimg(gfx, x, y, pshow / 2, 1);
  if (px > 469.0f && std::fmod(ang, 15.0f) < 7.0f) {
    SetSize(1.2f);
    drawiimg(gfx, x, y, 6, 1);
  }
}

void WalkSheep() {
  if (sheephit != 0 || endwait != 0 || !(px > 0.0f)) return;
  if (PlayKey(WalkControl, 1) && walklatch == 0) {
    px = px - walkStep;
    pshow++;
    if (pshow > 7) pshow = 0;
    if (pshow == 2 || pshow == 6) {
      const float rate = static_cast<float>(RandomFloat(0.7, 1.3));
      PlaySFX(3, rate, 0.6f, 0.0f);
    }
  }
  if (!PlayKey(WalkControl, 1)) {
    pshow = 0;
    walklatch = 0;
  }
}

void JumpStep() {
  // Jumps only from level 21 on, only from the ground (pjsin 0), and once per press: jumplatch
  // holds until both jump keys are up.
  if (pjsin == 0.0f && (PlayKey(JumpControl, 1) || PlayKey(JumpControl2, 1)) && level > 20 &&
      jumplatch == 0 && px > 0.0f) {
    jumplatch = 1;
    pjsin = 8.0f;
    const double r = RandomFloat(10.0, 15.0);
    PlaySFX(8, static_cast<float>(r / 10.0), 1.0f, 0.0f);
  }
  if (!PlayKey(JumpControl, 1) && !PlayKey(JumpControl2, 1)) jumplatch = 0;
}

void HitSound() {
  if (sheephit == 2) PlaySFX(7, 1.0f, 1.0f, 0.0f);
}

void WindStep() {
  world = (level + 4) / 5;
  if (px > 0.0f && px < 470.0f && (world == 7 || world == 8) && pjsin < 9.0f &&
      !PlayKey(WalkControl, 1))
    px = px - 1.5f;
}
