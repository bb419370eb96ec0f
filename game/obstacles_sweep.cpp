// The obstacle sweep, its column head and kind dispatch, the standard hit
// test, and the arithmetic and drawing helpers every kind shares.
#include <cmath>

#include "framework/draw.h"
#include "framework/globals.h"
#include "framework/sound.h"
#include "framework/wrap.h"
#include "game/game.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/obstacles.h"

// Each sweep resets this to 480; Approach places its warning windows beyond it and its passing
// windows against half of it (240).
int32_t fieldw = 480;
int32_t colX = 0, baseY = 0, objX = 0, objY = 0, hitEnabled = 0;

// While these are null, ObDraw goes to drawiimg and ObSound to PlaySFX.
void (*ObstacleDrawHook)(const ObstacleDraw&) = nullptr;
void (*ObstacleSoundHook)(const ObstacleSound&) = nullptr;

namespace {

// Drawing state as the obstacles last set it, reported with each hooked draw.
float stRot = 0.0f, stSx = 1.0f, stSy = 1.0f, stAlpha = 1.0f;

// Kind steps by kind number; 0 stands for no step.
const KindStep kSteps[24] = {
    nullptr,     HeadStep,    HeadStep,    FlailStep,   FlailStep,   ChainStep,
    ChainStep,   HeadStep,    HeadStep,    WallStep,    SliderStep,  FlameStep,
    TimedStep,   RollerStep,  RollerStep,  CrusherStep, WheelStep,   WheelStep,
    SweeperStep, PostStep,    DropStep,    DropStep,    BouncerStep, ChaserStep,
};

}  // namespace

// --- drawing and sound ------------------------------------------------

void ObReset() {
  // The recorded state returns to rotation 0, size 1 and alpha 1 even with a hook set, so a
  // column's hooked draws start from these values.
  stRot = 0.0f;
  stSx = stSy = 1.0f;
  stAlpha = 1.0f;
  if (!ObstacleDrawHook) ResetDraw();
}

void ObRot(int32_t angle) {
  stRot = static_cast<float>(angle);
  if (!ObstacleDrawHook) SetRot(stRot);
}

void ObSize(float x, float y) {
  stSx = x;
  stSy = y;
  if (!ObstacleDrawHook) SetSize(x, y);
}

void ObSize(float x) {
  stSx = stSy = x;
  if (!ObstacleDrawHook) SetSize(x);
}

void ObCol(float r, float g, float b, float a) {
  // Only the recorded alpha is clamped to 0..1, so a = 1.5 is reported as 1 while SetCol receives
  // 1.5.
  stAlpha = a < 0.0f ? 0.0f : (a > 1.0f ? 1.0f : a);
  if (!ObstacleDrawHook) SetCol(r, g, b, a);
}

void ObDraw(int32_t image, int32_t x, int32_t y, int32_t frame) {
  const int32_t layer = 1;
  if (!ObstacleDrawHook) {
    drawiimg(image, x, y, frame, layer);
    return;
  }
  // With a hook set, a draw past layer 1's budget is dropped without a trace.
  if (DrawCount[layer] >= DrawMax[layer]) return;
  DrawCount[layer]++;
  ObstacleDrawHook({image, x, y, frame, layer, stRot, stSx, stSy, stAlpha});
}

void ObSound(int32_t id, float rate, float volume, float pan) {
  if (ObstacleSoundHook)
    ObstacleSoundHook({id, rate, volume, pan});
  else
    PlaySFX(id, rate, volume, pan);
}

// The rotation stays at rot afterwards, so later draws in the same column inherit it unless they
// set their own.
void DrawHead(int32_t x, int32_t y, int32_t base, int32_t rot) {
  ObRot(0);
  ObDraw(gfx, x, y, base + 17);
  ObRot(rot);
  ObDraw(gfx, x, y, base + 16);
}

// --- arithmetic -------------------------------------------------------

double DSin(float angle) { return std::sin(static_cast<double>(angle) * (M_PI / 180.0)); }
double DCos(float angle) { return std::cos(static_cast<double>(angle) * (M_PI / 180.0)); }

// Truncation toward zero: 247.6 gives 247 and -3.7 gives -3.
int32_t Coord(double value) {
  float f = static_cast<float>(value);
  // Far outside any play field; keeps the conversion defined.
  if (!(f > -2147483520.0f)) return INT32_MIN;
  if (!(f < 2147483520.0f)) return INT32_MAX;
  return static_cast<int32_t>(f);
}

// The % keeps the sign of the sum, so a negative speed can leave the phase negative: phase 5,
// speed -10, period 360 gives -5.
int32_t StepPhase(int32_t* rec, int32_t period) {
  rec[GPhase] = WrapAdd(rec[GPhase], rec[GSpeed]) % period;
  return rec[GPhase];
}

// The tests are strict, so a point exactly halfW away misses. A hit only sets sheephit, so later
// tests in the same frame change nothing.
void BoxHit(int32_t x, int32_t y, int32_t halfW, int32_t halfH, bool needFlag) {
  if (std::fabs(static_cast<double>(x) - static_cast<double>(px)) < halfW &&
      std::fabs(static_cast<double>(y) - (static_cast<double>(py) + 4.0)) < halfH &&
      px < 470.0f && (!needFlag || hitEnabled == 1) && sheephit == 0 && endwait == 0)
    sheephit = 1;
}

// --- the sweep --------------------------------------------------------

void StandardHitTest() { BoxHit(objX, objY, 15, 13, true); }

// colX and baseY are set even for an empty column. The default hit point lies length units from
// (colX, baseY) at phase degrees: phase 90 and length 32 give (colX + 32, baseY).
void ObstacleColumn(int32_t column) {
  int32_t* rec = &Grid[column * GridFields];
  colX = 16 * column;
  baseY = WrapSub(rec[GPivot], 8);
  if (rec[GKind] <= 0) return;
  const float phase = static_cast<float>(rec[GPhase]);
  const double length = rec[GLength];
  objX = Coord(colX + DSin(phase) * length);
  objY = Coord(baseY - DCos(phase) * length);
  // Kinds that clear this flag stop the standard test below from firing; it still runs for every
  // occupied column.
  hitEnabled = 1;
  ObReset();
  if (rec[GKind] <= 23) kSteps[rec[GKind]](rec);
  StandardHitTest();
}

void ObstacleSweep() {
  ObSize(1.0f);
  fieldw = 480;
  ObCol(255.0f, 255.0f, 255.0f, 1.0f);
  ObSize(1.0f);
  for (int32_t c = 0; c <= 29; c++) ObstacleColumn(c);
  // Leaves the drawing state at its defaults for whatever draws after the sweep.
  ObReset();
}
