// The settings panel: display settings with Apply, the bindings of four
// players, the audio driver, the volumes and the joystick switches. It slides
// down from the top of the screen while OptionScreen is 1.
#include "settings/panel.h"

#include <string>

#include "framework/controls.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "platform/input.h"
#include "platform/joystick.h"
#include "platform/video.h"
#include "settings/inifile.h"

int32_t optin = -300;

namespace {
constexpr int32_t kHidden = -300, kSlideStep = 32;
enum : int { kKeyLeft = 37, kKeyUp = 38, kKeyRight = 39, kKeyDown = 40 };
constexpr int32_t kMostPlayers = 4;  // the layout holds four groups
constexpr int32_t kStickLine = 15;  // joystick list line pitch

// The binding buttons of one player, placed from the group's origin.
struct Binding {
  int32_t control, dx, dy, r, g, b;
};
const Binding kBindings[] = {
    {0, 50, 0, 80, 255, 80},     // up
    {3, 0, 50, 80, 255, 80},     // left
    {5, 100, 50, 80, 255, 80},   // right
    {8, 50, 50, 80, 255, 80},    // down
    {13, 190, 0, 255, 255, 80},  // button 4
    {12, 155, 30, 80, 80, 255},  // button 3
    {11, 225, 30, 255, 80, 80},  // button 2
    {10, 190, 60, 80, 255, 80},  // button 1
};

// Volume sliders: label, Options entry and y on the panel.
struct Volume {
  const char* label;
  int32_t option, y;
};
const Volume kVolumes[] = {{"Master Volume", 11, 70}, {"Sounds", 12, 120}, {"Music", 13, 170}};

void Slide() {
  if (OptionScreen == 1 && optin < 0) optin += kSlideStep;
  if (OptionScreen == 0 && optin > kHidden) optin -= kSlideStep;
}

void Backdrop() {
  PlatSetFont(Font[2]);
  ResetDraw();
  const float w = static_cast<float>(VScrw);
  Blend(2);
  SetCol(40, 40, 40, 0.8f);
  PlatDrawRect(0, 0, w, static_cast<float>(optin + 300));
  Blend(1);
  SetCol(80, 80, 80, 0.4f);
  PlatDrawRect(0, 0, w, static_cast<float>(optin + 298));
  SetCol(180, 255, 180, 1);
  PlatDrawRect(0, static_cast<float>(optin + 298), w, 2);
}

// A mode index outside the list (a hand-edited settings file) is brought
// back to its end before the table is read. With no mode listed (no 4:3,
// 16:9 or 16:10 mode on this screen) the current size stays.
void StepMode(int32_t step) {
  if (MostResses < 1) return;
  Options[4] += step;
  if (Options[4] > MostResses) Options[4] = step > 0 ? 1 : MostResses;
  if (Options[4] < 1) Options[4] = step < 0 ? MostResses : 1;
  Options[5] = ResolutionW[Options[4]];
  Options[6] = ResolutionH[Options[4]];
}

void ResolutionControl() {
  const bool hovered =
      OptionButton(2, 20, 70, 11, "Resolution") == 1 || Mousein(20, 70 + optin, 200, 70) == 1;
  if (hovered) {
    if (PlatKeyHit(kKeyRight) > 0 || PlatKeyHit(kKeyUp) > 0 || mh1 != 0) StepMode(1);
    if (PlatKeyHit(kKeyLeft) > 0 || PlatKeyHit(kKeyDown) > 0 || mh2 != 0) StepMode(-1);
  }
  SetSize(1);
  Text(20, 108 + optin, std::to_string(Options[5]) + "x" + std::to_string(Options[6]), 0, 0);
  if (Options[6] < 900) {
    SetCol(255, 180, 80);
    Text(80, 128 + optin, "Small (Bit blurry)", 0, 0);
  } else if (Options[6] <= 960) {
    SetCol(255, 255, 80);
    Text(80, 128 + optin, "Native (Crisp, Clear)", 0, 0);
  } else {
    SetCol(180, 255, 80);
    Text(80, 128 + optin, "Bigger! (High-Definition!)", 0, 0);
  }
}

void Apply() {
  SetSize(1);
  const int32_t w = PlatTextWidth("Apply") + 4, h = PlatFontHeight() + 4;
  if (Mousein(18, 258 + optin, w, h)) {
    SetCol(0, 120, 0, 0.5f);
    PlatDrawRect(18, static_cast<float>(258 + optin), static_cast<float>(w), static_cast<float>(h));
    if (mh1 != 0) {
      mh1 = 0;
      OptionScreen = 0;
      SaveIni();
      ChangeRes();
      // The set-up reloaded the fonts and ran frames of its own.
      PlatSetFont(Font[2]);
      SetSize(1);
    }
  }
  SetCol(80, 255, 80, 1);
  Text(20, 260 + optin, "Apply", 0, 0);
}

void GraphicsColumn() {
  SetCol(80, 255, 80, 1);
  Text(20, 4 + optin, "Graphics", 0, 0);
  OptionButton(1, 20, 30, 13, "Windowed", "Fullscreen");
  ResolutionControl();
  SetCol(80, 255, 80);
  // Below the resolution hint with room to spare in the largest font.
  OptionButton(7, 20, 156, 18, "Draw all Frames|Decent System", "Frameskip|Slow System");
  Apply();
}

void BindingGroups() {
  const int32_t players = AvailablePlayers < kMostPlayers ? AvailablePlayers : kMostPlayers;
  int32_t gx = 250, gy = 10;
  for (int32_t p = 1; p <= players; p++) {
    for (const Binding& b : kBindings) {
      SetCol(static_cast<float>(b.r), static_cast<float>(b.g), static_cast<float>(b.b));
      ControlButton((p - 1) * 20 + b.control, gx + b.dx, gy + b.dy + optin);
    }
    gy += 150;
    if (p == 2) {
      gy = 10;
      gx += 400;
    }
  }
}

void AudioColumn() {
  const int32_t ax = VScrw - 280;
  SetCol(80, 255, 80);
  // Raised so that its two lines, the driver's name the lower, keep clear
  // of "Changes require a Restart" below.
  OptionButton(14, ax, 14, 24, "AUDIO");
  SetSize(1);
  SetCol(255, 180, 180, 1);
  Text(ax, 50 + optin, "Changes require a Restart", 0, 0);
  for (const Volume& v : kVolumes) {
    int32_t& value = Options[v.option];
    value = OptionSlider(value, ax, v.y + optin, v.label);
    if (value < 6) value = 0;
    if (value > 94) value = 100;
  }
  const int32_t sticks = StickCount;
  for (int32_t n = 1; n <= sticks && n <= 4; n++) {
    const int32_t y = 230 + optin + (n - 1) * kStickLine;
    if (PlatJoyButtonDown(n - 1, 0)) {
      SetCol(255, 255, 80, 1);
    } else {
      SetCol(80, 255, 80, 1);
    }
    if (StickOn[n] == 0) PlatSetAlpha(0.2f);
    // A device name longer than the column is cut, and each name keeps to
    // its line, clear of the next.
    const std::string name = CutToWidth(Stick[n], VScrw - kPanelEdge - ax);
    if (Mousein(ax, y, PlatTextWidth(name), kStickLine - 1) && mh1 != 0) {
      mh1 = 0;
      StickOn[n] = 1 - StickOn[n];
    }
    TextWithin(ax, y, name, 0, kStickLine - 2);
  }
}
}  // namespace

int32_t Option() {
  mh1 = PlatMouseHit(1);
  mh2 = PlatMouseHit(2);
  Slide();
  if (optin <= kHidden) return 0;
  Backdrop();
  DrawCount[1] = 0;
  DrawCount[2] = 0;
  GraphicsColumn();
  if (MouseInput == 0) BindingGroups();
  AudioColumn();
  return 0;
}
