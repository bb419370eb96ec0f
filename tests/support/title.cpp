/*
 * Brings the globals the title screen reads to a known state and then enters it; afterwards it
 * restores the game loop and resets input and audio.
 */
#include "support/title.h"

#include <gtest/gtest.h>

#include "app/about.h"
#include "app/title.h"
#include "framework/account.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/sound.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "game/game.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "scores/panel.h"
#include "scores/scores.h"
#include "settings/panel.h"

void EnterTestTitle(int32_t (*game)()) {
  PlatAudioReset(PlatAudioSystem{});
  // On failure the assertion returns from this function, so nothing below is reset and the title
  // screen is not entered.
  ASSERT_TRUE(PlatSetAudioDriver(PlatMixerName));
  LChan = 20;
  for (int32_t& c : Channel) c = 0;
  for (int32_t& s : sfx) s = 0;
  SetControlAndSettingsDefaults();
  PlatInputReset();
  PlatFakeClockSet(100000);
  LastFrame = MMillisecs();
  VScrw = 1280;
  VScrh = 960;
  MyScrw = 1280;
  DrawMax[1] = 1000;
  DebugMode = 0;
  if (credits == 1) WriteAboutText();
  Highscores.clear();
  RegName = RegPass = "";
  optin = -300;
  OptionScreen = 0;
  MouseInput = 0;
  InGame = 0;
  fscroll = HoldMe = 0;
  FrameObserver = nullptr;
  TitleGame = game;
  TitleResetState();
  TitleEnter();
}

void LeaveTestTitle() {
  FrameObserver = nullptr;
  TitleGame = PlayGame;
  PlatInputReset();
  PlatAudioReset(PlatAudioSystem{});
}
