// The obstacle sweep: once per frame, after the backdrop and before the sheep
// moves, every column of Grid (0 to 29) moves, draws and tests its obstacle
// against the sheep where the previous frame left it.
//
// Each column: the column head sets colX, baseY, the default hit point
// (objX, objY) and hitEnabled = 1 and resets the drawing state; the kind's
// step (kinds 1 to 23) advances its phase, draws and sets the hit point, and
// may test the sheep itself and clear hitEnabled; the standard hit test ends
// every occupied column. A kind above 23 draws nothing and is tested at its
// default point. Kinds read only their own Grid record, px, py, sheephit and
// the level-end countdown endwait.
#pragma once
#include <cstdint>

// Play-field width, set to 480 at the start of every sweep.
extern int32_t fieldw;
// Values of the column in hand, set afresh for every occupied column.
extern int32_t colX;        // 16 x column
extern int32_t baseY;       // the record's pivot y - 8
extern int32_t objX, objY;  // the hit point the standard test checks
extern int32_t hitEnabled;  // 1 while the standard test may fire

// The whole sweep over columns 0 to 29, ending with ResetDraw.
void ObstacleSweep();
// One column: head, kind step and standard hit test (nothing for an empty
// column).
void ObstacleColumn(int32_t column);
// The standard hit test of the column in hand.
void StandardHitTest();

// --- Test hooks --------------------------------------------------------
// When a hook is set, the obstacles' draws (still counted against the layer's
// budget in DrawCount / DrawMax) and sounds go to it instead of the drawing
// layer and the mixer. Each draw carries the drawing state it was made in.
struct ObstacleDraw {
  int32_t image, x, y, frame, layer;
  float rot, sx, sy, alpha;
};
struct ObstacleSound {
  int32_t id;
  float rate, volume, pan;
};
extern void (*ObstacleDrawHook)(const ObstacleDraw&);
extern void (*ObstacleSoundHook)(const ObstacleSound&);

// --- Shared by the kinds' files ---------------------------------------
// Drawing and sound as the obstacles make them (to the hooks when set).
void ObReset();
void ObRot(int32_t angle);
void ObSize(float x, float y);
void ObSize(float x);  // y omitted: the same as x
void ObCol(float r, float g, float b, float a);
void ObDraw(int32_t image, int32_t x, int32_t y, int32_t frame);  // layer 1
void ObSound(int32_t id, float rate, float volume, float pan);

// Sine and cosine of an angle in degrees, taken in double precision.
double DSin(float angle);
double DCos(float angle);
// A coordinate: rounded to a 32-bit float, then truncated toward zero.
int32_t Coord(double value);
// phase := (phase + speed) remainder period, written back; returns it.
int32_t StepPhase(int32_t* rec, int32_t period);
// A box test of the sheep's point (px, py + 4) against (x, y): strict
// half-width and half-height, px < 470, sheephit 0, endwait 0 and, when
// needFlag, hitEnabled 1. Sets sheephit to 1 on a hit.
void BoxHit(int32_t x, int32_t y, int32_t halfW, int32_t halfH, bool needFlag);
// The upright frame base + 17 and over it frame base + 16 turned by rot.
void DrawHead(int32_t x, int32_t y, int32_t base, int32_t rot);

// Approach warning and passing signal of an obstacle that comes in over one
// edge: the marker blinks just inside the edge while x is in the warning
// window (beyond the edge by 16 to reach) and sound 12 plays once; sound
// passSfx plays once in the passing window (16 beyond the edge to the
// middle). The record's latch alternates 1 (warned) and -1 (passed).
enum class Side { Left, Right };
void Approach(int32_t* rec, int32_t x, Side side, int32_t reach, int32_t passSfx);

// Kind steps, one per kind; rec is the column's Grid record.
using KindStep = void (*)(int32_t* rec);
void HeadStep(int32_t* rec);     // kinds 1, 2, 7, 8
void FlailStep(int32_t* rec);    // kinds 3, 4
void ChainStep(int32_t* rec);    // kinds 5, 6
void WallStep(int32_t* rec);     // kind 9
void SliderStep(int32_t* rec);   // kind 10
void FlameStep(int32_t* rec);    // kind 11
void TimedStep(int32_t* rec);    // kind 12
void RollerStep(int32_t* rec);   // kinds 13, 14
void CrusherStep(int32_t* rec);  // kind 15
void WheelStep(int32_t* rec);    // kinds 16, 17
void SweeperStep(int32_t* rec);  // kind 18
void PostStep(int32_t* rec);     // kind 19
void DropStep(int32_t* rec);     // kinds 20, 21
void BouncerStep(int32_t* rec);  // kind 22
void ChaserStep(int32_t* rec);   // kind 23
