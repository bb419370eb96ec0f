// The panel's widgets: option button, slider and binding button.
#include <string>

#include "framework/controls.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/media.h"
#include "framework/tables.h"
#include "platform/input.h"
#include "platform/video.h"
#include "settings/panel.h"

namespace {
// Icon frames of the shared strip.
constexpr int32_t kIconKey = 3, kIconHat = 8, kIconAxis = 9, kIconButton = 10;
constexpr int32_t kIconTrackLeft = 21, kIconTrackRight = 22, kIconKnob = 23;
constexpr int32_t kMostLabels = 6;
constexpr int32_t kBackspace = 8;
constexpr int32_t kButtonSize = 48;  // a binding button is 48 x 48

// How a binding button looks for the code it held on entry: icon frame
// (0 draws nothing) and whether its text sits on the button's centre or on
// its top-left corner.
struct Look {
  int32_t frame;
  bool centred;
};

Look LookOf(int32_t code) {
  if (code == 0 || (code >= 9 && code <= 254)) return {kIconKey, true};
  if (code >= 300) {
    const int32_t element = code % 50;
    if (element <= 11) return {kIconAxis, false};
    if (element >= 20 && element <= 29) return {kIconHat, false};
    if (element >= 30) return {kIconButton, true};
  }
  return {0, true};
}
}  // namespace

int32_t OptionButton(int32_t index, int32_t x, int32_t y, int32_t base, const std::string& l0,
                     const std::string& l1, const std::string& l2, const std::string& l3,
                     const std::string& l4, const std::string& l5) {
  std::string labels[kMostLabels] = {l0, l1, l2, l3, l4, l5};
  if (l0 == "AUDIO") {
    for (size_t n = 0; n < kMostLabels && n < AuxDrivers.size(); n++)
      labels[n] = "Audio Driver|" + AuxDrivers[n];
  }
  int32_t count = 1;
  std::string shown = labels[0];
  for (int32_t k = 1; k < kMostLabels; k++) {
    if (labels[k].empty()) continue;
    count = k + 1;
    if (Options[index] == k) shown = labels[k];
  }

  const int32_t top = y + optin;
  SetSize(1);
  PlatSetFont(Font[2]);
  // The two lines of a label stand 20 apart, so they keep clear of each
  // other in the largest font; a long line (a driver's device name) shrinks
  // to end short of the screen's right edge.
  const int32_t room = VScrw - kPanelEdge - (x + 38);
  std::string firstLine = shown;
  if (shown.find('|') == std::string::npos) {
    TextWithin(x + 38, top + 16, shown, room, 0, 0, 1);
  } else {
    firstLine = SplitText(shown, "|", 1);
    TextWithin(x + 38, top + 6, firstLine, room, 0, 0, 1);
    TextWithin(x + 38, top + 26, SplitText(shown, "|", 2), room, 0, 0, 1);
  }
  SetSize(2);

  const int32_t frame = base + Options[index];
  if (!Mousein(x, top, PlatTextWidth(firstLine) + 38, 32)) {
    drawimg(CommonIcons, x, top, frame, 1);
    return 0;
  }
  GlowImage(CommonIcons, x, top, frame, CommonIconsF, 1.1f, 0.8f);
  if (mh1 != 0) Options[index] = (Options[index] + 1) % count;
  return 1;
}

int32_t OptionSlider(int32_t value, int32_t x, int32_t y, const std::string& label) {
  SetCol(80, 255, 80);
  SetSize(3.1f, 1.5f);
  drawimg(CommonIcons, x - 2, y, kIconTrackLeft, 1);
  drawimg(CommonIcons, x + 48, y, kIconTrackRight, 1);
  SetCol(255, 80, 80);
  SetSize(1, 1.5f);
  drawimg(CommonIcons, x + value - 9, y, kIconKnob, 1);

  SetCol(80, 180, 255);
  if (Mousein(x - 2, y - 4, 100, 24) && PlatMouseDown(1)) value = mx - x + 2;
  SetSize(1, 1);
  Text(x, y + 20, label + " : " + std::to_string(value), 0, 0);
  return value;
}

int32_t ControlButton(int32_t slot, int32_t x, int32_t y) {
  const Look look = LookOf(KeyV[slot]);
  const bool wasUnbound = KeyV[slot] == 0;
  float glow = 0;
  if (Mousein(x, y, kButtonSize, kButtonSize) && optin >= 0) {
    glow = 1;
    const int32_t code = GetKey();
    if (code > kBackspace) KeyV[slot] = code;
    if (code == kBackspace) KeyV[slot] = 0;
  }
  if (key(KeyV[slot])) glow = 1;
  if (look.frame == 0) return 0;

  SetSize(3);
  GlowImg(CommonIcons, x, y, look.frame, CommonIconsF, 1.1f, glow);
  SetSize(1);
  // A long name shrinks to the button's width rather than run into the
  // buttons beside it.
  const std::string name = wasUnbound ? "?!" : KeyName(KeyV[slot]);
  if (look.centred) {
    TextWithin(x + 24, y + 24, name, kButtonSize, 0, 1, 1);
  } else {
    TextWithin(x, y, name, kButtonSize, 0, 1, 1);
  }
  return 0;
}
