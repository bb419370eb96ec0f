/*
 * Tests the frame-end routine `fps`, which waits out the rest of a frame, measures it and keeps a
 * running rate. The fixture drives it with a fake clock and scripted input, and records which
 * hooks each frame calls in `hookCalls`, in order. `FrameTaking` stands in for a frame's drawing
 * by moving the clock forward before `fps` runs, so the clock moves only through the test and the
 * wait's sleeps.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/helpers.h"
#include "framework/hooks.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "framework/wrap.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {
// What the frame's hooks were called for, in order.
std::vector<std::string> hookCalls;

class Frame : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenTestScreen(640, 480));
    PlatInputReset();
    // A fixed start keeps every measured time the same from run to run; setting `LastFrame` to it
    // makes the first frame measure only from here.
    PlatFakeClockSet(500000);
    // With `frameavg` and `FramesPerSec` at zero, each case starts from a clean average.
    LastFrame = MMillisecs();
    frameavg = 0;
    FramesPerSec = 0;
    DebugMode = 0;
    OptionScreen = 0;
    InGame = 0;
    FrameObserver = nullptr;
    hookCalls.clear();
    Hooks = {};
    Hooks.DrawScorePopups = [] { hookCalls.push_back("pop-ups"); };
    Hooks.SaveSettings = [] { hookCalls.push_back("settings saved"); };
    Hooks.SettingsPanel = [] { hookCalls.push_back("panel"); };
    Hooks.PlayMusic = [] { hookCalls.push_back("music"); };
  }
  void TearDown() override {
    FrameObserver = nullptr;
    Hooks = {};
  }

  // One frame whose drawing took `drawMs` before fps was called.
  int32_t FrameTaking(int32_t drawMs) {
    // Only the fake clock moves, so the time the frame took is `drawMs` plus whatever the wait
    // sleeps.
    PlatFakeClockAdvance(drawMs);
    return fps(60, 0, 0);
  }
};
}  // namespace

TEST_F(Frame, FramesEndAtLeast32msApartWithASleepEach) {
  std::vector<int32_t> ends;
  for (int i = 0; i < 12; i++) {
    const int64_t sleepsBefore = PlatFakeSleeps();
    FrameTaking(i % 3 == 0 ? 0 : 20);
    EXPECT_GE(PlatFakeSleeps() - sleepsBefore, 1);
    ends.push_back(LastFrame);
  }
  for (size_t i = 1; i < ends.size(); i++) EXPECT_GE(MsSince(ends[i], ends[i - 1]), 32);
  // Nothing but the wait moves the fake clock: every sleep is 1 ms.
  EXPECT_EQ(PlatFakeSleptMs(), PlatFakeSleeps());
}

TEST_F(Frame, AverageRateSequences) {
  struct Case {
    int32_t frameMs;
    std::vector<int32_t> rates;
  } cases[] = {
      {32, {10, 17, 21, 24, 26, 27, 28, 29, 29, 29}},
      {33, {10, 16, 20, 23, 25, 26, 27, 28, 28, 28, 28}},
      {50, {6, 10, 13, 15, 16, 17, 18, 18, 18}},
  };
  for (const Case& c : cases) {
    frameavg = 0;
    LastFrame = MMillisecs();
    for (size_t i = 0; i < c.rates.size(); i++) {
      // For example, with `frameMs` 32 the frame draws for 31 ms and the wait's one 1 ms sleep
      // makes `Frametook` 32. From an average of zero, the first rate is 1000/32 = 31, divided by
      // 3 to give 10.
      FrameTaking(c.frameMs - 1);  // the wait adds its one sleep
      EXPECT_EQ(Frametook, c.frameMs);
      EXPECT_EQ(FramesPerSec, c.rates[i]) << c.frameMs << " ms, frame " << i + 1;
    }
  }
}

TEST_F(Frame, LateFrameSleepsOnceAndStillCounts) {
  const int64_t sleepsBefore = PlatFakeSleeps();
  FrameTaking(100);
  EXPECT_EQ(PlatFakeSleeps() - sleepsBefore, 1);
  EXPECT_EQ(Frametook, 101);
  // 100 ms of drawing plus the one sleep is 101 ms; 1000/101 = 9, and from the zero average that
  // gives 9/3 = 3.
  EXPECT_EQ(FramesPerSec, 1000 / 101 / 3);
}

TEST_F(Frame, ClockWrapAndStepBackNeitherStallNorDivideByZero) {
  // Ten milliseconds before the clock wraps, the frame still measures 32 ms across the wrap and
  // gets the first rate of 10.
  PlatFakeClockSet(INT32_MAX - 10);
  LastFrame = MMillisecs();
  FrameTaking(0);
  EXPECT_EQ(Frametook, 32);
  EXPECT_EQ(FramesPerSec, 10);

  // The clock now reads 5 seconds before the last frame's end.
  LastFrame = WrapAdd(MMillisecs(), 5000);
  // Even when the clock reads earlier than the last frame's end, the frame still sleeps once
  // instead of waiting out the gap.
  const int64_t sleepsBefore = PlatFakeSleeps();
  FrameTaking(0);
  EXPECT_EQ(PlatFakeSleeps() - sleepsBefore, 1);
  EXPECT_EQ(FramesPerSec, 10);  // no measurement: the average stands
  EXPECT_EQ(LastFrame, MMillisecs());
}

TEST_F(Frame, MouseStateIsTakenForTheNextFrame) {
  PlatScriptMouseMove(100, 200);
  // The first frame takes the mouse position into `mx`/`my`. The second frame moves those into
  // `wx`/`wy` before taking the new position.
  fps(60, 0, 1);
  EXPECT_EQ(mx, 100);
  EXPECT_EQ(my, 200);
  PlatScriptMouseMove(300, 40);
  fps(60, 0, 1);
  EXPECT_EQ(wx, 100);
  EXPECT_EQ(wy, 200);
  EXPECT_EQ(mx, 300);
  EXPECT_EQ(my, 40);
}

TEST_F(Frame, F12TogglesTheOverlayAndEscapeOnMenusDoesNotPause) {
  PlatScriptKeyTap(123);
  EXPECT_EQ(fps(60, 0, 0), 0);
  EXPECT_EQ(DebugMode, 1);
  PlatScriptKey(27, true);
  EXPECT_EQ(fps(60, 0, 0), 0);  // InGame 0: the pause screen is not opened
  EXPECT_EQ(InGame, 0);
  PlatScriptKey(27, false);
  PlatScriptKeyTap(123);
  fps(60, 0, 0);
  EXPECT_EQ(DebugMode, 0);
}

TEST_F(Frame, TabTogglesThePanelAndWritesTheSettingsEachTime) {
  ScopedTempDir tmp;
  ASSERT_TRUE(MakeGameFolders());
  SetControlAndSettingsDefaults();
  PlatScriptKeyTap(9);
  // Both taps fall in one frame, so `OptionScreen` flips only once, from 0 to 1.
  PlatScriptKeyTap(9);  // several hits in one frame toggle once
  fps(60, 0, 0);
  EXPECT_EQ(OptionScreen, 1);
  const std::vector<std::string> withTab = {"pop-ups", "settings saved", "panel", "music"};
  EXPECT_EQ(hookCalls, withTab);
  hookCalls.clear();
  PlatScriptKeyTap(9);
  fps(60, 0, 0);
  EXPECT_EQ(OptionScreen, 0);
  EXPECT_EQ(hookCalls, withTab);
  hookCalls.clear();
  fps(60, 0, 0);
  EXPECT_EQ(OptionScreen, 0);
  const std::vector<std::string> withoutTab = {"pop-ups", "panel", "music"};
  EXPECT_EQ(hookCalls, withoutTab);
}

TEST_F(Frame, RunsWithNoHooksSet) {
  // With every hook left empty, the frame still handles Tab.
  Hooks = {};
  PlatScriptKeyTap(9);
  fps(60, 0, 0);
  EXPECT_EQ(OptionScreen, 1);
}

TEST_F(Frame, FrameSkipSettingNeverOutlivesAFrame) {
  // Both values are set before the frame, and the frame itself clears them.
  Options[7] = 1;
  SkipDraw = 1;
  fps(60, 0, 0);
  EXPECT_EQ(Options[7], 0);
  EXPECT_EQ(SkipDraw, 0);
}
