// The obstacles that turn on the spot: the spoke wheels (kinds 16 and 17),
// the ground sweeper (kind 18) and the bouncing piece over its post (kind 19).
#include <cmath>

#include "framework/wrap.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/obstacles.h"

namespace {

// Spokes per ring, the angle between them and a ball's half-width.
struct Wheel {
  int32_t spokes, step, halfW;
};
const Wheel kWheels[2] = {{8, 45, 14}, {2, 180, 15}};

// A piece of kind 19: frame 11 unless it lies wholly above the screen, and
// its own box test.
void PostPiece(int32_t x, int32_t y) {
  if (y > -32) ObDraw(gfx, x, y, 11);
  BoxHit(x, y, 15, 13, false);
}

}  // namespace

// A hub with rings of balls every 16 units out to the length, turning in
// steps of 8 degrees; every ball hits.
void WheelStep(int32_t* rec) {
  const Wheel& w = kWheels[rec[GKind] - 16];
  const int32_t p = StepPhase(rec, 3600);
  ObRot(0);
  ObDraw(gfx, colX, baseY, 8);
  const int32_t base = (p / 8) * 8;
  const int32_t length = rec[GLength];
  const int32_t spin = WrapNeg(WrapMul(p, rec[GSpin]));
  for (int32_t r = 16; r <= length; r += 16) {
    for (int32_t s = 0; s < w.spokes; s++) {
      const float a = static_cast<float>(base + s * w.step);
      objX = Coord(colX + DSin(a) * r);
      objY = Coord(baseY - DCos(a) * r);
      ObRot(spin);
      ObDraw(gfx, objX, objY, 11);
      BoxHit(objX, objY, w.halfW, 13, true);
    }
  }
  hitEnabled = 0;
}

// Slides to and fro along the ground about its column, tested by the
// standard test at (x, 248).
void SweeperStep(int32_t* rec) {
  const int32_t p = StepPhase(rec, 3600);
  objX = Coord(colX - DCos(static_cast<float>(p)) * rec[GLength]);
  objY = 248;
  DrawHead(objX, 248, WrapMul(32, rec[GStyle]), WrapMul(p, rec[GSpin]));
}

// Two fixed pieces at y 220 and 256 with a third bouncing above them,
// between y 176 and 176 - length.
void PostStep(int32_t* rec) {
  const int32_t p = StepPhase(rec, 3600);
  objX = colX;
  baseY = 256;
  const int32_t lift = Coord(0.0 - std::fabs(DSin(static_cast<float>(p)) * rec[GLength]));
  objY = WrapAdd(baseY, lift - 80);
  ObRot(p);
  ObSize(1.0f);
  PostPiece(objX, objY);
  ObRot(-p);
  for (int32_t i = -3; i <= 0; i += 3) PostPiece(objX, baseY + 12 * i);
  hitEnabled = 0;
}
