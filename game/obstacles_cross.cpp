// The obstacles that cross the whole field from beyond an edge: the tile
// wall (kind 9) and the rollers (kind 13) from the left, the sliding block
// (kind 10), the rollers (kind 14) and the bouncing roller (kind 22) from the
// right, with the approach warning and passing signal they share.
#include <cmath>

#include "framework/wrap.h"
#include "game/game.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/obstacles.h"

void Approach(int32_t* rec, int32_t x, Side side, int32_t reach, int32_t passSfx) {
  if (endwait != 0) return;
  const bool right = side == Side::Right;
  const bool warn = right ? (x > fieldw + 16 && x < fieldw + reach) : (x > -reach && x < -16);
  const uint32_t mag = x < 0 ? 0u - static_cast<uint32_t>(x) : static_cast<uint32_t>(x);
  if (warn && mag % 64 < 32) {
    ObRot(0);
    ObDraw(alert, right ? 472 : 8, 160, 0);
    if (rec[GLatch] < 1) {
      rec[GLatch] = 1;
      ObSound(12, 1.0f, 0.5f, right ? 0.5f : -0.5f);
    }
  }
  const bool pass = right ? (x > fieldw / 2 && x < fieldw + 16) : (x > -16 && x < fieldw / 2);
  if (pass && rec[GLatch] > -1) {
    rec[GLatch] = -1;
    ObSound(passSfx, 1.0f, 0.5f, 0.0f);
  }
}

// A block of 8 x 2 tiles sweeping in from the left; its lower row hits.
void WallStep(int32_t* rec) {
  const int32_t p = StepPhase(rec, 800);
  objX = WrapAdd(colX, WrapMul(6, p - 640));
  objY = baseY;
  Approach(rec, objX, Side::Left, 360, 11);
  ObRot(0);
  hitEnabled = 0;
  for (int32_t j = 0; j < 8; j++) {
    const int32_t x = WrapAdd(objX, 16 * j - 112);
    for (int32_t k = 0; k < 2; k++) {
      ObDraw(gfx, x, WrapAdd(objY, 16 * k - 16), 32 + j + 16 * k);
      if (k == 1) BoxHit(x, objY, j == 7 ? 10 : 15, 13, false);
    }
  }
}

// One block sliding in from the right, tested by the standard test.
void SliderStep(int32_t* rec) {
  const int32_t p = StepPhase(rec, 800);
  objX = WrapSub(colX, WrapMul(6, p - 200));
  objY = baseY;
  Approach(rec, objX, Side::Right, 360, 13);
  ObRot(0);
  ObDraw(gfx, objX, objY, 20);
}

// Kind 13 rolls in from the left, kind 14 from the right; a large spinning
// sprite with a box of its own.
void RollerStep(int32_t* rec) {
  const int32_t m = rec[GKind] == 13 ? 1 : -1;
  const int32_t p = StepPhase(rec, 1800);
  objX = WrapAdd(colX, m * (p - 640));
  objY = baseY;
  Approach(rec, objX, m > 0 ? Side::Left : Side::Right, 64, 15);
  ObRot(2 * m * p);
  BoxHit(objX, objY, 29, 26, true);
  ObSize(3.0f);
  hitEnabled = 0;
  ObDraw(gfx, objX, objY - 12, 41);
}

// A roller bouncing along the ground in from the right.
void BouncerStep(int32_t* rec) {
  const int32_t p = StepPhase(rec, 1200);
  objX = WrapSub(colX, WrapMul(3, p - 200));
  objY = Coord(248.0 - std::fabs(DSin(static_cast<float>(6 * p)) * rec[GLength]));
  Approach(rec, objX, Side::Right, 360, 13);
  ObRot(-6 * p);
  ObDraw(gfx, objX, objY, 41);
}
