// The obstacles that stand on their column and act on a clock: the flame
// jet (kind 11), the timed hazard (kind 12) and the crusher (kind 15).
#include "framework/random.h"
#include "game/game.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/obstacles.h"

// Bursts for 44 of every 256 phase units at a random width each frame; its
// own hit window reaches 28 up and down.
void FlameStep(int32_t* rec) {
  objX = colX;
  objY = baseY;
  const int32_t p = StepPhase(rec, 256);
  ObRot(0);
  const float xscale = static_cast<float>(RandomFloat(10.0, 14.0) / 10.0);
  RandomFloat(0.0, 1.0);  // drawn every frame; it keeps the generator's sequence
  ObSize(xscale, 3.0f);
  hitEnabled = 1;
  int32_t u = p / 4;
  if (u < 2 && rec[GLatch] < 1 && endwait == 0) {
    rec[GLatch] = 1;
    ObSound(14, 1.0f, 0.2f, 0.0f);
  }
  if (u > 5 && rec[GLatch] == 1) rec[GLatch] = 0;
  if (u > 5 && u < 11) u = 10 - u;
  if (u > 10) {
    u = 6;
    hitEnabled = 0;
  }
  BoxHit(objX, objY, 15, 28, true);
  hitEnabled = 0;
  ObDraw(gfx, objX, objY - 16, 80 + u);
}

// Harmful (frame 22) for the first 32 of every 192 phase units, harmless
// (frame 23) for the rest.
void TimedStep(int32_t* rec) {
  objX = colX;
  objY = baseY;
  const int32_t p = StepPhase(rec, 192);
  ObRot(0);
  ObSize(1.0f);
  int32_t u = p / 32;
  hitEnabled = 1;
  if (u != 0) {
    u = 1;
    hitEnabled = 0;
  }
  ObDraw(gfx, objX, objY + 2, 22 + u);
}

// Drop height of the crusher's lowest block above its landing point, in
// quarter units, by phase: waits (clamped), falls, rests, rises.
static int32_t CrusherHeight(int32_t phase) {
  const int32_t u = phase - 250;
  if (u >= 0) return u;
  if (u >= -99) return 0;
  const int32_t h = -8 * (u + 99);
  return h > 500 ? 500 : h;
}

// A column of 17 blocks that drops onto its landing point, rests, and rises.
void CrusherStep(int32_t* rec) {
  const int32_t p = StepPhase(rec, 500);
  objX = colX;
  const int32_t d = 4 * CrusherHeight(p);
  objY = baseY - d;
  if (endwait == 0 && rec[GLatch] == 0 && d == 0) {
    ObSound(16, 1.0f, 0.4f, 0.0f);
    rec[GLatch] = 1;
  }
  if (d > 1) rec[GLatch] = 0;
  ObRot(0);
  ObSize(1.0f);
  for (int32_t i = -16; i <= 0; i++) {
    const int32_t y = objY + 12 * i;
    if (y > -32) ObDraw(gfx, objX, y, 11);
    BoxHit(objX, y, 15, 13, false);
  }
  hitEnabled = 0;
}
