/*
 * Tests the score record and the list operations on it: a fresh record's zeroed fields, Compare
 * ordering newest first by timestamp, SortScores keeping records with equal timestamps in their
 * earlier order, removal by value versus by identity, CleanScoreName, and AddScoreRecord sorting a
 * record in and writing the file. The last test works on the shared Highscores list and the loaded
 * flag, so it clears both with ForgetScoresLoaded before and after. AddScoreRecord only writes
 * once LoadScores has run.
 */
#include <gtest/gtest.h>

#include <vector>

#include "scores/scorefile.h"
#include "scores/scores.h"
#include "platform/files.h"
#include "support/testutil.h"

namespace {

// Builds a record with only stamp, score and name set; the score serves as a tag that tells
// records with equal stamps apart after sorting.
ScoreRef Rec(int64_t stamp, int64_t score = 0, const std::string& name = "") {
  auto r = std::make_shared<Scores>();
  r->Timestamp = stamp;
  r->Score = score;
  r->Name = name;
  return r;
}

// Gives the list's timestamps in order, so a whole order is checked in one comparison.
std::vector<int64_t> Stamps(const ScoreList& list) {
  std::vector<int64_t> out;
  for (const ScoreRef& r : list) out.push_back(r->Timestamp);
  return out;
}

}  // namespace

TEST(ScoreRecord, StartsEmpty) {
  Scores r;
  EXPECT_EQ(r.Best.size(), 31u);
  for (int32_t v : r.Best) EXPECT_EQ(v, 0);
  EXPECT_EQ(r.Name, "");
  EXPECT_EQ(r.Score, 0);
  EXPECT_EQ(r.Timestamp, 0);
  EXPECT_EQ(r.Badges | r.Level | r.GameMode | r.GameFlags | r.Quit, 0);
}

TEST(ScoreRecord, CompareOrdersNewestFirst) {
  auto a = Rec(100), b = Rec(40), c = Rec(100);
  EXPECT_EQ(a->Compare(a.get()), 0);
  EXPECT_EQ(a->Compare(c.get()), 0);
  EXPECT_LT(a->Compare(b.get()), 0);  // newer comes first
  EXPECT_GT(b->Compare(a.get()), 0);
  EXPECT_EQ(a->Compare(nullptr), 1);
  // Only the low 32 bits of the difference count.
  auto far = Rec(100 + (int64_t(1) << 32));
  // The two stamps are 4294967296 apart, whose low 32 bits are all zero, so they compare as equal.
  EXPECT_EQ(a->Compare(far.get()), 0);
  auto extreme = Rec(INT64_MIN);
  // The gap between these stamps wraps around, and the expected 1 comes from the low 32 bits of
  // the difference, not from the sign of the true gap.
  EXPECT_EQ(Rec(INT64_MAX)->Compare(extreme.get()), 1);  // wraps, never overflows
}

TEST(ScoreList, SortIsStableNewestFirst) {
  ScoreList list = {Rec(5), Rec(9), Rec(7, 1), Rec(7, 2), Rec(1), Rec(9, 3)};
  SortScores(list);
  // Stable order: within stamp 9, Rec(9) from index 1 stays ahead of Rec(9, 3) from index 5, and
  // within stamp 7, score 1 stays ahead of score 2.
  EXPECT_EQ(Stamps(list), (std::vector<int64_t>{9, 9, 7, 7, 5, 1}));
  EXPECT_EQ(list[0]->Score, 0);
  EXPECT_EQ(list[1]->Score, 3);
  EXPECT_EQ(list[2]->Score, 1);
  EXPECT_EQ(list[3]->Score, 2);

  ScoreList big;
  // (i x 37) mod 23 spreads 100 records over 23 stamps with repeats; scores rise with i, so a
  // stable sort leaves scores rising within each stamp.
  for (int i = 0; i < 100; i++) big.push_back(Rec((i * 37) % 23, i));
  SortScores(big);
  for (size_t i = 1; i < big.size(); i++) {
    ASSERT_GE(big[i - 1]->Timestamp, big[i]->Timestamp);
    if (big[i - 1]->Timestamp == big[i]->Timestamp) {
      ASSERT_LT(big[i - 1]->Score, big[i]->Score);
    }
  }
}

TEST(ScoreList, RemovalByValueTakesTheFirstEqualStamp) {
  auto front = Rec(7, 1), passed = Rec(7, 2), other = Rec(3);
  ScoreList list = {front, passed, other};
  EXPECT_TRUE(RemoveScoreValue(list, *passed));
  ASSERT_EQ(list.size(), 2u);
  // Matching goes by timestamp, so front (score 1), the first record stamped 7, is the one
  // removed.
  EXPECT_EQ(list[0], passed);  // the other record with that stamp went
  EXPECT_FALSE(RemoveScoreValue(list, *Rec(99)));
  EXPECT_EQ(list.size(), 2u);
}

TEST(ScoreList, RemovalByIdentityTakesExactlyThatRecord) {
  auto front = Rec(7, 1), passed = Rec(7, 2);
  ScoreList list = {front, passed};
  // Matching goes by pointer, so front stays even though its stamp is equal; a second call finds
  // nothing and returns false.
  EXPECT_TRUE(RemoveScoreRecord(list, passed.get()));
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0], front);
  EXPECT_FALSE(RemoveScoreRecord(list, passed.get()));
}

TEST(ScoreName, IsMappedSoItCannotBreakItsLine) {
  EXPECT_EQ(CleanScoreName("A|B"), "A|B");  // kept: the score file stores it
  // The string's length of 8 keeps the embedded NUL; tab, CR, LF and NUL are dropped, while byte
  // 0xE9 is kept.
  EXPECT_EQ(CleanScoreName(std::string("x\ty\r\n\0z\xE9", 8)), "xyz\xE9");
  EXPECT_EQ(CleanScoreName("me" + RecordSeparator + "you").find(RecordSeparator), std::string::npos);
  EXPECT_EQ(CleanScoreName(" Ann "), " Ann ");
}

TEST(ScoreList, AddedRecordIsSortedInAndWrittenAtOnce) {
  ScopedTempDir tmp;
  Highscores.clear();
  ForgetScoresLoaded();

  auto early = Rec(50, 10, "Early");
  // LoadScores has not run yet, so the file is not written.
  AddScoreRecord(early);  // before the file was read: nothing written
  EXPECT_EQ(PlatFileType("nuscores.dat"), 0);
  Highscores.clear();

  LoadScores();  // no file
  auto older = Rec(100, 10, "Old"), newer = Rec(200, 20, "New|er");
  AddScoreRecord(newer);
  AddScoreRecord(older);
  // High is the record added last, even though it is the older one.
  EXPECT_EQ(High, older);
  EXPECT_EQ(Stamps(Highscores), (std::vector<int64_t>{200, 100}));
  EXPECT_EQ(newer->Name, "New|er");

  // Loading as a new run would shows that the name holding "|" survives the file.
  Highscores.clear();
  ForgetScoresLoaded();
  LoadScores();
  ASSERT_EQ(Highscores.size(), 2u);
  EXPECT_EQ(Highscores[0]->Name, "New|er");
  EXPECT_EQ(Highscores[1]->Score, 10);
  Highscores.clear();
  ForgetScoresLoaded();
}
