// The shipped game loads the music generator's samples but starts no song:
// the title screen and a game started from it run frame after frame, with
// the samples loaded and a song file at hand, and the generator never plays,
// takes a channel or touches its tables.
#include <gtest/gtest.h>

#include <string>

#include "app/title.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/hooks.h"
#include "framework/state.h"
#include "game/game.h"
#include "music/qrvm.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "framework/tables.h"
#include "support/music.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

int titleFrames = 0, gameFrames = 0, silentFrames = 0, ticks = 0;
bool inGameLoop = false;
void (*programsPlayer)() = nullptr;

// The player hook the program installs, counted.
void CountedPlayer() {
  ticks++;
  programsPlayer();
}

// After every frame's end-of-frame service: no song, no generator channel,
// the row table untouched.
void CheckSilent() {
  (inGameLoop ? gameFrames : titleFrames)++;
  bool silent = QRVM_Playing == 0 && QRVM_SongAt == 0 && QRVM_RowAt == 0 && QRVM_Chord.empty();
  for (int e = 0; e < 20; e++) silent = silent && Channel[e] == 0;
  for (int i = 0; i < 350; i++) silent = silent && QRVM_Pattern[i] == 0;
  silentFrames += silent ? 1 : 0;
}

int32_t ShortGame() {
  inGameLoop = true;
  EXPECT_EQ(GameSetup(), 0);
  for (int i = 0; i < 150; i++) GameFrame();
  inGameLoop = false;
  return 0;
}

TEST(MusicUnused, TitleAndGameLoopsStartNoSong) {
  ASSERT_TRUE(OpenTestScreen());
  ScopedTempDir dir;
  PlatAudioReset(PlatAudioSystem{});
  ASSERT_TRUE(PlatSetAudioDriver(PlatMixerName));
  ResetMusicState();
  SetControlAndSettingsDefaults();
  PlatInputReset();
  PlatUseFakeClock(true);
  PlatFakeClockSet(100000);
  LastFrame = MMillisecs();
  DrawMax[1] = 1000;
  // A run folder with the shipped level packs, the shipped samples and a song.
  ASSERT_TRUE(PlatMakeDir("Levels"));
  WriteAll("Levels/Pelmora.txt", ReadAll(RunDir() + "Levels/Pelmora.txt"));
  ASSERT_TRUE(MakeGameFolders());
  WriteAll("blank.txt", ReadAll(RunDir() + "Files/003/blank.txt"));
  ASSERT_TRUE(CopyShippedSamples());
  WriteSong("groove", FixtureSong());
  QRVM_Load();
  ASSERT_EQ(QRVM_PatternHave[1], 8);
  ASSERT_NE(QRVM_inst[1], 0);

  // The hooks are filled as the program fills them at start-up: the
  // end-of-frame service ticks the player in every frame.
  programsPlayer = Hooks.PlayMusic;
  ASSERT_NE(programsPlayer, nullptr);
  Hooks.PlayMusic = CountedPlayer;
  FrameObserver = CheckSilent;
  TitleGame = ShortGame;
  TitleResetState();
  TitleEnter();
  for (int i = 0; i < 60; i++) TitleFrame();
  PlatScriptKey(90, true);  // Z, a start control of player 1
  for (int i = 0; i < 3 && gameFrames == 0; i++) TitleFrame();
  PlatScriptKey(90, false);
  for (int i = 0; i < 30; i++) TitleFrame();
  FrameObserver = nullptr;
  TitleGame = PlayGame;
  Hooks.PlayMusic = programsPlayer;

  EXPECT_GE(titleFrames, 90);
  EXPECT_GE(gameFrames, 150);
  EXPECT_EQ(silentFrames, titleFrames + gameFrames);
  EXPECT_EQ(ticks, titleFrames + gameFrames);
  PlatInputReset();
  PlatAudioReset(PlatAudioSystem{});
}

}  // namespace
