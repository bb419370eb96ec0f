// The control layer over real SDL input: keys through synthesised key events,
// sticks through SDL's virtual joysticks recorded by the start-up discovery.
#include <SDL.h>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "app/joysticks.h"
#include "framework/controls.h"
#include "framework/tables.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/sdlinit.h"

namespace {

void ClearStickTables() {
  StickCount = 0;
  for (int i = 0; i < 5; i++) {
    Stick[i].clear();
    StickBut[i] = StickHat[i] = StickOn[i] = 0;
    StickX[i] = StickY[i] = StickZ[i] = StickU[i] = StickV[i] = StickR[i] = 0.0f;
  }
}

class ControlsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlatSdlInit(PLAT_SDL_EVENTS | PLAT_SDL_JOYSTICK));
    PlatInputReset();
    ClearStickTables();
    for (int& k : KeyV) k = 0;
    SetControlAndSettingsDefaults();
  }
  void TearDown() override {
    PlatJoyReset();
    for (SDL_Joystick* j : opened_) SDL_JoystickClose(j);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; i--) {
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    }
    ClearStickTables();
    PlatInputReset();
  }

  // Attaches a virtual device (6 axes unless told otherwise) and opens it so
  // the test can move its inputs.
  SDL_Joystick* Attach(const char* name, SDL_JoystickType type = SDL_JOYSTICK_TYPE_ARCADE_STICK,
                       int buttons = 20, int hats = 1, int axes = 6) {
    SDL_VirtualJoystickDesc d;
    SDL_zero(d);
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = static_cast<Uint16>(type);
    d.naxes = static_cast<Uint16>(axes);
    d.nbuttons = static_cast<Uint16>(buttons);
    d.nhats = static_cast<Uint16>(hats);
    d.name = name;
    int index = SDL_JoystickAttachVirtualEx(&d);
    EXPECT_GE(index, 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    EXPECT_NE(j, nullptr);
    opened_.push_back(j);
    return j;
  }

  std::vector<SDL_Joystick*> opened_;
};

// Axis value in SDL's units for a reading in -1..+1.
Sint16 AxisValue(double reading) {
  double v = (reading / 2.0 + 0.5) * 65535.0 - 32768.0;
  return static_cast<Sint16>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

TEST(KeyNameTest, NamesOfKeysAndJoystickElements) {
  const struct {
    int code;
    const char* name;
  } cases[] = {
      {0, "Y-"}, {13, "Return"}, {19, "Pause"}, {47, "Help"}, {144, "NumLock"},
      {145, "ScrollLock"}, {96, "0"}, {48, "0"}, {110, "."}, {190, "."}, {93, "13"},
      {124, "-6"}, {255, "Z+"}, {300, "Y-"}, {350, "Y-"}, {303, "X+"}, {370, "Up"},
      {380, "0"}, {385, "5"}, {349, "19"}, {125, "Right"}, {128, "Down"}, {38, "Up"},
      {40, "Down"}, {37, "Left"}, {39, "Right"}, {90, "Z"}, {88, "X"}, {67, "C"}, {86, "V"},
      {1, "Left Mousebutton"}, {3, "Middle Mousebutton"}, {8, "Backspace"}, {9, "Tab"},
      {32, "Space"}, {112, "F1"}, {123, "F12"}, {160, "LShift"}, {165, "RAlt"},
      {174, "Volume Down"}, {186, ";"}, {192, "'"}, {220, "\\"}, {226, "\\"}, {222, "#"},
      {223, "`"}, {109, "-"}, {189, "-"}, {111, "/"}, {191, "/"}, {106, "*"}, {107, "+"},
      {91, "Sys Left"}, {92, "Sys Right"}, {33, "Page Up"}, {412, "-18"}, {479, "-1"},
      {448, "18"}, {478, "Down"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << "code " << c.code;
}

// Codes past the keyboard's and the joysticks' ranges (a hand-edited
// settings file) are named by the same element rule, never left blank; a
// negative code's remainder is negative and reads as a button number.
TEST(KeyNameTest, CodesOutsideTheRangesAreNamedByTheirElement) {
  const struct {
    int code;
    const char* name;
  } cases[] = {
      {256, "U-"}, {270, "Up"}, {299, "19"}, {500, "Y-"}, {520, "Up"}, {549, "19"}, {1030, "0"},
      {INT_MAX, "17"}, {-1, "-31"}, {-50, "Y-"}, {INT_MIN, "-78"},
  };
  for (const auto& c : cases) EXPECT_EQ(KeyName(c.code), c.name) << "code " << c.code;
}

TEST_F(ControlsTest, KeysReadThroughTheKeyDownQuery) {
  PlatScriptKey(9, true);
  PlatScriptKey(38, true);
  EXPECT_EQ(key(38), 1);
  EXPECT_EQ(key(9), 0);  // codes below 10 are never held
  EXPECT_EQ(key(0), 0);
  EXPECT_EQ(key(255), 0);
  EXPECT_EQ(key(299), 0);
  EXPECT_EQ(PlayKey(0, 1), 1);  // player 1's up is the Up arrow by default
  EXPECT_EQ(PlayKey(3, 1), 0);
  PlatScriptKey(38, false);
  EXPECT_EQ(PlayKey(0, 1), 0);
}

TEST_F(ControlsTest, PlayKeyReadsThePlayersSlot) {
  KeyV[60] = 65;  // player 4, up
  KeyV[10] = 66;
  PlatScriptKey(65, true);
  EXPECT_EQ(PlayKey(0, 4), 1);
  EXPECT_EQ(PlayKey(10, 1), 0);
  PlatScriptKey(66, true);
  EXPECT_EQ(PlayKey(10, 1), 1);
  // Outside the table: nothing is read.
  EXPECT_EQ(PlayKey(0, 0), 0);
  EXPECT_EQ(PlayKey(0, 7), 0);
  EXPECT_EQ(PlayKey(-30, 1), 0);
}

TEST_F(ControlsTest, GetKeyPrefersLowKeysAndIgnoresEverythingWhileF11OrF12IsDown) {
  EXPECT_EQ(GetKey(), 0);
  PlatScriptKey(90, true);
  PlatScriptKey(65, true);
  EXPECT_EQ(GetKey(), 65);
  PlatScriptKey(123, true);
  EXPECT_EQ(GetKey(), 0);
  PlatScriptKey(123, false);
  PlatScriptKey(122, true);
  EXPECT_EQ(GetKey(), 0);
}

TEST_F(ControlsTest, NoControllerLeavesEveryTableEmpty) {
  FindJoysticks();
  EXPECT_EQ(StickCount, 0);
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(Stick[i], "");
    EXPECT_EQ(StickOn[i], 0);
    EXPECT_EQ(StickBut[i], 0);
    EXPECT_EQ(StickHat[i], 0);
    EXPECT_EQ(StickX[i], 0.0f);
  }
  EXPECT_EQ(key(300), 0);
  EXPECT_EQ(key(330), 0);
}

TEST_F(ControlsTest, DiscoveryRecordsNamesMasksRestReadingsAndHats) {
  SDL_Joystick* j = Attach("Pad One", SDL_JOYSTICK_TYPE_ARCADE_STICK, 12, 1, 6);
  SDL_JoystickSetVirtualAxis(j, 0, 32767);   // X held right
  SDL_JoystickSetVirtualAxis(j, 5, -32768);  // R (a trigger) resting at one end
  Attach("No Hat", SDL_JOYSTICK_TYPE_ARCADE_STICK, 3, 0, 2);
  FindJoysticks();
  ASSERT_EQ(StickCount, 2);
  EXPECT_EQ(Stick[1], "Pad One");
  EXPECT_EQ(Stick[2], "No Hat");
  EXPECT_EQ(StickBut[1], 0xFFF);
  EXPECT_EQ(StickBut[2], 0x7);
  EXPECT_FLOAT_EQ(StickX[1], 1.0f);
  EXPECT_FLOAT_EQ(StickR[1], -1.0f);
  EXPECT_NEAR(StickY[1], 0.0f, 1e-4);
  EXPECT_EQ(StickZ[2], 0.0f);  // an axis the device lacks
  EXPECT_EQ(StickHat[1], 1);
  EXPECT_EQ(StickHat[2], 0);
  EXPECT_EQ(StickOn[1], 1);
  EXPECT_EQ(StickOn[2], 1);
  EXPECT_EQ(StickOn[0], 0);
  EXPECT_EQ(StickOn[3], 0);
  EXPECT_EQ(Stick[0], "");

  // X rests at +1: its plus direction can never count, its minus one counts
  // as soon as the stick is let go to the middle.
  EXPECT_EQ(key(303), 0);
  SDL_JoystickSetVirtualAxis(j, 0, 0);
  EXPECT_EQ(key(302), 1);
  // R rests at -1: plus holds once the reading passes -0.7.
  SDL_JoystickSetVirtualAxis(j, 5, AxisValue(-0.71));
  EXPECT_EQ(key(311), 0);
  SDL_JoystickSetVirtualAxis(j, 5, AxisValue(-0.69));
  EXPECT_EQ(key(311), 1);
  EXPECT_EQ(key(310), 0);
  // No hat on stick 2: its hat codes are never held.
  EXPECT_EQ(key(370), 0);
}

TEST_F(ControlsTest, AtMostFourSticksInTheSystemsOrder) {
  const char* names[] = {"A", "B", "C", "D", "E", "F"};
  for (const char* n : names) Attach(n);
  FindJoysticks();
  EXPECT_EQ(StickCount, 4);
  EXPECT_EQ(Stick[1], "A");
  EXPECT_EQ(Stick[4], "D");
}

TEST_F(ControlsTest, JoysticksComeBeforeGamePads) {
  Attach("Game Pad", SDL_JOYSTICK_TYPE_GAMECONTROLLER);
  Attach("Flight Stick", SDL_JOYSTICK_TYPE_FLIGHT_STICK);
  FindJoysticks();
  ASSERT_EQ(StickCount, 2);
  EXPECT_EQ(Stick[1], "Flight Stick");
  EXPECT_EQ(Stick[2], "Game Pad");
}

TEST_F(ControlsTest, HatHeldDuringDiscoveryIsIgnoredForTheRun) {
  SDL_Joystick* j = Attach("Stick");
  SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_RIGHT);
  FindJoysticks();
  EXPECT_EQ(StickHat[1], 0);
  EXPECT_EQ(PlatJoyHat(0), 0.25f);
  EXPECT_EQ(key(325), 0);
  SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_UP);
  EXPECT_EQ(key(320), 0);
  EXPECT_EQ(GetKey(), 0);
}

TEST_F(ControlsTest, AxesHatAndButtonsOfAStick) {
  SDL_Joystick* j = Attach("Stick");
  FindJoysticks();
  ASSERT_EQ(StickCount, 1);
  struct AxisCase {
    int sdlAxis;
    double reading;
    int code;
  };
  // SDL's axes are X, Y, Z, Rx, Ry, Rz; U is Ry and V is Rx.
  const AxisCase axes[] = {
      {1, -0.5, 300}, {1, 0.5, 301}, {0, -0.5, 302}, {0, 0.5, 303}, {2, -0.5, 304}, {2, 0.5, 305},
      {4, -0.5, 306}, {4, 0.5, 307}, {3, -0.5, 308}, {3, 0.5, 309}, {5, -0.5, 310}, {5, 0.5, 311},
  };
  for (const AxisCase& c : axes) {
    SDL_JoystickSetVirtualAxis(j, c.sdlAxis, AxisValue(c.reading));
    EXPECT_EQ(key(c.code), 1) << c.code;
    EXPECT_EQ(key(c.code ^ 1), 0) << c.code;
    EXPECT_EQ(GetKey(), c.code);
    SDL_JoystickSetVirtualAxis(j, c.sdlAxis, AxisValue(0.25));  // inside the dead zone
    EXPECT_EQ(key(c.code), 0) << c.code;
    SDL_JoystickSetVirtualAxis(j, c.sdlAxis, 0);
  }

  struct HatCase {
    Uint8 hat;
    float reading;
    int held[2];
    int captured;
  };
  const HatCase hats[] = {
      {SDL_HAT_UP, 0.0f, {320, 320}, 320},      {SDL_HAT_RIGHT, 0.25f, {325, 325}, 325},
      {SDL_HAT_DOWN, 0.5f, {328, 328}, 328},    {SDL_HAT_LEFT, 0.75f, {323, 323}, 323},
      {SDL_HAT_RIGHTUP, 0.125f, {320, 325}, 0}, {SDL_HAT_RIGHTDOWN, 0.375f, {325, 328}, 0},
      {SDL_HAT_LEFTDOWN, 0.625f, {328, 323}, 0}, {SDL_HAT_LEFTUP, 0.875f, {323, 320}, 0},
  };
  for (const HatCase& c : hats) {
    SDL_JoystickSetVirtualHat(j, 0, c.hat);
    EXPECT_EQ(PlatJoyHat(0), c.reading);
    int count = 0;
    for (int code : {320, 323, 325, 328}) count += key(code);
    EXPECT_EQ(count, c.held[0] == c.held[1] ? 1 : 2) << c.reading;
    EXPECT_EQ(key(c.held[0]), 1) << c.reading;
    EXPECT_EQ(key(c.held[1]), 1) << c.reading;
    EXPECT_EQ(GetKey(), c.captured) << c.reading;
  }
  // A diagonal hat is passed over by the scan, which goes on to the buttons.
  SDL_JoystickSetVirtualButton(j, 4, SDL_PRESSED);
  EXPECT_EQ(GetKey(), 334);
  SDL_JoystickSetVirtualHat(j, 0, SDL_HAT_CENTERED);
  EXPECT_EQ(PlatJoyHat(0), -1.0f);
  EXPECT_EQ(key(334), 1);
  EXPECT_EQ(key(335), 0);

  // Keys win over sticks.
  PlatScriptKey(90, true);
  EXPECT_EQ(GetKey(), 90);
  PlatScriptKey(90, false);

  // Switched off in the panel: every code of the stick reads as not held.
  StickOn[1] = 0;
  EXPECT_EQ(key(334), 0);
  EXPECT_EQ(GetKey(), 0);
}

TEST_F(ControlsTest, ButtonsAboveEighteenAreReadButNeverCaptured) {
  SDL_Joystick* one = Attach("One", SDL_JOYSTICK_TYPE_ARCADE_STICK, 32);
  SDL_Joystick* two = Attach("Two", SDL_JOYSTICK_TYPE_ARCADE_STICK, 32);
  FindJoysticks();
  EXPECT_EQ(StickBut[1], -1);  // every bit of the mask set
  SDL_JoystickSetVirtualButton(two, 5, SDL_PRESSED);
  EXPECT_EQ(GetKey(), 385);
  SDL_JoystickSetVirtualButton(two, 5, SDL_RELEASED);
  SDL_JoystickSetVirtualButton(one, 20, SDL_PRESSED);
  EXPECT_EQ(GetKey(), 0);
  SDL_JoystickSetVirtualButton(one, 19, SDL_PRESSED);
  EXPECT_EQ(GetKey(), 0);
  EXPECT_EQ(key(349), 1);  // button 19 bound by other means still reads
  SDL_JoystickSetVirtualButton(one, 18, SDL_PRESSED);
  EXPECT_EQ(GetKey(), 348);
}

TEST_F(ControlsTest, CodesOfAbsentSticksAndBeyondStickFourAreNeverHeld) {
  SDL_Joystick* j = Attach("Only");
  SDL_JoystickSetVirtualButton(j, 0, SDL_PRESSED);
  FindJoysticks();
  EXPECT_EQ(key(330), 1);
  for (int code : {380, 400, 430, 480, 500, 530, 549, 5000, INT_MAX, -1, INT_MIN}) EXPECT_EQ(key(code), 0) << code;
}

}  // namespace
