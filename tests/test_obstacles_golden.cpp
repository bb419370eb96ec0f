// One frame of a level that holds every obstacle kind, recorded draw call by
// draw call (image, frame, position, rotation, scale, alpha) and sound by
// sound, compared with tests/golden/obstacles_frame.txt. A change to any
// kind's drawing shows up as a diff of that file.
//
// To accept a deliberate change: PELMORA_UPDATE_GOLDEN=1 ctest -R ObstaclesGolden
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdio>
#include <sstream>
#include <string>

#include "framework/globals.h"
#include "game/game.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/obstacles.h"
#include "support/testutil.h"

namespace {

// Kinds 1 to 23 in cells 0 to 22, their digits chosen so that most of them
// stand on the field in the first frame; cell 23 holds kind 24.
const char* const kEveryKind =
    "1340" "2340" "3320" "4320" "5342" "6346" "7340" "8340"
    "930>" "A304" "B200" "C300" "D30;" "E308" "F304" "G120"
    "H130" "I320" "J340" "K306" "L306" "M344" "N300" "O300";

std::ostringstream out;

void Line(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Line(const char* fmt, ...) {
  char buf[256];
  va_list ap;
  va_start(ap, fmt);
  vsnprintf(buf, sizeof buf, fmt, ap);
  va_end(ap);
  out << buf << "\n";
}

void RecordDraw(const ObstacleDraw& d) {
  const char* image = d.image == gfx ? "gfx" : d.image == alert ? "alert" : "?";
  Line("draw %s frame=%d x=%d y=%d rot=%.9g scale=%.9gx%.9g alpha=%.9g layer=%d", image, d.frame,
       d.x, d.y, d.rot, d.sx, d.sy, d.alpha, d.layer);
}

void RecordSound(const ObstacleSound& s) {
  Line("sound %d rate=%.9g volume=%.9g pan=%.9g", s.id, s.rate, s.volume, s.pan);
}

TEST(ObstaclesGolden, OneFrameOfEveryKind) {
  gfx = 101;
  alert = 102;
  DrawMax[1] = 100000;
  DrawCount[1] = 0;
  level = 1;
  levdat = PadLevel(kEveryKind);
  GetLevel(levdat);
  // A sheep part-way across, so the drops have started and nothing is hit
  // at the start position.
  px = 300.0f;
  py = 249.0f;
  sheephit = 0;
  endwait = 0;
  out.str("");
  Line("level %s", kEveryKind);
  ObstacleDrawHook = RecordDraw;
  ObstacleSoundHook = RecordSound;
  ObstacleSweep();
  ObstacleDrawHook = nullptr;
  ObstacleSoundHook = nullptr;
  Line("sheephit %d", sheephit);
  for (int32_t c = 0; c < 30; c++) {
    const int32_t* r = &Grid[c * GridFields];
    if (r[GKind] > 0) Line("column %d kind %d phase %d speed %d latch %d", c, r[GKind], r[GPhase],
                           r[GSpeed], r[GLatch]);
  }

  ExpectGoldenText("obstacles_frame.txt", out.str(), "the obstacles' drawing changed");
}

}  // namespace
