#include "framework/gradient.h"

#include <cmath>
#include <cstring>

#include "framework/draw.h"
#include "framework/state.h"

namespace {

// One easing step for each factor, then the snap onto the target once close.
void EaseFactors() {
  float* cur[3] = {&GradR, &GradG, &GradB};
  const float* aim[3] = {&AimGradR, &AimGradG, &AimGradB};
  for (int c = 0; c < 3; c++) *cur[c] = *cur[c] - (*cur[c] - *aim[c]) / 16;
  for (int c = 0; c < 3; c++)
    if (std::fabs(*cur[c] - *aim[c]) < 0.005f) *cur[c] = *aim[c];
}

int Bits(float f) {
  int i;
  std::memcpy(&i, &f, sizeof i);
  return i;
}

}  // namespace

void AddGradient() {
  ResetDraw();
  EaseFactors();
  SetRot(-45);
  // Kept as a layer while the factors and the screen size hold.
  static int layer = 0;
  PlatBeginLayer(layer, {Bits(GradR), Bits(GradG), Bits(GradB), VScrw, VScrh});
  const int32_t height = VScrh;
  for (int32_t i = 0; i <= height; i += 10) {
    const float k = static_cast<float>(26 + i / 10);
    SetCol(k * GradR, k * GradG, k * GradB);
    PlatDrawRect(-100, static_cast<float>(3 * i), static_cast<float>(VScrw + 1800), 30);
  }
  PlatEndLayer();
  PlatDrawLayer(layer);
  ResetDraw();
}
