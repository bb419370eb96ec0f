// Kinds 1 to 8: heads that ride a track through their anchor (the bobbing
// and bouncing heads, the hopping balls), the flails that circle their
// anchor, and the chains that swing below it.
#include <cmath>

#include "framework/wrap.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/obstacles.h"

namespace {

// The track kinds: x = column x + dx x sin(phase) x length; y = anchor y
// minus cos(phase) x length, made absolute for the bouncing kinds; the
// turned frame turns by rotSign x phase x spin factor.
struct Track {
  int32_t dx;
  bool bounce;
  int32_t rotSign;
};
const Track kTracks[9] = {
    {}, {0, false, 1}, {0, true, -1}, {}, {}, {}, {}, {1, true, -1}, {-1, true, -1},
};

// The anchor, frame 8, upright at (column x, anchor y).
void DrawAnchor() {
  ObRot(0);
  ObDraw(gfx, colX, baseY, 8);
}

}  // namespace

void HeadStep(int32_t* rec) {
  const Track& t = kTracks[rec[GKind]];
  const int32_t p = StepPhase(rec, 3600);
  const double length = rec[GLength];
  const double cy = DCos(static_cast<float>(p)) * length;
  objX = t.dx == 0 ? colX : Coord(colX + t.dx * DSin(static_cast<float>(p)) * length);
  objY = Coord(baseY - (t.bounce ? std::fabs(cy) : cy));
  DrawHead(objX, objY, WrapMul(32, rec[GStyle]),
           WrapMul(t.rotSign, WrapMul(p, rec[GSpin])));
}

// Kind 3 circles clockwise, kind 4 is its mirror image.
void FlailStep(int32_t* rec) {
  const int32_t m = rec[GKind] == 3 ? 1 : -1;
  const int32_t p = StepPhase(rec, 3600);
  const int32_t length = rec[GLength];
  const int32_t speed = rec[GSpeed];
  DrawAnchor();
  const int32_t last = WrapSub(length, 1);
  for (int32_t d = 8; d <= last; d += 8) {
    const int32_t a = WrapSub(p, WrapMul(WrapSub(length, d), speed) / 20);
    const int32_t x = Coord(colX + m * DSin(static_cast<float>(a)) * d);
    const int32_t y = Coord(baseY - DCos(static_cast<float>(a)) * d);
    ObRot(WrapMul(m, a));
    ObDraw(gfx, x, y, 19);
  }
  objX = Coord(colX + m * DSin(static_cast<float>(p)) * length);
  objY = Coord(baseY - DCos(static_cast<float>(p)) * length);
  DrawHead(objX, objY, 0, WrapNeg(WrapMul(p, rec[GSpin])));
}

// Kind 5 swings towards larger x from phase 0, kind 6 the other way.
void ChainStep(int32_t* rec) {
  const bool counter = rec[GKind] == 6;
  const int32_t p = StepPhase(rec, counter ? 3600 : 360);
  const int32_t length = rec[GLength];
  const int32_t speed = rec[GSpeed];
  auto swing = [counter](int32_t phase) {
    return static_cast<int32_t>(90.0 * DSin(static_cast<float>(counter ? WrapNeg(phase) : phase)));
  };
  DrawAnchor();
  const int32_t last = WrapSub(length, 1);
  for (int32_t d = 8; d <= last; d += 8) {
    const int32_t a = swing(WrapSub(p, WrapMul(WrapSub(length, d), speed) / 20));
    objX = Coord(colX + DSin(static_cast<float>(a)) * d);
    objY = Coord(baseY + DCos(static_cast<float>(a)) * d);
    ObRot(-a);
    ObDraw(gfx, objX, objY, 19);
  }
  const int32_t a = swing(p);
  objX = Coord(colX + DSin(static_cast<float>(a)) * length);
  objY = Coord(baseY + DCos(static_cast<float>(a)) * length);
  DrawHead(objX, objY, WrapMul(32, rec[GStyle]), -a);
}
