// The pause screen driven by scripted keys, one script step after each of its
// frames (the end-of-frame service calls the observer right after its flip).
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <thread>
#include <vector>

#include "framework/display.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/helpers.h"
#include "framework/pause.h"
#include "framework/random.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/video.h"
#include "support/screen.h"

namespace {
enum : int { kEscape = 27, kSpace = 32, kUp = 38, kDown = 40, kKeyX = 88 };

// Script steps by frame number; frames counts the pause screen's frames.
std::map<int, std::function<void()>> script;
int frames = 0;
int32_t stateAfterFrame[64];
std::thread releaser;

void RunScript() {
  frames++;
  if (frames < 64) stateAfterFrame[frames] = RandomState;
  auto step = script.find(frames);
  if (step != script.end()) step->second();
}

// The codes are copied: an initializer_list's array ends with the call.
std::function<void()> Hold(std::initializer_list<int> list) {
  return [codes = std::vector<int>(list)] {
    for (int c : codes) PlatScriptKey(c, true);
  };
}
std::function<void()> Release(std::initializer_list<int> list) {
  return [codes = std::vector<int>(list)] {
    for (int c : codes) PlatScriptKey(c, false);
  };
}
// Escape held: the frame that sees it ends the screen, which then waits for
// the release; the release arrives a while later, from another thread.
std::function<void()> EscapeThenLetGo() {
  return [] {
    PlatScriptKey(kEscape, true);
    releaser = std::thread([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      PlatScriptKey(kEscape, false);
    });
  };
}

// The generator's state after the 900 draws of the 180 name copies.
int32_t DecorationState() {
  const int32_t saved = RandomState;
  SeedRandom(37171650);
  for (int i = 0; i < 900; i++) RandomInt(0, 5);
  const int32_t s = RandomState;
  RandomState = saved;
  return s;
}

class Pause : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenTestScreen(640, 480));
    MyScrw = 640;
    MyScrh = 480;
    PlatInputReset();
    PlatFakeClockSet(200000);
    LastFrame = MMillisecs();
    SetControlAndSettingsDefaults();  // player 1: Up, Down, Z, X
    DebugMode = 0;
    OptionScreen = 0;
    InGame = 2;
    script.clear();
    frames = 0;
    FrameObserver = RunScript;
  }
  void TearDown() override {
    FrameObserver = nullptr;
    if (releaser.joinable()) releaser.join();
    InGame = 0;
    PlatInputReset();
    PlatCloseDisplay();
  }
};
}  // namespace

TEST_F(Pause, ChoicesFromScriptedInput) {
  struct Case {
    const char* what;
    std::map<int, std::function<void()>> steps;
    int32_t result;
    int frames;
  } cases[] = {
      {"Fire on Continue", {{1, Hold({kSpace})}}, 1, 2},
      {"Down, then Fire on Quit",
       {{1, Hold({kDown})}, {2, Release({kDown})}, {3, Hold({kKeyX})}}, 99, 4},
      {"Up from Continue wraps to Quit", {{1, Hold({kUp})}, {2, Release({kUp})}, {3, Hold({kSpace})}}, 99, 4},
      {"Up and Down together: Up wins", {{1, Hold({kUp, kDown})}, {2, Release({kUp, kDown})}, {3, Hold({kSpace})}}, 99, 4},
      // The move is made, nothing is chosen; Fire must be let go and pressed again.
      {"A move and Fire together", {{1, Hold({kDown, kSpace})}, {3, Release({kDown, kSpace})}, {4, Hold({kSpace})}}, 99, 5},
      {"Escape on Continue", {{2, EscapeThenLetGo()}}, 1, 2},
      {"Escape on Quit", {{1, Hold({kUp})}, {2, EscapeThenLetGo()}}, 99, 2},
      // Down on Quit and Escape read in the same frame: the selection has
      // wrapped to Continue by the time Escape is read.
      {"Escape with Down on Quit", {{1, Hold({kUp})}, {2, Release({kUp})}, {3, Hold({kDown})}, {4, EscapeThenLetGo()}}, 1, 4},
  };
  for (Case& c : cases) {
    PlatInputReset();
    script = c.steps;
    frames = 0;
    EXPECT_EQ(PauseMe(), c.result) << c.what;
    EXPECT_EQ(frames, c.frames) << c.what;
    if (releaser.joinable()) releaser.join();
  }
}

TEST_F(Pause, DownPastQuitComesBackToContinue) {
  // Frame 2 selects Quit, frame 4 moves past it, frame 6 chooses Continue.
  script = {{1, Hold({kDown})}, {2, Release({kDown})}, {3, Hold({kDown})},
            {4, Release({kDown})}, {5, Hold({kSpace})}};
  EXPECT_EQ(PauseMe(), 1);
  EXPECT_EQ(frames, 6);
}

TEST_F(Pause, InputHeldOnEntryDoesNothingUntilLetGo) {
  PlatScriptKey(kSpace, true);
  script = {{3, Release({kSpace})}, {5, Hold({kSpace})}};
  EXPECT_EQ(PauseMe(), 1);
  EXPECT_EQ(frames, 6);
}

TEST_F(Pause, DecorationIsTheSameEveryFrameAndTheClockSeedsTheGeneratorAfter) {
  script = {{5, Hold({kSpace})}};
  EXPECT_EQ(PauseMe(), 1);
  const int32_t decoration = DecorationState();
  for (int f = 1; f <= frames; f++) EXPECT_EQ(stateAfterFrame[f], decoration) << f;
  // The clock has not moved since the last frame ended.
  const int32_t after = RandomState;
  SeedRandom(LastFrame);
  EXPECT_EQ(after, RandomState);
  EXPECT_NE(after, decoration);
}

namespace {
// Share of the pixels in a window rectangle that hold the colour, give or
// take 2 in each channel.
double Share(int pm, int x0, int y0, int x1, int y1, uint32_t rgb) {
  int hits = 0, all = 0;
  for (int y = y0; y < y1; y++) {
    for (int x = x0; x < x1; x++) {
      all++;
      const uint32_t p = PlatReadPixel(pm, x, y);
      bool near = true;
      for (int shift : {0, 8, 16}) {
        const int d = static_cast<int>((p >> shift) & 0xFF) - static_cast<int>((rgb >> shift) & 0xFF);
        if (d < -2 || d > 2) near = false;
      }
      if (near) hits++;
    }
  }
  return static_cast<double>(hits) / all;
}

double boxShare = 0, pictureShare = 0, cornerShare = 0;
void LookAtFirstFrame() {
  if (frames == 0) {
    const int pm = PlatGrabPixmap(0, 0, 640, 480);
    // In the 640 x 480 window: the menu box spans (64, 180)-(170, 300); the
    // grabbed frame, zoomed about 1.5 times, (80, 60)-(560, 420).
    boxShare = Share(pm, 82, 182, 168, 298, 0x006400);
    pictureShare = Share(pm, 200, 60, 560, 180, 0x00C800);
    cornerShare = Share(pm, 0, 0, 60, 40, 0x000000);
    PlatFreePixmap(pm);
  }
  RunScript();
}
}  // namespace

TEST_F(Pause, ShowsTheGrabbedFrameUnderTheMenuBox) {
  // The game's frame: all green.
  PlatCls();
  ResetDraw();
  SetCol(0, 200, 0, 1);
  PlatDrawRect(0, 0, 1280, 960);
  FrameObserver = LookAtFirstFrame;
  script = {{1, Hold({kSpace})}};
  EXPECT_EQ(PauseMe(), 1);
  // Mostly the picture, halved under the box, black beyond the picture; the
  // rest is the scattered names and the menu text.
  EXPECT_GT(boxShare, 0.7);
  EXPECT_GT(pictureShare, 0.7);
  EXPECT_GT(cornerShare, 0.7);
}

namespace {
double rightShare = 0;
void LookAtTheRightOfTheFirstFrame() {
  if (frames == 0) {
    const int pm = PlatGrabPixmap(0, 0, 480, 360);
    // The 640 x 480 picture's (440, 60)-(560, 180), where the grabbed frame's
    // right quarter lies, at the window's 480 x 360.
    rightShare = Share(pm, 330, 45, 420, 135, 0x00C800);
    PlatFreePixmap(pm);
  }
  RunScript();
}
}  // namespace

// The desktop sized the window down from the chosen 640 x 480: the frame
// under the menu is the whole window as it now is, zoomed as at the chosen
// size, with no black where the old size reached past the window.
TEST_F(Pause, ShowsTheWholeFrameOfAWindowSizedAnew) {
  PlatScriptWindowSize(480, 360);
  for (int flip = 0; flip < 2; flip++) PlatFlip(0);
  ASSERT_EQ(PlatDisplayWidth(), 480);
  PlatCls();
  ResetDraw();
  SetCol(0, 200, 0, 1);
  PlatDrawRect(0, 0, 1280, 960);
  FrameObserver = LookAtTheRightOfTheFirstFrame;
  script = {{1, Hold({kSpace})}};
  EXPECT_EQ(PauseMe(), 1);
  EXPECT_GT(rightShare, 0.7);
}
