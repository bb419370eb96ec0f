// The drawing layer every screen uses: colour, alpha, blend numbers, scale,
// rotation, sized fonts, aligned and shadowed text, the frame-start clear and
// budgeted image draws in budget layers (1 images, 2 glow copies,
// 3 particles; counts and budgets in DrawCount / DrawMax of
// framework/globals.h). Positions are virtual-screen units.
//
// The platform calls (filled rectangle PlatDrawRect, line PlatDrawLine,
// unbudgeted image draw PlatDrawImage, PlatFlip, text metrics ...) come with
// this header.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/video.h"

// Markers standing for an omitted optional argument.
constexpr float OmittedAlpha = 37171648.0f;   // SetCol's alpha
constexpr float OmittedScaleY = -37171648.0f; // SetSize's y

// Virtual screen size (1280 x 960, 1600 x 900 or 1440 x 900); the display
// set-up chooses it.
extern int32_t VScrw, VScrh;
// The framework blend number last passed to Blend.
extern int32_t PreBlend;
// 1 marks the current frame as skipped (never set in this game).
extern int32_t SkipDraw;

// Colour channels clamped to 0..255 and truncated; alpha, when given,
// clamped to 0..1.
void SetCol(float r, float g, float b, float a = OmittedAlpha);
// Scale (x, y), or (x, x) when y is omitted.
void SetSize(float x, float y = OmittedScaleY);
// Rotation in degrees, positive clockwise.
void SetRot(float angle);
// 0 solid, 1 alpha, 2 shade (multiply), 3 light (additive); others leave the
// mode alone. n is recorded in PreBlend either way.
void Blend(int32_t n);
// Rotation 0, scale 1, white, alpha 1, alpha blending; the font stays.
void ResetDraw();
// Fontb[(family - 1) * 10 + size] (family 1..3, size 0..8; others give the
// first family or size), and UseFont makes it current.
int32_t SizedFont(int32_t family, int32_t size);
void UseFont(int32_t family, int32_t size);
// Text aligned by h (0 left, 1 centre, 2 right) and v (0 top, 1 middle,
// 2 bottom) from its unscaled size.
void Text(int32_t x, int32_t y, const std::string& txt, int32_t h = 0, int32_t v = 0);
// The same with a black copy 2 units right of and below it.
void Shadowtext(int32_t x, int32_t y, const std::string& txt, int32_t h = 0, int32_t v = 0);
// Text as Text aligns it, shrunk evenly about its alignment point when it is
// wider than maxWidth, or when its pixels would reach further than maxHeight
// below its top (0: no limit), so a text of any length stays in its box.
// Meant for scale 1.
void TextWithin(int32_t x, int32_t y, const std::string& txt, int32_t maxWidth, int32_t maxHeight = 0,
                int32_t h = 0, int32_t v = 0);
// The text, or as much of it as fits maxWidth in the current font followed
// by "..." (nothing but the dots when even one character does not fit).
std::string CutToWidth(const std::string& txt, int32_t maxWidth);

// Text boxes: while recording is on, every text drawn is noted with the box
// its pixels cover on the virtual screen (after scale and rotation) and the
// colour and alpha it was drawn in; with draw off the texts are noted but
// not drawn (to see what lies behind them). Off in the game; layout tests
// use it. Turning it on or off forgets what was noted.
struct DrawnText {
  std::string txt;
  float x0, y0, x1, y1;
  int r, g, b;
  float alpha;
};
void RecordTexts(bool on, bool draw = true);
std::vector<DrawnText>& DrawnTexts();
// Clears the screen when clear is 1; always zeroes DrawCount[1..10].
void CLS3d(int32_t clear);
// Budgeted draw of a frame with its top-left corner at (x, y).
void drawimg(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t layer);
// Budgeted draw of a frame centred on the play-field point (x, y): the
// 480-unit play field is shown at double size, centred across the screen.
void drawiimg(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t layer);
// drawimg on layer 1 plus an additive glow copy (the glow image, or the image
// itself when glow is 0) grown by glowScale at glowAlpha, on layer 2.
void GlowImg(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t glow, float glowScale,
             float glowAlpha);
void GlowImage(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t glow, float glowScale,
               float glowAlpha);
