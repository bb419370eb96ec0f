// The per-frame player on a fake clock with a channel layer that records
// every call: when rows are due, how each track starts a note (sample, pan,
// rate, volume, in that order), cutting and giving back the previous note,
// the chord transposition, mutes and lead-ins. A golden file holds what the
// test song plays for its first patterns.
//
// To accept a deliberate change: PELMORA_UPDATE_GOLDEN=1 ctest -R MusicPlayer
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "framework/globals.h"
#include "framework/random.h"
#include "music/qrvm.h"
#include "platform/clock.h"
#include "framework/tables.h"
#include "support/music.h"
#include "support/testutil.h"

namespace {

using Lines = std::vector<std::string>;

std::string F(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}

class MusicPlayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetMusicState();
    PlatUseFakeClock(true);
    PlatFakeClockSet(10000);
    Options[11] = Options[13] = 100;
    // Sound handle 1000 + slot, so the log shows which sample a note took.
    for (int slot = 1; slot < 50; slot++) QRVM_inst[slot] = slot % 10 == 0 ? 0 : 1000 + slot;
    QRVM_PatternHave[1] = QRVM_PatternHave[2] = QRVM_PatternHave[3] = 8;
  }
  void TearDown() override { ResetMusicState(); }

  // Starts a song and lets every track play in its first cycle.
  void Start(const std::string& text, int32_t tempo = 250, int32_t seed = 4) {
    WriteSong("t", text);
    QRVM_NewSong("t", seed, tempo);
    ASSERT_EQ(QRVM_Playing, 1);
    for (int t = 0; t < 5; t++) QRVM_Mute[t] = 0;
  }
  // Moves the clock past the next row and plays it; returns its calls.
  Lines Row() {
    PlatFakeClockSet(QRVM_BeatAt + 1);
    QRVM_Play();
    return rec.Take();
  }
  // The calls a note makes on a fresh channel.
  static Lines Note(int ch, int slot, const char* pan, const char* rate, const char* volume) {
    const std::string c = std::to_string(ch);
    Lines out = {"alloc " + c, "cue " + c + " sound=" + std::to_string(1000 + slot)};
    if (pan) out.push_back("pan " + c + " " + pan);
    if (rate) out.push_back("rate " + c + " " + rate);
    out.push_back("volume " + c + " " + volume);
    out.push_back("resume " + c);
    return out;
  }
  // Rows of the next `rows` on which track t started a note.
  std::vector<int> NoteRows(int t, int rows) {
    std::vector<int> out;
    for (int i = 0; i < rows; i++) {
      const int32_t before = Channel[t];
      Row();
      if (Channel[t] != before) out.push_back(i);
    }
    return out;
  }

  ScopedTempDir dir;
  ChannelRecorder rec;
};

Lines Join(std::initializer_list<Lines> parts) {
  Lines out;
  for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST_F(MusicPlayer, WithoutASongNothingHappens) {
  const int32_t state = RandomState;
  for (int i = 0; i < 100; i++) {
    PlatFakeClockAdvance(33);
    EXPECT_EQ(QRVM_Play(), 0);
  }
  EXPECT_TRUE(rec.Take().empty());
  EXPECT_EQ(RandomState, state);
  for (int e = 0; e < 20; e++) EXPECT_EQ(Channel[e], 0);
}

TEST_F(MusicPlayer, ARowIsDueOnceTheClockPassesItAndStallsCatchUpOneRowPerCall) {
  Start("[DRUMS]\nSTRETCH FALSE\n\"1\"\n[CHORDS]\n\"qqqq\"\n");
  EXPECT_EQ(QRVM_BeatAt, 10250);
  PlatFakeClockSet(10250);
  QRVM_Play();
  EXPECT_EQ(QRVM_RowAt, -1);  // equal is not yet due
  PlatFakeClockSet(10251);
  QRVM_Play();
  EXPECT_EQ(QRVM_RowAt, 0);
  EXPECT_EQ(QRVM_BeatAt, 10375);
  QRVM_Play();
  EXPECT_EQ(QRVM_RowAt, 0);
  // A stall of a second: each call plays one late row, none is skipped.
  PlatFakeClockSet(11251);
  int calls = 0;
  while (QRVM_RowAt < 20 && calls < 20) {
    const int32_t row = QRVM_RowAt;
    QRVM_Play();
    calls++;
    if (QRVM_RowAt == row) break;
  }
  EXPECT_EQ(QRVM_RowAt, 8);  // rows due at 10375, 10500, ... 11250
  EXPECT_EQ(calls, 9);
  EXPECT_EQ(QRVM_BeatAt, 11375);
  // After row 63 the next pattern is prepared and its row 0 played at once.
  for (int i = 0; i < 55; i++) Row();
  EXPECT_EQ(QRVM_RowAt, 63);
  const int32_t songAt = QRVM_SongAt;
  EXPECT_FALSE(Row().empty());
  EXPECT_EQ(QRVM_RowAt, 0);
  EXPECT_EQ(QRVM_SongAt, songAt + 1);

  // A row time of 0 or below plays a row on every call.
  for (int32_t tempo : {0, -125, 2}) {
    PlatFakeClockSet(10000);
    Start("[DRUMS]\nSTRETCH FALSE\n\"1\"\n", tempo);
    PlatFakeClockSet(10251);
    for (int i = 0; i < 5; i++) QRVM_Play();
    EXPECT_EQ(QRVM_RowAt, tempo <= 0 ? 4 : 0) << tempo;
  }
}

TEST_F(MusicPlayer, EachTrackStartsItsNoteWithItsPanRateAndVolume) {
  Start("[DRUMS]\nSTRETCH FALSE\n\"12\"\n[CHORDS]\n\"iiii\"\n[BASS]\nSTRETCH FALSE\n\"q\"\n"
        "[MELODY]\nSTRETCH FALSE\n\"w\"\n[ACCOMPANY]\nSTRETCH FALSE\n\"z\"\n");
  const int b = 20 + QRVM_PatternUse[1], l = 30 + QRVM_PatternUse[2], a = 40 + QRVM_PatternUse[3];
  EXPECT_EQ(Row(), Join({Note(1, 1, "0.300000012", nullptr, "1"), Note(2, 11, "-0.300000012", nullptr, "1"),
                         Note(3, b, "-0.300000012", "2", "1"), Note(4, l, nullptr, F(1.122f * 2).c_str(), "1"),
                         Note(5, a, "0.300000012", "1", "0.5")}));
  // The next row cuts every note: a channel still playing is stopped, a
  // finished one only given back.
  rec.finished = {2, 4};
  QRVM_Pan(0.75f);
  EXPECT_EQ(Row(), Join({{"stop 1", "release 1"}, Note(6, 2, "0.75", nullptr, "1"), {"release 2"},
                         Note(7, 12, "-0.75", nullptr, "1"), {"stop 3", "release 3"},
                         Note(8, b, "-0.75", "2", "1"), {"release 4"}, Note(9, l, nullptr, F(1.122f * 2).c_str(), "1"),
                         {"stop 5", "release 5"}, Note(10, a, "0.75", "1", "0.5")}));
  for (int t = 0; t < 5; t++) EXPECT_EQ(Channel[t], 6 + t);
}

TEST_F(MusicPlayer, VolumeFollowsTheMasterAndMusicSettings) {
  const struct {
    int32_t master, music;
    float full, half;
  } cases[] = {{100, 100, 1, 0.5f}, {50, 80, 0.4f, 0.2f}, {0, 100, 0, 0}, {100, 0, 0, 0}, {150, 100, 1.5f, 0.75f},
               {33, 33, 0.1089f, 0.05445f}};
  for (const auto& c : cases) {
    Options[11] = c.master;
    Options[13] = c.music;
    Start("[CHORDS]\n\"qqqq\"\n[BASS]\nSTRETCH FALSE\n\"q\"\n[ACCOMPANY]\nSTRETCH FALSE\n\"q\"\n");
    const float m = static_cast<float>(static_cast<double>(c.master * c.music) / 100.0);
    const Lines row = Row();
    // Notes are started even at volume 0.
    int volumes = 0;
    for (const std::string& call : row) {
      if (call.rfind("volume", 0) != 0) continue;
      const float v = std::strtof(call.substr(call.rfind(' ') + 1).c_str(), nullptr);
      EXPECT_EQ(v, static_cast<float>(m / (volumes == 0 ? 100.0 : 200.0))) << call;
      EXPECT_NEAR(v, volumes == 0 ? c.full : c.half, 1e-6) << c.master << " " << c.music;
      volumes++;
    }
    EXPECT_EQ(volumes, 2);
    QRVM_Stop();
    rec.Take();
  }
}

TEST_F(MusicPlayer, DrumValuesMissingSamplesAndChannelsStartNothing) {
  // Drum rows 1 to 8 strike; 0, 9 and anything else do not.
  Start("[DRUMS]\nSTRETCH FALSE\n\"1098a 8\"\n");
  QRVM_Mute[1] = 1;  // kit A alone
  QRVM_MuteAhead[1] = 1;
  EXPECT_EQ(NoteRows(0, 7), (std::vector<int>{0, 3, 6}));
  // A sample slot without a sound: nothing is stopped or started on the
  // rows of sample 8 (10 and 13).
  QRVM_inst[8] = 0;
  EXPECT_EQ(Row(), Join({{"stop 3", "release 3"}, Note(4, 1, "0.300000012", nullptr, "1")}));
  for (int i = 8; i <= 13; i++) EXPECT_TRUE(Row().empty()) << "row " << i;
  EXPECT_EQ(Channel[0], 4);
  // No channel to be had: the entry stays 0 and nothing is cued.
  rec.allocFails = true;
  const Lines row = Row();
  EXPECT_EQ(row, (Lines{"stop 4", "release 4", "alloc 0"}));
  EXPECT_EQ(Channel[0], 0);
  rec.allocFails = false;
}

TEST_F(MusicPlayer, ChordLettersTransposeAndRestsLetNotesRingOn) {
  Start("[CHORDS]\n\"qiz1\"\n[BASS]\nSTRETCH FALSE\n\"q w \"\n");
  QRVM_Mute[2] = 0;
  Lines rates;
  int calls = 0;
  for (int r = 0; r < 64; r++) {
    for (const std::string& call : Row()) {
      calls++;
      if (call.rfind("rate", 0) == 0) rates.push_back(std::to_string(r) + ": " + call.substr(call.rfind(' ') + 1));
    }
  }
  // A note every other row; the rests between start and stop nothing. A
  // chord letter that is no note gives rate 0, which the mixer plays silent.
  ASSERT_EQ(rates.size(), 32u);
  EXPECT_EQ(rates[0], "0: 1");
  EXPECT_EQ(rates[1], "2: " + F(1.122f));
  EXPECT_EQ(rates[8], "16: 2");
  EXPECT_EQ(rates[9], "18: " + F(1.122f * 2));
  EXPECT_EQ(rates[16], "32: 0.5");
  EXPECT_EQ(rates[17], "34: " + F(1.122f * 0.5f));
  EXPECT_EQ(rates[24], "48: 0");
  EXPECT_EQ(rates[31], "62: 0");
  EXPECT_EQ(calls, 32 * 6 + 31 * 2);  // each note after the first also cuts one
}

TEST_F(MusicPlayer, MutedTracksComeInDuringTheLeadIn) {
  // Lead rows on every row; an 8-letter chord line makes a two-pattern cycle
  // whose last letter covers rows 112 to 127.
  const std::string lead = "[MELODY]\nSTRETCH FALSE\n\"q\"\n";
  const struct {
    const char* chord;
    int32_t mute, ahead, go;
    int first;  // first row of the cycle on which the lead plays, -1 none
  } cases[] = {
      {"qqqqqqqq", 0, 1, 1, 0},      {"qqqqqqqq", 1, 0, 1, 112}, {"qqqqqqqq", 1, 0, 2, 120},
      {"qqqqqqqq", 1, 1, 1, -1},     {"qqqqqqqq", 1, 1, 2, -1},  {"qqqqqq", 1, 0, 1, -1},
      {"qqqqqq", 1, 0, 2, -1},       {"qqqqqqqq", 2, 0, 1, -1},  {"qqqqqqqq", 1, 0, 0, -1},
      {"qqqqqqqq", 1, 0, 3, 120},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chord) + " mute " + std::to_string(c.mute) + " ahead " + std::to_string(c.ahead) +
                 " go " + std::to_string(c.go));
    Start(std::string("[CHORDS]\n\"") + c.chord + "\"\n" + lead);
    QRVM_Mute[3] = c.mute;
    QRVM_MuteAhead[3] = c.ahead;
    QRVM_MuteAheadGo[3] = c.go;
    const int rows = std::strlen(c.chord) / 4 * 64;
    const std::vector<int> played = NoteRows(3, rows);
    if (c.first < 0) {
      EXPECT_TRUE(played.empty());
    } else {
      ASSERT_FALSE(played.empty());
      EXPECT_EQ(played.front(), c.first);
      EXPECT_EQ(static_cast<int>(played.size()), rows - c.first);
    }
    QRVM_Stop();
  }
  // An empty chord line puts every row in the second lead-in phase: a track
  // drawn to play next plays on every row, at rate 0.
  Start("[CHORDS]\n\"\"\n" + lead);
  QRVM_Mute[3] = 1;
  QRVM_MuteAhead[3] = 0;
  QRVM_MuteAheadGo[3] = 2;
  const Lines row = Row();
  const std::string rate = "rate " + std::to_string(Channel[3]) + " 0";
  EXPECT_NE(std::find(row.begin(), row.end(), rate), row.end());
}

// What the test song plays for its first patterns, pattern by pattern: the
// choices of each chord cycle and every call of every row.
TEST_F(MusicPlayer, GoldenTestSong) {
  const std::string song = FixtureSong();
  ASSERT_FALSE(song.empty()) << "the test song is missing";
  WriteSong("groove", song);
  QRVM_NewSong("groove", 2026, 250);
  ASSERT_EQ(QRVM_Playing, 1);
  std::ostringstream out;
  int32_t lastSongAt = -1;
  for (int i = 0; i < 6 * 64; i++) {
    const Lines calls = Row();
    if (QRVM_SongAt != lastSongAt) {
      lastSongAt = QRVM_SongAt;
      out << "pattern " << QRVM_SongAt << " at " << QRVM_PatternAt << " chord \"" << QRVM_Chord << "\" use "
          << QRVM_PatternUse[1] << QRVM_PatternUse[2] << QRVM_PatternUse[3] << " mute ";
      for (int t = 0; t < 5; t++) out << QRVM_Mute[t];
      out << " ahead ";
      for (int t = 0; t < 5; t++) out << QRVM_MuteAhead[t];
      out << " go ";
      for (int t = 0; t < 5; t++) out << QRVM_MuteAheadGo[t];
      out << "\n  A \"" << QRVM_DrumloopA << "\"\n  B \"" << QRVM_DrumloopB << "\"\n  bass \"" << QRVM_BassBeat
          << "\"\n  lead \"" << QRVM_MelodyBeat << "\"\n  acc \"" << QRVM_MelodyBeatB << "\"\n";
    }
    if (calls.empty()) continue;
    out << "row " << QRVM_RowAt << ":";
    for (const std::string& c : calls) out << " " << c << ";";
    out << "\n";
  }

  ExpectGoldenText("music_groove.txt", out.str(), "the generated music changed");
}

}  // namespace
