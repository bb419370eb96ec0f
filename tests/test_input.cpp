// Keyboard, mouse, typed characters, focus loss and the close request, fed
// through SDL's event queue the way the real window feeds them.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input.h"
#include "platform/sdlinit.h"
#include "platform/video.h"

namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(PlatSdlInit(PLAT_SDL_EVENTS));
    PlatInputReset();
  }
  void TearDown() override { PlatInputReset(); }
};

void PushKey(SDL_Scancode sc, SDL_Keycode sym, bool down, bool repeat = false) {
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.repeat = repeat ? 1 : 0;
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = sym;
  SDL_PushEvent(&e);
}

struct KeyCase {
  SDL_Scancode sc;
  SDL_Keycode sym;
  int code;
  // The layout's keycode at the key's repeats and release when the layout
  // was switched while the key was held (0: not switched).
  SDL_Keycode switched = 0;
};

TEST_F(InputTest, RealKeyEventsMapToVirtualKeyCodes) {
  const KeyCase cases[] = {
      {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, 8}, {SDL_SCANCODE_TAB, SDLK_TAB, 9},
      {SDL_SCANCODE_RETURN, SDLK_RETURN, 13}, {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 27},
      {SDL_SCANCODE_SPACE, SDLK_SPACE, 32}, {SDL_SCANCODE_LEFT, SDLK_LEFT, 37},
      {SDL_SCANCODE_UP, SDLK_UP, 38}, {SDL_SCANCODE_RIGHT, SDLK_RIGHT, 39},
      {SDL_SCANCODE_DOWN, SDLK_DOWN, 40}, {SDL_SCANCODE_0, SDLK_0, 48},
      {SDL_SCANCODE_9, SDLK_9, 57}, {SDL_SCANCODE_A, SDLK_a, 65}, {SDL_SCANCODE_Z, SDLK_z, 90},
      // Keypad by position, whatever NumLock turned the key into.
      {SDL_SCANCODE_KP_0, SDLK_INSERT, 96}, {SDL_SCANCODE_KP_8, SDLK_UP, 104},
      {SDL_SCANCODE_KP_9, SDLK_KP_9, 105}, {SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY, 106},
      {SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, 107}, {SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, 109},
      {SDL_SCANCODE_KP_PERIOD, SDLK_DELETE, 110}, {SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE, 111},
      {SDL_SCANCODE_F1, SDLK_F1, 112}, {SDL_SCANCODE_F12, SDLK_F12, 123},
      {SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 160}, {SDL_SCANCODE_LALT, SDLK_LALT, 164},
      {SDL_SCANCODE_RALT, SDLK_RALT, 165}, {SDL_SCANCODE_COMMA, SDLK_COMMA, 188},
      {SDL_SCANCODE_PERIOD, SDLK_PERIOD, 190}, {SDL_SCANCODE_SLASH, SDLK_SLASH, 191},
      // A layout that puts "a" where QWERTY has Q: letters follow the layout.
      {SDL_SCANCODE_Q, SDLK_a, 65},
      // The layout switched while the key is held: its repeats and release
      // keep the code of its press. English to German (the Z key types y),
      // English to French (the ";" key types m), and to a layout whose key
      // types no Latin letter.
      {SDL_SCANCODE_Z, SDLK_z, 90, SDLK_y},
      {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON, 186, SDLK_m},
      {SDL_SCANCODE_Q, SDLK_a, 65, 0x439},
  };
  // Keys held other than `code`, and presses counted for any key.
  auto othersHeld = [](int code) {
    int n = 0;
    for (int k = 0; k < 256; k++) n += (k != code) ? PlatKeyDown(k) : 0;
    return n;
  };
  auto presses = [] {
    int n = 0;
    for (int k = 0; k < 256; k++) n += PlatKeyHit(k);
    return n;
  };
  for (const KeyCase& c : cases) {
    const SDL_Keycode later = c.switched ? c.switched : c.sym;
    PushKey(c.sc, c.sym, true);
    EXPECT_EQ(PlatKeyDown(c.code), 1) << "code " << c.code;
    EXPECT_EQ(PlatKeyHit(c.code), 1) << "code " << c.code;
    EXPECT_EQ(othersHeld(c.code), 0) << "code " << c.code;
    PushKey(c.sc, later, true, true);  // auto-repeat
    PushKey(c.sc, later, true, true);
    EXPECT_EQ(PlatKeyDown(c.code), 1) << "code " << c.code << " after repeats";
    EXPECT_EQ(othersHeld(c.code), 0) << "code " << c.code << " after repeats";
    EXPECT_EQ(presses(), 0) << "code " << c.code << " after repeats";
    PushKey(c.sc, later, false);
    EXPECT_EQ(PlatKeyDown(c.code), 0) << "code " << c.code << " after the release";
    EXPECT_EQ(othersHeld(c.code), 0) << "code " << c.code << " after the release";
  }
}

TEST_F(InputTest, ScriptedKeysRoundTripEveryNamedCode) {
  for (int code : {8, 13, 27, 32, 37, 40, 48, 57, 65, 90, 96, 105, 112, 123, 164, 165, 188, 222, 226}) {
    PlatScriptKey(code, true);
    EXPECT_EQ(PlatKeyDown(code), 1) << code;
    PlatScriptKey(code, false);
    EXPECT_EQ(PlatKeyDown(code), 0) << code;
  }
}

TEST_F(InputTest, PressCountsCountOnlyUpToDownChangesAndResetWhenRead) {
  PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true);
  PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true, true);  // auto-repeat
  PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, true, true);
  EXPECT_EQ(PlatKeyHit(8), 1);
  EXPECT_EQ(PlatKeyHit(8), 0);
  PushKey(SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, false);
  PlatScriptKeyTap(8);
  PlatScriptKeyTap(8);
  EXPECT_EQ(PlatKeyHit(8), 2);
  EXPECT_EQ(PlatKeyDown(8), 0);
}

TEST_F(InputTest, CodesOutsideTheKeyRangeAreNeverDown) {
  PlatScriptKey(65, true);
  EXPECT_EQ(PlatKeyDown(-1), 0);
  EXPECT_EQ(PlatKeyDown(256), 0);
  EXPECT_EQ(PlatKeyHit(100000), 0);
  EXPECT_EQ(PlatMouseDown(0), 0);
  EXPECT_EQ(PlatMouseDown(4), 0);
}

TEST_F(InputTest, FlushEmptiesQueueCountsAndStates) {
  PlatScriptKey(65, true);
  PlatScriptText("abc");
  PlatFlushKeys();
  EXPECT_EQ(PlatKeyDown(65), 0);
  EXPECT_EQ(PlatKeyHit(65), 0);
  EXPECT_EQ(PlatGetChar(), 0);
}

TEST_F(InputTest, FocusLossReleasesEveryKey) {
  PlatScriptKey(37, true);
  PlatScriptKey(90, true);
  PlatScriptMouseButton(1, true);
  EXPECT_EQ(PlatKeyDown(37), 1);
  PlatScriptFocusLost();
  EXPECT_EQ(PlatKeyDown(37), 0);
  EXPECT_EQ(PlatKeyDown(90), 0);
  EXPECT_EQ(PlatMouseDown(1), 0);
  // The key goes down again with its next press.
  PlatScriptKey(37, true);
  EXPECT_EQ(PlatKeyDown(37), 1);
}

// After a focus loss the game has let go of every key; the next event of a
// key still held names it by the layout of that moment.
TEST_F(InputTest, FocusLossForgetsTheCodesOfHeldKeys) {
  PushKey(SDL_SCANCODE_Z, SDLK_z, true);  // English
  EXPECT_EQ(PlatKeyDown(90), 1);
  PlatScriptFocusLost();
  EXPECT_EQ(PlatKeyDown(90), 0);
  PushKey(SDL_SCANCODE_Z, SDLK_y, true, true);  // German, the key still held
  EXPECT_EQ(PlatKeyDown(89), 1);
  EXPECT_EQ(PlatKeyDown(90), 0);
  PushKey(SDL_SCANCODE_Z, SDLK_y, false);
  EXPECT_EQ(PlatKeyDown(89), 0);

  // Pressed anew under German after a focus loss, let go under English.
  PushKey(SDL_SCANCODE_Z, SDLK_z, true);
  PlatScriptFocusLost();
  PushKey(SDL_SCANCODE_Z, SDLK_y, true);
  EXPECT_EQ(PlatKeyDown(89), 1);
  EXPECT_EQ(PlatKeyDown(90), 0);
  PushKey(SDL_SCANCODE_Z, SDLK_z, false);
  EXPECT_EQ(PlatKeyDown(89), 0);
  EXPECT_EQ(PlatKeyDown(90), 0);
}

TEST_F(InputTest, TypedCharactersKeepLatin1OnlyAndQueueAtMost256) {
  PlatScriptText("A b\xE9\xFF");
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_TEXTINPUT;
  SDL_strlcpy(e.text.text, "\t\xE2\x82\xAC!", sizeof e.text.text);  // Tab, the euro sign, "!"
  SDL_PushEvent(&e);
  const int expected[] = {'A', ' ', 'b', 0xE9, 0xFF, '!', 0};
  for (int c : expected) EXPECT_EQ(PlatGetChar(), c);

  PlatScriptText(std::string(300, 'x'));
  int n = 0;
  while (PlatGetChar()) n++;
  EXPECT_EQ(n, 256);
}

TEST_F(InputTest, MouseButtonsPositionAndHits) {
  PlatScriptMouseMove(640, 480);
  PlatScriptMouseButton(1, true);  // scripted before the move was taken in
  PlatScriptMouseButton(1, false);
  EXPECT_EQ(PlatMouseX(), 640);
  EXPECT_EQ(PlatMouseY(), 480);
  EXPECT_EQ(PlatMouseHit(1), 1);
  PlatScriptMouseButton(1, true);
  PlatScriptMouseButton(2, true);
  EXPECT_EQ(PlatMouseDown(1), 1);
  EXPECT_EQ(PlatMouseDown(2), 1);
  PlatScriptMouseButton(1, false);
  PlatScriptMouseButton(1, true);
  EXPECT_EQ(PlatMouseHit(1), 2);
  EXPECT_EQ(PlatMouseHit(1), 0);
  EXPECT_EQ(PlatMouseHit(2), 1);
  // Mouse buttons are not keys.
  EXPECT_EQ(PlatKeyDown(1), 0);
  PlatFlushMouse();
  EXPECT_EQ(PlatMouseDown(2), 0);
}

TEST_F(InputTest, WindowPointerEventsArriveInVirtualScreenUnits) {
  if (!PlatOpenDisplay(800, 600, 0, 60)) GTEST_SKIP() << "no offscreen display";
  PlatSetVirtualRes(1600, 900);
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = PlatWindowId();
  e.motion.x = 400;
  e.motion.y = 300;
  SDL_PushEvent(&e);
  EXPECT_EQ(PlatMouseX(), 800);
  EXPECT_EQ(PlatMouseY(), 450);
  SDL_zero(e);
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.windowID = PlatWindowId();
  e.button.button = SDL_BUTTON_RIGHT;
  e.button.x = 200;
  e.button.y = 600;
  SDL_PushEvent(&e);
  EXPECT_EQ(PlatMouseDown(2), 1);
  EXPECT_EQ(PlatMouseX(), 400);
  EXPECT_EQ(PlatMouseY(), 900);
  PlatCloseDisplay();
}

TEST_F(InputTest, CloseRequestIsClearedByReading) {
  EXPECT_FALSE(PlatCloseRequested());
  PlatScriptClose();
  EXPECT_TRUE(PlatCloseRequested());
  EXPECT_FALSE(PlatCloseRequested());
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_CLOSE;
  SDL_PushEvent(&e);
  EXPECT_TRUE(PlatCloseRequested());
}

}  // namespace
