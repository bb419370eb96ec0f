// The obstacles that react to the sheep: the triggered drops (kinds 20 and
// 21) and the chaser (kind 23).
#include "framework/wrap.h"
#include "game/game.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/obstacles.h"

namespace {

// Kind 20 falls and stays; kind 21 lands on the ground line and rolls left.
struct Drop {
  int32_t cap, step, rot, frame;
  bool rolls;
};
const Drop kDrops[2] = {{640, 8, 4, 17, false}, {1800, 6, -1, 11, true}};

}  // namespace

// Hangs over its column until the sheep is within 32 units, then drops.
void DropStep(int32_t* rec) {
  const Drop& k = kDrops[rec[GKind] - 20];
  int32_t& phase = rec[GPhase];
  if (px < static_cast<float>(colX + 32) && phase < k.cap)
    phase = WrapAdd(phase, WrapMul(k.step, rec[GSpeed]));
  objX = colX;
  if (k.rolls && phase > 800) objX = WrapSub(objX, WrapSub(phase, 800));
  objY = WrapSub(256, WrapSub(320, phase / 2));
  if (k.rolls && objY > 248) objY = 248;
  ObSize(1.0f);
  ObRot(WrapMul(k.rot, phase));
  ObDraw(gfx, objX, objY, k.frame);
}

// Runs along the ground, speeding up toward the sheep while it is more than
// 32 units away, so it swings to and fro about the sheep.
void ChaserStep(int32_t* rec) {
  int32_t& phase = rec[GPhase];
  int32_t& speed = rec[GSpeed];
  phase = WrapAdd(phase, speed / 6);
  const int32_t at = WrapAdd(colX, phase);
  if (px > static_cast<float>(WrapAdd(at, 32))) {
    speed = WrapAdd(speed, 2);
    if (speed > 24) speed = 24;
  }
  if (px < static_cast<float>(WrapSub(at, 32))) {
    speed = WrapSub(speed, 2);
    if (speed < -24) speed = -24;
  }
  objX = at;
  objY = 248;
  ObSize(1.0f);
  ObRot(WrapMul(4, phase));
  ObDraw(gfx, objX, 248, 16);
  ObDraw(gfx, WrapAdd(objX, speed / 6), 248, 43);
}
