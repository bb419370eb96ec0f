// The SDL event pump and the polled keyboard, mouse and typed-character state
// the game reads. Keys are translated to virtual-key codes by scancode (so
// the keypad reads the same whatever NumLock says); letters follow the
// keyboard layout's letter, as their key-cap names do. A held key keeps the
// code its press gave until it is let go, even when the layout changes
// meanwhile.
#include "platform/input.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <utility>
#include <vector>

#include "platform/clock.h"
#include "platform/sdlinit.h"
#include "platform/signals.h"
#include "platform/video.h"

namespace {

// Scripted mouse events carry this window id: their coordinates are already
// virtual-screen units.
const Uint32 kScriptWindow = 0;

struct ScanKey {
  SDL_Scancode sc;
  int code;
};

// Scancodes that are not letters (letters go by the layout's keycode).
const ScanKey kScanKeys[] = {
    {SDL_SCANCODE_1, 49}, {SDL_SCANCODE_2, 50}, {SDL_SCANCODE_3, 51}, {SDL_SCANCODE_4, 52},
    {SDL_SCANCODE_5, 53}, {SDL_SCANCODE_6, 54}, {SDL_SCANCODE_7, 55}, {SDL_SCANCODE_8, 56},
    {SDL_SCANCODE_9, 57}, {SDL_SCANCODE_0, 48},
    {SDL_SCANCODE_RETURN, 13}, {SDL_SCANCODE_ESCAPE, 27}, {SDL_SCANCODE_BACKSPACE, 8},
    {SDL_SCANCODE_TAB, 9}, {SDL_SCANCODE_SPACE, 32},
    {SDL_SCANCODE_MINUS, 189}, {SDL_SCANCODE_EQUALS, 187}, {SDL_SCANCODE_LEFTBRACKET, 219},
    {SDL_SCANCODE_RIGHTBRACKET, 221}, {SDL_SCANCODE_BACKSLASH, 220},
    {SDL_SCANCODE_NONUSHASH, 222}, {SDL_SCANCODE_SEMICOLON, 186},
    {SDL_SCANCODE_APOSTROPHE, 192}, {SDL_SCANCODE_GRAVE, 223}, {SDL_SCANCODE_COMMA, 188},
    {SDL_SCANCODE_PERIOD, 190}, {SDL_SCANCODE_SLASH, 191}, {SDL_SCANCODE_CAPSLOCK, 20},
    {SDL_SCANCODE_F1, 112}, {SDL_SCANCODE_F2, 113}, {SDL_SCANCODE_F3, 114},
    {SDL_SCANCODE_F4, 115}, {SDL_SCANCODE_F5, 116}, {SDL_SCANCODE_F6, 117},
    {SDL_SCANCODE_F7, 118}, {SDL_SCANCODE_F8, 119}, {SDL_SCANCODE_F9, 120},
    {SDL_SCANCODE_F10, 121}, {SDL_SCANCODE_F11, 122}, {SDL_SCANCODE_F12, 123},
    {SDL_SCANCODE_PRINTSCREEN, 44}, {SDL_SCANCODE_SCROLLLOCK, 145}, {SDL_SCANCODE_PAUSE, 19},
    {SDL_SCANCODE_INSERT, 45}, {SDL_SCANCODE_HOME, 36}, {SDL_SCANCODE_PAGEUP, 33},
    {SDL_SCANCODE_DELETE, 46}, {SDL_SCANCODE_END, 35}, {SDL_SCANCODE_PAGEDOWN, 34},
    {SDL_SCANCODE_RIGHT, 39}, {SDL_SCANCODE_LEFT, 37}, {SDL_SCANCODE_DOWN, 40},
    {SDL_SCANCODE_UP, 38},
    {SDL_SCANCODE_NUMLOCKCLEAR, 144}, {SDL_SCANCODE_KP_DIVIDE, 111},
    {SDL_SCANCODE_KP_MULTIPLY, 106}, {SDL_SCANCODE_KP_MINUS, 109},
    {SDL_SCANCODE_KP_PLUS, 107}, {SDL_SCANCODE_KP_ENTER, 13},
    {SDL_SCANCODE_KP_1, 97}, {SDL_SCANCODE_KP_2, 98}, {SDL_SCANCODE_KP_3, 99},
    {SDL_SCANCODE_KP_4, 100}, {SDL_SCANCODE_KP_5, 101}, {SDL_SCANCODE_KP_6, 102},
    {SDL_SCANCODE_KP_7, 103}, {SDL_SCANCODE_KP_8, 104}, {SDL_SCANCODE_KP_9, 105},
    {SDL_SCANCODE_KP_0, 96}, {SDL_SCANCODE_KP_PERIOD, 110},
    {SDL_SCANCODE_NONUSBACKSLASH, 226}, {SDL_SCANCODE_APPLICATION, 93},
    {SDL_SCANCODE_F13, 124}, {SDL_SCANCODE_F14, 125}, {SDL_SCANCODE_F15, 126},
    {SDL_SCANCODE_F16, 127}, {SDL_SCANCODE_F17, 128}, {SDL_SCANCODE_F18, 129},
    {SDL_SCANCODE_F19, 130}, {SDL_SCANCODE_F20, 131}, {SDL_SCANCODE_F21, 132},
    {SDL_SCANCODE_F22, 133}, {SDL_SCANCODE_F23, 134}, {SDL_SCANCODE_F24, 135},
    {SDL_SCANCODE_EXECUTE, 43}, {SDL_SCANCODE_HELP, 47}, {SDL_SCANCODE_SELECT, 41},
    {SDL_SCANCODE_MUTE, 173}, {SDL_SCANCODE_VOLUMEUP, 175}, {SDL_SCANCODE_VOLUMEDOWN, 174},
    {SDL_SCANCODE_CLEAR, 12},
    {SDL_SCANCODE_LCTRL, 162}, {SDL_SCANCODE_LSHIFT, 160}, {SDL_SCANCODE_LALT, 164},
    {SDL_SCANCODE_LGUI, 91}, {SDL_SCANCODE_RCTRL, 163}, {SDL_SCANCODE_RSHIFT, 161},
    {SDL_SCANCODE_RALT, 165}, {SDL_SCANCODE_RGUI, 92},
};

struct InputState {
  bool ready = false;
  int scanToCode[SDL_NUM_SCANCODES] = {};
  SDL_Scancode codeToScan[256] = {};
  unsigned char down[256] = {};
  // Per physical key, the code its press gave while it is held; -1 when up.
  int pressCode[SDL_NUM_SCANCODES];
  int hits[256] = {};
  std::deque<int> chars;
  unsigned char mouseDown[4] = {};
  int mouseHits[4] = {};
  // The pointer: in virtual units when scripted, else in window pixels,
  // mapped when read, by the window's size then (the desktop may size the
  // window anew while the pointer stands still).
  float mouseX = 0, mouseY = 0;
  bool mouseInPixels = false;
  bool closeRequested = false;
  Uint32 lastPump = 0;
  bool pumped = false;
};

InputState& In() {
  static InputState s;
  if (!s.ready) {
    s.ready = true;
    std::fill(std::begin(s.pressCode), std::end(s.pressCode), -1);
    for (const ScanKey& k : kScanKeys) {
      s.scanToCode[k.sc] = k.code;
      if (!s.codeToScan[k.code]) s.codeToScan[k.code] = k.sc;
    }
    for (int i = 0; i < 26; i++) {
      s.codeToScan[65 + i] = static_cast<SDL_Scancode>(SDL_SCANCODE_A + i);
    }
  }
  return s;
}

int CodeOfKey(const SDL_Keysym& ks) {
  if (ks.sym >= SDLK_a && ks.sym <= SDLK_z) return 65 + (ks.sym - SDLK_a);
  if (ks.scancode >= SDL_SCANCODE_A && ks.scancode <= SDL_SCANCODE_Z) {
    // A letter key whose layout gives no letter: name it by its position.
    return 65 + (ks.scancode - SDL_SCANCODE_A);
  }
  if (ks.scancode < 0 || ks.scancode >= SDL_NUM_SCANCODES) return 0;
  return In().scanToCode[ks.scancode];
}

void KeyChange(int code, bool isDown) {
  InputState& s = In();
  if (code <= 0 || code > 255) return;
  if (isDown && !s.down[code]) s.hits[code]++;
  s.down[code] = isDown ? 1 : 0;
}

// A press names the key by the layout of the moment; its repeats and its
// release keep that name, so a layout switched while the key is held
// neither leaves the old code down nor presses the new one.
void KeyEvent(const SDL_KeyboardEvent& k) {
  InputState& s = In();
  int code = CodeOfKey(k.keysym);
  const SDL_Scancode sc = k.keysym.scancode;
  if (sc > SDL_SCANCODE_UNKNOWN && sc < SDL_NUM_SCANCODES) {
    int& pressed = s.pressCode[sc];
    if (k.type == SDL_KEYDOWN && (!k.repeat || pressed < 0)) pressed = code;
    if (pressed >= 0) code = pressed;
    if (k.type == SDL_KEYUP) pressed = -1;
  }
  KeyChange(code, k.type == SDL_KEYDOWN);
}

int MouseSlot(Uint8 sdlButton) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT: return 1;
    case SDL_BUTTON_RIGHT: return 2;
    case SDL_BUTTON_MIDDLE: return 3;
    default: return 0;
  }
}

// Takes the pointer position: scripted events carry virtual units, real ones
// window pixels that the video layer maps onto the virtual screen.
void TakePointer(Uint32 windowId, int x, int y) {
  InputState& s = In();
  s.mouseX = static_cast<float>(x);
  s.mouseY = static_cast<float>(y);
  s.mouseInPixels = windowId != kScriptWindow;
}

// The pointer in virtual units.
void PointerNow(float& vx, float& vy) {
  PlatPollEvents();
  const InputState& s = In();
  vx = s.mouseX, vy = s.mouseY;
  if (s.mouseInPixels) PlatWindowToVirtual(s.mouseX, s.mouseY, vx, vy);
}

// Decodes UTF-8 text into the queue, keeping Latin-1 codes 32-255 only.
void QueueText(const char* text) {
  InputState& s = In();
  const unsigned char* p = reinterpret_cast<const unsigned char*>(text);
  while (*p) {
    unsigned cp;
    int extra;
    if (*p < 0x80) { cp = *p; extra = 0; }
    else if ((*p & 0xE0) == 0xC0) { cp = *p & 0x1F; extra = 1; }
    else if ((*p & 0xF0) == 0xE0) { cp = *p & 0x0F; extra = 2; }
    else if ((*p & 0xF8) == 0xF0) { cp = *p & 0x07; extra = 3; }
    else { p++; continue; }
    p++;
    bool ok = true;
    for (int i = 0; i < extra; i++) {
      if ((*p & 0xC0) != 0x80) { ok = false; break; }
      cp = (cp << 6) | (*p & 0x3F);
      p++;
    }
    if (ok && cp >= 32 && cp <= 255 && s.chars.size() < 256) s.chars.push_back(static_cast<int>(cp));
  }
}

void ReleaseAll() {
  InputState& s = In();
  std::memset(s.down, 0, sizeof s.down);
  std::fill(std::begin(s.pressCode), std::end(s.pressCode), -1);
  std::memset(s.mouseDown, 0, sizeof s.mouseDown);
}

void Handle(const SDL_Event& e) {
  InputState& s = In();
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      KeyEvent(e.key);
      break;
    case SDL_TEXTINPUT:
      QueueText(e.text.text);
      break;
    case SDL_MOUSEMOTION:
      TakePointer(e.motion.windowID, e.motion.x, e.motion.y);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      int b = MouseSlot(e.button.button);
      if (!b) break;
      bool isDown = e.type == SDL_MOUSEBUTTONDOWN;
      // Scripted clicks happen wherever the scripted pointer already is.
      if (e.button.windowID != kScriptWindow) TakePointer(e.button.windowID, e.button.x, e.button.y);
      if (isDown && !s.mouseDown[b]) s.mouseHits[b]++;
      s.mouseDown[b] = isDown ? 1 : 0;
      break;
    }
    case SDL_WINDOWEVENT:
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll();
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) s.closeRequested = true;
      break;
    case SDL_QUIT:
      s.closeRequested = true;
      break;
    default:
      break;
  }
}

// Scripted key changes that wait for the fake clock to reach their time.
struct Later {
  int64_t due;
  int code;
  bool down;
};
std::vector<Later> later;

void TakeLater() {
  const int64_t now = PlatFakeClockPeek();
  for (auto it = later.begin(); it != later.end();) {
    if (it->due > now) {
      ++it;
      continue;
    }
    const Later l = *it;
    it = later.erase(it);
    PlatScriptKey(l.code, l.down);
  }
}

void Push(SDL_Event& e) {
  if (!PlatSdlInit(PLAT_SDL_EVENTS)) return;
  e.common.timestamp = SDL_GetTicks();
  SDL_PushEvent(&e);
}

}  // namespace

void PlatPollEvents() {
  if (!PlatSdlInit(PLAT_SDL_EVENTS)) return;
  InputState& s = In();
  // Asking the system for new events costs a round trip; once a millisecond
  // is plenty. Events already queued (scripted ones too) are always taken.
  Uint32 now = SDL_GetTicks();
  if (!s.pumped || now != s.lastPump) {
    SDL_PumpEvents();
    s.lastPump = now;
    s.pumped = true;
  }
  if (!later.empty()) TakeLater();
  SDL_Event e;
  while (SDL_PeepEvents(&e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) Handle(e);
}

bool PlatCloseRequested() {
  PlatPollEvents();
  return std::exchange(In().closeRequested, false) || PlatStopSignalled();
}

int PlatKeyDown(int code) {
  if (code < 0 || code > 255) return 0;
  PlatPollEvents();
  return In().down[code];
}

int PlatKeyHit(int code) {
  if (code < 0 || code > 255) return 0;
  PlatPollEvents();
  return std::exchange(In().hits[code], 0);
}

void PlatFlushKeys() {
  PlatPollEvents();
  InputState& s = In();
  s.chars.clear();
  std::memset(s.down, 0, sizeof s.down);
  std::memset(s.hits, 0, sizeof s.hits);
}

int PlatGetChar() {
  PlatPollEvents();
  InputState& s = In();
  if (s.chars.empty()) return 0;
  int c = s.chars.front();
  s.chars.pop_front();
  return c;
}

int PlatMouseDown(int button) {
  if (button < 1 || button > 3) return 0;
  PlatPollEvents();
  return In().mouseDown[button];
}

int PlatMouseHit(int button) {
  if (button < 1 || button > 3) return 0;
  PlatPollEvents();
  return std::exchange(In().mouseHits[button], 0);
}

void PlatFlushMouse() {
  PlatPollEvents();
  InputState& s = In();
  std::memset(s.mouseDown, 0, sizeof s.mouseDown);
  std::memset(s.mouseHits, 0, sizeof s.mouseHits);
}

int PlatMouseX() {
  float x, y;
  PointerNow(x, y);
  return static_cast<int>(x);
}

int PlatMouseY() {
  float x, y;
  PointerNow(x, y);
  return static_cast<int>(y);
}

void PlatScriptKey(int code, bool down) {
  if (code <= 0 || code > 255) return;
  SDL_Scancode sc = In().codeToScan[code];
  if (sc == SDL_SCANCODE_UNKNOWN) return;
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.windowID = PlatWindowId();
  e.key.keysym.scancode = sc;
  e.key.keysym.sym = (code >= 65 && code <= 90) ? SDLK_a + (code - 65) : SDL_SCANCODE_TO_KEYCODE(sc);
  Push(e);
}

void PlatScriptKeyLater(int code, bool down, int ms) {
  later.push_back({PlatFakeClockPeek() + ms, code, down});
}

void PlatScriptKeyTap(int code) {
  PlatScriptKey(code, true);
  PlatScriptKey(code, false);
}

void PlatScriptMouseMove(int x, int y) {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = kScriptWindow;
  e.motion.x = x;
  e.motion.y = y;
  Push(e);
}

void PlatScriptMouseButton(int button, bool down) {
  static const Uint8 kSdlButton[4] = {0, SDL_BUTTON_LEFT, SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE};
  if (button < 1 || button > 3) return;
  SDL_Event e;
  SDL_zero(e);
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.windowID = kScriptWindow;
  e.button.button = kSdlButton[button];
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.clicks = 1;
  Push(e);
}

void PlatScriptText(const std::string& latin1) {
  // Latin-1 to UTF-8, in events of at most a few characters each.
  std::string utf8;
  auto flush = [&]() {
    if (utf8.empty()) return;
    SDL_Event e;
    SDL_zero(e);
    e.type = SDL_TEXTINPUT;
    e.text.windowID = PlatWindowId();
    std::memcpy(e.text.text, utf8.data(), utf8.size());
    Push(e);
    utf8.clear();
  };
  for (unsigned char c : latin1) {
    if (utf8.size() + 2 >= sizeof(SDL_TextInputEvent::text)) flush();
    if (c < 0x80) {
      utf8 += static_cast<char>(c);
    } else {
      utf8 += static_cast<char>(0xC0 | (c >> 6));
      utf8 += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  flush();
}

void PlatScriptFocusLost() {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_WINDOWEVENT;
  e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  e.window.windowID = PlatWindowId();
  Push(e);
}

void PlatScriptClose() {
  SDL_Event e;
  SDL_zero(e);
  e.type = SDL_QUIT;
  Push(e);
}

void PlatInputReset() {
  later.clear();
  PlatPollEvents();
  InputState& s = In();
  std::memset(s.down, 0, sizeof s.down);
  std::memset(s.hits, 0, sizeof s.hits);
  std::memset(s.mouseDown, 0, sizeof s.mouseDown);
  std::memset(s.mouseHits, 0, sizeof s.mouseHits);
  std::fill(std::begin(s.pressCode), std::end(s.pressCode), -1);
  s.chars.clear();
  s.mouseX = s.mouseY = 0;
  s.mouseInPixels = false;
  s.closeRequested = false;
}
