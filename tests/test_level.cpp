// Level strings decoded into the obstacle grid, and the per-level state and
// generator position every load leaves.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "framework/random.h"
#include "game/game.h"
#include "game/level.h"

namespace {

using Record = std::array<int32_t, 10>;

Record Column(int32_t c) {
  Record r{};
  for (int32_t f = 0; f < 10; f++) r[f] = GridAt(c, f);
  return r;
}

// A level string with `cell` placed at cell number n and blanks elsewhere.
std::string WithCell(int32_t n, const std::string& cell) {
  std::string s(104, ' ');
  s.replace(4 * n, cell.size(), cell);
  return s;
}

// The generator state after `steps` Schrage steps from a seed.
int32_t StateAfter(int32_t seed, int steps) {
  int64_t s = seed;
  for (int i = 0; i < steps; i++) s = (s * 48271) % 2147483647;
  return static_cast<int32_t>(s);
}

}  // namespace

TEST(LevelDecode, WorkedCells) {
  struct Case {
    std::string cell;
    int32_t n;
    Record rec;
  } cases[] = {
      {"1340", 0, {1, 0, 192, 3, 64, 0, 3, 0, 0, 0}},
      {"9207", 5, {9, 315, 256, 2, 0, 0, 2, 0, 0, 0}},
      {"G160", 12, {16, 0, 160, 1, 96, 0, 1, 0, 0, 0}},
      {"C300", 2, {12, 0, 256, 3, 0, 0, 3, 0, 0, 0}},
      {"7   ", 10, {7, 200, 256, 3, 64, 0, 3, 0, 0, 0}},
      {"    ", 4, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Blanks are codes up to "$"; "!", quote, "#", "$" count as blank too.
      {"1!\"#", 3, {1, 60, 192, 3, 64, 0, 3, 0, 0, 0}},
      {"$123", 3, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
      // Kind 0 still writes its record; kinds below 0 come from "%" to "/".
      {"0340", 1, {0, 0, 192, 3, 64, 0, 3, 0, 0, 0}},
      {"%340", 1, {-11, 0, 192, 3, 64, 0, 3, 0, 0, 0}},
      // ":" to "@" give 10 to 16 like "A" to "G"; past "N" kinds above 23.
      {":340", 1, {10, 0, 192, 3, 64, 0, 3, 0, 0, 0}},
      {"O340", 1, {24, 0, 192, 3, 64, 0, 3, 0, 0, 0}},
      {"Z340", 1, {35, 0, 192, 3, 64, 0, 3, 0, 0, 0}},
      {"a340", 1, {42, 0, 192, 3, 64, 0, 3, 0, 0, 0}},
      // Unbounded digits: depth ":" is length 160, "A" 272 (pivot -16).
      {"13:0", 1, {1, 0, 96, 3, 160, 0, 3, 0, 0, 0}},
      {"13A0", 1, {1, 0, -16, 3, 272, 0, 3, 0, 0, 0}},
      {"1%00", 1, {1, 0, 256, -11, 0, 0, -11, 0, 0, 0}},
      // Kinds 2, 7 and 8 sit on 256 whatever their depth.
      {"2390", 1, {2, 0, 256, 3, 144, 0, 3, 0, 0, 0}},
      {"8310", 1, {8, 0, 256, 3, 16, 0, 3, 0, 0, 0}},
      // Kind 12's angle is 6 per step; blank angle is 20 per cell for all.
      {"C345", 1, {12, 30, 192, 3, 64, 0, 3, 0, 0, 0}},
      {"C34 ", 7, {12, 140, 192, 3, 64, 0, 3, 0, 0, 0}},
      {"<345", 1, {12, 30, 192, 3, 64, 0, 3, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    level = 1;
    GetLevel(WithCell(c.n, c.cell));
    EXPECT_EQ(Column(c.n + 3), c.rec) << "cell \"" << c.cell << "\" at " << c.n;
  }
}

TEST(LevelDecode, ColumnsOutsideTheLevelStayEmpty) {
  level = 7;
  for (int32_t i = 0; i < GridColumns * GridFields; i++) Grid[i] = 99;
  GetLevel(std::string(104, '1'));
  for (int32_t c : {0, 1, 2, 29}) EXPECT_EQ(Column(c), Record{}) << c;
  for (int32_t c = 3; c <= 28; c++) EXPECT_EQ(GridAt(c, GKind), 1) << c;
  // Columns 30 to 35 are never touched by a load.
  EXPECT_EQ(GridAt(30, GKind), 99);
}

TEST(LevelDecode, StoredLengthAndLongStrings) {
  level = 1;
  // A stored line of 101 characters: cell 25 is its object character alone.
  std::string stored(100, ' ');
  stored += "3";
  GetLevel(stored);
  EXPECT_EQ(Column(28), (Record{3, 500, 192, 3, 64, 0, 3, 0, 0, 0}));
  // Characters after the 104th are never decoded.
  GetLevel(std::string(104, ' ') + "1340");
  for (int32_t c = 0; c < 30; c++) EXPECT_EQ(GridAt(c, GKind), 0) << c;
  GetLevel("");
  for (int32_t c = 0; c < 30; c++) EXPECT_EQ(GridAt(c, GKind), 0) << c;
}

TEST(LevelDecode, PaddingAlwaysAddsASpace) {
  EXPECT_EQ(PadLevel(""), std::string(117, ' '));
  EXPECT_EQ(PadLevel(std::string(101, 'x')), std::string(101, 'x') + std::string(16, ' '));
  EXPECT_EQ(PadLevel(std::string(117, 'x')), std::string(117, 'x') + " ");
  EXPECT_EQ(PadLevel(std::string(200, 'x')).size(), 201u);
}

TEST(LevelLoad, BackdropOffsetsAndGeneratorFollowTheLevelNumber) {
  struct Case {
    int32_t level, topx, botx;
  } cases[] = {{1, 256, 182}, {2, 0, 364}, {100, 18, 277}};
  for (const Case& c : cases) {
    level = c.level;
    for (int round = 0; round < 2; round++) {
      RandomState = 12345;
      GetLevel("1340");
      EXPECT_EQ(topx, c.topx) << c.level;
      EXPECT_EQ(botx, c.botx) << c.level;
      EXPECT_EQ(RandomState, StateAfter(c.level, 104)) << c.level;
    }
  }
}

TEST(LevelLoad, ResetsThePerLevelStateAndLeavesLevdat) {
  level = 3;
  levdat = "keep me";
  bonus = 5;
  ang = 77.0f;
  px = 3.0f;
  py = 100.0f;
  pshow = 5;
  pjsin = 40.0f;
  sheephit = 12;
  score = 40;
  GetLevel("1340");
  EXPECT_EQ(levdat, "keep me");
  EXPECT_EQ(bonus, 999);
  EXPECT_EQ(ang, 0.0f);
  EXPECT_EQ(px, 472.0f);
  EXPECT_EQ(py, 249.0f);
  EXPECT_EQ(pshow, 0);
  EXPECT_EQ(pjsin, 0.0f);
  EXPECT_EQ(sheephit, 0);
  EXPECT_EQ(score, 40);
  EXPECT_EQ(level, 3);
}
