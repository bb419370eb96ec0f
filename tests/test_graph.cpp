/*
 * Tests for the score panel: ranking a record list into the 25-row table, the history graph with
 * its pointing, holding and scrolling, pruning of old records, the row texts, and pixels read back
 * from the offscreen renderer. RankTable, Graph, AltGraph and ScorePanel all work through shared
 * globals (Highscores, AltScores, HighTable, drawscore, High, ThisIsHigh, HoldMe, fscroll,
 * GetTheLastOne and the pointer mx/my), so each test starts from the reset in SetUp. Pointer
 * position and button state are set before a Draw call, which then reads them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "framework/draw.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "platform/input.h"
#include "scores/badges.h"
#include "scores/panel.h"
#include "scores/scores.h"
#include "support/screen.h"

namespace {

// With kW 335 on a 1280-wide screen the newest graph point sits at x 1256 and each older one 18 to
// its left, so record 19 would fall at 932, left of kX.
constexpr int32_t kX = 940, kW = 335;  // the panel once slid in on a 1280-wide screen

// Defaults of level 1, mode 1 and flags 0 put the record in the table the tests rank and draw; the
// name comes from the stamp so records stay distinct.
ScoreRef Rec(int64_t stamp, int64_t score, int32_t level = 1, int32_t mode = 1, int32_t flags = 0) {
  auto r = std::make_shared<Scores>();
  r->Timestamp = stamp;
  r->Score = score;
  r->Level = level;
  r->GameMode = mode;
  r->GameFlags = flags;
  r->Name = "P" + std::to_string(stamp);
  return r;
}

class Panel : public ::testing::Test {
 protected:
  // Graph and RankTable keep their state in globals between calls, so every one is cleared here;
  // Away parks the pointer at 0,0, outside the panel.
  void SetUp() override {
    PlatInputReset();
    VScrw = 1280;
    VScrh = 960;
    fscroll = HoldMe = GetTheLastOne = 0;
    drawscore.reset();
    ThisIsHigh.reset();
    High.reset();
    Highscores.clear();
    AltScores.clear();
    Away();
  }
  void TearDown() override {
    PlatInputReset();
    Highscores.clear();
    AltScores.clear();
  }
  // n records of the table (world 1, play), newest first, scores by position.
  std::vector<ScoreRef> Fill(int n, int64_t (*score)(int)) {
    // Stamps 100000 - i make record 1 the newest; recs[i - 1] is record i, in the order they were
    // appended to Highscores.
    std::vector<ScoreRef> recs;
    for (int i = 1; i <= n; i++) {
      recs.push_back(Rec(100000 - i, score(i)));
      Highscores.push_back(recs.back());
    }
    return recs;
  }
  static void Away() { mx = my = 0; }
  static void Point(int x, int y) { mx = x; my = y; }
  // Clearing DrawCount lets a test count the points one call draws; the final 1 asks Graph to draw
  // and handle input, unlike the undrawn calls with 0.
  int32_t Draw() {
    for (int i = 1; i <= 10; i++) DrawCount[i] = 0;
    return Graph(kX, kW, 1, 1, 0, 1);
  }
  static void Button(bool down) {
    PlatScriptMouseButton(1, down);
    PlatPollEvents();
  }
  // Row n is hit for y from RowY(n) + 1 to RowY(n + 1) inclusive; on a 960-high screen row 1
  // starts at 371.
  static int RowY(int n) { return VScrh - 589 + 17 * (n - 1); }
  // 860 on a 960-high screen, a height inside the graph area.
  static int GraphY() { return VScrh - 100; }
};

int64_t Same(int) { return 50; }
int64_t Rising(int i) { return i; }

}  // namespace

TEST_F(Panel, RankingTakesHighestScoresNewerFirstAmongEquals) {
  auto a = Rec(40, 5), b = Rec(30, 9), c = Rec(20, 5), d = Rec(10, 7);
  Highscores = {a, b, c, d};
  // Scores 9, 7, 5, 5: the two fives tie and a (stamp 40) ranks before c (stamp 20) for being
  // newer; the result is the best score, 9.
  EXPECT_EQ(RankTable(Highscores, 1, 1, 0), 9);
  EXPECT_EQ(HighTable[1], b);
  EXPECT_EQ(HighTable[2], d);
  EXPECT_EQ(HighTable[3], a);
  EXPECT_EQ(HighTable[4], c);
  EXPECT_FALSE(HighTable[5]);
}

TEST_F(Panel, ThirtyEqualScoresKeepTheTwentyFiveNewest) {
  auto recs = Fill(30, Same);
  RankTable(Highscores, 1, 1, 0);
  for (int i = 1; i <= 25; i++) EXPECT_EQ(HighTable[i], recs[static_cast<size_t>(i - 1)]) << i;
  for (int i = 26; i < 50; i++) EXPECT_FALSE(HighTable[i]);
}

TEST_F(Panel, AFullTableLetsOnlyAStrictlyHigherOlderScoreIn) {
  auto recs = Fill(25, Same);
  auto equal = Rec(10, 50), higher = Rec(5, 51);
  Highscores.push_back(equal);
  RankTable(Highscores, 1, 1, 0);
  // A full table of 25 equal scores keeps out a further equal score, older than all of them, while
  // a strictly higher one enters at the top and pushes the 25th out.
  for (int i = 1; i <= 25; i++) EXPECT_NE(HighTable[i], equal);
  Highscores.push_back(higher);
  RankTable(Highscores, 1, 1, 0);
  EXPECT_EQ(HighTable[1], higher);
  for (int i = 2; i <= 25; i++) EXPECT_EQ(HighTable[i], recs[static_cast<size_t>(i - 2)]);
}

TEST_F(Panel, OtherTablesAreNeverEntered) {
  auto mine = Rec(1, 3);
  Highscores = {Rec(9, 999, 2), Rec(8, 999, 1, 0), Rec(7, 999, 1, 1, 1), Rec(6, 999, 1, -2), mine};
  EXPECT_EQ(RankTable(Highscores, 1, 1, 0), 3);
  EXPECT_EQ(HighTable[1], mine);
  EXPECT_FALSE(HighTable[2]);
}

TEST_F(Panel, NegativeScoresAndTheTableMaximum) {
  auto zero = Rec(3, 0), minus5 = Rec(2, -5), minus7 = Rec(1, -7);
  Highscores = {minus5, minus7, zero};
  // With scores 0, -5 and -7 the result is 1, not 0, while all three are still ranked.
  EXPECT_EQ(RankTable(Highscores, 1, 1, 0), 1);
  EXPECT_EQ(HighTable[1], zero);
  EXPECT_EQ(HighTable[2], minus5);
  EXPECT_EQ(HighTable[3], minus7);

  Highscores = {Rec(1, int64_t(1) << 31)};
  // The maximum is taken on 32-bit values: 2^31 reads as INT32_MIN, and 2^32 + 7 reads as 7, below
  // 100.
  EXPECT_EQ(RankTable(Highscores, 1, 1, 0), INT32_MIN);
  Highscores = {Rec(1, (int64_t(1) << 32) + 7), Rec(0, 100)};
  EXPECT_EQ(RankTable(Highscores, 1, 1, 0), 100);  // 7 then 100 as 32-bit maxima
  EXPECT_EQ(HighTable[1]->Score, (int64_t(1) << 32) + 7);
}

TEST_F(Panel, ResultAndBestRecord) {
  auto big = Rec(5, (int64_t(1) << 32) + 5), small = Rec(6, 3);
  Highscores = {small, big};
  // Passing 0 as the last argument still ranks: the result is 5, the low 32 bits of the bigger
  // score, and ThisIsHigh becomes its record. Table 7 is empty, so the result is 0 and HighTable
  // is cleared, but ThisIsHigh stays.
  EXPECT_EQ(Graph(kX, kW, 1, 1, 0, 0), 5);
  EXPECT_EQ(ThisIsHigh, big);
  EXPECT_EQ(Graph(kX, kW, 1, 7, 0, 0), 0);  // empty table
  EXPECT_EQ(ThisIsHigh, big);
  for (int i = 1; i <= 25; i++) EXPECT_FALSE(HighTable[i]);
  AltScores = {Rec(1, 77, 1, -2)};
  EXPECT_EQ(AltGraph(kX, kW, -2, 1, 0, 1), 77);
  EXPECT_EQ(ThisIsHigh, big);  // the online panel never changes it
  EXPECT_EQ(Highscores.size(), 2u);
}

TEST_F(Panel, UndrawnCallsChangeNoPanelState) {
  Fill(60, Rising);
  auto shown = Rec(1, 1, 9);
  drawscore = shown;
  GetTheLastOne = 1;
  // x 918 lies in the left scroll area and the button is down, yet with 0 as the last argument
  // nothing scrolls, holds or prunes.
  Point(VScrw - (kW + 32) + 5, GraphY());
  Button(true);
  Graph(kX, kW, 1, 1, 0, 0);
  EXPECT_EQ(fscroll, 0);
  EXPECT_EQ(HoldMe, 0);
  EXPECT_EQ(GetTheLastOne, 1);
  EXPECT_EQ(drawscore, shown);
  EXPECT_EQ(Highscores.size(), 60u);
  EXPECT_EQ(High, Highscores.back());
}

TEST_F(Panel, NewestPointAtTheRightEdgeEighteenApart) {
  auto recs = Fill(20, Rising);
  Draw();
  EXPECT_EQ(DrawCount[1], 18);  // records 1 to 18; record 19 would be at 932
  struct Case {
    int x, record;  // 0: nothing
  } cases[] = {{1256, 1}, {1248, 1}, {1247, 2}, {950, 18}, {941, 0}, {932, 0}};
  for (const Case& c : cases) {
    Point(c.x, GraphY());
    Draw();
    if (c.record)
      EXPECT_EQ(drawscore, recs[static_cast<size_t>(c.record - 1)]) << c.x;
    else
      EXPECT_FALSE(drawscore) << c.x;
  }
  // Scrolling 24 moves every point right by 24, so record 19 comes to 956 and record 1 to 1280.
  fscroll = 24;  // the newest point sits on the screen's edge and still counts
  Away();
  Draw();
  EXPECT_EQ(DrawCount[1], 19);
}

TEST_F(Panel, PointHeights) {
  // Height is score * 150 / best, truncated toward zero: -10 * 150 / 100 = -15 and 99 * 150 / 100
  // = 148.5, giving 148. The 128-bit expectations show the product does not overflow at INT64_MAX.
  EXPECT_EQ(GraphHeight(4711, 4711), 150);
  EXPECT_EQ(GraphHeight(0, 4711), 0);
  EXPECT_EQ(GraphHeight(-10, 100), -15);
  EXPECT_EQ(GraphHeight(99, 100), 148);  // truncated
  EXPECT_EQ(GraphHeight(INT64_MAX, 1), static_cast<__int128>(INT64_MAX) * 150);
  EXPECT_EQ(GraphHeight(INT64_MIN, -1), -static_cast<__int128>(INT64_MIN) * 150);
}

TEST_F(Panel, PointingBeatsHolding) {
  auto recs = Fill(20, Rising);
  // HoldMe 3 holds graph record 3; pointing at another record shows that one instead and leaves
  // HoldMe as it is.
  HoldMe = 3;
  Draw();
  EXPECT_EQ(drawscore, recs[2]);
  EXPECT_EQ(High, recs[2]);
  Point(1256 - 18 * 4, GraphY());  // record 5, older than the held one
  Draw();
  EXPECT_EQ(drawscore, recs[4]);
  Point(1256, GraphY());  // record 1, newer than the held one
  Draw();
  EXPECT_EQ(drawscore, recs[0]);
  EXPECT_EQ(HoldMe, 3);
  // A held record scrolled out of view stays shown.
  HoldMe = 19;
  Away();
  Draw();
  EXPECT_EQ(drawscore, recs[18]);
}

TEST_F(Panel, HoldingFollowsTheButtonAcrossColumns) {
  auto recs = Fill(20, Rising);
  Button(true);
  Point(1256 - 18 * 3, GraphY());
  Draw();
  // With the button down, the record under the pointer becomes the hold: x 1202 is record 4 and x
  // 1148 is record 7.
  EXPECT_EQ(HoldMe, 4);
  Point(1256 - 18 * 6, GraphY());
  Draw();
  EXPECT_EQ(HoldMe, 7);
  Button(false);
  Away();
  Draw();
  EXPECT_EQ(drawscore, recs[6]);
}

TEST_F(Panel, RequestToHoldTheNewest) {
  auto recs = Fill(5, Rising);
  // The request is used once: it holds record 1 and is cleared again.
  GetTheLastOne = 1;
  Draw();
  EXPECT_EQ(HoldMe, 1);
  EXPECT_EQ(GetTheLastOne, 0);
  EXPECT_EQ(drawscore, recs[0]);
}

TEST_F(Panel, ScrollAreasStepByEightWithinTheRange) {
  Point(VScrw - (kW + 32) + 1, GraphY());
  // Each call steps 8 up to a cap of 1000 (124 steps reach 992); the area at VScrw - 31 steps back
  // down and stops at 0.
  for (int i = 0; i < 124; i++) Draw();
  EXPECT_EQ(fscroll, 992);
  Draw();
  EXPECT_EQ(fscroll, 1000);
  Draw();
  EXPECT_EQ(fscroll, 1000);
  Point(VScrw - 31, GraphY());
  Draw();
  EXPECT_EQ(fscroll, 992);
  for (int i = 0; i < 200; i++) Draw();
  EXPECT_EQ(fscroll, 0);
}

TEST_F(Panel, PruningKeepsTheFiftyNewestAndTheTopTwentyFive) {
  // 70 records of the table: the 10 oldest score highest, the rest rise
  // towards the newest, so the top 25 are the 10 oldest and the 15 newest.
  std::vector<ScoreRef> recs;
  for (int i = 1; i <= 70; i++) {
    // Records 61 to 70 score 1061 to 1070 and the rest score 100 - i, so the top 25 are records 61
    // to 70 plus records 1 to 15; only records 51 to 60 fall outside both the fifty newest and the
    // top 25.
    recs.push_back(Rec(100000 - i, i > 60 ? 1000 + i : 100 - i));
    Highscores.push_back(recs.back());
  }
  // Another table's record, newer, sharing its stamp with record 55, which
  // goes: removal by value would have taken this one instead.
  auto twin = Rec(recs[54]->Timestamp, 1, 2);
  Highscores.insert(Highscores.begin(), twin);
  auto otherOld = Rec(1, 0, 3);
  Highscores.push_back(otherOld);

  Draw();
  ASSERT_EQ(Highscores.size(), 50u + 10u + 2u);
  EXPECT_EQ(Highscores.front(), twin);
  EXPECT_EQ(Highscores.back(), otherOld);
  for (int i = 1; i <= 70; i++) {
    const bool kept = std::find(Highscores.begin(), Highscores.end(), recs[static_cast<size_t>(i - 1)]) !=
                      Highscores.end();
    EXPECT_EQ(kept, i <= 50 || i > 60) << i;
  }
  // Nothing more goes on the next call.
  Draw();
  EXPECT_EQ(Highscores.size(), 62u);
}

TEST_F(Panel, PruningTheLastRecordLeavesNoRecordInHand) {
  // With 51 equal scores the oldest is outside the top 25 and beyond the fifty newest, so it goes,
  // and High, which held it, is left empty.
  Fill(51, Same);
  Draw();
  EXPECT_EQ(Highscores.size(), 50u);
  EXPECT_FALSE(High);
}

TEST_F(Panel, RowsAreSeventeenApartWithStrictEdges) {
  auto recs = Fill(5, Rising);  // rows: record 5 first, then 4, 3, ...
  struct Case {
    int x, y, row;  // 0: nothing
  } cases[] = {{1000, RowY(1), 0},     {1000, RowY(1) + 1, 1}, {1000, RowY(2), 1}, {1000, RowY(2) + 1, 2},
               {kX + 9, RowY(1) + 5, 0}, {kX + 10, RowY(1) + 5, 1}, {kX + 9 + kW, RowY(1) + 5, 0}};
  for (const Case& c : cases) {
    Point(c.x, c.y);
    Draw();
    if (c.row)
      EXPECT_EQ(drawscore, HighTable[c.row]) << c.x << "," << c.y;
    else
      EXPECT_FALSE(drawscore) << c.x << "," << c.y;
  }
  EXPECT_EQ(HighTable[1], recs[4]);
}

TEST_F(Panel, RowHoldAndPointer) {
  Fill(20, Rising);
  // Values above 1000 hold table row HoldMe - 1000; here the pointer on row 5 wins over the held
  // row 2.
  HoldMe = 1002;
  Point(1000, RowY(5) + 5);
  Draw();
  EXPECT_EQ(drawscore, HighTable[5]);
  HoldMe = 1005;
  Point(1000, RowY(2) + 5);
  Draw();
  EXPECT_EQ(drawscore, HighTable[2]);
  Button(true);
  Point(1000, RowY(3) + 5);
  Draw();
  EXPECT_EQ(HoldMe, 1003);
  Button(false);
  Away();
  Draw();
  EXPECT_EQ(drawscore, HighTable[3]);
  EXPECT_EQ(High, HighTable[3]);

  // A hold on a row the new table lacks shows nothing.
  HoldMe = 1020;
  // Twelve records fill only twelve rows, so a hold on row 20 finds nothing to show.
  Highscores.resize(12);
  Draw();
  EXPECT_FALSE(drawscore);
  EXPECT_EQ(High, Highscores.back());
}

TEST_F(Panel, BadgeIconsOfTheShownRecord) {
  auto r = Rec(1, 10);
  // Badges 5 has the bits for badges 1 and 3, so the shown record draws its point and two icons.
  r->Badges = 5;
  Highscores = {r};
  GameBadges = 16;
  HoldMe = 1001;
  Draw();
  EXPECT_EQ(DrawCount[1], 1 + 2);  // its point, badges 1 and 3
}

TEST_F(Panel, RowAndDetailTexts) {
  // Scores are padded to 12 characters and only the last 12 are kept; the sign of a negative score
  // stays in place.
  EXPECT_EQ(RowScore(4711), "000000004711");
  EXPECT_EQ(RowScore(1234567890123), "234567890123");
  EXPECT_EQ(RowScore(-5), "0000000000-5");
  const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcd";
  EXPECT_EQ(RowName(thirty), thirty.substr(0, 24));
  EXPECT_EQ(RowName("Ann"), "Ann");
  // 2026-12-14 13:05:09 as the game stamps it.
  const int64_t stamp = ((((int64_t(2026) * 12 + 12) * 31 + 14) * 24 + 13) * 60 + 5) * 60 + 9;
  EXPECT_EQ(DetailStamp(stamp), "14-12-2026, 13:05:09");
}

namespace {

// Pixels of a region that differ from a colour.
int CountOther(int x0, int y0, int w, int h, uint32_t colour) {
  const int pm = PlatGrabPixmap(x0, y0, w, h);
  int n = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) n += (PlatReadPixel(pm, x, y) & 0xFFFFFF) != colour;
  PlatFreePixmap(pm);
  return n;
}

// The same panel on the offscreen renderer, read back pixel by pixel.
class PanelPixels : public Panel {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(OpenTestScreen());
  }
  int32_t DrawOn(int32_t mode) {
    PlatCls();
    // A negative mode selects the online record list.
    return ScorePanel(mode < 0 ? AltScores : Highscores, kX, kW, mode, 1, 0, 1);
  }
};

}  // namespace

TEST_F(PanelPixels, DetailBoxAndItsCompletionMark) {
  auto r = Rec(1, 10);
  Highscores = {r};
  HoldMe = 1001;
  const int boxY = VScrh - 729;
  const uint32_t grey = ScreenPixel(kX + 300, boxY + 70);
  EXPECT_EQ(grey, 0u);  // nothing drawn yet
  DrawOn(1);
  const uint32_t box = ScreenPixel(kX + 300, boxY + 70);
  EXPECT_NE(box, 0u);
  EXPECT_EQ((box >> 16) & 255, box & 255);  // white at 0.6 over black: a grey
  const int markY = VScrh - 679 - 8;
  // The completion mark appears only when Best[30] is 1; at 0 or 2 the strip stays the box colour.
  EXPECT_EQ(CountOther(kX + 9, markY, 100, 16, box), 0);
  r->Best[30] = 2;
  DrawOn(1);
  EXPECT_EQ(CountOther(kX + 9, markY, 100, 16, box), 0);
  r->Best[30] = 1;
  DrawOn(1);
  EXPECT_GT(CountOther(kX + 9, markY, 100, 16, box), 20);

  AltScores = {Rec(1, 10, 1, -2)};
  DrawOn(-2);
  // Records of the online table get a green box, (125, 180, 125), in place of the grey one.
  EXPECT_EQ(ScreenPixel(kX + 300, boxY + 70), (125u << 16) | (180u << 8) | 125u);
}

TEST_F(PanelPixels, HistoryLineJoinsTheBestAndTheZeroPoint) {
  Highscores = {Rec(2, 100), Rec(1, 0)};
  DrawOn(1);
  // Best point at (1256, VScrh - 160), zero point at (1238, VScrh - 10); the
  // line between them takes the older point's colour (255, 80, 80) and
  // passes the middle height near x 1247.
  const uint32_t red = 0xFF5050;
  // At half the height the red line passes within 1245 to 1248, while the spans left and right of
  // it carry none of its colour.
  EXPECT_LT(CountOther(1245, VScrh - 85, 4, 1, red), 4);
  EXPECT_EQ(CountOther(1230, VScrh - 85, 14, 1, red), 14);
  EXPECT_EQ(CountOther(1250, VScrh - 85, 14, 1, red), 14);
  // The graph's top line runs in dark blue across the panel.
  EXPECT_LT(CountOther(kX + 50, VScrh - 161, 1, 2, 0x000050), 2);
}
