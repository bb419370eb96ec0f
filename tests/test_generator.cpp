// The random level generator: random cells and their copies, the clock
// reseed, the level fill and the three commands, run on the fake clock over
// a scratch working copy laid out like the run folder.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/random.h"
#include "game/game.h"
#include "game/generator.h"
#include "game/level.h"
#include "game/packs.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "framework/tables.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

std::string Cell(const std::string& text, int c) { return text.substr(4 * c, 4); }
bool Occupied(const std::string& text, int c) { return static_cast<unsigned char>(text[4 * c]) > 36; }

// A level text whose 27 cells are marks no random cell can be ("a000" ...).
std::string Marked() {
  std::string s;
  for (int c = 0; c < 27; c++) s += std::string(1, static_cast<char>('a' + c)) + "000";
  return s;
}

// Cells 0 to 25 that differ between two level texts.
std::set<int> Changed(const std::string& before, const std::string& after) {
  std::set<int> out;
  for (int c = 0; c <= 25; c++)
    if (Cell(before, c) != Cell(after, c)) out.insert(c);
  return out;
}

// A generator state whose next Rand(0, 3) gives the layout wanted.
int32_t StateForMode(int32_t mode) {
  for (int32_t s = 1;; s++) {
    SeedRandom(s);
    if (RandomInt(0, 3) == mode) return s;
  }
}

// The clock stands still at t (or moves on by tick after each reading), and
// the next reseed takes it as it reads.
void ClockAt(int32_t t, int32_t tick = 0) {
  PlatFakeClockSet(t);
  PlatFakeClockTick(tick);
  ResetSeedClock();
}

// What the reseed at `seed` leaves for a fill: the number of placements of a
// fresh or an added fill in the layout, and the cell of the first.
struct Fill {
  int32_t count, first;
};
Fill FillFrom(int32_t seed, int32_t mode, bool added) {
  SeedRandom(seed);
  for (int p = 0; p <= 100; p++) RandomInt(p, 1);
  Fill f{mode == 0 ? RandomInt(6, 12) : RandomInt(3, 6), 0};
  if (added) f.count = mode == 0 ? RandomInt(1, 3) : RandomInt(1, 2);
  f.first = mode == 0 ? RandomInt(24, 1) : RandomInt(0, 12);
  return f;
}

class Generator : public ::testing::Test {
 protected:
  void SetUp() override {
    SetControlAndSettingsDefaults();
    PlatInputReset();
    ClockAt(1000);
    PlatMakeDir("Levels");
    ASSERT_TRUE(MakeGameFolders());
    blank = ReadAll(RunDir() + "/Files/003/blank.txt");
    ASSERT_FALSE(blank.empty());
    WriteAll("../../Levels/WIP.txt", blank);
    thispack = "WIP";
    keylatch = reload = edited = 0;
  }
  void TearDown() override {
    PlatInputReset();
    PlatFakeClockTick(0);
  }
  std::string Pack() { return ReadAll("../../Levels/WIP.txt"); }
  std::string Stored(int L) { return ScanLevel(Pack(), L); }
  std::string blank;
  ScopedTempDir dir;
};

}  // namespace

TEST(RandomCell, ClockReadingAloneDecidesTheDraws) {
  // Same reading: the same row of 27 candidates whatever the cell asked for
  // and whatever the generator held, and the same state left behind.
  std::vector<std::string> rows;
  std::vector<int32_t> states;
  for (int a : {0, 7, 26, 40, -3}) {
    ClockAt(5555);
    SeedRandom(a + 17);
    levdat = std::string(104, ' ');
    RandomObj(a);
    states.push_back(RandomState);
    rows.push_back(levdat);
  }
  for (int32_t s : states) EXPECT_EQ(s, states[0]);
  EXPECT_EQ(rows[3], std::string(104, ' ')) << "an index past cell 26 replaces nothing";
  EXPECT_EQ(rows[4], std::string(104, ' '));
  EXPECT_EQ(rows[2].size(), 108u) << "cell 26 of a 104-character text lands after it";
  // The cell for 0 and for 7 come from the same row: asking again for 7 on
  // the same reading writes the same text.
  ClockAt(5555);
  levdat = Marked();
  RandomObj(7);
  EXPECT_EQ(Cell(levdat, 7), Cell(rows[1], 7));
  EXPECT_EQ(Changed(Marked(), levdat), std::set<int>{7});
}

// The 27 cells one clock reading draws, and the generator state left, for a
// few readings; worked with a separate script written from the rules: the
// reseed, 26 draws Rand(0, 26), then per cell the kind Rand(48, 78) (the
// twelve unused codes drawn again as 48 + Rand(1, 8)) and its digits angle
// first, then depth, then speed. At 1000 the first kind draw is 72 ("H"),
// then angle 1, depth 5, speed 2: "H251".
TEST(RandomCell, KnownRowsAndStateForAFewClockReadings) {
  struct Case {
    int32_t clock;
    std::string row;
    int32_t state;
  } cases[] = {
      {1000,
       "H2517320362542315654H2535227F4003533L453    F2052746L254H15017221724B301A5018223A408775122525461172562431240",
       562125246},
      {5555,
       "534044636854K233254348335531482643572732K32125403555643642557363N000B2013722L3452367B103555026237744C5064656",
       953731005},
      {77,
       "M507F301173276613323N000244445314651433433323833F503145414211741A5252555733678537342J25156252554774227613826",
       51260594},
      {2147483000,
       "N0003346653573272564    6351185666338661A2103347H163364758457242A3021753H3418463B501J32686541755L32717674535",
       1775696437},
  };
  for (const Case& c : cases) {
    for (int a = 0; a <= 26; a++) {
      ClockAt(c.clock);
      levdat = Marked();
      RandomObj(a);
      EXPECT_EQ(Cell(levdat, a), Cell(c.row, a)) << c.clock << " cell " << a;
      EXPECT_EQ(RandomState, c.state) << c.clock << " cell " << a;
    }
  }
}

TEST(RandomCell, TextLengths) {
  struct Case {
    size_t before;
    int a;
    size_t after;
  } cases[] = {{117, 3, 108}, {104, 25, 104}, {104, 0, 104}, {108, 26, 108}, {10, 1, 10}, {10, 5, 14}};
  for (const Case& c : cases) {
    levdat = Marked().substr(0, c.before);
    ClockAt(77);
    RandomObj(c.a);
    EXPECT_EQ(levdat.size(), c.after) << c.before << " " << c.a;
  }
}

TEST(RandomCell, KindsAndDigitRanges) {
  // Speed, depth and angle ranges by kind, over many clock readings.
  struct Range {
    std::string kinds;
    char s0, s1, d0, d1, a0, a1;
  } ranges[] = {
      {"12345678", '2', '8', '2', '6', '0', '7'}, {"AM", '2', '5', '0', '4', '0', '9'},
      {"BC", '1', '5', '0', '0', '0', '9'},       {"F", '1', '7', '0', '0', '0', '9'},
      {"H", '1', '3', '4', '7', '0', '7'},        {"JKL", '2', '5', '2', '5', '0', '7'},
      {"N", '0', '0', '0', '0', '0', '0'},
  };
  std::set<char> seen;
  int blanks = 0;
  for (int32_t t = 0; t < 4000; t++) {
    ClockAt(t * 7919);
    levdat = BlankLevel();
    RandomObj(t % 25);
    const std::string c = Cell(levdat, t % 25);
    if (c == "    ") {
      blanks++;
      continue;
    }
    seen.insert(c[0]);
    bool known = false;
    for (const Range& r : ranges) {
      if (r.kinds.find(c[0]) == std::string::npos) continue;
      known = true;
      EXPECT_TRUE(c[1] >= r.s0 && c[1] <= r.s1 && c[2] >= r.d0 && c[2] <= r.d1 && c[3] >= r.a0 &&
                  c[3] <= r.a1)
          << c;
    }
    EXPECT_TRUE(known) << c;
  }
  EXPECT_EQ(seen.size(), 18u);  // "1" to "8" and the ten letters; never 9, D, E, G, I
  EXPECT_GT(blanks, 60);        // about one in 31
  EXPECT_LT(blanks, 200);
}

TEST(CellCopy, CopiesOneCellAndDrawsNothing) {
  levdat = Marked().substr(0, 104);
  SeedRandom(321);
  CloneObj(3, 21);
  EXPECT_EQ(RandomState, 321);
  EXPECT_EQ(Cell(levdat, 21), "d000");
  EXPECT_EQ(Changed(Marked(), levdat), std::set<int>{21});
  EXPECT_EQ(levdat.size(), 104u);
  const std::string before = levdat;
  CloneObj(12, 12);
  EXPECT_EQ(levdat, before);
  levdat = Marked() + "overflow";
  CloneObj(12, 12);
  EXPECT_EQ(levdat, Marked()) << "a long text keeps cells 0 to 26";
}

TEST(SeedClock, EqualReadingsMoveOnByOne) {
  ClockAt(1000);
  EXPECT_EQ(SeedClock(), 1000);
  EXPECT_EQ(SeedClock(), 1001);
  EXPECT_EQ(SeedClock(), 1002);
  PlatFakeClockAdvance(2);  // 1002: still not past the last seed
  EXPECT_EQ(SeedClock(), 1003);
  PlatFakeClockAdvance(10);
  EXPECT_EQ(SeedClock(), 1012);
  // Across the 32-bit wrap.
  ClockAt(INT32_MAX);
  EXPECT_EQ(SeedClock(), INT32_MAX);
  EXPECT_EQ(SeedClock(), INT32_MIN);
  // A fresh start takes the reading as it is, negative ones included.
  ClockAt(-1);
  EXPECT_EQ(SeedClock(), -1);
  EXPECT_EQ(SeedClock(), 0);
}

TEST(SeedClock, ReseedLeavesTheSameStateForTheSameReading) {
  int32_t states[3];
  const int32_t clocks[3] = {0, -1, 4660};
  for (int i = 0; i < 3; i++) {
    ClockAt(clocks[i]);
    SeedRandom(99 + i);
    ClockReseed();
    states[i] = RandomState;
  }
  EXPECT_EQ(states[0], states[1]);
  EXPECT_EQ(states[0], states[2]);
}

TEST(LevelFill, WorkedValuesForTheReseedAt1000) {
  // Reseed at 1000: scattered fresh 7 picks from cell 11, added 2 from cell 3;
  // mirrored fresh 4 pairs from cell 5, added 1 from cell 1.
  struct Case {
    int32_t mode;
    bool added;
    int32_t count, first;
  } cases[] = {{0, false, 7, 11}, {0, true, 2, 3}, {1, false, 4, 5}, {3, true, 1, 1}};
  for (const Case& c : cases) {
    ClockAt(1000);
    levdat = Marked().substr(0, 104);
    ClockReseed();
    EXPECT_EQ(RandomLevel(c.mode, c.added), c.count) << c.mode << c.added;
    // One clock reading for the reseed and one per placement.
    EXPECT_EQ(PlatFakeReadings(), 1 + c.count);
    const std::set<int> changed = Changed(Marked(), levdat);
    EXPECT_TRUE(changed.count(c.first)) << c.mode << c.added;
    if (c.mode > 0) {
      EXPECT_TRUE(changed.count(24 - c.first));
    }
    EXPECT_LE(changed.size(), static_cast<size_t>(c.mode > 0 ? 2 * c.count : c.count));
    EXPECT_EQ(levdat.size(), 104u);
    EXPECT_FALSE(changed.count(25));
  }
  // The oracle agrees with the worked values.
  EXPECT_EQ(FillFrom(1000, 0, false).count, 7);
  EXPECT_EQ(FillFrom(1000, 2, true).first, 1);
}

TEST(LevelFill, LayoutOneToThreeBehaveAlike) {
  std::string out[3];
  for (int mode = 1; mode <= 3; mode++) {
    ClockAt(424242, 3);
    levdat = BlankLevel();
    ClockReseed();
    RandomLevel(mode, false);
    out[mode - 1] = levdat;
  }
  EXPECT_EQ(out[0], out[1]);
  EXPECT_EQ(out[0], out[2]);
}

TEST_F(Generator, OneLevelWorkedValues) {
  // Clock 0 or -1: scattered, 10 picks, the first in cell 3. Clock 1000:
  // mirrored, 4 pairs, the first in cell 1.
  struct Case {
    int32_t clock, mode, count, first;
  } cases[] = {{0, 0, 10, 3}, {-1, 0, 10, 3}, {1000, 1, 4, 1}};
  for (const Case& c : cases) {
    ClockAt(c.clock);
    level = 3;
    levdat = PadLevel("1340");
    keylatch = edited = 0;
    GenerateLevel();
    EXPECT_EQ(genmode, c.mode) << c.clock;
    EXPECT_EQ(PlatFakeReadings(), 1 + c.count) << c.clock;
    EXPECT_TRUE(Occupied(levdat, c.first)) << c.clock;
    EXPECT_EQ(levdat.size(), 104u);
    EXPECT_EQ(Cell(levdat, 25), "    ");
    if (c.mode == 0) {
      EXPECT_EQ(Cell(levdat, 0), "    ");
    }
    for (int k = 0; c.mode > 0 && k <= 24; k++) EXPECT_EQ(Cell(levdat, k), Cell(levdat, 24 - k));
    EXPECT_EQ(Stored(3), levdat.substr(0, 101));
    EXPECT_EQ(edited, 1);
    EXPECT_EQ(keylatch, 1);
    EXPECT_EQ(level, 3);
  }
}

TEST_F(Generator, WorldChangesOnlyItsFiveLevels) {
  struct Case {
    int32_t at, first;
  } cases[] = {{13, 11}, {1, 1}, {5, 1}, {100, 96}};
  for (const Case& c : cases) {
    WriteAll("../../Levels/WIP.txt", blank);
    ClockAt(2000 + c.at, 1);
    level = c.at;
    keylatch = reload = 0;
    levdat = PadLevel("1340");
    GenerateLevels(5 * ((c.at + 4) / 5) - 4, 5 * ((c.at + 4) / 5));
    EXPECT_EQ(level, c.first);
    EXPECT_EQ(reload, 1);
    EXPECT_EQ(keylatch, 1);
    const std::string pack = Pack();
    const std::vector<std::string> was = PlatSplitLines(blank), now = PlatSplitLines(pack);
    ASSERT_EQ(was.size(), now.size());
    int changedLines = 0;
    for (size_t i = 0; i < was.size(); i++) changedLines += was[i] != now[i];
    for (int L = 1; L <= 100; L++) {
      const bool inWorld = L >= c.first && L < c.first + 5;
      if (!inWorld) {
        EXPECT_EQ(ScanLevel(pack, L), ScanLevel(blank, L)) << L;
      }
      if (inWorld) {
        EXPECT_EQ(ScanLevel(pack, L).size(), 101u);
      }
    }
    EXPECT_LE(changedLines, 5);
    EXPECT_GE(changedLines, 1);
  }
}

TEST_F(Generator, WorldsGrowAndKeepTheirLayout) {
  for (int32_t mode : {0, 2}) {
    WriteAll("../../Levels/WIP.txt", blank);
    ClockAt(777000 + mode, 5);
    SeedRandom(StateForMode(mode));
    level = 8;
    GenerateLevels(6, 10);
    EXPECT_EQ(genmode, mode);
    std::string prev = BlankLevel().substr(0, 101);
    for (int L = 6; L <= 10; L++) {
      const std::string t = Stored(L);
      ASSERT_EQ(t.size(), 101u);
      EXPECT_EQ(t[100], ' ') << "cell 25 stays blank";
      if (mode == 0) {
        EXPECT_EQ(Cell(t, 0), "    ") << L;
      }
      for (int k = 0; mode > 0 && k <= 24; k++) EXPECT_EQ(Cell(t, k), Cell(t, 24 - k)) << L;
      // A later level keeps the level before it but for its own 1 to 3
      // placements (1 or 2 pairs).
      if (L > 6) {
        EXPECT_LE(Changed(prev, t).size(), mode == 0 ? 3u : 4u) << L;
      }
      prev = t;
    }
  }
}

TEST_F(Generator, EveryLevelGetsItsDrawnCount) {
  // Whatever the clock does, each placement reseeds from a reading of its
  // own: a clock that stands still gives the same levels as one that moves
  // on by a millisecond per reading, and every level makes exactly the
  // placements its reseed drew.
  std::string packs[2];
  for (int run = 0; run < 2; run++) {
    WriteAll("../../Levels/WIP.txt", blank);
    ClockAt(50000, run);
    SeedRandom(4660);
    level = 57;
    GenerateLevels(1, 100);
    packs[run] = Pack();
    EXPECT_EQ(level, 1);
  }
  EXPECT_EQ(packs[0], packs[1]);

  // Follow the readings: a level's reseed decides its count, and the state
  // the last placement's random cell leaves decides the next world's layout.
  SeedRandom(4660);
  int32_t reading = 50000, mode = 0;
  for (int L = 1; L <= 100; L++) {
    const bool first = L % 5 == 1;
    if (first) mode = RandomInt(0, 3);
    const Fill f = FillFrom(reading, mode, !first);
    reading += 1 + f.count;
    ClockAt(reading - 1);
    levdat = BlankLevel();
    RandomObj(0);  // leaves the state the level's last placement left
  }
  ClockAt(50000, 1);
  WriteAll("../../Levels/WIP.txt", blank);
  SeedRandom(4660);
  GenerateLevels(1, 100);
  EXPECT_EQ(PlatFakeReadings(), reading - 50000);
  EXPECT_EQ(Pack(), packs[0]);
}

TEST_F(Generator, StillClockStillGivesDistinctPlacements) {
  // A level made on a still clock is the one a clock moving on by a
  // millisecond per reading makes, and holds more than the two placements
  // that repeated seeds would allow.
  ClockAt(90000);
  level = 1;
  GenerateLevel();
  const std::string still = levdat;
  const int64_t readings = PlatFakeReadings();
  ClockAt(90000, 1);
  level = 1;
  keylatch = 0;
  GenerateLevel();
  EXPECT_EQ(levdat, still);
  EXPECT_EQ(PlatFakeReadings(), readings);
  int occupied = 0;
  for (int c = 0; c <= 24; c++) occupied += Occupied(still, c);
  EXPECT_GT(occupied, 2);
}

TEST_F(Generator, KeysAndLatch) {
  level = 13;
  levdat = PadLevel("");
  // J alone, then P alone: nothing.
  for (int k : {74, 80}) {
    PlatScriptKey(k, true);
    GeneratorKeys();
    PlatScriptKey(k, false);
    EXPECT_EQ(keylatch, 0);
    EXPECT_EQ(Pack(), blank);
  }
  // J with P: the world, then nothing more while the latch is set.
  PlatScriptKey(74, true);
  PlatScriptKey(80, true);
  GeneratorKeys();
  EXPECT_EQ(level, 11);
  EXPECT_EQ(reload, 1);
  EXPECT_EQ(keylatch, 1);
  EXPECT_EQ(edited, 0);
  const std::string world = Pack();
  EXPECT_NE(world, blank);
  GeneratorKeys();
  EXPECT_EQ(Pack(), world);
  // With the latch free again and W and G held too, the world runs first and
  // the pack not at all.
  PlatScriptKey(87, true);
  PlatScriptKey(71, true);
  keylatch = 0;
  GeneratorKeys();
  EXPECT_EQ(level, 11);
  for (int L : {1, 10, 16, 100}) EXPECT_EQ(Stored(L), ScanLevel(blank, L)) << L;
  // W and G alone: the whole pack, ending at level 1.
  PlatScriptKey(74, false);
  PlatScriptKey(80, false);
  keylatch = 0;
  GeneratorKeys();
  EXPECT_EQ(level, 1);
  for (int L : {1, 50, 100}) EXPECT_NE(Stored(L), ScanLevel(blank, L)) << L;
  PlatScriptKey(87, false);
  PlatScriptKey(71, false);
  // Space: one level, marked edited.
  keylatch = reload = 0;
  level = 42;
  const std::string before = Stored(42);
  PlatScriptKey(32, true);
  GeneratorKeys();
  EXPECT_EQ(edited, 1);
  EXPECT_EQ(reload, 0);
  EXPECT_EQ(keylatch, 1);
  EXPECT_NE(Stored(42), before);
  EXPECT_EQ(Stored(42), levdat.substr(0, 101));
}
