#include "game/generator.h"

#include <utility>
#include <vector>

#include "framework/controls.h"
#include "framework/random.h"
#include "framework/wrap.h"
#include "game/editor.h"
#include "game/game.h"
#include "game/level.h"
#include "game/packs.h"
#include "platform/clock.h"

namespace {

bool haveSeed = false;
int32_t lastSeed = 0;

// Kind characters of a random cell and the digit ranges drawn for them,
// angle first, then depth (unless fixed at "0"), then speed.
struct CellKind {
  const char* kinds;
  int32_t angleHi, depthLo, depthHi, speedLo, speedHi;  // depthLo < 0: depth "0"
};
const CellKind CellKinds[] = {
    {"12345678", 7, 2, 6, 2, 8}, {"AM", 9, 0, 4, 2, 5}, {"BC", 9, -1, 0, 1, 5},
    {"F", 9, -1, 0, 1, 7},       {"H", 7, 4, 7, 1, 3},  {"JKL", 7, 2, 5, 2, 5},
};

// Kind codes that are drawn again as one of "1" to "8".
bool Redrawn(int32_t k) {
  return k == 48 || k == 57 || (k >= 59 && k <= 64) || k == 68 || k == 69 || k == 71 || k == 73;
}

std::string DrawCell() {
  int32_t k = RandomInt(48, 78);
  if (Redrawn(k)) k = 48 + RandomInt(1, 8);
  if (k == 78) return "N000";
  for (const CellKind& c : CellKinds) {
    for (const char* p = c.kinds; *p; p++) {
      if (*p != k) continue;
      const int32_t angle = RandomInt(0, c.angleHi);
      const int32_t depth = c.depthLo < 0 ? 0 : RandomInt(c.depthLo, c.depthHi);
      const int32_t speed = RandomInt(c.speedLo, c.speedHi);
      return std::string{static_cast<char>(k), static_cast<char>('0' + speed),
                         static_cast<char>('0' + depth), static_cast<char>('0' + angle)};
    }
  }
  return "    ";  // code 58: a blank cell
}

// A layout's numbers: placements of a fresh and of an added fill, the range a
// placement's cell is drawn from, and whether it is mirrored about cell 12.
struct Layout {
  int32_t freshLo, freshHi, addedLo, addedHi, cellA, cellB;
  bool mirrored;
};
const Layout Scattered = {6, 12, 1, 3, 24, 1, false};
const Layout Mirrored = {3, 6, 1, 2, 0, 12, true};

}  // namespace

int32_t SeedClock() {
  int32_t t = PlatMillisecs();
  if (haveSeed && MsSince(t, lastSeed) <= 0) t = WrapAdd(lastSeed, 1);
  haveSeed = true;
  lastSeed = t;
  return t;
}

void ResetSeedClock() { haveSeed = false; }

void ClockReseed() {
  SeedRandom(SeedClock());
  for (int32_t p = 0; p <= 100; p++) RandomInt(p, 1);
}

std::string BlankLevel() {
  std::string text;
  for (int32_t i = 0; i <= 25; i++) text += "    ";
  return text;
}

int32_t RandomObj(int32_t a) {
  SeedRandom(SeedClock());
  for (int32_t i = 0; i < 26; i++) RandomInt(0, 26);
  std::string out;
  for (int32_t p = 0; p <= 26; p++) {
    if (p != a) out += LevelCell(levdat, p);
    const std::string cell = DrawCell();
    if (p == a) out += cell;
  }
  levdat = out;
  return 0;
}

int32_t CloneObj(int32_t a, int32_t b) {
  std::string out;
  for (int32_t p = 0; p <= 26; p++) out += LevelCell(levdat, p == b ? a : p);
  levdat = out;
  return 0;
}

int32_t RandomLevel(int32_t mode, bool added) {
  if (mode < 0) return 0;
  const Layout& l = mode == 0 ? Scattered : Mirrored;
  int32_t count = RandomInt(l.freshLo, l.freshHi);
  if (added) count = RandomInt(l.addedLo, l.addedHi);
  for (int32_t j = 1; j <= count; j++) {
    const int32_t q = RandomInt(l.cellA, l.cellB);
    RandomObj(q);
    if (l.mirrored) CloneObj(q, 24 - q);
  }
  return count;
}

void GenerateLevel() {
  levdat = BlankLevel();
  ClockReseed();
  genmode = RandomInt(0, 3);
  RandomLevel(genmode, false);
  PutLevel(thispack, level);
  edited = 1;
  keylatch = 1;
}

void GenerateLevels(int32_t first, int32_t last) {
  // Nothing reads the pack while the levels are made, so their saves go out
  // in one rewrite at the end (a level at a time costs many frames).
  std::vector<std::pair<int32_t, std::string>> made;
  for (level = first; level <= last; level++) {
    const bool worldStart = level % 5 == 1;
    if (worldStart) {
      genmode = RandomInt(0, 3);
      levdat = BlankLevel();
    }
    ClockReseed();
    RandomLevel(genmode, !worldStart);
    made.emplace_back(level, levdat);
  }
  PutLevels(thispack, made);
  level = first;
  reload = 1;
  keylatch = 1;
}

void GeneratorKeys() {
  if (key(74) && key(80) && keylatch == 0) {
    const int32_t w = (level + 4) / 5;
    GenerateLevels(5 * w - 4, 5 * w);
  }
  if (key(87) && key(71) && keylatch == 0) GenerateLevels(1, 100);
  if (key(32) && keylatch == 0) GenerateLevel();
}
