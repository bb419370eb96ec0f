#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "framework/keptfiles.h"
#include "framework/debuglog.h"
#include "framework/textentry.h"
#include "platform/files.h"
#include "scores/scorefile.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "support/testutil.h"

namespace {

// A fresh run in an empty folder: nothing read yet, empty list and log-in.
class ScoreFile : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetKeptFiles();
    GetUniqueKey();
    Highscores.clear();
    ForgetScoresLoaded();
    RegName = RegPass = "";
    MyName = "Player";
    DebugOpen(tmp.path() + "Debug.txt");
  }
  void TearDown() override {
    DebugClose();
    Highscores.clear();
    ForgetScoresLoaded();
  }
  // Loads as a new run would.
  void Reload() {
    Highscores.clear();
    ForgetScoresLoaded();
    LoadScores();
  }
  std::string Log() {
    DebugClose();
    std::string log = ReadAll(tmp.path() + "Debug.txt");
    DebugOpen(tmp.path() + "Debug2.txt");
    return log;
  }
  ScopedTempDir tmp;
};

std::string RecordLine(int64_t score, const std::string& name, int64_t stamp, int32_t level = 3) {
  return Scramble(std::to_string(score) + "|" + name + "|0|" + std::to_string(stamp) + "|" +
                      std::to_string(level) + "|1|0|0" + RecordSeparator + "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|1",
                  "");
}

// A game of Ann's: 1520 points, world 3, mode 1.
std::shared_ptr<Scores> AnnsGame(int64_t stamp) {
  auto a = std::make_shared<Scores>();
  a->Score = 1520;
  a->Name = "Ann";
  a->Timestamp = stamp;
  a->Level = 3;
  a->GameMode = 1;
  return a;
}

std::string Account(const std::string& name, const std::string& pass) {
  return Scramble(name + "|" + pass, RegKey);
}

std::string Lines(std::initializer_list<std::string> lines) {
  std::string out;
  for (const std::string& l : lines) PlatAppendLine(out, l);
  return out;
}

}  // namespace

TEST_F(ScoreFile, SavedRecordsComeBackWithEveryField) {
  RegName = "sheep";
  RegPass = "baa";
  auto a = AnnsGame(63900000000);
  a->Best[1] = 11;
  a->Best[30] = 1;
  auto b = std::make_shared<Scores>();
  *b = *a;
  b->Name = "Editor";
  b->Score = -5;
  b->Timestamp = 63900000500;
  b->GameMode = 0;
  b->Badges = 5;
  b->GameFlags = 2;
  b->Quit = 1;
  auto online = std::make_shared<Scores>();
  online->Timestamp = 63900000900;
  online->GameMode = -2;
  Highscores = {a, online, b};
  SaveScores();

  Reload();
  EXPECT_EQ(RegName, "sheep");
  EXPECT_EQ(RegPass, "baa");
  ASSERT_EQ(Highscores.size(), 2u);
  const Scores& first = *Highscores[0];
  EXPECT_EQ(first.Name, "Editor");
  EXPECT_EQ(first.Score, -5);
  EXPECT_EQ(first.GameMode, 0);
  EXPECT_EQ(first.Badges, 5);
  EXPECT_EQ(first.GameFlags, 2);
  EXPECT_EQ(first.Quit, 1);
  const Scores& second = *Highscores[1];
  EXPECT_EQ(second.Name, "Ann");
  EXPECT_EQ(second.Score, 1520);
  EXPECT_EQ(second.Timestamp, 63900000000);
  EXPECT_EQ(second.Level, 3);
  EXPECT_EQ(second.Best[1], 11);
  EXPECT_EQ(second.Best[30], 1);
  EXPECT_EQ(MyName, "Editor");  // the first record line, the newest
}

// Names holding "|" as the name entry takes them: each record, added as the
// game adds a finished game's, comes back from the file with its name as
// typed (blanks at either end trimmed, cut to 255 characters, codes below 32
// dropped, as for any name) and every other field in place.
TEST_F(ScoreFile, NamesWithBarsComeBackAsTyped) {
  const std::string n254(254, 'n'), n255(255, 'n');
  struct Case {
    std::string typed, read;
  } cases[] = {
      {"Al|ce", "Al|ce"},
      {"|", "|"},
      {"|Ann", "|Ann"},
      {"Ann|", "Ann|"},
      {"||a|||b||", "||a|||b||"},
      {" | ", "|"},
      {"a|\x1C|b\x1C", "a||b"},             // the file's own form of "|" is no name's
      {"\x1B|\x1D", "|"},
      {"_|%|\\|\xFC|\xA3", "_|%|\\|\xFC|\xA3"},  // no other byte stands for "|"
      {"Al_ce", "Al_ce"},                 // not the same name as "Al|ce"
      {"Alce", "Alce"},
      {n254 + "|", n254 + "|"},            // "|" the 255th character: kept
      {n255 + "|", n255},                  // the 256th: cut
      {n254 + "||", n254 + "|"},
  };
  const int count = static_cast<int>(sizeof cases / sizeof cases[0]);
  LoadScores();  // no file yet: from here on every added record is written
  for (int i = 0; i < count; i++) {
    auto r = std::make_shared<Scores>();
    r->Name = cases[i].typed;
    r->Score = 1000 + i;
    r->Badges = 1 + i;
    r->Timestamp = 63900000000 + 10 * i;
    r->Level = 1 + i % 20;
    r->GameMode = i % 2;
    r->GameFlags = 3 + i;
    r->Quit = i % 2;
    r->Best[1] = 100 + i;
    r->Best[15] = 200 + i;
    r->Best[30] = 1;
    AddScoreRecord(r);
  }
  Reload();
  ASSERT_EQ(Highscores.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; i++) {
    const Scores& r = *Highscores[static_cast<size_t>(count - 1 - i)];  // newest first
    EXPECT_EQ(r.Name, cases[i].read) << "case " << i;
    EXPECT_EQ(r.Score, 1000 + i) << "case " << i;
    EXPECT_EQ(r.Badges, 1 + i) << "case " << i;
    EXPECT_EQ(r.Timestamp, 63900000000 + 10 * i) << "case " << i;
    EXPECT_EQ(r.Level, 1 + i % 20) << "case " << i;
    EXPECT_EQ(r.GameMode, i % 2) << "case " << i;
    EXPECT_EQ(r.GameFlags, 3 + i) << "case " << i;
    EXPECT_EQ(r.Quit, i % 2) << "case " << i;
    EXPECT_EQ(r.Best[1], 100 + i) << "case " << i;
    EXPECT_EQ(r.Best[15], 200 + i) << "case " << i;
    EXPECT_EQ(r.Best[30], 1) << "case " << i;
  }
  EXPECT_EQ(MyName, cases[count - 1].read);  // the newest record's name
  // Saved again as read, the file reads the same.
  SaveScores();
  Reload();
  ASSERT_EQ(Highscores.size(), static_cast<size_t>(count));
  for (int i = 0; i < count; i++)
    EXPECT_EQ(Highscores[static_cast<size_t>(count - 1 - i)]->Name, cases[i].read) << "case " << i;
}

// A file as the game wrote it before names could hold "|" (made by hand
// from the record format): every record reads as it did, names included.
TEST_F(ScoreFile, FilesWrittenBeforeReadAsTheyDid) {
  const std::string names[] = {"Ann", "Jo_e", "  padded  ", "back\\slash", "100% ~^", "\xFC\xA3\xFF\x7F",
                               "\x5C_\x9C", std::string(ScoreNameMost, 'n')};
  const std::string read[] = {"Ann", "Jo_e", "padded", "back\\slash", "100% ~^", "\xFC\xA3\xFF\x7F",
                              "\x5C_\x9C", std::string(ScoreNameMost, 'n')};
  WriteAll("nuscores.dat", Lines({Account("name", "pass"), RecordLine(10, names[0], 80), RecordLine(11, names[1], 70),
                                  RecordLine(12, names[2], 60), RecordLine(13, names[3], 50),
                                  RecordLine(14, names[4], 40), RecordLine(15, names[5], 30),
                                  RecordLine(16, names[6], 20), RecordLine(17, names[7], 10, 7)}));
  LoadScores();
  EXPECT_EQ(RegName, "name");
  EXPECT_EQ(RegPass, "pass");
  ASSERT_EQ(Highscores.size(), 8u);
  for (size_t i = 0; i < 8; i++) {
    const Scores& r = *Highscores[i];
    EXPECT_EQ(r.Name, read[i]) << "record " << i;
    EXPECT_EQ(r.Score, static_cast<int64_t>(10 + i)) << "record " << i;
    EXPECT_EQ(r.Timestamp, static_cast<int64_t>(80 - 10 * i)) << "record " << i;
    EXPECT_EQ(r.Level, i == 7 ? 7 : 3) << "record " << i;
    EXPECT_EQ(r.GameMode, 1) << "record " << i;
    EXPECT_EQ(r.Best[30], 1) << "record " << i;
  }
  EXPECT_EQ(MyName, "Ann");
  // Written again, such a file's record lines stay byte for byte the same.
  const std::string before = ReadAll("nuscores.dat");
  Highscores.erase(Highscores.begin() + 2);  // the padded name is written trimmed
  SaveScores();
  const auto was = PlatSplitLines(before), now = PlatSplitLines(ReadAll("nuscores.dat"));
  ASSERT_EQ(now.size(), 8u);
  for (size_t i = 1; i < 8; i++) EXPECT_EQ(now[i], was[i < 3 ? i : i + 1]) << "line " << i + 1;
}

TEST_F(ScoreFile, LinesAreHexWithCrLfAndTheSeparatorIsOneByte) {
  Highscores = {AnnsGame(777)};
  SaveScores();
  const std::string bytes = ReadAll("nuscores.dat");
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(bytes.size() - 2), "\r\n");
  const auto lines = PlatSplitLines(bytes);
  ASSERT_EQ(lines.size(), 2u);
  for (const std::string& l : lines) EXPECT_EQ(l.find_first_not_of("0123456789ABCDEF"), std::string::npos);
  EXPECT_EQ(Unscramble(lines[1], ""),
            "1520|Ann|0|777|3|1|0|0}:(+\xA3!Q38mV5%0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
  const auto perms = std::filesystem::status("nuscores.dat").permissions();
  EXPECT_EQ(perms & (std::filesystem::perms::group_all | std::filesystem::perms::others_all),
            std::filesystem::perms::none);
}

TEST_F(ScoreFile, RecordsInAnyOrderLoadNewestFirstEqualStampsInFileOrder) {
  WriteAll("nuscores.dat", Lines({Account("a", "b"), RecordLine(1, "one", 10), RecordLine(2, "two", 30),
                                  RecordLine(3, "three", 20), RecordLine(4, "four", 30)}));
  LoadScores();
  ASSERT_EQ(Highscores.size(), 4u);
  EXPECT_EQ(Highscores[0]->Name, "two");
  EXPECT_EQ(Highscores[1]->Name, "four");
  EXPECT_EQ(Highscores[2]->Name, "three");
  EXPECT_EQ(Highscores[3]->Name, "one");
  EXPECT_EQ(MyName, "one");  // the first accepted line
}

// A hand-made file with a megabyte name (and valid checksums): the name is
// cut when read, and a new record's name is cut the same way.
TEST_F(ScoreFile, HugeNamesAreCutWhenRead) {
  const std::string huge(1 << 20, 'n');
  WriteAll("nuscores.dat", Lines({Account("a", "b"), RecordLine(1, huge, 10)}));
  LoadScores();
  ASSERT_EQ(Highscores.size(), 1u);
  EXPECT_EQ(Highscores[0]->Name, std::string(ScoreNameMost, 'n'));
  EXPECT_EQ(MyName.size(), ScoreNameMost);
  auto rec = AnnsGame(20);
  rec->Name = huge;
  AddScoreRecord(rec);
  EXPECT_EQ(rec->Name.size(), ScoreNameMost);
}

TEST_F(ScoreFile, DamagedAndForeignLinesAreSkippedAndLogged) {
  std::string damaged = RecordLine(2, "two", 20);
  damaged[10] = damaged[10] == '0' ? '1' : '0';
  const std::string foreign = Scramble("9|alien|0|25|3|1|0|0", "ANOTHERKEY");
  WriteAll("nuscores.dat", Lines({Account("a", "b"), RecordLine(1, "one", 10), damaged, foreign,
                                  "|x", RecordLine(3, "three", 30)}));
  LoadScores();
  ASSERT_EQ(Highscores.size(), 2u);
  EXPECT_EQ(Highscores[0]->Name, "three");
  EXPECT_EQ(Highscores[1]->Name, "one");
  const std::string log = Log();
  EXPECT_NE(log.find("line 3 skipped"), std::string::npos);
  EXPECT_NE(log.find("line 4 skipped"), std::string::npos);
  EXPECT_NE(log.find("line 5 skipped"), std::string::npos);
  // The next save keeps what loaded and nothing else.
  SaveScores();
  Reload();
  EXPECT_EQ(Highscores.size(), 2u);
}

TEST_F(ScoreFile, LastLineWithoutLineEndAndEmptyLines) {
  WriteAll("nuscores.dat", Account("a", "b") + "\r\n\r\n" + RecordLine(1, "one", 10) + "\r\n\r\n\n" +
                               RecordLine(2, "  two  ", 20));
  LoadScores();
  ASSERT_EQ(Highscores.size(), 2u);
  EXPECT_EQ(Highscores[0]->Name, "two");  // trimmed
  EXPECT_EQ(Log().find("skipped"), std::string::npos);
}

TEST_F(ScoreFile, OnlyTheAccountLine) {
  Highscores = {std::make_shared<Scores>()};
  WriteAll("nuscores.dat", Lines({Account("name", "pass")}));
  LoadScores();
  EXPECT_TRUE(Highscores.empty());
  EXPECT_EQ(RegName, "name");
  EXPECT_EQ(RegPass, "pass");
  EXPECT_EQ(MyName, "Player");
}

TEST_F(ScoreFile, RefusedAccountLineStillLoadsTheRecords) {
  WriteAll("nuscores.dat", Lines({Scramble("name|pass", "WRONGKEY"), RecordLine(1, "one", 10)}));
  LoadScores();
  EXPECT_EQ(RegName, "XXX");
  EXPECT_EQ(RegPass, "XXX");
  EXPECT_EQ(Highscores.size(), 1u);
}

TEST_F(ScoreFile, NoFileChangesNothingAndOnlyTheFirstCallReads) {
  RegName = "keep";
  LoadScores();
  EXPECT_EQ(RegName, "keep");
  EXPECT_EQ(MyName, "Player");
  WriteAll("nuscores.dat", Lines({Account("a", "b"), RecordLine(1, "one", 10)}));
  LoadScores();  // already ran this run
  EXPECT_TRUE(Highscores.empty());
  EXPECT_EQ(RegName, "keep");
}

TEST_F(ScoreFile, MissingFieldsReadAsZero) {
  WriteAll("nuscores.dat", Lines({Account("a", "b"), Scramble("77|short", "")}));
  LoadScores();
  ASSERT_EQ(Highscores.size(), 1u);
  EXPECT_EQ(Highscores[0]->Score, 77);
  EXPECT_EQ(Highscores[0]->Name, "short");
  EXPECT_EQ(Highscores[0]->Timestamp, 0);
  // Without the separator the whole text also stands for the 30 values.
  EXPECT_EQ(Highscores[0]->Best[1], 77);
  EXPECT_EQ(Highscores[0]->Best[2], 0);
  EXPECT_EQ(Highscores[0]->Best[30], 0);
}

TEST_F(ScoreFile, AFailedWriteKeepsTheOldFile) {
  WriteAll("nuscores.dat", "old");
  std::filesystem::permissions(tmp.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  WriteAll("probe", "x");
  if (PlatFileType("probe") != 0) {
    std::filesystem::permissions(tmp.path(), std::filesystem::perms::owner_all);
    GTEST_SKIP() << "the folder stays writable for this user";
  }
  SaveScores();
  std::filesystem::permissions(tmp.path(), std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadAll("nuscores.dat"), "old");
  EXPECT_NE(Log().find("could not be written"), std::string::npos);
}

// Helpers for the end-to-end score test, run only when it asks for them:
// PELMORA_SCOREFILE_WRITE=<folder> writes a score file of 30 recorded games
// into that folder; PELMORA_SCOREFILE_LIST=<folder> prints the records of the
// score file there, one "name|score|world|mode|quit" line each, newest first.
namespace {

// Writes the records as the score file of the folder the end-to-end test
// names, with the game's own scrambling.
void SaveRecordsIn(const char* folder, const ScoreList& records) {
  const std::string previous = PlatCurrentDir();
  ASSERT_TRUE(PlatChangeDir(folder));
  Highscores = records;
  RegName = RegPass = "";
  SaveScores();
  Highscores.clear();
  PlatChangeDir(previous);
}

const int64_t kFixtureBase = ((((int64_t(2026) * 12 + 11) * 31 + 1) * 24 + 9) * 60) * 60;

}  // namespace

TEST(ScoreFileTool, WriteThirtyGames) {
  const char* folder = std::getenv("PELMORA_SCOREFILE_WRITE");
  if (!folder) GTEST_SKIP() << "only for the end-to-end test";
  ScoreList records;
  for (int i = 1; i <= 30; i++) {
    auto r = std::make_shared<Scores>();
    r->Name = "Shepherd " + std::to_string(i);
    r->Score = (i * 7919) % 20000 + 500;
    r->Timestamp = kFixtureBase + int64_t(i) * 86400 + i * 61;
    r->Level = 1;
    r->GameMode = 1;
    r->Best[30] = i % 5 == 0;
    records.push_back(r);
  }
  SaveRecordsIn(folder, records);
}

// One record of world 1 for each score PELMORA_SCOREFILE_SCORES lists
// (blank-separated, newest first).
TEST(ScoreFileTool, WriteGivenScores) {
  const char* folder = std::getenv("PELMORA_SCOREFILE_WRITE");
  const char* scores = std::getenv("PELMORA_SCOREFILE_SCORES");
  if (!folder || !scores) GTEST_SKIP() << "only for the end-to-end test";
  ScoreList records;
  std::istringstream in(scores);
  for (long long score; in >> score;) {
    auto r = std::make_shared<Scores>();
    r->Name = "Shepherd " + std::to_string(records.size() + 1);
    r->Score = score;
    r->Timestamp = kFixtureBase - static_cast<int64_t>(records.size()) * 86400;
    r->Level = 1;
    r->GameMode = 1;
    records.push_back(r);
  }
  ASSERT_FALSE(records.empty()) << "no scores in '" << scores << "'";
  SaveRecordsIn(folder, records);
}

TEST(ScoreFileTool, ListRecords) {
  const char* folder = std::getenv("PELMORA_SCOREFILE_LIST");
  if (!folder) GTEST_SKIP() << "only for the end-to-end test";
  const std::string previous = PlatCurrentDir();
  ASSERT_TRUE(PlatChangeDir(folder));
  Highscores.clear();
  ForgetScoresLoaded();
  LoadScores();
  for (const ScoreRef& r : Highscores)
    std::printf("record: %s|%lld|%d|%d|%d\n", r->Name.c_str(), static_cast<long long>(r->Score), r->Level,
                r->GameMode, r->Quit);
  Highscores.clear();
  ForgetScoresLoaded();
  PlatChangeDir(previous);
}
