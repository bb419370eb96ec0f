/*
 * Wraps the platform's drawing state (colour, alpha, scale, rotation, blend, font) and draws text
 * and images in virtual-screen coordinates. Every text goes through DrawTextAt, which can also
 * note each string's on-screen box while recording is on. Image draws pass the frame-skip gate and
 * a per-layer budget that counts DrawCount against DrawMax; CLS3d clears those counts between
 * frames.
 */
#include "framework/draw.h"

#include <algorithm>
#include <cmath>

#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/tables.h"

int32_t VScrw = 1280, VScrh = 960;
int32_t PreBlend = 0;
int32_t SkipDraw = 0;

// Colour channels are clamped to 0-255 and alpha to 0-1; an alpha equal to OmittedAlpha leaves the
// current alpha as it is.
void SetCol(float r, float g, float b, float a) {
  PlatSetColor(static_cast<int>(LimitF(r, 0, 255)), static_cast<int>(LimitF(g, 0, 255)),
               static_cast<int>(LimitF(b, 0, 255)));
  if (a != OmittedAlpha) PlatSetAlpha(LimitF(a, 0, 1));
}

// A y equal to OmittedScaleY scales both axes by x.
void SetSize(float x, float y) { PlatSetScale(x, y == OmittedScaleY ? x : y); }

void SetRot(float angle) { PlatSetRotation(angle); }

// PreBlend keeps every request, but only modes in the platform's solid-to-add range reach the
// platform.
void Blend(int32_t n) {
  PreBlend = n;
  if (n >= PLAT_BLEND_SOLID && n <= PLAT_BLEND_ADD) PlatSetBlend(n);
}

void ResetDraw() {
  SetRot(0);
  SetSize(1, 1);
  SetCol(255, 255, 255, 1);
  Blend(1);
}

// Fontb holds ten sizes per family, so family 2 size 3 reads entry 13; a bad family falls back to
// 1 and a bad size to 0.
int32_t SizedFont(int32_t family, int32_t size) {
  if (family < 1 || family > 3) family = 1;
  if (size < 0 || size > 8) size = 0;
  return Fontb[(family - 1) * 10 + size];
}

void UseFont(int32_t family, int32_t size) { PlatSetFont(SizedFont(family, size)); }

namespace {

bool recordTexts = false;
bool drawTexts = true;
std::vector<DrawnText> drawnTexts;

// Notes the box a text drawn at (x, y) covers, turned and scaled about (x, y)
// as the platform draws it.
void NoteText(const std::string& txt, float x, float y) {
  int ix0, iy0, ix1, iy1;
  if (!PlatTextInk(txt, ix0, iy0, ix1, iy1)) return;
  float sx, sy;
  PlatGetScale(sx, sy);
  const double rad = PlatGetRotation() * 3.14159265358979323846 / 180.0;
  const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
  DrawnText d{txt, 1e30f, 1e30f, -1e30f, -1e30f, 0, 0, 0, PlatGetAlpha()};
  PlatGetColor(d.r, d.g, d.b);
  // Bit 0 picks the ink's left or right edge and bit 1 its top or bottom; each corner is scaled,
  // then turned about the draw point.
  for (int corner = 0; corner < 4; corner++) {
    const float lx = static_cast<float>(corner & 1 ? ix1 : ix0) * sx;
    const float ly = static_cast<float>(corner & 2 ? iy1 : iy0) * sy;
    const float px = x + lx * c - ly * s, py = y + lx * s + ly * c;
    d.x0 = std::min(d.x0, px);
    d.y0 = std::min(d.y0, py);
    d.x1 = std::max(d.x1, px);
    d.y1 = std::max(d.y1, py);
  }
  drawnTexts.push_back(d);
}

void DrawTextAt(const std::string& txt, float x, float y) {
  if (recordTexts) NoteText(txt, x, y);
  if (drawTexts) PlatDrawText(txt, x, y);
}

}  // namespace

void RecordTexts(bool on, bool draw) {
  recordTexts = on;
  // Turning recording off always draws again; the draw flag only matters while recording.
  drawTexts = draw || !on;
  drawnTexts.clear();
}

std::vector<DrawnText>& DrawnTexts() { return drawnTexts; }

// An h or v of 1 centres and 2 right- or bottom-aligns by the whole width or font height; a
// 101-wide text centred moves x by 50.
void Text(int32_t x, int32_t y, const std::string& txt, int32_t h, int32_t v) {
  int32_t w = PlatTextWidth(txt), ht = PlatFontHeight();
  if (h == 1) x -= w / 2;
  if (h == 2) x -= w;
  if (v == 1) y -= ht / 2;
  if (v == 2) y -= ht;
  DrawTextAt(txt, static_cast<float>(x), static_cast<float>(y));
}

void TextWithin(int32_t x, int32_t y, const std::string& txt, int32_t maxWidth, int32_t maxHeight,
                int32_t h, int32_t v) {
  const int32_t w = PlatTextWidth(txt);
  float k = 1;
  // A 400-wide text with maxWidth 200 gives k 0.5; ink 40 high with maxHeight 30 gives 0.75, and
  // the smaller factor wins.
  if (maxWidth > 0 && w > maxWidth) k = static_cast<float>(maxWidth) / static_cast<float>(w);
  int ix0, iy0, ix1, iy1;
  if (maxHeight > 0 && PlatTextInk(txt, ix0, iy0, ix1, iy1) && iy1 > maxHeight)
    k = std::min(k, static_cast<float>(maxHeight) / static_cast<float>(iy1));
  if (k >= 1) {
    Text(x, y, txt, h, v);
    return;
  }
  float sx, sy;
  PlatGetScale(sx, sy);
  const float sw = static_cast<float>(w) * k, sh = static_cast<float>(PlatFontHeight()) * k;
  float fx = static_cast<float>(x), fy = static_cast<float>(y);
  if (h == 1) fx -= sw / 2;
  if (h == 2) fx -= sw;
  if (v == 1) fy -= sh / 2;
  if (v == 2) fy -= sh;
  // Alignment above used the shrunk size; the caller's scale comes back after this one draw.
  PlatSetScale(sx * k, sy * k);
  DrawTextAt(txt, fx, fy);
  PlatSetScale(sx, sy);
}

// When even "..." alone is wider than maxWidth, the loop empties the text and only the dots come
// back.
std::string CutToWidth(const std::string& txt, int32_t maxWidth) {
  if (PlatTextWidth(txt) <= maxWidth) return txt;
  std::string cut = txt;
  while (!cut.empty() && PlatTextWidth(cut + "...") > maxWidth) cut.pop_back();
  // A cut never ends in a blank before the dots.
  while (!cut.empty() && cut.back() == ' ') cut.pop_back();
  return cut + "...";
}

void Shadowtext(int32_t x, int32_t y, const std::string& txt, int32_t h, int32_t v) {
  int r, g, b;
  PlatGetColor(r, g, b);
  // The black shadow goes 2 units right and down, then the saved colour is set again for the text
  // itself.
  SetCol(0, 0, 0);
  Text(x + 2, y + 2, txt, h, v);
  SetCol(static_cast<float>(r), static_cast<float>(g), static_cast<float>(b));
  Text(x, y, txt, h, v);
}

void CLS3d(int32_t clear) {
  if (clear == 1) PlatCls();
  // Only layers 1 to 10 have their counts cleared here.
  for (int i = 1; i <= 10; i++) DrawCount[i] = 0;
}

namespace {

// Frame skipping: a skipped frame makes no budgeted draws at all.
bool DrawGateOpen() { return Options[7] == 0 || (Options[7] == 1 && SkipDraw == 0); }

// Counts one draw against the layer's budget; false when the budget is spent.
// A layer outside the budget tables never draws.
bool TakeBudget(int32_t layer) {
  if (layer < 0 || layer >= 20) return false;
  if (DrawCount[layer] >= DrawMax[layer]) return false;
  DrawCount[layer]++;
  return true;
}

// Where a frame drawn by its top-left corner at (x, y) has its centre.
void CornerToCentre(int32_t image, int32_t x, int32_t y, float sx, float sy, float& cx, float& cy) {
  cx = static_cast<float>(x) + static_cast<float>(PlatImageWidth(image)) * sx / 2.0f;
  cy = static_cast<float>(y) + static_cast<float>(PlatImageHeight(image)) * sy / 2.0f;
}

}  // namespace

void drawimg(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t layer) {
  if (!DrawGateOpen()) return;
  float sx, sy, cx, cy;
  PlatGetScale(sx, sy);
  if (!TakeBudget(layer)) return;
  CornerToCentre(image, x, y, sx, sy, cx, cy);
  PlatDrawImage(image, cx, cy, frame);
}

void drawiimg(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t layer) {
  if (!DrawGateOpen()) return;
  if (!TakeBudget(layer)) return;
  // x and y are doubled and x is centred on the virtual screen: with VScrw 1280, x 0 lands at 160
  // and x 480 at 1120, used as the image centre.
  PlatDrawImage(image, static_cast<float>(VScrw / 2 - 480 + 2 * x), static_cast<float>(2 * y), frame);
}

void GlowImg(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t glow, float glowScale,
             float glowAlpha) {
  if (!DrawGateOpen()) return;
  float sx, sy, cx, cy;
  PlatGetScale(sx, sy);
  float a0 = PlatGetAlpha();
  int m0 = PlatGetBlend();
  CornerToCentre(image, x, y, sx, sy, cx, cy);
  // The image counts against layer 1 and its glow against layer 2, so either can be dropped alone;
  // scale, alpha and blend are restored afterwards.
  if (TakeBudget(1)) PlatDrawImage(image, cx, cy, frame);
  PlatSetScale(sx * glowScale, sy * glowScale);
  PlatSetAlpha(a0 * glowAlpha);
  Blend(3);
  if (TakeBudget(2)) PlatDrawImage(glow != 0 ? glow : image, cx, cy, frame);
  PlatSetScale(sx, sy);
  PlatSetAlpha(a0);
  PlatSetBlend(m0);
}

void GlowImage(int32_t image, int32_t x, int32_t y, int32_t frame, int32_t glow, float glowScale,
               float glowAlpha) {
  GlowImg(image, x, y, frame, glow, glowScale, glowAlpha);
}
