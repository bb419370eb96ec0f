// Pattern generation: the seed chains of every chord cycle (the samples,
// the chord line, the mutes and the five lines, each from its own seed after
// its discarded draws), stretching, chord cycle lengths, the bass and chord
// pairing, the mute pair rules and the row table laid out from the lines.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "framework/random.h"
#include "music/qrvm.h"
#include "platform/clock.h"
#include "support/music.h"
#include "support/testutil.h"

namespace {

// What one line picker should do: reseed, throw away draws, pick a line
// number and (all but the chords) draw the stretch choice.
struct Pick {
  int32_t k, f;
};
Pick ExpectPick(int32_t seed, int discards, int32_t many, bool stretchDraw) {
  SeedRandom(seed);
  for (int i = 0; i < discards; i++) RandomInt(0, 1000);
  Pick p;
  p.k = RandomInt(1, many);
  p.f = stretchDraw ? RandomInt(0, 2) : -1;
  return p;
}

// Section sizes of the song below, and the letter each section's lines
// start with. Every line is "<letter><k>" padded with spaces to 16 rows.
constexpr int kMany[5] = {5, 3, 6, 7, 4};
const char kLetter[5] = {'d', 'c', 'b', 'm', 'a'};

std::string LineOf(int section, int k) {
  if (section == 1) return std::string(8, "qwe"[k - 1]);  // chord lines of 8 letters
  std::string s = std::string(1, kLetter[section]) + std::to_string(k);
  return s + std::string(16 - s.size(), ' ');
}

std::string ChainSong() {
  std::string text;
  const char* heads[5] = {"[DRUMS]", "[CHORDS]", "[BASS]", "[MELODY]", "[ACCOMPANY]"};
  for (int s = 0; s < 5; s++) {
    text += std::string(heads[s]) + "\nSTRETCH FALSE\n";
    for (int k = 1; k <= kMany[s]; k++) text += "\"" + LineOf(s, k) + "\"\n";
  }
  return text;
}

class MusicPatterns : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMusicState();
    PlatUseFakeClock(true);
    PlatFakeClockSet(1000);
  }
  void TearDown() override { ResetMusicState(); }

  // Checks a pattern that starts a chord cycle against the draws the Parts
  // give, from the seed its first step used and the new pattern number n.
  // `aheadBefore` is QRVM_MuteAhead before the pattern.
  void ExpectCycleStart(int32_t firstSeed, int32_t n, const std::vector<int32_t>& aheadBefore) {
    const int32_t base = QRVM_SongSeed << 10;
    SCOPED_TRACE("pattern " + std::to_string(n));
    // The three sample draws come from the first seed.
    SeedRandom(firstSeed);
    for (int kind = 1; kind <= 3; kind++) EXPECT_EQ(QRVM_PatternUse[kind], RandomInt(1, QRVM_PatternHave[kind]));
    // The chord pick, then the 40 mute draws and the pair draws go on from it.
    const Pick chord = ExpectPick(base + 1 + n + 13, 4 * n + 13, kMany[1], false);
    EXPECT_EQ(QRVM_Chord, LineOf(1, chord.k));
    std::vector<int32_t> mute(aheadBefore);
    for (int t = 0; t < 20; t++) {
      EXPECT_EQ(QRVM_MuteAhead[t], RandomInt(0, 1)) << t;
      EXPECT_EQ(QRVM_MuteAheadGo[t], RandomInt(1, 2)) << t;
    }
    if (mute[0] == 1 && mute[1] == 1) mute[RandomInt(0, 1)] = 0;
    if (mute[2] == 1 && mute[3] == 1) mute[RandomInt(2, 3)] = 0;
    for (int t = 0; t < 20; t++) EXPECT_EQ(QRVM_Mute[t], mute[t]) << t;
    // The five lines, each from its own seed.
    const struct {
      int section, offset;
      const std::string& line;
    } picks[] = {{0, 3, QRVM_DrumloopA},  {0, 7, QRVM_DrumloopB},  {2, 13, QRVM_BassBeat},
                 {3, 19, QRVM_MelodyBeat}, {4, 29, QRVM_MelodyBeatB}};
    for (const auto& p : picks) {
      const Pick got = ExpectPick(base + 1 + n + p.offset, 4 * n + p.offset, kMany[p.section], true);
      EXPECT_EQ(p.line, LineOf(p.section, got.k)) << "offset " << p.offset;
    }
  }

  std::vector<int32_t> Ahead() { return std::vector<int32_t>(QRVM_MuteAhead, QRVM_MuteAhead + 20); }
  ScopedTempDir dir;
};

TEST_F(MusicPatterns, SeedChainsOfTheFirstCyclesFromSeedZeroAndOne) {
  WriteSong("chain", ChainSong());
  QRVM_PatternHave[1] = 5;
  QRVM_PatternHave[2] = 8;
  QRVM_PatternHave[3] = 3;
  for (int32_t seed : {0, 1}) {
    SCOPED_TRACE("song seed " + std::to_string(seed));
    const int32_t base = seed * 1024;
    // The start draws the first cycle's mutes from the seed shifted by ten.
    SeedRandom(base);
    std::vector<int32_t> ahead(20);
    for (int32_t& a : ahead) a = RandomInt(0, 1);
    QRVM_NewSong("chain", seed, 250);
    // The first pattern reseeds with the base less 2 (for seed 0 the
    // generator takes 2^31 - 2); the picks with 14, 4, 8, 14, 20 and 30 more.
    ExpectCycleStart(base - 2, 0, ahead);
    SeedRandom(base + 30);
    for (int i = 0; i < 29; i++) RandomInt(0, 1000);
    RandomInt(1, kMany[4]);
    RandomInt(0, 2);
    // The shared generator is left where the last pick stopped.
    const int32_t afterFirst = RandomState;
    QRVM_NewSong("chain", seed, 250);
    EXPECT_EQ(RandomState, afterFirst);

    // The second pattern reseeds with the base + 1 and draws nothing.
    ahead = Ahead();
    QRVM_NextPattern();
    EXPECT_EQ(QRVM_PatternAt, 2);
    EXPECT_EQ(RandomState, base + 1);
    // The third starts a cycle from the base + 3; its chord pick reseeds
    // with the base + 16 and throws away 21 draws.
    QRVM_NextPattern();
    EXPECT_EQ(QRVM_PatternAt, 1);
    EXPECT_EQ(QRVM_SongAt, 2);
    ExpectCycleStart(base + 3, 2, ahead);
  }
}

TEST_F(MusicPatterns, LaterCyclesFollowTheSameChain) {
  WriteSong("chain", ChainSong());
  QRVM_PatternHave[1] = QRVM_PatternHave[2] = QRVM_PatternHave[3] = 8;
  QRVM_NewSong("chain", 987654, 250);
  // A wide seed wraps; only its low 21 bits count.
  for (int32_t n = 1; n < 40; n++) {
    const int32_t patternAt = QRVM_PatternAt, songAt = QRVM_SongAt;
    std::vector<int32_t> ahead = Ahead();
    QRVM_NextPattern();
    if (QRVM_PatternAt == 1) ExpectCycleStart((987654 << 10) + patternAt + songAt, n, ahead);
  }
}

TEST_F(MusicPatterns, ChordLineLengthsSetTheCycleLength) {
  const struct {
    const char* chord;
    int cycle;
  } cases[] = {{"qwertyui", 2}, {"qwerty", 1}, {"qwe", 1}, {"", 1}, {"qwertyuiqwertyui", 4}};
  for (const auto& c : cases) {
    WriteSong("c", std::string("[CHORDS]\n\"") + c.chord + "\"\n");
    QRVM_NewSong("c", 3, 250);
    std::vector<int32_t> starts;
    for (int i = 1; i <= 12; i++) {
      if (QRVM_PatternAt == 1) starts.push_back(QRVM_SongAt);
      QRVM_NextPattern();
    }
    ASSERT_GE(starts.size(), 2u) << c.chord;
    for (size_t i = 1; i < starts.size(); i++) EXPECT_EQ(starts[i] - starts[i - 1], c.cycle) << c.chord;
  }
}

TEST_F(MusicPatterns, StretchModesGiveTheirLengthsForEachStretchDraw) {
  // Line length of a 16-character line for each mode and stretch draw 0, 1, 2.
  const struct {
    const char* word;
    int len[3];
  } cases[] = {{"", {32, 32, 32}},         {"FALSE", {16, 16, 16}}, {"RANDOM", {16, 32, 32}},
               {"RANDOM+", {16, 32, 64}},  {"DOUBLE", {64, 64, 64}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    std::string song = "[DRUMS]\n";
    if (*c.word) song += std::string("STRETCH ") + c.word + "\n";
    song += "\"1020304050607080\"\n[CHORDS]\n\"q\"\n";
    WriteSong("s", song);
    QRVM_NewSong("s", 11, 250);
    std::set<int> draws;
    for (int i = 0; i < 30; i++) {
      // Each pattern starts a cycle (a one-letter chord line): find the
      // stretch draw of kit A's pick and check the length it gave.
      const int32_t n = QRVM_SongAt;
      const Pick p = ExpectPick((11 << 10) + 1 + n + 3, 4 * n + 3, 1, true);
      draws.insert(p.f);
      ASSERT_EQ(static_cast<int>(QRVM_DrumloopA.size()), c.len[p.f]) << "draw " << p.f;
      QRVM_NextPattern();
    }
    EXPECT_EQ(draws.size(), 3u);
  }
  // A stretched line holds a space after each written character.
  EXPECT_EQ(QRVM_StretchLine("1020"), "1 0 2 0 ");
  EXPECT_EQ(QRVM_StretchLine(QRVM_StretchLine("1020")), "1   0   2   0   ");
  EXPECT_EQ(QRVM_StretchLine(""), "");
}

TEST_F(MusicPatterns, BassLinePairsWithTheChordLineOfTheSameNumber) {
  WriteSong("pair", "[CHORDS]\n\"qqqq\"\n\"wwww\"\n\"eeee\"\n\"rrrr\"\n"
                    "[BASS]\nSTRETCH FALSE\n\"q\"\n\"w\"\n\"e\"\n\"r\"\n");
  QRVM_NewSong("pair", 42, 250);
  std::set<char> seen;
  for (int i = 0; i < 40; i++) {
    ASSERT_EQ(QRVM_PatternAt, 1);
    EXPECT_EQ(QRVM_BassBeat, QRVM_Chord.substr(0, 1));
    seen.insert(QRVM_BassBeat[0]);
    QRVM_NextPattern();
  }
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(MusicPatterns, MutePairsNeverSilenceBothDrumKitsNorBassAndLead) {
  WriteSong("m", "[CHORDS]\n\"q\"\n");
  QRVM_NewSong("m", 5, 250);
  int bothDrums = 0, bothMelodic = 0, accompanimentMuted = 0;
  for (int i = 0; i < 300; i++) {
    const std::vector<int32_t> ahead = Ahead();
    QRVM_NextPattern();
    EXPECT_FALSE(QRVM_Mute[0] == 1 && QRVM_Mute[1] == 1);
    EXPECT_FALSE(QRVM_Mute[2] == 1 && QRVM_Mute[3] == 1);
    bothDrums += ahead[0] == 1 && ahead[1] == 1;
    bothMelodic += ahead[2] == 1 && ahead[3] == 1;
    accompanimentMuted += QRVM_Mute[4];
    // A pair with at most one track drawn muted keeps its draw; the other
    // entries are always the draws of the cycle before.
    for (int pair : {0, 2}) {
      if (ahead[pair] == 1 && ahead[pair + 1] == 1) continue;
      EXPECT_EQ(QRVM_Mute[pair], ahead[pair]);
      EXPECT_EQ(QRVM_Mute[pair + 1], ahead[pair + 1]);
    }
    for (int t = 4; t < 20; t++) EXPECT_EQ(QRVM_Mute[t], ahead[t]);
    for (int t = 0; t < 20; t++) {
      EXPECT_TRUE(QRVM_MuteAhead[t] == 0 || QRVM_MuteAhead[t] == 1);
      EXPECT_TRUE(QRVM_MuteAheadGo[t] == 1 || QRVM_MuteAheadGo[t] == 2);
    }
  }
  EXPECT_GT(bothDrums, 30);
  EXPECT_GT(bothMelodic, 30);
  EXPECT_GT(accompanimentMuted, 30);
}

TEST_F(MusicPatterns, RowTableLaysOutDrumAndMelodicLines) {
  // Kit lines of 16 and 12 characters repeat at their own lengths and start
  // again with every pattern; a 100-character bass line runs on through the
  // two patterns of its cycle.
  std::string bass;
  for (int i = 0; i < 100; i++) bass += "qwe "[i % 4];
  bass[99] = 'i';
  WriteSong("rows", "[DRUMS]\nSTRETCH FALSE\n\"1234567890 a9xQ5\"\n[CHORDS]\n\"qqqqqqqq\"\n"
                    "[BASS]\nSTRETCH FALSE\n\"" + bass + "\"\n[MELODY]\nSTRETCH FALSE\n\"qQ 1z]\"\n"
                    "[ACCOMPANY]\n\"\"\n");
  QRVM_NewSong("rows", 1, 250);
  // Both kits picked the one drum line: give kit B one of 12 characters and
  // lay the cycle's first pattern out again.
  QRVM_DrumloopB = "123456789012";
  QRVM_SongAt = QRVM_PatternAt = 0;
  const float kDrum[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 9, 0, 0, 5};
  const float kMelody[6] = {1, 1, 0, 0, 0.5f, 2.996f};
  for (int pattern = 1; pattern <= 2; pattern++) {
    QRVM_NextPattern();
    ASSERT_EQ(QRVM_PatternAt, pattern);
    ASSERT_EQ(QRVM_DrumloopB, "123456789012");
    for (int r = 0; r < 64; r++) {
      SCOPED_TRACE("pattern " + std::to_string(pattern) + " row " + std::to_string(r));
      EXPECT_EQ(QRVM_Pattern[r], kDrum[r % 16]);
      EXPECT_EQ(QRVM_Pattern[70 + r], static_cast<float>((r % 12 + 1) % 10));
      const char b = bass[((pattern - 1) * 64 + r) % 100];
      EXPECT_EQ(QRVM_Pattern[140 + r], b == ' ' ? 0.0f : QRVM_NoteVal(std::string(1, b)));
      EXPECT_EQ(QRVM_Pattern[210 + r], kMelody[((pattern - 1) * 64 + r) % 6]);
      EXPECT_EQ(QRVM_Pattern[280 + r], 0.0f);  // an empty line is silent
    }
  }
  // The rows past 63 of each track are never written.
  for (int t = 0; t < 5; t++)
    for (int r = 64; r < 70; r++) EXPECT_EQ(QRVM_Pattern[t * 70 + r], 0.0f);
}

TEST_F(MusicPatterns, EmptySectionsAreSilentWithTheSameDrawsAndNoLeftoverLines) {
  const std::string rest = "[CHORDS]\n\"qwer\"\n\"tyui\"\n[BASS]\n\"q w\"\n\"e r\"\n[MELODY]\n\"t\"\n\"y\"\n"
                           "[ACCOMPANY]\n\"u\"\n";
  WriteSong("with", "[DRUMS]\n\"1111\"\n\"2222\"\n" + rest);
  WriteSong("without", "[DRUMS]\n" + rest);
  std::vector<std::vector<float>> withDrums;
  std::vector<int32_t> states;
  QRVM_NewSong("with", 8, 250);
  for (int i = 0; i < 12; i++) {
    withDrums.emplace_back(QRVM_Pattern, QRVM_Pattern + 350);
    states.push_back(RandomState);
    QRVM_NextPattern();
  }
  // The song without drum lines is read after one with them: its drum
  // tracks stay silent, and nothing else changes.
  QRVM_NewSong("without", 8, 250);
  for (int i = 0; i < 12; i++) {
    for (int r = 0; r < 64; r++) {
      EXPECT_EQ(QRVM_Pattern[r], 0.0f);
      EXPECT_EQ(QRVM_Pattern[70 + r], 0.0f);
      for (int t = 2; t < 5; t++) EXPECT_EQ(QRVM_Pattern[t * 70 + r], withDrums[i][t * 70 + r]);
    }
    EXPECT_EQ(RandomState, states[i]);
    QRVM_NextPattern();
  }
  EXPECT_EQ(QRVM_Set[1], "1111");  // still stored, but past the count
}

}  // namespace
