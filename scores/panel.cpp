/*
 * Draws a panel for one table of a score list (records of one mode, level and flags): a history
 * graph in list order, the 25 best as rows, and a detail box. RankTable fills HighTable and the
 * graph's scale. DrawHistory plots, selects and prunes; TableRows lists the rows; DetailBox shows
 * drawscore, which the graph or the rows choose. The globals carry the held choice and the scroll
 * from frame to frame.
 */
#include "scores/panel.h"

#include <algorithm>
#include <cstddef>

#include "framework/draw.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/timedate.h"
#include "platform/input.h"
#include "scores/badges.h"
#include "framework/media.h"

// The held choice: n for the table's nth record in the graph, 1000 + n for row n. It picks
// drawscore only when nothing is hovered.
int32_t HoldMe = 0;
int32_t fscroll = 0;
// When 1, the next drawn graph holds the table's first record in list order.
int32_t GetTheLastOne = 0;
ScoreRef drawscore;

namespace {

constexpr int kRows = 25;
constexpr int kPruneFrom = 51;  // the 50 newest of a table are always kept
constexpr int kPointStep = 18;
constexpr int kGraphHeight = 150;

bool InTable(const Scores& r, int32_t mode, int32_t level, int32_t flags) {
  return r.Level == level && r.GameMode == mode && r.GameFlags == flags;
}

int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v))); }

bool InTopTable(const Scores* r) {
  for (int i = 1; i <= kRows; i++)
    if (HighTable[i].get() == r) return true;
  return false;
}

// A colour channel worked out in wide arithmetic, clamped as SetCol would.
float Channel(__int128 v) { return static_cast<float>(std::clamp<__int128>(v, 0, 255)); }

// Backing, history points, selection, pruning and the scroll areas.
void DrawHistory(ScoreList& list, int32_t x, int32_t width, int32_t mode, int32_t level, int32_t flags,
                 int32_t tableMax, int32_t newestX) {
  const int32_t bottom = VScrh - 10, top = VScrh - 10 - kGraphHeight;
  ResetDraw();
  SetCol(0, 0, 0, 0.6f);
  PlatDrawRect(x + 7, VScrh - 585, width + 2, 575);
  SetCol(0, 0, 80, 1);
  PlatDrawLine(x + 7, top, VScrw - 8, top);

  drawscore.reset();
  int32_t n = 0, pointX = newestX, prevX = 0, prevY = 0;
  for (size_t i = 0; i < list.size();) {
    const ScoreRef r = list[i];
    if (!r || !InTable(*r, mode, level, flags)) {
      i++;
      continue;
    }
    n++;
    if (GetTheLastOne == 1) {
      HoldMe = n;
      GetTheLastOne = 0;
    }
    if (n == HoldMe && !drawscore) drawscore = r;
    const bool prune = n >= kPruneFrom && !InTopTable(r.get());
    // Points run leftwards 18 pixels apart from newestX and stop at the backing's edge; records
    // past that are still counted, can still be held and are still pruned.
    if (pointX > x + 1) {
      const __int128 q = GraphHeight(r->Score, tableMax);
      const int32_t pointY = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned __int128>(bottom - q)));
      SetCol(Channel(255 - q), 255, 80, 1);
      drawimg(CommonIconsF, pointX - 8, pointY - 8, 7, 1);
      SetCol(255, Channel(80 + q), 80, 1);
      // prevY is 0 only before the first point, so that point draws no joining line.
      if (prevY != 0) PlatDrawLine(pointX, pointY, prevX, prevY);
      SetCol(0, 0, 0, 0.3f);
      PlatDrawLine(pointX - 9, top, pointX - 9, VScrh - 11);
      prevX = pointX;
      prevY = pointY;
      if (Mousein(pointX - 9, top, 19, kGraphHeight)) {
        drawscore = r;
        if (PlatMouseDown(1)) HoldMe = n;
      }
      if (drawscore == r) {
        SetCol(255, 255, 255, 0.3f);
        PlatDrawRect(pointX - 9, top, 19, kGraphHeight);
      }
      pointX -= kPointStep;
    }
    if (prune) {
      // Removed by identity: another record with the same time stamp stays.
      list.erase(list.begin() + static_cast<ptrdiff_t>(i));
      if (High == r) High.reset();
    } else {
      i++;
    }
  }

  // Hovering a strip 64 wide near the table's right edge moves the graph right 8 a frame, up to
  // 1000; hovering the last 32 pixels moves it back towards 0. newestX was taken before, so the
  // change shows from the next panel.
  if (Mousein(VScrw - (width + 32), top, 64, kGraphHeight) && fscroll < 1000) fscroll += 8;
  if (Mousein(VScrw - 32, top, 62, kGraphHeight) && fscroll > 0) fscroll -= 8;
}

// A name drawn from x + 9 and a score ending at x + width + 1 share a line
// (or lines close enough to touch): the room the name has short of the score.
int32_t NameRoom(const std::string& score, int32_t width) {
  constexpr int32_t kGap = 12;
  // Example: width 300 and a score 96 wide leave 300 - 8 - 96 - 12 = 184, never less than 1.
  return std::max(1, width - 8 - PlatTextWidth(score) - kGap);
}

// Rows of the table; the result and ThisIsHigh in every call.
int32_t TableRows(int32_t x, int32_t width, int32_t mode, int32_t draw) {
  PlatSetFont(Font[3]);
  int32_t result = 0;
  bool first = true;
  for (int n = 1; n <= kRows; n++) {
    const ScoreRef R = HighTable[n];
    if (!R) continue;
    // The first filled row holds the best score. Its low 32 bits are the result, and ThisIsHigh
    // takes it only for a mode of 0 or more.
    if (first) {
      result = Low32(R->Score);
      if (mode >= 0) ThisIsHigh = R;
      first = false;
    }
    if (!draw) continue;
    const int32_t rowTop = VScrh - 589 + 17 * (n - 1);
    // A held row counts only when the graph chose nothing this frame; hovering a row overrides
    // either.
    if (HoldMe == 1000 + n && !drawscore) drawscore = R;
    SetCol(255, 255, 255, 1);
    if (Mousein(x + 9, rowTop, width, 18)) {
      drawscore = R;
      if (PlatMouseDown(1)) HoldMe = 1000 + n;
    }
    const std::string shown = RowScore(R->Score);
    Text(x + 9, rowTop, CutToWidth(RowName(R->Name), NameRoom(shown, width)), 0, 0);
    Text(x + width + 1, rowTop, shown, 2, 0);
    if (drawscore == R) {
      SetCol(255, 255, 255, 0.3f);
      PlatDrawRect(x + 9, rowTop, width, 17);
    }
  }
  return result;
}

void DetailBox(int32_t x, int32_t width, int32_t mode) {
  if (drawscore) {
    const ScoreRef S = drawscore;
    High = S;
    if (mode < 0)
      SetCol(125, 180, 125, 1);
    else
      SetCol(255, 255, 255, 0.6f);
    PlatDrawRect(x + 3, VScrh - 729, width, 140);
    PlatSetFont(Font[1]);
    SetCol(80, 80, 0, 1);
    const std::string shown = std::to_string(S->Score);
    // The box shows the whole name: short of the score when it fits there,
    // else shrunk to fit the box's width and clear above the score's line.
    if (PlatTextWidth(S->Name) <= NameRoom(shown, width - 6))
      Text(x + 9, VScrh - 725, S->Name, 0, 0);
    else
      TextWithin(x + 9, VScrh - 725, S->Name, width - 10, 20);
    SetCol(0, 0, 80, 1);
    Text(x + width + 1, VScrh - 704, shown, 2, 0);
    PlatSetFont(Font[4]);
    SetCol(0, 80, 0, 1);
    if (S->Best[30] == 1) Text(x + 9, VScrh - 679, "Complete!", 0, 1);
    SetCol(0, 0, 0, 1);
    PlatSetFont(Font[3]);
    Text(x + 9, VScrh - 593, DetailStamp(S->Timestamp), 0, 2);
    SetSize(0.28f, 0.28f);
    SetCol(255, 255, 255, 1);
    const int32_t slots = GameBadges;
    for (int32_t k = 1; k <= slots; k++)
      if (GetFlag(S->Badges, k) == 1) drawimg(BadgeIcons, x + 11 + 20 * (k - 1), VScrh - 639, k - 1, 1);
    SetSize(1, 1);
  }
  // Cleared even when nothing is shown, so the request lasts for one drawn panel.
  GetTheLastOne = 0;
}

}  // namespace

std::string RowName(const std::string& name) { return Left(name, 24); }
// Example: 42 gives 000000000042.
std::string RowScore(int64_t score) { return Right("000000000000" + std::to_string(score), 12); }
std::string DetailStamp(int64_t stamp) { return StampDate(stamp) + ", " + StampTime(stamp); }

// Example: 500 against a best of 1000 gives 75 of the 150 pixels.
__int128 GraphHeight(int64_t score, int32_t tableMax) {
  return static_cast<__int128>(score) * kGraphHeight / (tableMax == 0 ? 1 : tableMax);
}

int32_t RankTable(const ScoreList& list, int32_t mode, int32_t level, int32_t flags) {
  for (int i = 1; i <= kRows; i++) HighTable[i].reset();
  int32_t tableMax = 0;
  for (const ScoreRef& r : list) {
    if (!r || !InTable(*r, mode, level, flags)) continue;
    if (r->Score > static_cast<int64_t>(tableMax)) tableMax = Low32(r->Score);
    // The lowest entry with a strictly lower score, else the first empty one.
    int lower = 0, empty = 0;
    // The rows are kept best first, so lower ends at the first row r beats and empty at the first
    // free row. An equal score does not beat, so of ties the one earlier in the list stays above.
    for (int i = kRows; i >= 1; i--) {
      if (!HighTable[i])
        empty = i;
      else if (HighTable[i]->Score < r->Score)
        lower = i;
    }
    const int slot = lower ? lower : empty;
    if (!slot) continue;
    // Example: rows 900 and 700 with a record of 800 give slot 2; 700 moves to row 3, and row 25
    // falls off.
    for (int i = kRows; i > slot; i--)
      if (HighTable[i - 1]) HighTable[i] = HighTable[i - 1];
    HighTable[slot] = r;
  }
  // The walks leave the shared record in hand at the list's last record.
  if (!list.empty()) High = list.back();
  return tableMax == 0 ? 1 : tableMax;
}

int32_t ScorePanel(ScoreList& list, int32_t x, int32_t width, int32_t mode, int32_t level, int32_t flags,
                   int32_t draw) {
  draw = draw != 0 ? 1 : 0;
  const int32_t newestX = VScrw - 24 + fscroll;
  // RankTable must come first, as pruning keeps the records in the rows and the graph scales by
  // its result. DrawHistory clears drawscore before the rows and the box use it.
  const int32_t tableMax = RankTable(list, mode, level, flags);
  if (draw) DrawHistory(list, x, width, mode, level, flags, tableMax, newestX);
  // The rows run even when nothing is drawn, for the result: 0 when the table is empty.
  const int32_t result = TableRows(x, width, mode, draw);
  if (draw) DetailBox(x, width, mode);
  return result;
}

int32_t Graph(int32_t x, int32_t width, int32_t mode, int32_t level, int32_t flags, int32_t draw) {
  return ScorePanel(Highscores, x, width, mode, level, flags, draw);
}

int32_t AltGraph(int32_t x, int32_t width, int32_t mode, int32_t level, int32_t flags, int32_t draw) {
  return ScorePanel(AltScores, x, width, mode, level, flags, draw);
}
