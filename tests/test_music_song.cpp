// The music generator's song files, samples, note letters and song control:
// the parser over the bytes of a file, the reading into the section tables,
// the sample loading of a display set-up, and starting, stopping and panning.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/debuglog.h"
#include "framework/globals.h"
#include "framework/random.h"
#include "music/qrvm.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "support/music.h"
#include "support/testutil.h"

namespace {

using Lines = std::vector<std::string>;

class MusicSong : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatAudioReset(PlatAudioSystem{});
    ResetMusicState();
    PlatUseFakeClock(true);
    PlatFakeClockSet(5000);
  }
  void TearDown() override {
    ResetMusicState();
    PlatAudioReset(PlatAudioSystem{});
  }
  ScopedTempDir dir;
};

// ---- The parser --------------------------------------------------------------

TEST(MusicParse, SectionHeadsStretchAndPatternLines) {
  const QRVM_Song s = QRVM_ParseSong(
      "\"ignored before any section\"\r\n"
      "[drums]\r\n"                   // lower case
      "  \"1020\"  \r\n"              // trimmed around the quotes
      "\"  1\"\n"                     // inner spaces kept
      "\"1\"0\"2 after\"\n"           // every quote removed, the rest kept
      "[CHORDS\n"                     // no closing bracket
      "\"qrt\"\n"
      "[BA]SS]\n"                     // stray bracket inside the word
      "stretch = random+\n"
      "\"q\"\n"
      "[ MELODY ]\n"                  // spaces inside: opens nothing
      "\"still bass\"\n"
      "[Melody] comment\n"            // text after the bracket: opens nothing
      "\"still bass too\"\n"
      "[MELODY]\n"
      "STRETCH\n"                     // no word: changes nothing
      "Stretch=FALSE\n"
      "stretch DOUBLE\n"              // a later line replaces an earlier one
      "\"\"\n"                        // an empty quoted line is a line
      "[Accompany]]\n"
      "; a comment\n"
      "\"a\"\n");
  EXPECT_EQ(s.lines[0], (Lines{"1020", "  1", "102 after"}));
  EXPECT_EQ(s.lines[1], (Lines{"qrt"}));
  EXPECT_EQ(s.lines[2], (Lines{"q", "still bass", "still bass too"}));
  EXPECT_EQ(s.lines[3], (Lines{""}));
  EXPECT_EQ(s.lines[4], (Lines{"a"}));
  EXPECT_EQ(s.stretch[0], QRVM_StretchNone);
  EXPECT_EQ(s.stretch[1], QRVM_StretchNone);
  EXPECT_EQ(s.stretch[2], QRVM_StretchRandomPlus);
  EXPECT_EQ(s.stretch[3], QRVM_StretchDouble);
  EXPECT_EQ(s.stretch[4], QRVM_StretchNone);
}

TEST(MusicParse, StretchWordsAreReadFromTheLineEnd) {
  const struct {
    const char* line;
    int32_t mode;
  } cases[] = {{"STRETCH FALSE", 0},     {"stretch=Random", 1}, {"StReTcH = RANDOM+", 2},
               {"STRETCH: double", -2},  {"STRETCH", -1},       {"STRETCH RANDOM+ no", -1},
               {"STRETCHY DOUBLE", -2},  {"STRETC DOUBLE", -1}};
  for (const auto& c : cases) {
    const QRVM_Song s = QRVM_ParseSong(std::string("[BASS]\n") + c.line + "\n");
    EXPECT_EQ(s.stretch[2], c.mode) << c.line;
  }
  // Stretch lines outside a section change nothing.
  EXPECT_EQ(QRVM_ParseSong("STRETCH FALSE\n[BASS]\n").stretch[2], -1);
}

TEST(MusicParse, LineEndsAndSectionLimit) {
  // LF, NUL and the end of the bytes end a line; CR is dropped.
  const QRVM_Song s = QRVM_ParseSong(std::string("[DRUMS]\r\n\"1\"\0\"2\"\r\n\"3\"", 21));
  EXPECT_EQ(s.lines[0], (Lines{"1", "2", "3"}));
  std::string many = "[DRUMS]\n";
  for (int i = 1; i <= 1000; i++) many += "\"" + std::to_string(i) + "\"\n";
  const QRVM_Song big = QRVM_ParseSong(many);
  ASSERT_EQ(big.lines[0].size(), 998u);
  EXPECT_EQ(big.lines[0].back(), "998");
  EXPECT_TRUE(QRVM_ParseSong("").lines[0].empty());
}

// ---- Note letters -------------------------------------------------------------

TEST(MusicNotes, KeyboardOfThirtyTwoKeys) {
  const std::string keys = "zsxdcvgbhnjmq2w3er5t6y7ui9o0p[=]";
  ASSERT_EQ(keys.size(), 32u);
  for (int k = 0; k < 32; k++) {
    // Three decimals of 2^(semitones / 12) in the middle octave; half and
    // twice the middle octave's value below and above it.
    const int semis = k - 12;
    const int mid = ((semis % 12) + 12) % 12;
    const double rounded = std::round(std::pow(2.0, mid / 12.0) * 1000) / 1000;
    const double want = rounded * (semis < 0 ? 0.5 : semis >= 12 ? 2 : 1);
    EXPECT_EQ(QRVM_NoteVal(std::string(1, keys[k])), static_cast<float>(want)) << keys[k];
  }
  const struct {
    const char* c;
    float v;
  } cases[] = {{"Q", 1},   {"I", 2},   {"Z", 0.5f}, {"]", 2.996f}, {"", 0}, {" ", 0}, {"qq", 0},
               {" q", 0},  {"1", 0},   {"4", 0},    {"8", 0},      {"-", 0}, {".", 0}};
  for (const auto& c : cases) EXPECT_EQ(QRVM_NoteVal(c.c), c.v) << "'" << c.c << "'";
}

// ---- Samples ----------------------------------------------------------------------

TEST_F(MusicSong, SamplesLoadInTheirSlotsAndTheHighestMelodicNumberCounts) {
  ASSERT_TRUE(PlatSetAudioDriver(PlatMixerName));
  ASSERT_TRUE(CopyShippedSamples());
  for (int n : {3, 4, 6, 7, 8}) PlatDeleteFile("music/bass" + std::to_string(n) + ".wav");
  PlatDeleteFile("music/d2-5.wav");
  WriteAll("music/lead8.wav", "not a sound");  // there, but no sound
  for (int n = 1; n <= 8; n++) PlatDeleteFile("music/accompany" + std::to_string(n) + ".wav");
  QRVM_inst[23] = 777;  // an earlier load's handle stays when the file is gone
  QRVM_PatternHave[3] = 6;

  EXPECT_EQ(QRVM_Load(), 0);
  for (int n = 1; n <= 8; n++) {
    EXPECT_NE(QRVM_inst[n], 0) << n;
    EXPECT_EQ(QRVM_inst[10 + n] != 0, n != 5) << n;
    EXPECT_EQ(QRVM_inst[30 + n] != 0, n != 8) << n;
    EXPECT_EQ(QRVM_inst[40 + n], 0) << n;
  }
  EXPECT_NE(QRVM_inst[21], 0);
  EXPECT_NE(QRVM_inst[25], 0);
  EXPECT_EQ(QRVM_inst[23], 777);
  EXPECT_EQ(QRVM_inst[24], 0);
  EXPECT_EQ(QRVM_PatternHave[1], 5);
  EXPECT_EQ(QRVM_PatternHave[2], 8);  // undecodable, but present
  EXPECT_EQ(QRVM_PatternHave[3], 6);  // none found: kept
  EXPECT_EQ(QRVM_PatternHave[0] + QRVM_PatternHave[4], 0);
  for (int slot : {0, 9, 10, 19, 20, 29, 30, 39, 40, 49}) EXPECT_EQ(QRVM_inst[slot], 0) << slot;
  QRVM_inst[23] = 0;

  // A second set-up loads every sample again; a note still ringing on the
  // old sound plays on.
  const int oldKick = QRVM_inst[1];
  const int ch = PlatCueSound(oldKick);
  PlatResumeChannel(ch);
  QRVM_Load();
  EXPECT_NE(QRVM_inst[1], oldKick);
  EXPECT_TRUE(PlatChannelPlaying(ch));
  std::vector<int16_t> out(2 * 2000);
  PlatMixRender(out.data(), 2000);
  int loud = 0;
  for (int16_t v : out) loud += v != 0;
  EXPECT_GT(loud, 0);
}

// ---- Reading a song file ------------------------------------------------------

TEST_F(MusicSong, ReadingFillsTheSectionsAndAMissingFileEmptiesThem) {
  WriteSong("long", "[DRUMS]\n\"1\"\n\"2\"\n\"3\"\n[BASS]\nSTRETCH FALSE\n\"q\"\n");
  WriteSong("short", "[DRUMS]\n\"4\"\n[MELODY]\nSTRETCH DOUBLE\n");
  ASSERT_TRUE(QRVM_ReadSong("long"));
  EXPECT_EQ(QRVM_Many[0], 3);
  EXPECT_EQ(QRVM_Many[2], 1);
  EXPECT_EQ(QRVM_Stretch[2], 0);
  ASSERT_TRUE(QRVM_ReadSong("short"));
  EXPECT_EQ(QRVM_Many[0], 1);
  EXPECT_EQ(QRVM_Set[1], "4");
  EXPECT_EQ(QRVM_Set[2], "2");  // past the count: not cleared, never picked
  EXPECT_EQ(QRVM_Many[2], 0);
  EXPECT_EQ(QRVM_Stretch[2], -1);
  EXPECT_EQ(QRVM_Stretch[3], -2);
  EXPECT_FALSE(QRVM_ReadSong("missing"));
  for (int s = 0; s < 5; s++) {
    EXPECT_EQ(QRVM_Many[s], 0);
    EXPECT_EQ(QRVM_Stretch[s], -1);
  }
  // A folder where the file should be reads as an empty song.
  PlatMakeDir("music/folder.ini");
  EXPECT_TRUE(QRVM_ReadSong("folder"));
  EXPECT_EQ(QRVM_Many[0], 0);
}

TEST_F(MusicSong, SongNamesThatAreNoPlainFileNameAreRefusedAndLogged) {
  PlatMakeDir("music");
  PlatMakeDir("music/sub");
  WriteAll("music/sub/in.ini", "[DRUMS]\n\"1\"\n");
  WriteAll("outside.ini", "[DRUMS]\n\"1\"\n");
  WriteAll("music/a..b.ini", "[DRUMS]\n\"1\"\n");
  DebugOpen("Debug.txt");
  for (const std::string& name : Lines{"sub/in", "sub\\in", "../outside", "..", "a..b", std::string("sub\0x", 5)}) {
    QRVM_Many[0] = 7;
    EXPECT_FALSE(QRVM_ReadSong(name)) << name;
    EXPECT_EQ(QRVM_Many[0], 0) << name;
    QRVM_NewSong(name, 1, 250);
    EXPECT_EQ(QRVM_Playing, 0) << name;
  }
  DebugClose();
  const std::string log = ReadAll("Debug.txt");
  EXPECT_NE(log.find("Song name refused (not a plain file name) : ../outside"), std::string::npos) << log;
  EXPECT_NE(log.find("refused (not a plain file name) : a..b"), std::string::npos);
}

// ---- Song control ---------------------------------------------------------------

TEST_F(MusicSong, StartingSetsTheSongStateAndMissingFilesStartNothing) {
  WriteSong("song", "[DRUMS]\n\"1000\"\n[CHORDS]\n\"qqqq\"\n");
  QRVM_Pan(0.9f);
  QRVM_NewSong("song", 77, 125);
  EXPECT_EQ(QRVM_Playing, 1);
  EXPECT_EQ(QRVM_SongSeed, 77);
  EXPECT_EQ(QRVM_Tempo, 62);
  EXPECT_EQ(QRVM_BeatAt, 5250);
  EXPECT_EQ(QRVM_RowAt, -1);
  EXPECT_EQ(QRVM_SongAt, 0);
  EXPECT_EQ(QRVM_PatternAt, 1);
  EXPECT_EQ(QRVM_Chord, "qqqq");
  EXPECT_EQ(QRVM_StereoSeperation, 0.3f);  // the start resets the pan
  // The first cycle's mutes are the 20 draws of the song seed shifted by ten.
  SeedRandom(77 << 10);
  for (int t = 0; t < 20; t++) {
    const int32_t ahead = RandomInt(0, 1);
    if (t == 0 || t == 1 || t == 2 || t == 3) continue;  // pair rules may unmute
    EXPECT_EQ(QRVM_Mute[t], ahead) << t;
  }

  QRVM_NewSong("song", 9, -125);
  EXPECT_EQ(QRVM_Tempo, -62);
  QRVM_Pan(-2.5f);
  EXPECT_EQ(QRVM_StereoSeperation, -2.5f);

  // A missing file leaves the song playing, with its sections emptied.
  QRVM_NewSong("nothing", 3, 500);
  EXPECT_EQ(QRVM_Playing, 1);
  EXPECT_EQ(QRVM_SongSeed, 9);
  EXPECT_EQ(QRVM_Many[0], 0);

  // Seed -1 takes the clock; seeds agreeing in their 21 low bits give one song.
  PlatFakeClockSet(123456);
  QRVM_NewSong("song", -1, 250);
  EXPECT_EQ(QRVM_SongSeed, 123456);
  QRVM_NewSong("song", 5, 250);
  const std::string a = QRVM_DrumloopA + QRVM_Chord;
  const int32_t mutes = QRVM_Mute[0] * 8 + QRVM_Mute[1] * 4 + QRVM_Mute[2] * 2 + QRVM_Mute[3];
  const int32_t state = RandomState;
  QRVM_NewSong("song", 5 + (1 << 21), 250);
  EXPECT_EQ(QRVM_DrumloopA + QRVM_Chord, a);
  EXPECT_EQ(QRVM_Mute[0] * 8 + QRVM_Mute[1] * 4 + QRVM_Mute[2] * 2 + QRVM_Mute[3], mutes);
  EXPECT_EQ(RandomState, state);
}

TEST_F(MusicSong, StoppingStopsAndGivesBackTheGeneratorsChannels) {
  ChannelRecorder rec;
  for (int e = 0; e < 20; e++) Channel[e] = 0;
  Channel[0] = 11;
  Channel[4] = 12;
  Channel[19] = 13;
  Channel[20] = 14;  // a sound effect's: not the generator's
  rec.finished = {12};
  QRVM_Channels.resume(11);
  QRVM_Channels.resume(13);
  rec.Take();
  QRVM_Playing = 1;
  QRVM_Stop();
  EXPECT_EQ(QRVM_Playing, 0);
  EXPECT_EQ(rec.Take(), (Lines{"stop 11", "release 11", "release 12", "stop 13", "release 13"}));
  for (int e = 0; e < 20; e++) EXPECT_EQ(Channel[e], 0) << e;
  EXPECT_EQ(Channel[20], 14);
  // With nothing playing it only clears.
  QRVM_Stop();
  EXPECT_TRUE(rec.Take().empty());
  Channel[20] = 0;
}

}  // namespace
