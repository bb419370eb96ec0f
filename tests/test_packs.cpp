// Level packs: the two line forms, the level scan, PutLevel, the line copy
// and the working copies, against small fixture packs in a scratch tree
// laid out like the run folder (Files/003 current, Levels beside Files).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/debuglog.h"
#include "framework/feed.h"
#include "framework/keptfiles.h"
#include "framework/random.h"
#include "framework/state.h"
#include "game/game.h"
#include "game/level.h"
#include "game/packs.h"
#include "platform/files.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

class PackTree : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetKeptFiles();
    ForgetWorkingCopy();
    PlatMakeDir("Levels");
    ASSERT_TRUE(MakeGameFolders());
  }
  std::string Pack(const std::string& name) { return ReadAll("../../Levels/" + name + ".txt"); }
  void SetPack(const std::string& name, const std::string& bytes) {
    WriteAll("../../Levels/" + name + ".txt", bytes);
  }
  ScopedTempDir dir;
};

const std::string TwoWorlds =
    "// a pack\r\n"
    "if (grp==1) {\r\n"
    "    case 1: strcpy(LevDat,\"1340\"); break;\r\n"
    "    case 2: strcpy(LevDat,\"2340\"); break;\r\n"
    "}\r\n"
    "if (grp==2) {\r\n"
    "    case 1: strcpy(LevDat,\"6340\"); break;\r\n"
    "    case 5: strcpy(LevDat,\"A340\"); break;\r\n"
    "}\r\n";

}  // namespace

TEST(PackLines, GroupNumbers) {
  struct Case {
    std::string line;
    int32_t group;
  } cases[] = {
      {"if (grp==1) {", 1},     {"(grp==20)", 20},     {"(grp==999", 999},
      {"(grp==1234)", 123},     {"(grp== 12)", 12},    {"(grp==  12)", 1},
      {"(grp==   12)", 0},      {"(grp==", 0},         {"(grp==-7)", -7},
      {"(grp==+5)", 5},         {"(grp==$1F", 31},     {"(grp==%11", 3},
      {"(grp==\t\t9", 9},       {"x (grp==4 (grp==5", 4},
  };
  for (const Case& c : cases) {
    int32_t g = -99;
    EXPECT_TRUE(PackGroupLine(c.line, g)) << c.line;
    EXPECT_EQ(g, c.group) << c.line;
  }
  int32_t g = 5;
  EXPECT_FALSE(PackGroupLine("(grp=1)", g));
  EXPECT_EQ(g, 5);
}

TEST(PackLines, ScanFindsGroupAndPlace) {
  struct Case {
    int32_t L;
    std::string text;
  } cases[] = {{1, "1340"}, {2, "2340"}, {3, ""}, {6, "6340"}, {10, "A340"}, {100, ""}, {101, ""}};
  for (const Case& c : cases) EXPECT_EQ(ScanLevel(TwoWorlds, c.L), c.text) << c.L;
}

TEST(PackLines, ScanRules) {
  // The last matching line wins, even across repeated group blocks, and a
  // marker followed by a further digit still matches.
  EXPECT_EQ(ScanLevel("(grp==1)\ncase 1: \"a\"\n(grp==1)\ncase 12: \"b\"\n", 1), "b");
  // Lines before the first group line never match.
  EXPECT_EQ(ScanLevel("case 1: \"a\"\n", 1), "");
  // A line holding both markers is a level line of its own group.
  EXPECT_EQ(ScanLevel("(grp==2) case 3: \"both\"\n", 8), "both");
  // No quote: the trimmed line; one quote: the rest; two side by side: "".
  EXPECT_EQ(ScanLevel("(grp==1)\n  case 1: x  \n", 1), "case 1: x");
  EXPECT_EQ(ScanLevel("(grp==1)\ncase 1: \"rest of it \n", 1), "rest of it");
  EXPECT_EQ(ScanLevel("(grp==1)\ncase 1: \"\"\n", 1), "");
  EXPECT_EQ(ScanLevel("", 1), "");
}

TEST(PackLines, LineCopy) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", "\r\n"},
      {"a\r\nb\r\n", "a\r\nb\r\n"},
      {"a\nb", "a\r\nb\r\n"},
      {"a\r\n\r\n", "a\r\n\r\n"},
      {"x\ry\n", "xy\r\n"},
      {std::string("ab\0cd\n", 6), "ab\r\ncd\r\n"},
      {"\xA3\xFF\n", "\xA3\xFF\r\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(CopyLines(c.in), c.out);
}

// A level save replaces a level line whole, so a line holding a level line
// and more (another level or group line run into it) cannot be told apart.
// Only the lines a save of some level 1 to 100 replaces count: a line before
// the first group line, in a group no level belongs to or with no level
// marker 1 to 5 is never written, whatever it holds.
TEST(PackLines, LinesApartOrRunTogether) {
  std::string crOnly = TwoWorlds, lfOnly = TwoWorlds;
  for (size_t at; (at = crOnly.find("\r\n")) != std::string::npos;) crOnly.erase(at + 1, 1);
  for (size_t at; (at = lfOnly.find("\r\n")) != std::string::npos;) lfOnly.erase(at, 1);
  struct Case {
    std::string bytes;
    bool apart;
  } cases[] = {
      {TwoWorlds, true},
      {lfOnly, true},
      {"", true},
      {crOnly, false},
      {"(grp==1)\rcase 1: \"a\"\r", false},
      {"(grp==1) case 1: \"a\"\n", false},
      {"(grp==1)\ncase 1: \"a\" case 2: \"b\"\n", false},
      {"(grp==1)\ncase 1: \"a\"\r// my note\r\n", false},
      {"(grp==1)\ncase 3: \"a\"\r\r\n", true},
      {"(grp==1) (grp==2)\r// no level here\ncase 5: \"a\"", true},
      {std::string("(grp==1)") + '\0' + "case 1: \"a\"" + '\0' + "case 2: \"b\"", true},
      // Free lines: before the first group line, in groups 0, below 0 and
      // past 20 (set by a line of their own or by the line itself), and
      // lines whose "case " is followed by no digit 1 to 5.
      {"My notes: case 1 is easy, case 5 is hard\r\n(grp==1)\r\ncase 1: \"a\"\r\n", true},
      {"case 1 case 2 (grp== case 3\r\n(grp==1)\r\ncase 1: \"a\"\r\n", true},
      {"old\rcase 4: \"x\"\rcase 5: \"y\"\r\n(grp==1)\r\ncase 1: \"a\"\r\n", true},
      {TwoWorlds + "(grp==21)\r\ncase 1: \"x\" case 2: \"y\"\r\n", true},
      {TwoWorlds + "if (grp==21) { case 1: \"x\" }\r\ncase 2\rcase 3\r\n", true},
      {TwoWorlds + "(grp==0)\r\ncase 1: \"x\" case 2: \"y\"\r\n", true},
      {TwoWorlds + "(grp==-3)\r\ncase 3 (grp==-3) case 4\r\n", true},
      {TwoWorlds + "(grp==1)\r\n// case x, case 0, case 6 to case 9, case (grp==1)\r\n", true},
      {TwoWorlds + "(grp==2)\r\nCase 1\rcase\t2 case 0 case 9\r\n", true},
      // A level line past them still counts.
      {"note: case 1, case 2\r\n(grp==21)\r\ncase 1 case 2\r\n(grp==20)\r\ncase 5: \"a\" case 4\r\n", false},
      {"(grp==0)\r\ncase 1 case 2\r\n(grp==3)\r\ncase 2: \"a\"\rcase 9\r\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(PackLinesApart(c.bytes), c.apart) << c.bytes;
}

TEST_F(PackTree, GetLevReadsTheWorkingCopyAndPads) {
  SetPack("WIP", TwoWorlds);
  level = 6;
  GetLev("WIP", 6);
  EXPECT_EQ(levdat, PadLevel("6340"));
  EXPECT_EQ(GridAt(3, GKind), 6);
  // Past the last world, and from a missing pack: an empty level.
  level = 101;
  GetLev("WIP", 101);
  EXPECT_EQ(levdat, std::string(117, ' '));
  GetLev("Nothing here", 1);
  EXPECT_EQ(levdat, std::string(117, ' '));
  EXPECT_EQ(px, 472.0f);
}

TEST_F(PackTree, PutLevelReplacesEveryLineOfTheLevel) {
  SetPack("WIP",
          "(grp==1)\n  case 2: old \"x\" tail\n(grp==2)\ncase 2: \"keep\"\n(grp==1)\ncase 2: \"y\"");
  levdat = std::string(101, 'Q') + "dropped";
  PutLevel("WIP", 2);
  const std::string line = "                case 2: strcpy(LevDat,\"" + std::string(101, 'Q') + "\"); break;";
  const std::string want =
      "(grp==1)\r\n" + line + "\r\n(grp==2)\r\ncase 2: \"keep\"\r\n(grp==1)\r\n" + line + "\r\n";
  EXPECT_EQ(Pack("WIP"), want);
  EXPECT_EQ(Pack("WIPb"), want);
  EXPECT_EQ(levdat, std::string(101, 'Q') + "dropped");
  // Round trip: the stored string reads back as its first 101 characters.
  EXPECT_EQ(ScanLevel(Pack("WIP"), 2), std::string(101, 'Q'));
}

TEST_F(PackTree, PutLevelNeverAddsALine) {
  SetPack("WIP", TwoWorlds);
  levdat = "short";
  PutLevel("WIP", 4);
  EXPECT_EQ(Pack("WIP"), TwoWorlds);
  SetPack("WIP", "");
  PutLevel("WIP", 1);
  EXPECT_EQ(Pack("WIP"), "\r\n");
  // A short levdat is stored as it is, the quote right after it.
  SetPack("WIP", TwoWorlds);
  PutLevel("WIP", 1);
  EXPECT_NE(Pack("WIP").find("case 1: strcpy(LevDat,\"short\"); break;\r\n"), std::string::npos);
}

TEST_F(PackTree, SavesInOneRewriteEndAsOneAfterAnother) {
  // Repeated and missing levels, a line of two groups, text past 101
  // characters, a pack with no final line end, and a text holding a group
  // marker, whose line runs two together and stops the save after it.
  const std::string pack = TwoWorlds + "(grp==3)\ncase 1: \"z\"\r\n(grp==1) (grp==3)\ncase 2: \"again\"";
  const std::vector<std::pair<int32_t, std::string>> saves = {
      {1, "1340"}, {6, std::string(120, 'K')}, {1, "2450"},     {11, ""},
      {4, "none"}, {10, "A999"},                {2, "(grp==2)"}, {2, "last"}};
  SetPack("WIP", pack);
  for (const auto& s : saves) {
    levdat = s.second;
    PutLevel("WIP", s.first);
  }
  const std::string oneByOne = Pack("WIP");
  SetPack("WIP", pack);
  SetPack("WIPb", "");
  levdat = "untouched";
  PutLevels("WIP", saves);
  EXPECT_EQ(Pack("WIP"), oneByOne);
  EXPECT_EQ(Pack("WIPb"), oneByOne);
  EXPECT_EQ(oneByOne.find("last"), std::string::npos);
  EXPECT_EQ(levdat, "untouched");
}

TEST_F(PackTree, UnreadablePackLeavesEveryFileAlone) {
  SetPack("WIPb", "scratch");
  levdat = "1340";
  PutLevel("Missing", 1);
  EXPECT_EQ(Pack("WIPb"), "scratch");
  EXPECT_EQ(PlatFileType("../../Levels/Missing.txt"), 0);

  SetPack("WIP", "working");
  Temporise("Missing");
  EXPECT_EQ(Pack("WIP"), "working");
  SetPack("My Levels", "mine");
  PlatDeleteFile("../../Levels/WIP.txt");
  Rockerise("My Levels");
  EXPECT_EQ(Pack("My Levels"), "mine");
}

// The working copy of a pack whose lines run together takes no level save,
// and goes back into no pack, even where the copy's own lines (a CR dropped)
// no longer show it; the feed and the log name the pack once.
TEST_F(PackTree, APackWhoseLinesRunTogetherTakesNoSave) {
  const std::string mine = "(grp==1)\r\ncase 1: \"1340\"\r// my first level\r\n";
  SetPack("My Levels", mine);
  DebugOpen("../Debug.txt");
  comments.clear();
  Temporise("My Levels");
  const std::string working = Pack("WIP");
  ASSERT_EQ(ScanLevel(working, 1), "1340");
  levdat = "2450";
  PutLevel("WIP", 1);
  PutLevels("WIP", {{1, "2450"}, {2, "2450"}});
  Rockerise("My Levels");
  EXPECT_EQ(Pack("My Levels"), mine);
  EXPECT_EQ(Pack("WIP"), working);
  EXPECT_EQ(PlatFileType("../../Levels/WIPb.txt"), 0);
  EXPECT_EQ(FeedTexts(), std::vector<std::string>{"Levels/My Levels.txt not saved: its lines run together"});
  DebugClose();
  EXPECT_EQ(LinesWith("../Debug.txt", "../../Levels/My Levels.txt holds a level line run together"), 1);
  // Mended, the pack saves again.
  SetPack("My Levels", TwoWorlds);
  Temporise("My Levels");
  PutLevel("WIP", 1);
  Rockerise("My Levels");
  EXPECT_EQ(ScanLevel(Pack("My Levels"), 1), "2450");
  EXPECT_EQ(FeedTexts().size(), 1u);
  comments.clear();
}

TEST_F(PackTree, CopiesAreByteForByteOnceInCrLf) {
  SetPack("My Levels", "a\nb");
  Temporise("My Levels");
  EXPECT_EQ(Pack("WIP"), "a\r\nb\r\n");
  SetPack("WIP", TwoWorlds);
  Rockerise("My Levels");
  EXPECT_EQ(Pack("My Levels"), TwoWorlds);
  Temporise("My Levels");
  EXPECT_EQ(Pack("WIP"), TwoWorlds);
}

TEST_F(PackTree, WorkingCopyForPlayAndForTheEditor) {
  WriteAll("blank.txt", "(grp==1)\ncase 1: \"blank\"\n");
  SetPack("Pelmora", TwoWorlds);
  // A missing player's pack is made from the template, in play too.
  PrepareWorkingCopy(1);
  EXPECT_EQ(Pack("My Levels"), "(grp==1)\r\ncase 1: \"blank\"\r\n");
  EXPECT_EQ(Pack("WIP"), TwoWorlds);
  PrepareWorkingCopy(0);
  EXPECT_EQ(Pack("WIP"), "(grp==1)\r\ncase 1: \"blank\"\r\n");
  // An empty player's pack stays; the editor then works on one empty line.
  SetPack("My Levels", "");
  PrepareWorkingCopy(0);
  EXPECT_EQ(Pack("My Levels"), "");
  EXPECT_EQ(Pack("WIP"), "\r\n");
}
