/*
 * Calibrates the draw budgets by timing real frames. After a 30-frame slide-in of the two logos,
 * each step draws 500 more invisible rotated icons over eight frames and reads the smoothed rate
 * that fps leaves behind. The largest count still within two of the target rate sets DrawMax[1..3]
 * in a 40/40/20 split, and then the floors apply.
 */
#include "framework/enginetest.h"

#include <string>

#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/gradient.h"
#include "framework/helpers.h"
#include "framework/media.h"
#include "framework/random.h"
#include "framework/tables.h"
#include "platform/video.h"

int32_t UseFPS = 60;

namespace {
constexpr int kSlideFrames = 30;
constexpr int kFramesPerStep = 8;
constexpr int32_t kStep = 500;
constexpr int32_t kMostSprites = 20000;

// One frame's backdrop with the two logos at 1.5 times their size.
void Backdrop(float logoX, float logoY, float kelX, float kelY) {
  CLS3d(1);
  ResetDraw();
  AddGradient();
  SetSize(1.5f);
  PlatDrawImage(logo, logoX, logoY, 0);
  PlatDrawImage(KelLogo, kelX, kelY, 0);
  SetSize(1);
}

void SlideIn() {
  const float w = static_cast<float>(VScrw), h = static_cast<float>(VScrh);
  for (int k = 1; k <= kSlideFrames; k++) {
    // s runs from about -0.93 at k = 1, through 0 at k = 15, to 1 at k = 30, so the logos end at
    // the 0.3 and 0.7 positions where MeasureStep holds them.
    const float s = LimitF(static_cast<float>(k) / 15.0f - 1.0f, -1.0f, 1.0f);
    Backdrop(0.3f * s * w, 0.3f * h, w - 0.3f * s * w, h - 0.3f * h);
    fps(60, 0, 0);
  }
}

// Eight frames of count + 1 invisible, rotated icons; returns the smoothed
// frame rate after them. The icons are drawn at alpha 0 and change no pixel,
// but they must still reach the renderer: their cost is what is measured.
int32_t MeasureStep(int32_t count, int32_t scale) {
  const float w = static_cast<float>(VScrw), h = static_cast<float>(VScrh);
  for (int f = 0; f < kFramesPerStep; f++) {
    Backdrop(0.3f * w, 0.3f * h, 0.7f * w, 0.7f * h);
    PlatDrawUnseen(true);
    for (int32_t i = 0; i <= count; i++) {
      SetRot(static_cast<float>(RandomInt(360, 1)));
      SetCol(0, 0, 0, 0);
      SetSize(static_cast<float>(scale));
      const int32_t y = RandomInt(VScrh, 1);
      const int32_t x = RandomInt(VScrw, 1);
      PlatDrawImage(CommonIcons, static_cast<float>(x), static_cast<float>(y), 0);
    }
    PlatDrawUnseen(false);
    fps(250, 0, 0);
  }
  return FramesPerSec;
}
}  // namespace

int32_t AimFor(int32_t /*rate*/, int32_t scale) {
  int32_t t = 45;
  DebugMode = 0;
  // Read before SlideIn's first fps call, because fps sets Options[7] back to 0.
  if (Options[7] == 1) t = 30;
  UseFPS = t;
  DrawMax[1] = 500;
  DrawMax[2] = 500;
  DrawMax[3] = 250;
  int32_t b = 0;
  Debug("Starting Engine Test");
  Debug("Aiming for " + std::to_string(t) + "," + std::to_string(scale));

  SlideIn();
  for (int32_t c = kStep; c <= kMostSprites; c += kStep) {
    const int32_t r = MeasureStep(c, scale);
    if (c == kStep) continue;  // the first step only warms up
    // With t = 45 the bar is 43: r = 50 at 1000 keeps b = 1000, and r = 43 at 1500 sets b = 1500
    // and stops the test. b stays 0 if no step after the first reaches 43.
    if (r >= t - 2) b = c;
    if (r <= t - 2) break;
  }

  Debug("Test Complete");
  // b = 1500 gives 600, 600 and 300, which the floors below raise to 1000, 600 and 300.
  DrawMax[1] = static_cast<int32_t>(static_cast<float>(b) * 0.4f);
  DrawMax[2] = static_cast<int32_t>(static_cast<float>(b) * 0.4f);
  DrawMax[3] = static_cast<int32_t>(static_cast<float>(b) * 0.2f);
  Debug("");
  Debug("Engine Test Results");
  Debug("");
  Debug("\tMaximum Sprites Allowed for " + std::to_string(t) + " Frames Per Second");
  Debug("\tMain sprites : " + std::to_string(DrawMax[1]));
  Debug("\tGlowy Sprites : " + std::to_string(DrawMax[2]));
  Debug("\tParticles : " + std::to_string(DrawMax[3]));
  Debug("");
  UseFPS = 60;
  if (DrawMax[1] < 1000) DrawMax[1] = 1000;
  if (DrawMax[2] < 500) DrawMax[2] = 500;
  if (DrawMax[3] < 250) DrawMax[3] = 250;
  Debug("");
  DebugMode = 0;
  return 0;
}
