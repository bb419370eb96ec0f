// Typing: the one-frame edit step and the name entry screen, driven by
// scripted characters and keys between frames.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <thread>
#include <chrono>

#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/helpers.h"
#include "framework/random.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "framework/textentry.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/video.h"

namespace {
enum : int { kBackspace = 8, kReturn = 13, kEscape = 27 };

std::map<int, std::function<void()>> script;
int frames = 0;
std::string nameAfterFrame[64];

void RunScript() {
  frames++;
  if (frames < 64) nameAfterFrame[frames] = MyName;
  auto step = script.find(frames);
  if (step != script.end()) step->second();
}

std::function<void()> Type(const std::string& text) {
  return [text] { PlatScriptText(text); };
}
std::function<void()> Tap(int code) {
  return [code] { PlatScriptKeyTap(code); };
}

class TextEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlatOpenDisplay(640, 480, 0, 60));
    PlatSetVirtualRes(1280, 960);
    PlatInputReset();
    PlatFakeClockSet(300000);
    LastFrame = MMillisecs();
    SetControlAndSettingsDefaults();
    DebugMode = 0;
    OptionScreen = 0;
    InGame = 0;
    MyName = "Player";
    script.clear();
    frames = 0;
    FrameObserver = RunScript;
  }
  void TearDown() override {
    FrameObserver = nullptr;
    MyName = "Player";
    PlatInputReset();
    PlatCloseDisplay();
  }
};
}  // namespace

TEST_F(TextEntry, InputterTakesOneCharacterPerCallAndOneBackspace) {
  PlatScriptText("abc");
  EXPECT_EQ(Inputter("x"), "xa");
  EXPECT_EQ(Inputter("xa"), "xab");
  // A character typed in the frame of a Backspace press is removed at once.
  PlatScriptKeyTap(kBackspace);
  EXPECT_EQ(Inputter("xab"), "xab");
  // Several presses in one frame remove one character.
  PlatScriptKeyTap(kBackspace);
  PlatScriptKeyTap(kBackspace);
  EXPECT_EQ(Inputter("xab"), "xa");
  EXPECT_EQ(Inputter("xa"), "xa");
  // Holding Backspace is one press.
  PlatScriptKey(kBackspace, true);
  EXPECT_EQ(Inputter("xa"), "x");
  EXPECT_EQ(Inputter("x"), "x");
  PlatScriptKey(kBackspace, false);
  PlatScriptKeyTap(kBackspace);
  EXPECT_EQ(Inputter("x"), "");
  PlatScriptKeyTap(kBackspace);
  EXPECT_EQ(Inputter(""), "");
}

// What each entry takes of a typed character: the shared edit of the log-in
// fields, and the name entry, which takes every code from 32 up.
TEST_F(TextEntry, EachEntryKeepsOnlyCharactersItMayHold) {
  struct Case {
    std::string typed, field, name;
  } cases[] = {
      {"A", "A", "A"}, {" ", " ", " "}, {"~", "~", "~"}, {"\xA3", "\xA3", "\xA3"}, {"\xFF", "\xFF", "\xFF"},
      {"|", "", "|"},  // the log-in's separator; a name may hold it
      {"\t", "", ""}, {"\r", "", ""}, {"\x1B", "", ""}, {"\x1C", "", ""}, {"\x7F", "\x7F", "\x7F"},
  };
  for (const Case& c : cases) {
    const int code = static_cast<unsigned char>(c.typed[0]);
    PlatInputReset();
    PlatScriptText(c.typed);
    EXPECT_EQ(Inputter(""), c.field) << code;
    EXPECT_EQ(PlatGetChar(), 0) << code;  // nothing left waiting
    PlatInputReset();
    MyName = "Player";
    frames = 0;
    script = {{1, Type(c.typed)}, {2, Tap(kReturn)}};
    GetPlayerName();
    EXPECT_EQ(MyName, "Player" + c.name) << code;
    EXPECT_EQ(frames, 3) << code;
  }
}

TEST_F(TextEntry, NameIsTypedOnePerFrameAndEndsOnReturn) {
  script = {{1, Type("Jo|e\xE9")}, {6, Tap(kReturn)}};
  EXPECT_EQ(GetPlayerName(), 0);
  EXPECT_EQ(MyName, "PlayerJo|e\xE9");
  EXPECT_EQ(frames, 7);
  EXPECT_EQ(nameAfterFrame[2], "PlayerJ");
  EXPECT_EQ(nameAfterFrame[3], "PlayerJo");
  EXPECT_EQ(nameAfterFrame[4], "PlayerJo|");
  EXPECT_EQ(nameAfterFrame[5], "PlayerJo|e");
}

TEST_F(TextEntry, BackspaceEmptiesTheNameAndReturnKeepsItEmpty) {
  script = {{1, Type("x")}};
  for (int f = 2; f <= 9; f++) script[f] = Tap(kBackspace);
  script[10] = Tap(kReturn);
  GetPlayerName();
  EXPECT_EQ(nameAfterFrame[2], "Playerx");
  EXPECT_EQ(nameAfterFrame[9], "");
  EXPECT_EQ(MyName, "");
  EXPECT_EQ(frames, 11);
}

TEST_F(TextEntry, EscapeAndALeftClickEndTheEntryKeepingTheEdit) {
  struct Case {
    const char* what;
    std::function<void()> press, letGo;
  } cases[] = {
      {"Escape", [] { PlatScriptKey(kEscape, true); }, [] { PlatScriptKey(kEscape, false); }},
      {"left click", [] { PlatScriptMouseButton(1, true); }, [] { PlatScriptMouseButton(1, false); }},
  };
  for (const Case& c : cases) {
    PlatInputReset();
    MyName = "Player";
    frames = 0;
    // Pressed after frame 2, read as held by frame 3's end test, let go
    // after that frame so the closing wait ends.
    script = {{1, Type("Q")}, {2, c.press}, {3, c.letGo}};
    GetPlayerName();
    EXPECT_EQ(MyName, "PlayerQ") << c.what;
    EXPECT_EQ(frames, 3) << c.what;
  }
}

TEST_F(TextEntry, InputFromBeforeTheScreenIsIgnored) {
  // Typed earlier: flushed. A button still held: waited out before the
  // first frame (let go from another thread while the screen waits).
  PlatScriptText("zz");
  PlatScriptMouseButton(1, true);
  std::thread releaser([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    PlatScriptMouseButton(1, false);
  });
  script = {{2, Tap(kReturn)}};
  GetPlayerName();
  releaser.join();
  EXPECT_EQ(MyName, "Player");
  EXPECT_EQ(frames, 3);
}

TEST_F(TextEntry, TheGeneratorIsSeededFromTheClockAfterTheEntry) {
  script = {{1, Tap(kReturn)}};
  SeedRandom(4660);
  GetPlayerName();
  const int32_t after = RandomState;
  SeedRandom(LastFrame);  // the clock has not moved since the last frame
  EXPECT_EQ(after, RandomState);
}

namespace {
// Clock values at which frames 2, 3, ... are drawn.
const int32_t kDrawClock[] = {300300, 300599, 300600, 300899, 300299};
int cursorPixels[8], nameLeft[8];

// Green text pixels (the backdrop has little green) in a window rectangle;
// also the leftmost column holding one.
int GreenIn(int pm, int x0, int y0, int x1, int y1, int& left) {
  int n = 0;
  left = -1;
  for (int x = x0; x < x1; x++) {
    for (int y = y0; y < y1; y++) {
      const uint32_t p = PlatReadPixel(pm, x, y);
      if (((p >> 8) & 0xFF) > 200 && ((p >> 16) & 0xFF) < 60) {
        n++;
        if (left < 0) left = x;
      }
    }
  }
  return n;
}

void LookAtTheCursor() {
  frames++;
  PlatSetFont(0);  // the built-in font the entry draws with here
  const int w = PlatTextWidth("Player"), cw = PlatTextWidth("_");
  const int left = 640 - w / 2;
  const int pm = PlatGrabPixmap(0, 0, 1280, 960);
  int unused = 0;
  cursorPixels[frames] = GreenIn(pm, left + w, 440, left + w + cw, 520, unused);
  GreenIn(pm, 0, 440, 1280, 520, nameLeft[frames]);
  PlatFreePixmap(pm);
  if (frames <= 5) PlatFakeClockSet(kDrawClock[frames - 1]);
  if (frames == 6) PlatScriptKeyTap(kReturn);
}
}  // namespace

TEST_F(TextEntry, CursorBlinksAtTheEndOfTheStillName) {
  ASSERT_TRUE(PlatOpenDisplay(1280, 960, 0, 60));
  PlatSetVirtualRes(1280, 960);
  PlatFakeClockSet(300000);
  LastFrame = MMillisecs();
  FrameObserver = LookAtTheCursor;
  GetPlayerName();
  ASSERT_EQ(frames, 7);
  // Frames 1 to 6 drawn at clock values 0, 300, 599, 600 (0), 899 (299), 299
  // of the 600 ms period.
  const bool shown[] = {true, false, false, true, true, true};
  for (int f = 1; f <= 6; f++) {
    if (shown[f - 1]) {
      EXPECT_GT(cursorPixels[f], 0) << f;
    } else {
      EXPECT_EQ(cursorPixels[f], 0) << f;
    }
    EXPECT_EQ(nameLeft[f], nameLeft[1]) << f;
  }
  EXPECT_GT(nameLeft[1], 0);
}
