// The settings panel and its widgets, driven frame by frame through the
// end-of-frame service with scripted mouse, keys and a virtual joystick.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/joysticks.h"
#include "framework/controls.h"
#include "framework/debuglog.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/pause.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/sdlinit.h"
#include "platform/video.h"
#include "settings/inifile.h"
#include "settings/panel.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {
enum : int { kTab = 9, kLeft = 37, kRight = 39, kBackspace = 8, kKeyZ = 90 };

void ClearStickTables() {
  StickCount = 0;
  for (int i = 0; i < 5; i++) {
    Stick[i].clear();
    StickBut[i] = StickHat[i] = StickOn[i] = 0;
  }
}

// A 1280 x 960 window showing the 1280 x 960 virtual screen (one pixel per
// unit), in a run folder of our own with the game folder current.
class Panel : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp = std::make_unique<ScopedTempDir>();
    ASSERT_TRUE(MakeGameFolders());
    ASSERT_TRUE(OpenTestScreen(1280, 960));
    PlatInputReset();
    PlatFakeClockSet(100000);
    LastFrame = MMillisecs();
    SetControlAndSettingsDefaults();
    ClearStickTables();
    AuxDrivers = {"Software", "OpenAL"};
    DebugMode = 0;
    OptionScreen = 0;
    optin = -300;
    InGame = 0;
    MouseInput = 0;
    AvailablePlayers = 4;
    // Three modes listed, the first one chosen.
    MostResses = 3;
    ResolutionW[1] = 800, ResolutionH[1] = 600;
    ResolutionW[2] = 1280, ResolutionH[2] = 960;
    ResolutionW[3] = 1600, ResolutionH[3] = 1200;
    Options[4] = 1;
    Options[5] = 800;
    Options[6] = 600;
  }
  void TearDown() override {
    OptionScreen = 0;
    optin = -300;
    PlatInputReset();
    PlatCloseDisplay();
    tmp.reset();
  }

  static void Frame() { fps(60, 0, 0); }
  static void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
  // Tab, then the ten frames of the slide.
  static void OpenPanel() {
    PlatScriptKeyTap(kTab);
    Frames(10);
    ASSERT_EQ(optin, 20);
  }
  // The pointer is taken at the end of a frame; the panel reads it next frame.
  static void PointAt(int x, int y) {
    PlatScriptMouseMove(x, y);
    Frame();
  }
  static void Click(int x, int y, int button = 1) {
    PointAt(x, y);
    PlatScriptMouseButton(button, true);
    PlatScriptMouseButton(button, false);
    Frame();
  }

  std::unique_ptr<ScopedTempDir> tmp;
};

// Widget tests call the widgets directly with this frame's pointer and clicks.
class Widgets : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatInputReset();
    optin = 20;
    mh1 = mh2 = 0;
    for (int& o : Options) o = 0;
    AuxDrivers.clear();
  }
  void TearDown() override {
    optin = -300;
    mh1 = 0;
    AuxDrivers.clear();
  }
  static void Pointer(int x, int y) {
    mx = x;
    my = y;
  }
};
}  // namespace

TEST_F(Panel, SlidesOpenInTenFramesAndReversesMidway) {
  std::vector<int32_t> seen;
  PlatScriptKeyTap(kTab);
  for (int f = 1; f <= 11; f++) {
    Frame();
    seen.push_back(optin);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{-268, -236, -204, -172, -140, -108, -76, -44, -12, 20, 20}));

  PlatScriptKeyTap(kTab);
  Frames(10);
  EXPECT_EQ(optin, -300);

  // Tab again in the sixth frame of opening.
  seen.clear();
  PlatScriptKeyTap(kTab);
  Frames(5);
  EXPECT_EQ(optin, -140);
  PlatScriptKeyTap(kTab);
  for (int f = 1; f <= 6; f++) {
    Frame();
    seen.push_back(optin);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{-172, -204, -236, -268, -300, -300}));
}

TEST_F(Panel, OpenPanelCoversTheTopWithABrightLowerEdge) {
  struct Case {
    int32_t optinBefore;
    bool drawn;
  } cases[] = {{-12, true}, {-268, false}};
  for (const Case& c : cases) {
    PlatCls();
    optin = c.optinBefore;
    OptionScreen = c.drawn ? 1 : 0;
    Option();
    const int pm = PlatGrabPixmap(0, 0, 1280, 960);
    const uint32_t edge = PlatReadPixel(pm, 640, 318) & 0xFFFFFF;
    const uint32_t below = PlatReadPixel(pm, 640, 321) & 0xFFFFFF;
    PlatFreePixmap(pm);
    if (c.drawn) {
      EXPECT_EQ(optin, 20);
      EXPECT_EQ(edge, 0xB4FFB4u);
    } else {
      EXPECT_EQ(optin, -300);
      EXPECT_EQ(edge, 0u);
    }
    EXPECT_EQ(below, 0u);
  }
}

TEST_F(Panel, ClicksWhileHiddenAreForgotten) {
  Click(30, 60);  // where the Windowed button shows on the open panel
  EXPECT_EQ(optin, -300);
  OptionScreen = 1;
  optin = -12;  // the last step of the slide
  Frame();
  EXPECT_EQ(optin, 20);
  EXPECT_EQ(Options[1], 0);
  Click(30, 60);
  EXPECT_EQ(Options[1], 1);
}

TEST_F(Panel, OptionButtonsStepTheirEntries) {
  OpenPanel();
  // Windowed / Fullscreen at (20, 30) on the panel: two states.
  Click(30, 60);
  EXPECT_EQ(Options[1], 1);
  Click(30, 60);
  EXPECT_EQ(Options[1], 0);
  // Frame skip at (20, 156); the end-of-frame service clears it each frame
  // before the panel runs, so it reads 1 only after the click's frame.
  Click(30, 186);
  EXPECT_EQ(Options[7], 1);
  // The audio driver at (ax, 14): two drivers, so it wraps after the second.
  Click(1010, 50);
  EXPECT_EQ(Options[14], 1);
  Click(1010, 50);
  EXPECT_EQ(Options[14], 0);
  // A right click steps nothing on an option button.
  Click(30, 60, 2);
  EXPECT_EQ(Options[1], 0);
}

TEST_F(Panel, ResolutionControlStepsAndWraps) {
  OpenPanel();
  Options[2] = 1;
  Click(30, 100);  // the Resolution button: forward, and the widescreen flag goes
  EXPECT_EQ(Options[4], 2);
  EXPECT_EQ(Options[5], 1280);
  EXPECT_EQ(Options[6], 960);
  EXPECT_EQ(Options[2], 0);
  Click(150, 150, 2);  // a right click on the mode text: back
  EXPECT_EQ(Options[4], 1);
  Click(150, 150, 2);  // wraps below 1 to the last mode
  EXPECT_EQ(Options[4], 3);
  EXPECT_EQ(Options[6], 1200);
  Click(150, 150);  // wraps past the last mode to 1
  EXPECT_EQ(Options[4], 1);

  // Keys act only while the control is hovered; a hit made elsewhere stays
  // pending until the pointer comes back.
  PointAt(600, 600);
  PlatScriptKeyTap(kRight);
  Frame();
  EXPECT_EQ(Options[4], 1);
  PointAt(150, 150);
  EXPECT_EQ(Options[4], 1);
  Frame();
  EXPECT_EQ(Options[4], 2);
  PlatScriptKeyTap(kLeft);
  Frame();
  EXPECT_EQ(Options[4], 1);

  // A single mode stays on entry 1 both ways; an index left out of range by
  // a hand-edited settings file comes back into the list.
  MostResses = 1;
  Click(150, 150);
  EXPECT_EQ(Options[4], 1);
  Click(150, 150, 2);
  EXPECT_EQ(Options[4], 1);
  MostResses = 3;
  Options[4] = 2400;
  Click(150, 150, 2);
  EXPECT_EQ(Options[4], 3);
  EXPECT_EQ(Options[5], 1600);
}

// A screen with no 4:3, 16:9 or 16:10 mode (1280 x 1024) lists none: the
// control keeps the current size both ways, and the settings file never
// gets a size of nothing.
TEST_F(Panel, ResolutionControlWithNoListedModeKeepsTheSize) {
  MostResses = 0;
  for (int i = 1; i <= 3; i++) ResolutionW[i] = ResolutionH[i] = 0;
  Options[4] = 0;
  Options[5] = 1280;
  Options[6] = 1024;
  OpenPanel();
  Click(30, 100);
  Click(150, 150, 2);
  PointAt(150, 150);
  PlatScriptKeyTap(kRight);
  Frame();
  EXPECT_EQ(Options[5], 1280);
  EXPECT_EQ(Options[6], 1024);
  SaveIni();
  const std::string saved = ReadAll("../Setup.ini");
  EXPECT_NE(saved.find("Width=1280\r\nHeight=1024\r\n"), std::string::npos) << saved;
}

TEST_F(Panel, VolumesAreDraggedAndSnapped) {
  Options[11] = 3;
  Options[12] = 97;
  Options[13] = 150;
  PlatScriptKeyTap(kTab);
  Frame();  // still sliding in, already drawn
  EXPECT_EQ(Options[11], 0);
  EXPECT_EQ(Options[12], 100);
  EXPECT_EQ(Options[13], 100);
  Frames(9);

  // Master at (1000, 90): the value is the pointer's x - 1000 + 2, the
  // pointer as the previous frame took it.
  struct Step {
    int x, y;
    int32_t master, sounds;
  } steps[] = {
      {1050, 95, 52, 100}, {1090, 95, 92, 100},
      {1093, 95, 100, 100},  // 95 snaps to 100
      {1002, 95, 0, 100},    // 4 snaps to 0
      {1050, 150, 0, 52},    // the sounds slider at y 140
  };
  PlatScriptMouseButton(1, true);
  for (const Step& st : steps) {
    PointAt(st.x, st.y);
    Frame();
    EXPECT_EQ(Options[11], st.master) << st.x << "," << st.y;
    EXPECT_EQ(Options[12], st.sounds) << st.x << "," << st.y;
  }
  PlatScriptMouseButton(1, false);
  PointAt(1080, 150);  // released: no drag
  Frame();
  EXPECT_EQ(Options[12], 52);
}

TEST_F(Panel, BindingButtonCapturesKeysOnlyOnTheOpenPanel) {
  // Player 1's up at (300, 10) on the panel, 48 x 48.
  PlatScriptMouseMove(320, 50);
  PlatScriptKeyTap(kTab);
  PlatScriptKey(kKeyZ, true);
  Frames(9);  // sliding: hovering captures nothing
  EXPECT_EQ(KeyV[0], 38);
  Frame();  // open
  Frame();
  EXPECT_EQ(KeyV[0], kKeyZ);
  PlatScriptKey(kKeyZ, false);
  PlatScriptKey(kBackspace, true);
  Frame();
  EXPECT_EQ(KeyV[0], 0);
  PlatScriptKey(kBackspace, false);
  // Mouse buttons are never captured.
  PlatScriptMouseButton(1, true);
  Frame();
  PlatScriptMouseButton(1, false);
  Frame();
  EXPECT_EQ(KeyV[0], 0);
  // Player 4's button 1 at (840, 230) on the panel.
  PointAt(860, 270);
  PlatScriptKey(kKeyZ, true);
  Frame();
  PlatScriptKey(kKeyZ, false);
  EXPECT_EQ(KeyV[70], kKeyZ);
  EXPECT_EQ(KeyV[0], 0);
}

TEST_F(Panel, BindingButtonCapturesAVirtualJoystickButtonAndListsTheStick) {
  ASSERT_TRUE(PlatSdlInit(PLAT_SDL_EVENTS | PLAT_SDL_JOYSTICK));
  SDL_VirtualJoystickDesc d;
  SDL_zero(d);
  d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  d.naxes = 6;
  d.nbuttons = 12;
  d.nhats = 1;
  d.name = "Test Pad";
  const int index = SDL_JoystickAttachVirtualEx(&d);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* j = SDL_JoystickOpen(index);
  ASSERT_NE(j, nullptr);
  PlatJoyReset();
  FindJoysticks();
  ASSERT_EQ(StickCount, 1);
  ASSERT_EQ(StickOn[1], 1);

  OpenPanel();
  // Player 3's button 2 at (875, 40) on the panel: stick 1's button 4.
  PointAt(895, 80);
  SDL_JoystickSetVirtualButton(j, 4, SDL_PRESSED);
  Frame();
  SDL_JoystickSetVirtualButton(j, 4, SDL_RELEASED);
  EXPECT_EQ(KeyV[51], 250 + 50 + 30 + 4);
  Frame();
  EXPECT_EQ(KeyV[51], 334);  // nothing held: the binding stays

  // The stick's line at (1000, 250): a click switches it off and on.
  Click(1003, 255);
  EXPECT_EQ(StickOn[1], 0);
  EXPECT_EQ(key(334), 0);  // a switched-off stick reads as not held
  Click(1003, 255);
  EXPECT_EQ(StickOn[1], 1);

  SDL_JoystickClose(j);
  PlatJoyReset();
  SDL_JoystickDetachVirtual(index);
}

TEST_F(Panel, ApplySavesTheSettingsAndReentersTheDisplaySetUp) {
  DebugOpen("../Debug.txt");
  PlatSetHeadlessModes({{800, 600, 32, 60}, {1024, 768, 32, 60}, {1600, 900, 32, 60}});
  Options[5] = 800;
  Options[6] = 600;
  FirstRun = 0;
  ChangeRes();
  ASSERT_EQ(MostResses, 3);
  ASSERT_EQ(MyScrw, 800);
  PlatScriptMouseMove(0, 0);
  PlatInputReset();

  OpenPanel();
  Click(30, 100);
  Click(30, 100);
  ASSERT_EQ(Options[5], 1600);
  ASSERT_EQ(VScrw, 1280);
  // Apply at (18, 258) on the panel.
  Click(22, 281);
  EXPECT_EQ(OptionScreen, 0);
  EXPECT_EQ(MyScrw, 1600);
  EXPECT_EQ(MyScrh, 900);
  EXPECT_EQ(VScrw, 1600);
  EXPECT_EQ(PlatDisplayWidth(), 1600);
  // The set-up's own frames slid the panel out.
  EXPECT_EQ(optin, -300);
  const std::string ini = ReadAll("../Setup.ini");
  EXPECT_NE(ini.find("Width=1600\r\n"), std::string::npos) << ini;
  EXPECT_NE(ini.find("Height=900\r\n"), std::string::npos) << ini;
  int setUps = 0;
  for (const std::string& l : PlatSplitLines(ReadAll("../Debug.txt")))
    if (l == "Applying Graphical Settings") setUps++;
  EXPECT_EQ(setUps, 2);
  DebugClose();
}

TEST_F(Panel, BindingButtonTextSitsByTheKindOfControl) {
  struct Case {
    int32_t code;
    int cx, cy;  // expected centre of the text; -1 when nothing is drawn
  } cases[] = {
      {0, 424, 424},    // "?!" on the button's centre
      {90, 424, 424},   // a key
      {300, 400, 400},  // an axis direction: on the top-left corner
      {370, 400, 400},  // a hat direction
      {334, 424, 424},  // a button
      {5, -1, -1},      {262, -1, -1}, {312, -1, -1}, {-3, -1, -1},
  };
  optin = 20;
  mx = my = 5;  // away from the button
  for (const Case& c : cases) {
    PlatCls();
    ResetDraw();
    KeyV[60] = c.code;
    ControlButton(60, 400, 400);
    EXPECT_EQ(KeyV[60], c.code);
    const int pm = PlatGrabPixmap(350, 350, 130, 130);
    int x0 = 1000, y0 = 1000, x1 = -1, y1 = -1;
    for (int y = 0; y < 130; y++) {
      for (int x = 0; x < 130; x++) {
        if ((PlatReadPixel(pm, x, y) & 0xFFFFFF) == 0) continue;
        x0 = std::min(x0, x), y0 = std::min(y0, y);
        x1 = std::max(x1, x), y1 = std::max(y1, y);
      }
    }
    PlatFreePixmap(pm);
    if (c.cx < 0) {
      EXPECT_EQ(x1, -1) << c.code;
      continue;
    }
    ASSERT_GE(x1, 0) << c.code;
    EXPECT_NEAR(350 + (x0 + x1) / 2.0, c.cx, 6) << c.code;
    EXPECT_NEAR(350 + (y0 + y1) / 2.0, c.cy, 6) << c.code;
  }
  optin = -300;
}

namespace {
// Drives the panel from inside the pause screen: each step runs after a flip,
// in the pause screen's frames and in those the display set-up runs.
int applyPhase = 0;
int64_t memoryAfterApply = 0;
void ApplyWhilePausedScript() {
  switch (applyPhase) {
    case 0:
      PlatScriptKeyTap(9);
      applyPhase = 1;
      break;
    case 1:
      if (optin == 20) {
        PlatScriptMouseMove(30, 100);  // the Resolution button
        applyPhase = 2;
      }
      break;
    case 2:
      PlatScriptMouseButton(1, true);
      PlatScriptMouseButton(1, false);
      applyPhase = 3;
      break;
    case 3:
      PlatScriptMouseMove(22, 281);  // Apply
      applyPhase = 4;
      break;
    case 4:
      PlatScriptMouseButton(1, true);
      PlatScriptMouseButton(1, false);
      applyPhase = 5;
      break;
    case 5:  // within the set-up's own frames, once the new display is open
      if (PlatDisplayWidth() == 1024) {
        PlatScriptKey(32, true);  // Continue, read once the pause runs again
        applyPhase = 6;
      }
      break;
    case 6:
      memoryAfterApply = PlatMemoryInUse();
      break;
  }
}
}  // namespace

TEST_F(Panel, ApplyWhilePausedKeepsThePauseAndItsPicture) {
  DebugOpen("../Debug.txt");
  PlatSetHeadlessModes({{800, 600, 32, 60}, {1024, 768, 32, 60}});
  Options[5] = 800;
  Options[6] = 600;
  FirstRun = 0;
  ChangeRes();
  ASSERT_EQ(MyScrw, 800);
  PlatInputReset();

  const int64_t before = PlatMemoryInUse();
  InGame = 2;
  applyPhase = 0;
  memoryAfterApply = 0;
  FrameObserver = ApplyWhilePausedScript;
  EXPECT_EQ(PauseMe(), 1);
  FrameObserver = nullptr;
  PlatScriptKey(32, false);
  InGame = 0;
  EXPECT_EQ(applyPhase, 6);
  EXPECT_EQ(MyScrw, 1024);
  EXPECT_EQ(OptionScreen, 0);
  EXPECT_NE(ReadAll("../Setup.ini").find("Width=1024\r\n"), std::string::npos);
  // The grab (800 x 600 pixels) lived through the set-up and went with the
  // pause screen.
  EXPECT_EQ(memoryAfterApply - PlatMemoryInUse(), 800 * 600 * 4);
  EXPECT_EQ(PlatMemoryInUse(), before);
  DebugClose();
}

TEST_F(Widgets, OptionButtonStatesFollowTheNonEmptyLabels) {
  struct Case {
    std::vector<std::string> labels;
    int32_t start, afterClick;
  } cases[] = {
      {{"One"}, 0, 0},
      {{"One", "Two"}, 1, 0},
      {{"A", "", "C"}, 1, 2},
      {{"A", "", "C"}, 2, 0},
      {{"A", "B", "C", "D", "E", "F"}, 5, 0},
      {{"A", "B", "C", "D", "E", "F"}, 4, 5},
  };
  for (const Case& c : cases) {
    std::vector<std::string> l = c.labels;
    l.resize(6);
    Options[7] = c.start;
    Pointer(25, 60);  // on the icon of a button at (20, 30 + 20)
    mh1 = 1;
    EXPECT_EQ(OptionButton(7, 20, 30, 18, l[0], l[1], l[2], l[3], l[4], l[5]), 1);
    EXPECT_EQ(Options[7], c.afterClick) << l[0] << l[1] << l[2] << " from " << c.start;
  }
}

TEST_F(Widgets, OptionButtonLightsOverTheStripAndTheShownFirstLine) {
  const int w = PlatTextWidth("Short");
  const int wLong = PlatTextWidth("A much longer label");
  ASSERT_GT(wLong, w + 10);
  // The state shows "Short" (state 1); state 2 would show the long label.
  Options[7] = 1;
  Pointer(20 + 38 + w + 5, 60);
  EXPECT_EQ(OptionButton(7, 20, 30, 18, "A much longer label", "Short", "A much longer label"), 0);
  Options[7] = 2;
  EXPECT_EQ(OptionButton(7, 20, 30, 18, "A much longer label", "Short", "A much longer label"), 1);
  // A two-line label lights only as wide as its first line.
  Options[7] = 0;
  EXPECT_EQ(OptionButton(7, 20, 30, 18, "Short|A much longer label"), 0);
  Pointer(20 + 38 + w - 1, 60);
  EXPECT_EQ(OptionButton(7, 20, 30, 18, "Short|A much longer label"), 1);
  // The rectangle is strict and starts at y + optin.
  Pointer(20, 60);
  EXPECT_EQ(OptionButton(7, 20, 30, 18, "Short"), 0);
  Pointer(25, 50);
  EXPECT_EQ(OptionButton(7, 20, 30, 18, "Short"), 0);
  Pointer(25, 50 + 31);
  EXPECT_EQ(OptionButton(7, 20, 30, 18, "Short"), 1);
  Pointer(25, 50 + 32);
  EXPECT_EQ(OptionButton(7, 20, 30, 18, "Short"), 0);
}

TEST_F(Widgets, AudioButtonOffersUpToSixDrivers) {
  Pointer(25, 60);
  mh1 = 1;
  // No driver: one state.
  OptionButton(14, 20, 30, 24, "AUDIO");
  EXPECT_EQ(Options[14], 0);
  AuxDrivers = {"d0", "d1", "d2", "d3", "d4", "d5", "d6", "d7"};
  std::vector<int32_t> seen;
  for (int i = 0; i < 7; i++) {
    OptionButton(14, 20, 30, 24, "AUDIO");
    seen.push_back(Options[14]);
  }
  EXPECT_EQ(seen, (std::vector<int32_t>{1, 2, 3, 4, 5, 0, 1}));
}

TEST_F(Widgets, SliderDragsInsideItsRectangleOnly) {
  struct Case {
    int pointerX, pointerY;
    bool held;
    int32_t value, result;
  } cases[] = {
      {1050, 95, true, 40, 52},
      {999, 95, true, 40, 1},     // left edge
      {1097, 95, true, 40, 99},   // right edge
      {998, 95, true, 40, 40},    // on the border
      {1098, 95, true, 40, 40},
      {1050, 86, true, 40, 40},
      {1050, 87, true, 40, 52},
      {1050, 109, true, 40, 52},
      {1050, 110, true, 40, 40},
      {1050, 95, false, 40, 40},  // not held
      {1050, 95, false, 150, 150},  // never clamped
      {1050, 95, false, -7, -7},
  };
  for (const Case& c : cases) {
    PlatInputReset();
    if (c.held) PlatScriptMouseButton(1, true);
    Pointer(c.pointerX, c.pointerY);
    EXPECT_EQ(OptionSlider(c.value, 1000, 90, "Master Volume"), c.result)
        << c.pointerX << "," << c.pointerY;
  }
}
