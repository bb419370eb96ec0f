// The built-in level pack as it ships in the run folder: its line forms, the
// obstacle kinds it uses, and every level proved playable by the level
// checker (one test per world, so the worlds can run side by side).
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/state.h"
#include "framework/tables.h"
#include "game/levelcheck.h"
#include "game/packs.h"
#include "platform/files.h"
#include "support/testutil.h"

namespace {

constexpr int FairWindow = 3;

std::string ShippedPack() { return ReadAll(RunDir() + "/Levels/" + GameName1 + ".txt"); }

// Pads a 101-character level text to 104 so that all 26 four-character cells can be read by index;
// the last cell, cell 25, spans positions 100 to 103.
std::string Padded(const std::string& text) { return text + std::string(104 - text.size(), ' '); }

TEST(LevelPack, EveryWorldAndLevelInTheExactLineForms) {
  const std::string bytes = ShippedPack();
  ASSERT_FALSE(bytes.empty());
  std::set<int> groups;
  int group = 0, lines = 0;
  for (const std::string& line : PlatSplitLines(bytes)) {
    int32_t g = 0;
    if (PackGroupLine(line, g)) {
      // A group header must match this exact indented form, and each group number may appear only
      // once.
      EXPECT_EQ(line, "        if (grp==" + std::to_string(g) + ") {");
      EXPECT_TRUE(groups.insert(g).second) << "group " << g << " twice";
      group = g;
      continue;
    }
    // A line is checked against level slots 1 to 5, and each slot it matches adds to the level
    // count.
    for (int k = 1; k <= 5; k++) {
      if (!PackLevelLine(line, k)) continue;
      lines++;
      const std::string head = "                case " + std::to_string(k) + ": strcpy(LevDat,\"";
      const std::string tail = "\"); break;";
      // The level data between the head and the tail is always 101 characters long, the same
      // length ScanLevel returns in the next test.
      ASSERT_EQ(line.size(), head.size() + 101 + tail.size()) << line;
      EXPECT_EQ(line.substr(0, head.size()), head);
      EXPECT_EQ(line.substr(line.size() - tail.size()), tail);
      // A level line before any group header would leave group at 0 and fail this check.
      EXPECT_GE(group, 1);
    }
  }
  // There must be 20 groups numbered 1 to 20, holding five levels each, for 100 level lines in
  // all.
  EXPECT_EQ(groups.size(), 20u);
  EXPECT_EQ(*groups.begin(), 1);
  EXPECT_EQ(*groups.rbegin(), 20);
  EXPECT_EQ(lines, 100);
}

TEST(LevelPack, CellsAreWellFormedAndEveryKindAppears) {
  const std::string bytes = ShippedPack();
  const std::string kinds = "123456789ABCDEFGHIJKLMN";
  std::set<char> used;
  for (int L = 1; L <= 100; L++) {
    const std::string text = ScanLevel(bytes, L);
    ASSERT_EQ(text.size(), 101u) << "level " << L;
    const std::string cells = Padded(text);
    int count = 0;
    for (int c = 0; c < 26; c++) {
      // A cell is a kind character followed by three characters, each a digit or a space; a cell
      // that starts with a space is empty and skipped.
      const char k = cells[4 * c];
      if (k == ' ') continue;
      count++;
      EXPECT_NE(kinds.find(k), std::string::npos) << "level " << L << " cell " << c;
      used.insert(k);
      for (int i = 1; i < 4; i++) {
        const char d = cells[4 * c + i];
        EXPECT_TRUE(d == ' ' || (d >= '0' && d <= '9')) << "level " << L << " cell " << c;
      }
    }
    EXPECT_GE(count, 1) << "level " << L << " is empty";
  }
  for (char k : kinds) EXPECT_EQ(used.count(k), 1u) << "kind " << k << " never appears";
}

class PackWorld : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { SetControlAndSettingsDefaults(); }
};

TEST_P(PackWorld, EveryLevelCanBeFinishedFairly) {
  const std::string bytes = ShippedPack();
  const int world = GetParam();
  // World w covers levels 5w-4 to 5w, so world 3 checks levels 11 to 15.
  for (int L = 5 * world - 4; L <= 5 * world; L++) {
    const LevelCheckResult r = CheckPackLevel(bytes, L);
    SCOPED_TRACE(CheckTableRow(r));
    ASSERT_TRUE(r.present);
    ASSERT_TRUE(r.solvable);
    if (L <= 20) {
      EXPECT_FALSE(r.jumps) << "the jump opens after level 20";
    }
    EXPECT_GE(r.window, FairWindow);
    // The route found is a proof of its own: played again from the start it
    // reaches the end without a hit.
    EXPECT_EQ(ReplayRoute(ScanLevel(bytes, L), L, r.route), 1);
  }
}

// Range excludes its upper bound, so this runs worlds 1 to 20.
INSTANTIATE_TEST_SUITE_P(Worlds, PackWorld, ::testing::Range(1, 21));

}  // namespace
