// The title screen stepped frame by frame with scripted input: the slide-in,
// the button strip, the tab switch and its latch, the start scan and game
// starts of players 1 to 4, the level editor key, a start that cannot go
// ahead (said once per press), the world selector, the backdrop targets,
// Escape, the log-in field cleaning and the progress file read at entry; a
// few frames are checked pixel by pixel.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "app/title.h"
#include "framework/debuglog.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/sound.h"
#include "framework/state.h"
#include "framework/keptfiles.h"
#include "framework/tables.h"
#include "game/game.h"
#include "game/packs.h"
#include "online/server.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/video.h"
#include "scores/panel.h"
#include "scores/scorefile.h"
#include "scores/scores.h"
#include "settings/panel.h"
#include "support/screen.h"
#include "support/testutil.h"
#include "support/title.h"

namespace {

enum : int {
  kReturn = 13, kEscape = 27, kLeft = 37, kUp = 38, kRight = 39, kDown = 40,
  kOne = 49, kTwo = 50, kThree = 51, kE = 69, kZ = 90, kPad3 = 99,
  kF1 = 112, kF2 = 113, kF3 = 114
};

// Every call of the game loop, with what the title screen had set for it.
struct GameCall {
  int32_t mode, inGame, level, frame, pointerX, pointerY;
};
std::vector<GameCall> calls;
int frameNo = 0;
std::function<void()> duringGame;

int32_t RecordGame() {
  calls.push_back({GameMode, InGame, GameLevel, frameNo, PlatMouseX(), PlatMouseY()});
  if (duringGame) duringGame();
  return 0;
}

// The click: 4410 sample frames at 44.1 kHz, so its playing length tells
// its rate.
constexpr int kClickFrames = 4410;

class Title : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(OpenTestScreen());
  }
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(EnterTestTitle(RecordGame));
    sfx[98] = PlatSoundFromPCM(std::vector<int16_t>(kClickFrames, 8000), 1, PLAT_MIX_RATE);
    GradR = AimGradR = 0.2f;
    GradG = AimGradG = 0;
    GradB = AimGradB = 1;
    calls.clear();
    duringGame = nullptr;
    frameNo = 0;
  }
  void TearDown() override { LeaveTestTitle(); }

  void Frame() {
    frameNo++;
    TitleFrame();
  }
  void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
  static void Hold(int code) { PlatScriptKey(code, true); }
  static void Let(int code) { PlatScriptKey(code, false); }
  // Clicks played so far (each takes the next effect entry).
  static int Clicks() { return (LChan - 20 + 236) % 236; }

  // Lets every sound end, then runs the action and returns how long the
  // sound it started plays, in output frames.
  int PlayedLength(const std::function<void()>& action) {
    std::vector<int16_t> out(2 * 20000);
    PlatMixRender(out.data(), 20000);
    action();
    PlatMixRender(out.data(), 20000);
    int n = 0;
    for (size_t i = 0; i < out.size(); i += 2) n += out[i] != 0 ? 1 : 0;
    return n;
  }

  ScopedTempDir dir;
};

// Pixels of the frame just presented, in a rectangle, that pass a test.
int CountPixels(int x0, int y0, int w, int h, const std::function<bool(int, int, int)>& test) {
  const int pm = PlatGrabPixmap(x0, y0, w, h);
  int n = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) {
      const uint32_t p = PlatReadPixel(pm, x, y);
      n += test((p >> 16) & 255, (p >> 8) & 255, p & 255) ? 1 : 0;
    }
  PlatFreePixmap(pm);
  return n;
}
bool White(int r, int g, int b) { return r == 255 && g == 255 && b == 255; }

}  // namespace

TEST_F(Title, EntryTakesTheStartWorldFromTheProgressFile) {
  struct Case {
    const char* name;
    std::string bytes;
    int32_t world;
  } cases[] = {
      {"seven", std::string("\x07\0\0\0", 4), 7},
      {"large", std::string("\0\0\0\x07", 4), 20},
      {"twenty", std::string("\x14\0\0\0", 4), 20},
      {"twenty-one", std::string("\x15\0\0\0", 4), 20},
      {"zero", std::string("\0\0\0\0", 4), 1},
      {"minus one", std::string("\xFF\xFF\xFF\xFF", 4), 1},
      {"eight bytes", std::string("\x05\0\0\0\x09\0\0\0", 8), 5},
      {"empty", "", 1},
      {"three bytes", std::string("\x07\0\0", 3), 1},
  };
  for (const Case& c : cases) {
    WriteAll("divuza.dat", c.bytes);
    GameMode = 0;
    panelTab = 2;
    slide = 12;
    TitleEnter();
    EXPECT_EQ(upto, c.world) << c.name;
    EXPECT_EQ(GameLevel, c.world) << c.name;
    EXPECT_EQ(GameMode, 1) << c.name;
    EXPECT_EQ(panelTab, 0) << c.name;
    EXPECT_EQ(slide, 0) << c.name;
    EXPECT_EQ(ReadAll("divuza.dat"), c.bytes) << c.name;  // only read
  }
  // The selector stands at the stored world and shows it from the first
  // frame on.
  WriteAll("divuza.dat", std::string("\x07\0\0\0", 4));
  TitleEnter();
  Frames(3);
  EXPECT_EQ(GameLevel, 7);

  PlatDeleteFile("divuza.dat");
  TitleEnter();
  EXPECT_EQ(upto, 1);
  EXPECT_EQ(PlatFileType("divuza.dat"), 0);
  PlatMakeDir("divuza.dat");
  TitleEnter();
  EXPECT_EQ(upto, 1);
}

TEST_F(Title, ElementsSlideInAndTheStripScrollsOnALoop) {
  Frame();
  EXPECT_EQ(slide, 2);
  EXPECT_EQ(SlideOffset(), 750);
  EXPECT_EQ(stripScroll, 1995);
  EXPECT_EQ(panelW, 335);
  EXPECT_EQ(panelX, 1690);
  Frame();
  EXPECT_EQ(stripScroll, 3990);
  EXPECT_EQ(panelX, 1640);
  Frames(13);
  EXPECT_EQ(slide, 30);
  Frame();  // the sixteenth
  EXPECT_EQ(slide, 32);
  EXPECT_EQ(panelX, 940);
  Frame();
  EXPECT_EQ(slide, 32);
  // 3990 falls by 5 to 2000 in frame 400 and jumps to 3995 in frame 401.
  // (The strip step alone stands in for the frames in between.)
  int32_t lowest = stripScroll;
  for (int frame = frameNo + 1; frame <= 400; frame++) {
    TitleStrip();
    if (stripScroll < lowest) lowest = stripScroll;
  }
  EXPECT_EQ(stripScroll, 2000);
  EXPECT_EQ(lowest, 2000);
  Frame();
  EXPECT_EQ(stripScroll, 3995);

  // The panel widens on windows narrower than 900 pixels.
  struct Case {
    int32_t window, vscrw, width, restX;
  } cases[] = {{899, 1280, 415, 860}, {900, 1280, 335, 940}, {800, 1440, 415, 1020},
               {1600, 1600, 335, 1260}};
  for (const Case& c : cases) {
    MyScrw = c.window;
    VScrw = c.vscrw;
    Frame();
    EXPECT_EQ(panelW, c.width) << c.window;
    EXPECT_EQ(panelX, c.restX) << c.window;
  }
}

TEST_F(Title, PanelCaptionsAndWorldRowAreDrawnWhereTheyRest) {
  int captionBar = -1, hiscoreWhite = -1, aboutWhite = -1;
  auto look = [&] {
    captionBar = CountPixels(960, 6, 200, 2, [](int, int g, int) { return g > 40; });
    hiscoreWhite = CountPixels(960, 13, 95, 20, White);
    aboutWhite = CountPixels(1160, 13, 95, 20, White);
  };
  Frame();
  look();
  EXPECT_EQ(captionBar, 0) << "the panel is still off screen";
  Frames(15);
  look();
  EXPECT_EQ(captionBar, 400);
  EXPECT_GT(hiscoreWhite, 10);
  EXPECT_EQ(aboutWhite, 0);

  // The chosen tab's caption turns white from the next frame on.
  Hold(kThree);
  Frame();
  look();
  EXPECT_GT(hiscoreWhite, 10);
  Frame();
  look();
  EXPECT_EQ(hiscoreWhite, 0);
  EXPECT_GT(aboutWhite, 10);

  // World 1 chosen in pale cyan; world 2 locked, in dark red at half alpha
  // over the blue backdrop.
  const int cyan = CountPixels(452, 585, 40, 40, [](int r, int g, int b) {
    return r == 180 && g == 255 && b == 255;
  });
  const int red = CountPixels(542, 585, 40, 40, [](int r, int g, int b) {
    return r > b + 30 && g < 20;
  });
  EXPECT_GT(cyan, 5);
  EXPECT_GT(red, 5);
}

TEST_F(Title, SettingsHintBlinksOnlyAtTheDefaultWidth) {
  auto yellow = [] {
    return CountPixels(0, 0, 300, 34, [](int r, int g, int b) { return r == 255 && g == 255 && b == 0; });
  };
  PlatFakeClockSet(800 * 200 + 10);
  Frame();
  EXPECT_GT(yellow(), 10);
  PlatFakeClockSet(800 * 200 + 400);
  LastFrame = MMillisecs();
  Frame();
  EXPECT_EQ(yellow(), 0);
  Options[5] = 801;
  PlatFakeClockSet(800 * 300 + 10);
  LastFrame = MMillisecs();
  Frame();
  EXPECT_EQ(yellow(), 0);
}

TEST_F(Title, TabSwitchesOncePerPressWithOneClick) {
  Frames(16);
  const int clicks = Clicks();

  // Held for many frames: one switch, one click.
  Hold(kThree);
  Frames(5);
  EXPECT_EQ(panelTab, 2);
  EXPECT_EQ(tabLatch, 1);
  EXPECT_EQ(Clicks(), clicks + 1);
  // F1 while 3 is still held does nothing; once all are up it switches.
  Hold(kF1);
  Frame();
  EXPECT_EQ(panelTab, 2);
  Let(kThree);
  Let(kF1);
  Frame();
  EXPECT_EQ(tabLatch, 0);
  Hold(kF1);
  Frame();
  EXPECT_EQ(panelTab, 0);
  EXPECT_EQ(Clicks(), clicks + 2);
  Let(kF1);
  Frame();

  // 1 on the tab already shown clicks and closes the latch all the same.
  Hold(kOne);
  Frame();
  EXPECT_EQ(panelTab, 0);
  EXPECT_EQ(tabLatch, 1);
  EXPECT_EQ(Clicks(), clicks + 3);
  Let(kOne);
  Frame();

  // 1 and 3 together: the first tested wins.
  Hold(kOne);
  Hold(kThree);
  Frame();
  EXPECT_EQ(panelTab, 0);
  EXPECT_EQ(Clicks(), clicks + 4);
  Let(kOne);
  Let(kThree);
  Frame();

  // The Online tab is switched off: 2 and F2 never switch, yet hold the
  // latch closed; the keypad's 3 is not a tab key.
  for (int code : {kTwo, kF2, kPad3}) {
    Hold(code);
    Frames(2);
    EXPECT_EQ(panelTab, 0) << code;
    Let(code);
    Frame();
  }
  EXPECT_EQ(Clicks(), clicks + 4);
  Hold(kThree);
  Frame();
  Let(kThree);
  Hold(kTwo);
  Frames(2);
  EXPECT_EQ(tabLatch, 1);
  Let(kTwo);
  Frame();
  EXPECT_EQ(tabLatch, 0);

  // A focused log-in field stops every switch; the latch is still released.
  intextedit = 1;
  Hold(kOne);
  Frame();
  EXPECT_EQ(panelTab, 2);
  Let(kOne);
  tabLatch = 1;
  Frame();
  EXPECT_EQ(tabLatch, 0);
  intextedit = 0;
}

TEST_F(Title, CaptionBoxesSwitchTabsOnAHeldButton) {
  Frames(16);  // panel at rest: panelX 940, width 335
  const int clicks = Clicks();
  // Pressed outside every box, then moved into box 2 (offset 221..321).
  PlatScriptMouseMove(700, 300);
  PlatScriptMouseButton(1, true);
  Frame();
  EXPECT_EQ(panelTab, 0);
  EXPECT_EQ(tabLatch, 0);
  PlatScriptMouseMove(940 + 250, 30);
  Frame();  // the frame's end takes the pointer in
  Frame();
  EXPECT_EQ(panelTab, 2);
  Frames(3);
  EXPECT_EQ(Clicks(), clicks + 1);
  PlatScriptMouseButton(1, false);
  Frame();
  EXPECT_EQ(tabLatch, 0);

  // On a box edge, and in the gaps between boxes, nothing switches or
  // clicks.
  Hold(kOne);
  Frame();
  Let(kOne);
  Frame();
  ASSERT_EQ(panelTab, 0);
  const int before = Clicks();
  struct Spot {
    int x, y;
  } spots[] = {{940, 30},       {940 + 100, 30}, {940 + 105, 30}, {940 + 215, 30},
               {940 + 321, 30}, {940 + 330, 30}, {940 + 50, 5},   {940 + 50, 55}};
  for (const Spot& s : spots) {
    PlatScriptMouseMove(s.x, s.y);
    Frame();
    PlatScriptMouseButton(1, true);
    Frame();
    PlatScriptMouseButton(1, false);
    Frame();
    EXPECT_EQ(Clicks(), before) << s.x << "," << s.y;
  }
  PlatScriptMouseMove(940 + 1, 54);
  Frame();
  PlatScriptMouseButton(1, true);
  Frame();
  EXPECT_EQ(Clicks(), before + 1);
  PlatScriptMouseButton(1, false);
  Frame();
}

TEST_F(Title, BackdropEasesTowardsTheTabShown) {
  Frame();
  EXPECT_FLOAT_EQ(AimGradR, 0.2f);
  EXPECT_FLOAT_EQ(AimGradG, 0);
  EXPECT_FLOAT_EQ(AimGradB, 1);
  Hold(kThree);
  Frame();  // the first About frame sets the aim after painting
  EXPECT_FLOAT_EQ(AimGradR, 0);
  EXPECT_FLOAT_EQ(AimGradG, 0.2f);
  EXPECT_FLOAT_EQ(AimGradB, 1);
  EXPECT_FLOAT_EQ(GradG, 0);
  Frames(57);
  EXPECT_NE(GradG, 0.2f);
  EXPECT_NE(GradR, 0);
  Frame();
  EXPECT_EQ(GradG, 0.2f);
  EXPECT_EQ(GradR, 0);
  EXPECT_EQ(GradB, 1);
  Let(kThree);
  Frame();
  Hold(kOne);
  Frame();
  EXPECT_FLOAT_EQ(AimGradR, 0.2f);
  EXPECT_FLOAT_EQ(AimGradG, 0);
}

TEST_F(Title, StartActsOneFrameAfterTheScanAndOnlyAfterARelease) {
  // Held from before the first frame: no game in it, one in the second.
  Hold(kZ);
  Frame();
  EXPECT_TRUE(calls.empty());
  EXPECT_EQ(anyHeld, 1);
  Frame();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].frame, 2);
  EXPECT_EQ(calls[0].mode, 1);
  EXPECT_EQ(calls[0].inGame, 1);
  EXPECT_EQ(calls[0].level, 1);
  EXPECT_GE(calls[0].pointerX, 1279);  // the pointer parked in the corner
  EXPECT_GE(calls[0].pointerY, 959);
  // Back from the game: latches closed, slide-in from the start.
  EXPECT_EQ(InGame, 0);
  EXPECT_EQ(waitRelease, 1);
  EXPECT_EQ(slide, 0);
  Frame();
  EXPECT_EQ(slide, 2);
  // Z still held: nothing starts until it is let go and pressed again.
  Frames(5);
  EXPECT_EQ(calls.size(), 1u);
  Let(kZ);
  Frame();
  EXPECT_EQ(waitRelease, 0);
  // Held for exactly one frame: the game starts in the next.
  Hold(kZ);
  Frame();
  Let(kZ);
  const int seen = frameNo;
  Frame();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].frame, seen + 1);
  Frame();

  // Pressed and let go between two scans: nothing.
  PlatScriptKeyTap(kZ);
  Frames(3);
  EXPECT_EQ(calls.size(), 2u);

  // The score panel's scroll and selection are reset by a game.
  fscroll = 64;
  HoldMe = 1003;
  Hold(kReturn);
  Frames(2);
  EXPECT_EQ(calls.size(), 3u);
  EXPECT_EQ(fscroll, 0);
  EXPECT_EQ(HoldMe, 0);
  Let(kReturn);
  Frame();
}

TEST_F(Title, SettingsPanelHoldsBackAStart) {
  optin = 20;
  Hold(kZ);
  Frames(4);
  EXPECT_TRUE(calls.empty());
  optin = -236;
  Frame();
  EXPECT_TRUE(calls.empty());
  optin = -268;
  Frame();
  EXPECT_EQ(calls.size(), 1u);
  Let(kZ);
  Frame();
  intextedit = 1;
  Hold(kZ);
  Frames(3);
  EXPECT_EQ(calls.size(), 1u);
  intextedit = 0;
  Frame();
  EXPECT_EQ(calls.size(), 2u);
}

TEST_F(Title, EachStartControlOfEveryPlayerStartsAGame) {
  struct Case {
    int32_t player, slot, code;
    bool starts;
  } cases[] = {
      {1, 10, 90, true},  {1, 11, 88, true}, {1, 12, 67, true}, {1, 13, 86, true},
      {1, 0, 38, false},  {1, 8, 40, false}, {1, 3, 37, false}, {1, 5, 39, false},
      {2, 10, 81, true},  {2, 12, 87, true}, {2, 3, 65, false}, {2, 8, 83, false},
      {3, 11, 84, true},  {3, 13, 89, true}, {3, 0, 73, true},  {3, 3, 74, true},
      {4, 10, 85, true},  {4, 5, 76, true},  {4, 8, 77, true},  {0, 0, kReturn, true},
      // Backspace: codes below 10 are never held as controls.
      {2, 10, 8, false},
  };
  for (const Case& c : cases) {
    SetUp();
    if (c.player > 0) KeyV[(c.player - 1) * 20 + c.slot] = c.code;
    Frames(2);
    Hold(c.code);
    Frames(3);
    PlatInputReset();
    Frames(2);
    EXPECT_EQ(calls.size(), c.starts ? 1u : 0u) << c.player << "/" << c.slot;
    if (c.starts && calls.size() == 1) {
      EXPECT_EQ(calls[0].frame, 4) << c.player << "/" << c.slot;
      EXPECT_EQ(calls[0].mode, 1);
    }
  }
}

TEST_F(Title, DirectionsOfPlayersOneAndTwoStepTheWorldAndNeverStart) {
  WriteAll("divuza.dat", std::string("\x03\0\0\0", 4));
  TitleEnter();
  KeyV[20 + 3] = 65;  // player 2 left: A
  KeyV[20 + 5] = 68;  // player 2 right: D
  Frames(2);
  const int clicks = Clicks();

  struct Step {
    int code;
    int32_t world;
    int length;  // of the click: 4410 frames at the rate played
  } steps[] = {
      {kLeft, 2, 4900}, {kLeft, 1, 4900}, {kLeft, 1, 4900},  // stays at 1
      {kRight, 2, 4009}, {68, 3, 4009}, {68, 3, 4009},       // stays at upto
      {kUp, 3, 4642},    {kDown, 3, 4200}, {65, 2, 4900},
  };
  int n = 0;
  for (const Step& s : steps) {
    const int length = PlayedLength([&] {
      Hold(s.code);
      Frames(4);  // held: one step, one click
    });
    EXPECT_EQ(GameLevel, s.world) << n;
    EXPECT_NEAR(length, s.length, 3) << n;
    EXPECT_EQ(waitRelease, 1) << n;
    Let(s.code);
    Frame();
    EXPECT_EQ(waitRelease, 0) << n;
    n++;
  }
  EXPECT_EQ(Clicks(), clicks + n);
  EXPECT_TRUE(calls.empty());

  // Left and right together: only left; with a focused log-in field no
  // arrow moves the selector (they belong to the field being typed in).
  Hold(kLeft);
  Hold(kRight);
  Frame();
  EXPECT_EQ(GameLevel, 1);
  Let(kLeft);
  Let(kRight);
  Frame();
  intextedit = 1;
  Hold(kUp);
  Frame();
  EXPECT_EQ(waitRelease, 1);  // held, not acted on: no click
  EXPECT_EQ(Clicks(), clicks + n + 1);
  Let(kUp);
  Frame();
  Hold(kRight);
  Frame();
  EXPECT_EQ(GameLevel, 1);
  EXPECT_EQ(waitRelease, 1);
  intextedit = 0;
  Frame();
  EXPECT_EQ(GameLevel, 1);  // still waiting for the release
  Let(kRight);
  Frame();
  Hold(kRight);
  Frame();
  EXPECT_EQ(GameLevel, 2);
  Let(kRight);
  Frame();

  // A game starts from the world chosen and leaves it as it was.
  Hold(kZ);
  Frames(2);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].level, 2);
  EXPECT_EQ(GameLevel, 2);
}

TEST_F(Title, KeyEOpensTheEditorWhateverElseHolds) {
  Frames(2);
  optin = 20;
  waitRelease = 1;
  Hold(kE);
  Hold(kZ);
  Frame();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].mode, 0);
  EXPECT_EQ(calls[0].inGame, 1);
  EXPECT_EQ(calls[0].frame, 3);
  EXPECT_LT(calls[0].pointerX, 1279);  // the editor leaves the pointer be
  // The selector of the same frame puts play mode back.
  EXPECT_EQ(GameMode, 1);
  EXPECT_EQ(InGame, 0);
  EXPECT_EQ(waitRelease, 1);
  EXPECT_EQ(slide, 0);
  // E has no latch: still down, it opens the editor again.
  Frame();
  EXPECT_EQ(calls.size(), 2u);
  Let(kE);
  optin = -300;
  Frames(3);
  // Z, seen by the scan of the editor's frame, starts no game.
  EXPECT_EQ(calls.size(), 2u);
  Let(kZ);
  Frame();

  // E while the game returns: the editor opens in that same frame.
  duringGame = [] {
    if (GameMode == 1) Hold(kE);
  };
  Hold(kZ);
  Frame();
  Let(kZ);
  Frame();
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[2].mode, 1);
  EXPECT_EQ(calls[3].mode, 0);
  EXPECT_EQ(calls[3].frame, calls[2].frame);
  duringGame = nullptr;
  Let(kE);
  Frame();
}

// A start that cannot go ahead, with the real game loop: E with the player's
// pack unreadable, Z with the built-in pack gone, E or Z with the player's
// pack missing in a Levels folder where nothing can be made, and E or Z with
// no Levels folder at all. Held for many frames, the key says why once,
// naming the file or the folder, in the feed and in the log alike, and the
// feed says nothing else; let go and pressed again, it says it once more.
TEST_F(Title, AFailedStartSaysWhyOncePerPress) {
  const struct {
    int key;
    PlatFileFault fault;
    const char* faulty;  // the paths the fault hits
    const char* gone;    // what of Levels/ is not there ("" nothing)
    const char* notice;
  } cases[] = {
      {kE, PLAT_FAULT_UNREADABLE, "My Levels.txt", "",
       "Cannot start: the working copy cannot be made (Levels/My Levels.txt cannot be read)"},
      {kZ, PLAT_FAULT_NONE, "", "Levels/Pelmora.txt",
       "Cannot start a game: the level pack Levels/Pelmora.txt is missing"},
      {kE, PLAT_FAULT_OPEN, "Levels/", "Levels/My Levels.txt",
       "Cannot start: the working copy cannot be made (Levels/My Levels.txt cannot be made)"},
      {kZ, PLAT_FAULT_OPEN, "Levels/", "Levels/My Levels.txt",
       "Cannot start: the working copy cannot be made (Levels/WIP.txt cannot be written)"},
      {kE, PLAT_FAULT_NONE, "", "Levels", "Cannot start the level editor: the level folder Levels/ is missing"},
      {kZ, PLAT_FAULT_NONE, "", "Levels", "Cannot start a game: the level folder Levels/ is missing"},
  };
  ASSERT_TRUE(MakeGameFolders());
  WriteAll("blank.txt", "blank pack\r\n");
  TitleGame = PlayGame;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    ASSERT_TRUE(PlatMakeDir("../../Levels"));
    for (const char* pack : {"My Levels.txt", "Pelmora.txt"})
      WriteAll(std::string("../../Levels/") + pack, "levels\r\n");
    if (*c.gone) std::filesystem::remove_all(std::string("../../") + c.gone);
    DebugOpen("../Debug.txt");
    comments.clear();
    ForgetKeptFiles();
    ForgetWorkingCopy();
    PlatInjectFileFault(c.fault, c.faulty);
    // Lines of the feed and of the log that say a start failed, and how
    // many of them are the notice itself.
    auto said = [&](int times) {
      int feed = 0, feedNotice = 0;
      for (const ment& m : comments) {
        feed += m.txt.find("Cannot start") != std::string::npos ? 1 : 0;
        feedNotice += m.txt == c.notice ? 1 : 0;
      }
      int log = 0, logNotice = 0;  // the log is flushed line by line
      for (const std::string& line : PlatSplitLines(ReadAll("../Debug.txt"))) {
        log += line.find("Cannot start") != std::string::npos ? 1 : 0;
        logNotice += line == c.notice ? 1 : 0;
      }
      EXPECT_EQ(feed, times);
      EXPECT_EQ(feedNotice, times);
      EXPECT_EQ(comments.size(), static_cast<size_t>(times));
      EXPECT_EQ(log, times);
      EXPECT_EQ(logNotice, times);
    };
    Hold(c.key);
    Frames(12);
    said(1);
    EXPECT_EQ(InGame, 0);
    Let(c.key);
    Frames(2);
    said(1);
    Hold(c.key);
    Frames(12);
    said(2);
    Let(c.key);
    Frame();
    PlatInjectFileFault(PLAT_FAULT_NONE);
    DebugClose();
  }
  comments.clear();
}

TEST_F(Title, EscapeQuitsUnlessStillHeldFromAGame) {
  Hold(kEscape);
  EXPECT_EQ(TitleScreen(), 0);  // ends after the first frame
  EXPECT_EQ(quitFlag, 1);
  EXPECT_EQ(stripScroll, 1995);

  SetUp();
  Frames(3);
  duringGame = [] { Hold(kEscape); };
  Hold(kZ);
  Frame();
  Let(kZ);
  Frame();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(quitFlag, 0);
  EXPECT_EQ(escLatch, 1);
  Frames(3);
  EXPECT_EQ(quitFlag, 0);
  Let(kEscape);
  Frame();
  EXPECT_EQ(escLatch, 0);
  EXPECT_EQ(quitFlag, 0);
  Hold(kEscape);
  Frame();
  EXPECT_EQ(quitFlag, 1);
}

TEST_F(Title, LogInFieldsAreCleanedEveryFrame) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""},
      {"plain name 09|x_", "plain name 09|x_"},
      {"*\"'-+&?{}[]~#\\/:;", std::string(17, '_')},
      {"a--b", "a__b"},
      {"\x92name\xAA", "\x92name\xAA"},
  };
  for (const Case& c : cases) EXPECT_EQ(StripLoginChars(c.in), c.out) << c.in;
  RegName = "my-name";
  RegPass = "pa:ss";
  Frame();
  EXPECT_EQ(RegName, "my_name");
  EXPECT_EQ(RegPass, "pa_ss");
}
