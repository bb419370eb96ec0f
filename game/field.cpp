#include "game/field.h"

#include <cmath>

#include "framework/draw.h"
#include "framework/globals.h"
#include "framework/tables.h"
#include "game/game.h"
#include "game/loadgame.h"

int32_t BackdropPair(int32_t level) { return (level + 9) / 10; }

namespace {
// The backdrop depends only on the level's pair, its offsets, the screen
// size and whether the budget lets it draw: it is kept as a layer. Its draws
// are made every frame all the same, as they count against the budget.
int backdropLayer = 0;
}  // namespace

void FrameHead() {
  CLS3d(1);
  ang = std::fmod(ang + 1.0f, 3600.0f);
  ResetDraw();
  SetSize(2.0f);
  const int32_t k = BackdropPair(level);
  PlatBeginLayer(backdropLayer, {topg[k], botg[k], topx, botx, VScrw, VScrh, Options[7], SkipDraw, DrawMax[1]});
  for (int32_t s = -2; s <= 2; s++) {
    drawimg(topg[k], 1024 * s + topx, 0, 0, 1);
    drawimg(botg[k], 1024 * s + botx, 512, 0, 1);
  }
  PlatEndLayer();
  PlatDrawLayer(backdropLayer);
}

namespace {
void Rect(int32_t x, int32_t y, int32_t w, int32_t h) {
  PlatDrawRect(static_cast<float>(x), static_cast<float>(y), static_cast<float>(w),
               static_cast<float>(h));
}
}  // namespace

namespace {
// The margin shading depends only on the screen size: it is worked out once
// as a layer and drawn in one go.
int bandLayer = 0;
}  // namespace

void DrawBands() {
  const int32_t halfW = VScrw / 2, halfH = VScrh / 2;
  ResetDraw();
  PlatBeginLayer(bandLayer, {VScrw, VScrh});
  SetCol(255, 255, 255);
  PlatSetAlpha(0.2f);
  Rect(0, halfH + 254, VScrw, halfH);
  SetCol(0, 0, 0);
  PlatSetAlpha(0.4f);
  Rect(0, halfH + 256, VScrw, halfH);
  PlatSetAlpha(0.08f);
  for (int32_t n = 0; n <= 64; n++) {
    Rect(0, 0, halfW - 480 - 10 * n, halfH + 256);
    Rect(halfW + 480 + 10 * n, 0, VScrw, halfH + 256);
  }
  PlatEndLayer();
  PlatDrawLayer(bandLayer);
}
