// Control codes: whether a bound input is held, the scan that captures a new
// binding, and the short names the panel and the title screen show.
#include "framework/controls.h"

#include "framework/tables.h"
#include "platform/input.h"
#include "platform/joystick.h"

int32_t StickCount = 0;
std::string Stick[5];
int32_t StickBut[5] = {};
float StickX[5] = {}, StickY[5] = {}, StickZ[5] = {}, StickU[5] = {}, StickV[5] = {}, StickR[5] = {};
int32_t StickHat[5] = {};
int32_t StickOn[5] = {};

namespace {

const float kDeadZone = 0.3f;

// Axis elements come in minus/plus pairs: 0-1 Y, 2-3 X, 4-5 Z, 6-7 U, 8-9 V,
// 10-11 R. Each pair's platform axis and the table of rest readings.
struct AxisPair {
  int axis;
  const float* rest;
};
const AxisPair kAxisPairs[6] = {
    {PLAT_AXIS_Y, StickY}, {PLAT_AXIS_X, StickX}, {PLAT_AXIS_Z, StickZ},
    {PLAT_AXIS_U, StickU}, {PLAT_AXIS_V, StickV}, {PLAT_AXIS_R, StickR},
};

// Axis element (0-11) of stick s deflected past its rest reading?
bool AxisHeld(int s, int e) {
  const AxisPair& p = kAxisPairs[e / 2];
  float reading = PlatJoyAxis(s - 1, p.axis);
  float rest = p.rest[s];
  return (e % 2 == 0) ? reading < rest - kDeadZone : reading > rest + kDeadZone;
}

// Hat element (20 up, 23 left, 25 right, 28 down) for a hat reading h.
bool HatHolds(int e, float h) {
  switch (e) {
    case 20: return 0.0f <= h && (h < 0.2f || h > 0.8f);
    case 23: return 0.6f < h && h < 0.9f;
    case 25: return 0.1f < h && h < 0.4f;
    case 28: return 0.3f < h && h < 0.7f;
    default: return false;
  }
}

bool StickPresent(int s) { return s >= 1 && s <= 4 && StickOn[s] != 0; }

// Key names by virtual-key code; codes without an entry have none.
struct KeyNames {
  std::string name[256];
  bool has[256] = {};
  void Set(int code, const std::string& n) {
    name[code] = n;
    has[code] = true;
  }
  KeyNames() {
    static const struct { int code; const char* n; } fixed[] = {
        {1, "Left Mousebutton"}, {2, "Right Mousebutton"}, {3, "Middle Mousebutton"},
        {8, "Backspace"}, {9, "Tab"}, {12, "Clear"}, {13, "Return"}, {19, "Pause"},
        {20, "CapsLock"}, {27, "Escape"}, {32, "Space"}, {33, "Page Up"}, {34, "Page Down"},
        {35, "End"}, {36, "Home"}, {37, "Left"}, {38, "Up"}, {39, "Right"}, {40, "Down"},
        {41, "Select"}, {42, "Print"}, {43, "Execute"}, {44, "Screen"}, {45, "Insert"},
        {46, "Delete"}, {47, "Help"}, {91, "Sys Left"}, {92, "Sys Right"},
        {106, "*"}, {107, "+"}, {109, "-"}, {110, "."}, {111, "/"},
        {144, "NumLock"}, {145, "ScrollLock"}, {160, "LShift"}, {161, "RShift"},
        {162, "LControl"}, {163, "RControl"}, {164, "LAlt"}, {165, "RAlt"},
        {173, "Mute"}, {174, "Volume Down"}, {175, "Volume Up"},
        {186, ";"}, {187, "="}, {188, ","}, {189, "-"}, {190, "."}, {191, "/"}, {192, "'"},
        {219, "["}, {220, "\\"}, {221, "]"}, {222, "#"}, {223, "`"}, {226, "\\"},
    };
    for (const auto& f : fixed) Set(f.code, f.n);
    for (int d = 0; d <= 9; d++) {
      Set(48 + d, std::string(1, static_cast<char>('0' + d)));
      Set(96 + d, std::string(1, static_cast<char>('0' + d)));  // keypad digits
    }
    for (int l = 0; l < 26; l++) Set(65 + l, std::string(1, static_cast<char>('A' + l)));
    for (int f = 1; f <= 12; f++) Set(111 + f, "F" + std::to_string(f));
  }
};

const char* const kElementNames[50] = {
    "Y-", "Y+", "X-", "X+", "Z-", "Z+", "U-", "U+", "V-", "V+", "R-", "R+",
    nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
    "Up", nullptr, nullptr, "Left", nullptr, "Right", nullptr, nullptr, "Down",
};

}  // namespace

int key(int32_t code) {
  if (code >= 10 && code <= 254 && PlatKeyDown(code)) return 1;
  if (code < 300) return 0;
  int s = code / 50 - 5;
  int e = code % 50;
  if (!StickPresent(s)) return 0;  // absent, switched off, or beyond stick 4
  if (e <= 11) return AxisHeld(s, e) ? 1 : 0;
  if (e == 20 || e == 23 || e == 25 || e == 28) {
    if (StickHat[s] != 1) return 0;
    return HatHolds(e, PlatJoyHat(s - 1)) ? 1 : 0;
  }
  if (e >= 30) return PlatJoyButtonDown(s - 1, e - 30);
  return 0;
}

int PlayKey(int32_t control, int32_t player) {
  int64_t slot = (static_cast<int64_t>(player) - 1) * 20 + control;
  if (slot < 0 || slot > 100) return 0;  // no such binding
  return key(KeyV[slot]);
}

int32_t GetKey() {
  if (PlatKeyDown(122) || PlatKeyDown(123)) return 0;
  for (int k = 1; k <= 255; k++) {
    if (PlatKeyDown(k)) return k;
  }
  int count = StickCount < 4 ? StickCount : 4;
  for (int s = 1; s <= count; s++) {
    if (StickOn[s] == 0) continue;
    int base = 250 + 50 * s;
    for (int e = 0; e <= 11; e++) {
      if (AxisHeld(s, e)) return base + e;
    }
    if (StickHat[s] == 1) {
      float h = PlatJoyHat(s - 1);
      if (h == 0.0f) return base + 20;
      if (h == 0.25f) return base + 25;
      if (h == 0.5f) return base + 28;
      if (h == 0.75f) return base + 23;
    }
    for (int k = 0; k <= 18; k++) {
      if (((static_cast<uint32_t>(StickBut[s]) >> k) & 1u) && PlatJoyButtonDown(s - 1, k)) {
        return base + 30 + k;
      }
    }
  }
  return 0;
}

std::string KeyName(int32_t code) {
  static const KeyNames names;
  if (code >= 0 && code <= 255 && names.has[code]) return names.name[code];
  // Every other code is named by its element, whatever its range; a
  // negative code's remainder is negative and names no element.
  const int e = code % 50;
  if (e >= 0 && kElementNames[e]) return kElementNames[e];
  return std::to_string(e - 30);
}
