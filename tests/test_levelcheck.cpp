// The level checker: its frame is the game's frame, its verdicts on small
// levels of known outcome, its routes replay, it puts the game back as it
// found it, and damaged packs never bring it down.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

#include "framework/random.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "game/game.h"
#include "game/level.h"
#include "game/levelcheck.h"

namespace {

// A level string with the given cells (cell number -> up to four characters).
std::string Cells(std::initializer_list<std::pair<int, const char*>> cells) {
  std::string s(104, ' ');
  for (const auto& c : cells)
    for (size_t i = 0; i < std::strlen(c.second); i++) s[4 * c.first + i] = c.second[i];
  return s.substr(0, 101);
}

std::string Pack(const std::string& body) { return body; }

// Level line of the given place holding text, inside group g.
std::string Group(int g, const std::string& lines) {
  return "        if (grp==" + std::to_string(g) + ") {\r\n" + lines + "        }\r\n";
}
std::string Line(int k, const std::string& text) {
  return "                case " + std::to_string(k) + ": strcpy(LevDat,\"" + text + "\"); break;\r\n";
}

struct GameState {
  float px, py, pjsin;
  int32_t sheephit, bonus, endwait, level;
  int32_t grid[300];
  bool operator==(const GameState& o) const {
    return px == o.px && py == o.py && pjsin == o.pjsin && sheephit == o.sheephit &&
           bonus == o.bonus && endwait == o.endwait && level == o.level &&
           std::memcmp(grid, o.grid, sizeof grid) == 0;
  }
};
GameState Now() {
  GameState s{px, py, pjsin, sheephit, bonus, endwait, ::level, {}};
  std::memcpy(s.grid, Grid, sizeof s.grid);
  return s;
}

class LevelCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    SetControlAndSettingsDefaults();
    upto = 20;  // no progress file is written by the frames below
  }
};

// Every kind once, so every obstacle step runs.
const std::string Busy = Cells({{0, "1340"}, {2, "2340"}, {3, "3340"}, {4, "4340"}, {5, "5340"},
                                {6, "6340"}, {7, "7340"}, {8, "8340"}, {9, "9140"}, {10, "A140"},
                                {11, "B340"}, {12, "C340"}, {13, "D340"}, {14, "E340"},
                                {15, "F340"}, {16, "G240"}, {17, "H340"}, {18, "I340"},
                                {19, "J340"}, {20, "K340"}, {21, "L340"}, {22, "M340"},
                                {23, "N340"}});

TEST_F(LevelCheck, CheckerFrameMovesTheGameAsTheWholeGameFrameDoes) {
  // The same inputs through the game's whole frame and through the checker's
  // frame give the same sheep, obstacles, bonus and level end, frame by frame,
  // in a plain, a windy and a slow world.
  for (int L : {27, 33, 96}) {
    std::mt19937 rng(L);
    std::vector<uint8_t> inputs(260);
    for (auto& in : inputs) in = static_cast<uint8_t>(rng() % 4 == 0 ? rng() % 4 : 1u);
    std::vector<GameState> whole;
    BeginChecking();
    level = L;
    thispack = "no such pack";
    levdat = PadLevel(Busy);
    GetLevel(levdat);
    walklatch = jumplatch = endwait = 0;
    for (uint8_t in : inputs) {
      HoldInput(in);
      GameFrameBody();
      whole.push_back(Now());
    }
    level = L;
    levdat = PadLevel(Busy);  // a hit above reloads the level from the pack
    GetLevel(levdat);
    walklatch = jumplatch = endwait = 0;
    for (size_t f = 0; f < inputs.size(); f++) {
      HoldInput(inputs[f]);
      CheckerFrame();
      const GameState now = Now();
      if (!(now == whole[f])) {
        ADD_FAILURE() << "level " << L << " frame " << f << ": px " << now.px << " / " << whole[f].px
                      << ", py " << now.py << " / " << whole[f].py << ", hit " << now.sheephit
                      << " / " << whole[f].sheephit << ", bonus " << now.bonus << " / "
                      << whole[f].bonus << ", pjsin " << now.pjsin << " / " << whole[f].pjsin
                      << ", endwait " << now.endwait << " / " << whole[f].endwait;
        for (int i = 0; i < 300; i++)
          if (now.grid[i] != whole[f].grid[i])
            ADD_FAILURE() << "grid " << i << ": " << now.grid[i] << " / " << whole[f].grid[i];
        break;
      }
    }
    EndChecking();
  }
}

TEST_F(LevelCheck, VerdictsOnLevelsOfKnownOutcome) {
  struct Case {
    const char* what;
    std::string text;
    int level;
    bool solvable, jumps;
    int frames;  // 0: not checked
  };
  const Case cases[] = {
      // Nothing in the way: walk from the first frame the walk latch allows.
      {"empty level", "", 1, true, false, 190},
      // The slow walk of worlds 19 and 20.
      {"empty slow level", "", 96, true, false, 337},
      // The wind pushes but the walk is still the fastest way.
      {"empty windy level", "", 31, true, false, 190},
      // A fast drop lands in front of the sheep and stays on the ground: no
      // way past on foot, over it with a jump.
      {"drop before the jump", Cells({{12, "K940"}}), 5, false, false, 0},
      {"drop after the jump", Cells({{12, "K940"}}), 25, true, true, 0},
      // A pendulum: wait for it, then go.
      {"pendulum", Cells({{12, "5340"}}), 3, true, false, 0},
  };
  for (const Case& c : cases) {
    const LevelCheckResult r = CheckLevelText(c.text, c.level);
    EXPECT_EQ(r.solvable, c.solvable) << c.what;
    if (!c.solvable) continue;
    EXPECT_EQ(r.jumps, c.jumps) << c.what;
    if (c.frames) {
      EXPECT_EQ(r.frames, c.frames) << c.what;
    }
    EXPECT_GE(r.window, 1) << c.what;
    EXPECT_EQ(ReplayRoute(c.text, c.level, r.route), 1) << c.what;
  }
}

TEST_F(LevelCheck, RoutesReplayAndAHastyWalkIsHit) {
  const std::string text = Cells({{8, "5240"}, {16, "1340"}});
  const LevelCheckResult r = CheckLevelText(text, 4);
  ASSERT_TRUE(r.solvable);
  EXPECT_EQ(r.kinds, "15");
  EXPECT_EQ(r.obstacles, 2);
  EXPECT_GE(r.frames, 190);
  EXPECT_EQ(ReplayRoute(text, 4, r.route), 1);
  // Walking on through a level whose easiest route waits somewhere meets a
  // hazard, or the route would not have waited.
  std::vector<uint8_t> hasty(r.route.size(), InWalk);
  hasty[0] = InIdle;
  if (r.frames > 190) {
    EXPECT_EQ(ReplayRoute(text, 4, hasty), -1);
  }
  // A route cut short neither finishes nor is hit.
  EXPECT_EQ(ReplayRoute("", 4, std::vector<uint8_t>(20, InWalk)), 0);
}

TEST_F(LevelCheck, TheGameIsPutBackAsItWas) {
  level = 42;
  levdat = "xyz";
  px = 123.0f;
  Grid[35] = 7;
  RandomState = 999;
  const int32_t walkKey = KeyV[3], jumpKey = KeyV[0];
  CheckLevelText(Cells({{10, "C340"}}), 12);
  EXPECT_EQ(level, 42);
  EXPECT_EQ(levdat, "xyz");
  EXPECT_EQ(px, 123.0f);
  EXPECT_EQ(Grid[35], 7);
  EXPECT_EQ(RandomState, 999);
  EXPECT_EQ(KeyV[3], walkKey);
  EXPECT_EQ(KeyV[0], jumpKey);
}

TEST_F(LevelCheck, DamagedPacksAreReadWithoutHarm) {
  const std::string good = Cells({{12, "1340"}});
  struct Case {
    const char* what;
    std::string pack;
    int level;
    bool present;
  };
  const Case cases[] = {
      {"empty pack", "", 1, false},
      {"missing group", Group(2, Line(1, good)), 1, false},
      {"missing level line", Group(1, Line(2, good)), 1, false},
      {"no quote at all", Group(1, "  case 1: nothing quoted\r\n"), 1, true},
      {"one quote", Group(1, "  case 1: \"1340\r\n"), 1, true},
      {"doubled quote", Group(1, "  case 1: \"\"1340\"\r\n"), 1, true},
      {"NUL inside the line", Group(1, std::string("  case 1: \"13\0" "40\"\r\n", 18)), 1, true},
      {"very long line", Group(1, Line(1, std::string(200000, 'N'))), 1, true},
      {"LF only", "if (grp==1) {\n case 1: \"1340\"\n}\n", 1, true},
      {"strange bytes", Group(1, Line(1, "\xff\x01\x7f~}|{zz")), 1, true},
  };
  for (const Case& c : cases) {
    const LevelCheckResult r = CheckPackLevel(Pack(c.pack), c.level);
    EXPECT_EQ(r.present, c.present) << c.what;
    if (!c.present) {
      EXPECT_FALSE(r.solvable) << c.what;
      EXPECT_NE(CheckTableRow(r).find("no-line"), std::string::npos) << c.what;
    }
  }
}

}  // namespace
