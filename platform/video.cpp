// The display, the drawing state and the primitives. One code path for both
// backends: SDL's renderer on a window, the accelerated OpenGL renderer when
// playing and the software renderer on the offscreen driver in tests.
#include "platform/video.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/log.h"
#include "platform/sdlinit.h"
#include "platform/video_internal.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

struct DrawState {
  int r = 255, g = 255, b = 255;
  float alpha = 1;
  int blend = PLAT_BLEND_ALPHA;
  float sx = 1, sy = 1;
  float rotation = 0;
};

SDL_Window* window = nullptr;
SDL_Renderer* renderer = nullptr;
int generation = 0;  // bumped for every new renderer
int outW = 0, outH = 0;
int virtW = 1280, virtH = 960;
int vsyncNow = -1;  // unknown
bool softwareRenderer = false;
bool pointerShown = true;
bool screenClean = false;  // nothing drawn since the last clear to black
int swapsOwed = 0;         // flips to be made by the driver's own swap
std::string appTitle;
DrawState st;
int64_t bytesHeld = 0;
// The identity of every texture of the open renderer.
std::unordered_map<SDL_Texture*, uint64_t> textureIds;
uint64_t lastTextureId = 0;
PlatFrameWatcher frameWatcher = nullptr;
bool drawUnseen = false;   // draws at alpha 0 still reach the renderer
int headlessDrawCost = 0;  // fake-clock microseconds per draw (headless)
int64_t drawCostOwed = 0;  // of it, what is not yet a whole millisecond
bool clipDraws = true;     // draws are cut to the window
int64_t piecesHanded = 0;  // pieces handed to the renderer (PlatDrawPieces)

std::vector<PlatMode> headlessModes = {
    {640, 480, 16, 60},   {640, 480, 32, 60},   {800, 600, 16, 60},   {800, 600, 32, 60},
    {1024, 768, 32, 60},  {1280, 720, 32, 60},  {1280, 800, 32, 60},  {1280, 960, 32, 60},
    {1366, 768, 32, 60},  {1440, 900, 32, 60},  {1600, 900, 32, 60},  {1920, 1080, 32, 60}};

// Window titles travel as UTF-8; the game's text is Latin-1.
std::string Utf8FromLatin1(const std::string& s) {
  std::string out;
  for (unsigned char c : s) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

SDL_BlendMode SdlBlend(int mode) {
  static const SDL_BlendMode table[] = {SDL_BLENDMODE_NONE, SDL_BLENDMODE_BLEND, SDL_BLENDMODE_MOD,
                                        SDL_BLENDMODE_ADD};
  return table[mode];
}

// A window position cut to a whole pixel, kept within an int's reach (NaN:
// 0), whatever the position.
int WholePixel(double v) { return std::isnan(v) ? 0 : static_cast<int>(std::clamp(v, -1e9, 1e9)); }

// Virtual units to output pixels (1 while no display is open).
float ScaleX() { return outW > 0 ? static_cast<float>(outW) / virtW : 1.0f; }
float ScaleY() { return outH > 0 ? static_cast<float>(outH) / virtH : 1.0f; }

// The window's size as the pointer's positions are given in it: its size
// now, which the desktop may have changed since the frame began (the
// virtual screen's while no window is open, one unit a pixel).
void PointerArea(int& w, int& h) {
  w = virtW, h = virtH;
  if (window) SDL_GetWindowSize(window, &w, &h);
}

// The size the renderer draws at now, which the desktop may have given the
// window since the frame began (a tiling window manager, a desktop tool);
// true when it differs from the frame's.
bool OutputSized(int& w, int& h) {
  w = outW, h = outH;
  int nw = 0, nh = 0;
  if (!renderer || SDL_GetRendererOutputSize(renderer, &nw, &nh) != 0 || nw <= 0 || nh <= 0) return false;
  w = nw, h = nh;
  return w != outW || h != outH;
}

void ApplyVSync(int want) {
  if (!renderer || want == vsyncNow) return;
  SDL_RenderSetVSync(renderer, want);
  vsyncNow = want;
}

SDL_Renderer* MakeRenderer() {
  if (PlatHeadless()) return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
  // Naming the driver turns SDL's batching of draw calls off; a frame of
  // thousands of small quads needs it on.
  SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
  if (r) return r;
  PlatLog(std::string("\tNo accelerated renderer (") + SDL_GetError() + "), drawing in software");
  SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
  return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace

// ---- Title ---------------------------------------------------------------

void PlatSetAppTitle(const std::string& title) {
  appTitle = title;
  if (window) SDL_SetWindowTitle(window, Utf8FromLatin1(title).c_str());
}

std::string PlatAppTitle() { return appTitle; }

// ---- Modes ---------------------------------------------------------------

std::vector<PlatMode> PlatModes() {
  if (PlatHeadless()) return headlessModes;
  std::vector<PlatMode> modes;
  if (!PlatSdlInit(PLAT_SDL_VIDEO)) return modes;
  int n = SDL_GetNumDisplayModes(0);
  for (int i = 0; i < n; i++) {
    SDL_DisplayMode m;
    if (SDL_GetDisplayMode(0, i, &m) != 0) continue;
    modes.push_back({m.w, m.h, static_cast<int>(SDL_BITSPERPIXEL(m.format)), m.refresh_rate});
  }
  return modes;
}

bool PlatModeExists(int w, int h, int depth, int hz) {
  for (const PlatMode& m : PlatModes()) {
    if ((w == 0 || m.w == w) && (h == 0 || m.h == h) && (depth == 0 || m.depth == depth) &&
        (hz == 0 || m.hz == hz))
      return true;
  }
  return false;
}

void PlatSetHeadlessModes(const std::vector<PlatMode>& modes) { headlessModes = modes; }

// ---- Display -------------------------------------------------------------

bool PlatOpenDisplay(int w, int h, int depth, int hz) {
  PlatCloseDisplay();
  // Headless, the software renderer's window surface stays plain memory
  // (SDL would otherwise copy it through a GL texture on every present).
  if (PlatHeadless()) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // Mesa's software rasteriser spreads each frame over a thread per core.
  // Frames here redraw only what changed, and waking those threads costs
  // more than that drawing: it draws in the calling thread instead, unless
  // the player set the count. Read when the driver first opens, with the
  // first window.
  if (!PlatHeadless()) SDL_setenv("LP_NUM_THREADS", "0", 0);
  if (w <= 0 || h <= 0 || !PlatSdlInit(PLAT_SDL_VIDEO)) return false;
  Uint32 flags = PlatHeadless() ? 0 : SDL_WINDOW_OPENGL;
  const bool full = depth != 0 && !PlatHeadless();
  if (full) flags |= SDL_WINDOW_FULLSCREEN;
  window = SDL_CreateWindow(Utf8FromLatin1(appTitle).c_str(), SDL_WINDOWPOS_CENTERED,
                            SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window) {
    PlatLog(std::string("\tCould not open the display: ") + SDL_GetError());
    return false;
  }
  if (full) {
    SDL_DisplayMode want{SDL_PIXELFORMAT_UNKNOWN, w, h, hz, nullptr}, got;
    if (SDL_GetClosestDisplayMode(0, &want, &got)) SDL_SetWindowDisplayMode(window, &got);
  }
  renderer = MakeRenderer();
  if (!renderer) {
    PlatLog(std::string("\tCould not start drawing: ") + SDL_GetError());
    SDL_DestroyWindow(window);
    window = nullptr;
    return false;
  }
  generation++;
  vsyncNow = -1;
  swapsOwed = 0;
  SDL_RendererInfo info;
  softwareRenderer = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (SDL_GetRendererOutputSize(renderer, &outW, &outH) != 0) {
    outW = w;
    outH = h;
  }
  SDL_ShowCursor(pointerShown ? SDL_ENABLE : SDL_DISABLE);
  VidFrameStart(VidCopyPresentFound());
  PlatCls();
  return true;
}

void PlatCloseDisplay() {
  VidLayerDrop();
  // Textures go with their renderer; images keep their pixels and make new
  // textures on the next display.
  if (renderer) SDL_DestroyRenderer(renderer);
  if (window) SDL_DestroyWindow(window);
  textureIds.clear();  // every texture went with the renderer
  renderer = nullptr;
  window = nullptr;
  outW = outH = 0;
  VidFrameStart(false);  // nothing kept
}

bool PlatDisplayOpen() { return renderer != nullptr; }
int PlatDisplayWidth() { return outW; }
int PlatDisplayHeight() { return outH; }

void PlatScriptWindowSize(int w, int h) {
  if (window && w > 0 && h > 0) SDL_SetWindowSize(window, w, h);
}

void PlatSetVirtualRes(int w, int h) {
  if (w > 0 && h > 0) {
    virtW = w;
    virtH = h;
  }
}

int PlatVirtualWidth() { return virtW; }
int PlatVirtualHeight() { return virtH; }

void PlatWindowToVirtual(float wx, float wy, float& vx, float& vy) {
  int w, h;
  PointerArea(w, h);
  vx = w > 0 ? wx * virtW / w : wx;
  vy = h > 0 ? wy * virtH / h : wy;
}

void PlatVirtualToWindow(float vx, float vy, float& wx, float& wy) {
  wx = vx * ScaleX();
  wy = vy * ScaleY();
}

uint32_t PlatWindowId() { return window ? SDL_GetWindowID(window) : 0; }

void PlatCls() {
  if (!renderer) return;
  VidLayerDrop();  // the clear covers whatever was held back
  screenClean = true;
  if (VidFrameOn()) {
    VidFrameClear();
    return;
  }
  SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
}

bool VidScreenClean() { return screenClean; }
void VidMarkDrawn() { screenClean = false; }

void PlatFlip(int sync) {
  if (!renderer) return;
  VidLayerFlush();
  VidFrameDraw();
  if (frameWatcher) {
    std::vector<uint32_t> argb(static_cast<size_t>(outW) * outH);
    if (VidReadPixels(0, 0, outW, outH, argb.data())) frameWatcher(argb.data(), outW, outH);
  }
  // A flip that waits for the display's refresh is the driver's own swap,
  // after which the back buffer holds nothing known. So are the two flips
  // after the window was sized anew: a copy would leave the driver's back
  // buffer at the old size, and it settles at the new one only over its
  // next two swaps; the frame between them is drawn as it comes, not kept.
  int w, h;
  if (OutputSized(w, h)) swapsOwed = 2;
  const bool copy = sync == 0 && VidCopyPresentFound() && swapsOwed == 0;
  if (swapsOwed > 0) swapsOwed--;
  bool kept = !copy && PlatHeadless() && softwareRenderer;  // the offscreen surface stays
  if (copy) {
    VidCopyPresent(outW, outH);
    kept = true;
  } else {
    ApplyVSync(sync != 0 && !PlatHeadless() ? 1 : 0);
    SDL_RenderPresent(renderer);
  }
  VidFrameShown(kept);
  // The next frame fills the window as it is now, drawn whole: what was
  // made for the old size (kept frames, layers, their pictures) is not
  // current, and is made again.
  outW = w;
  outH = h;
  VidFrameStart(VidCopyPresentFound() && swapsOwed == 0);
}

void PlatWatchFrames(PlatFrameWatcher watcher) { frameWatcher = watcher; }

void PlatFinishDrawing() {
  if (!renderer) return;
  VidLayerFlush();
  VidFrameDraw();
  VidFinishDraws();
}

// ---- Pointer -------------------------------------------------------------

void PlatShowPointer() {
  pointerShown = true;
  if (PlatSdlInit(PLAT_SDL_VIDEO)) SDL_ShowCursor(SDL_ENABLE);
}

void PlatHidePointer() {
  pointerShown = false;
  if (PlatSdlInit(PLAT_SDL_VIDEO)) SDL_ShowCursor(SDL_DISABLE);
}

void PlatPointerPixel(float vx, float vy, int& wx, int& wy) {
  int w, h;
  PointerArea(w, h);
  // The virtual screen's far edge maps to the first pixel past the window;
  // the pointer stays on the window's own last pixel.
  wx = std::clamp(WholePixel(static_cast<double>(vx) * w / virtW), 0, std::max(0, w - 1));
  wy = std::clamp(WholePixel(static_cast<double>(vy) * h / virtH), 0, std::max(0, h - 1));
}

void PlatMovePointer(float x, float y) {
  if (!window) return;
  int wx, wy;
  PlatPointerPixel(x, y, wx, wy);
  SDL_WarpMouseInWindow(window, wx, wy);
}

// ---- Drawing state -------------------------------------------------------

void PlatSetColor(int r, int g, int b) {
  st.r = r < 0 ? 0 : r > 255 ? 255 : r;
  st.g = g < 0 ? 0 : g > 255 ? 255 : g;
  st.b = b < 0 ? 0 : b > 255 ? 255 : b;
}

void PlatGetColor(int& r, int& g, int& b) {
  r = st.r;
  g = st.g;
  b = st.b;
}

void PlatSetAlpha(float a) { st.alpha = a < 0 ? 0 : a > 1 ? 1 : a; }
float PlatGetAlpha() { return st.alpha; }

void PlatSetBlend(int mode) {
  if (mode >= PLAT_BLEND_SOLID && mode <= PLAT_BLEND_ADD) st.blend = mode;
}

int PlatGetBlend() { return st.blend; }

void PlatSetScale(float sx, float sy) {
  st.sx = sx;
  st.sy = sy;
}

void PlatGetScale(float& sx, float& sy) {
  sx = st.sx;
  sy = st.sy;
}

void PlatSetRotation(float degrees) { st.rotation = degrees; }
float PlatGetRotation() { return st.rotation; }

// ---- Quads ---------------------------------------------------------------

SDL_Renderer* VidRenderer() { return renderer; }

uint64_t VidTextureId(SDL_Texture* t) {
  const auto it = t ? textureIds.find(t) : textureIds.end();
  return it == textureIds.end() ? 0 : it->second;
}

void VidTextureChanging(SDL_Texture* t) {
  if (!t) return;
  VidLayerTextureChanging(t);
  VidFrameTextureChanging(t);
  textureIds.erase(t);
}

void VidTextureMade(SDL_Texture* t) {
  if (t) textureIds[t] = ++lastTextureId;
}

bool VidTextureReady(const VidTexture& t) {
  return renderer && t.tex && t.generation == generation && !t.dirty;
}

SDL_Texture* VidTextureFor(VidTexture& t, const std::vector<uint8_t>& rgba, int w, int h,
                           bool filtered) {
  if (!renderer || w <= 0 || h <= 0) return nullptr;
  if (t.generation != generation) {
    t.tex = nullptr;  // went with the previous renderer
    t.dirty = true;
  }
  if (!t.tex) {
    t.tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    if (!t.tex) return nullptr;
    VidTextureMade(t.tex);
    t.generation = generation;
    SDL_SetTextureScaleMode(t.tex, filtered ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    t.dirty = true;
  }
  if (t.dirty) {
    VidTextureChanging(t.tex);
    SDL_UpdateTexture(t.tex, nullptr, rgba.data(), w * 4);
    VidTextureMade(t.tex);
    t.dirty = false;
  }
  return t.tex;
}

void VidReleaseTexture(VidTexture& t) {
  if (t.tex && renderer && t.generation == generation) {
    VidTextureChanging(t.tex);
    SDL_DestroyTexture(t.tex);
  }
  t.tex = nullptr;
  t.generation = -1;
  t.dirty = true;
}

namespace {

// The drawing state's scale and rotation about an anchor, then the virtual
// screen's scale to window pixels.
struct Transform {
  float c, s, kx, ky;
  Transform() {
    const double rad = st.rotation * kPi / 180.0;
    c = static_cast<float>(std::cos(rad));
    s = static_cast<float>(std::sin(rad));
    kx = ScaleX();
    ky = ScaleY();
  }
  // A point given relative to the anchor (ax, ay), in window pixels.
  void Apply(float lx, float ly, float ax, float ay, float& wx, float& wy) const {
    const float px = lx * st.sx, py = ly * st.sy;
    wx = (ax + px * c - py * s) * kx;
    wy = (ay + px * s + py * c) * ky;
  }
};

// Filled shapes draw with a white texel, so they take the blend mode exactly
// as images do.
SDL_Texture* WhiteTexture() {
  static VidTexture white;
  static const std::vector<uint8_t> pixel = {255, 255, 255, 255};
  return VidTextureFor(white, pixel, 1, 1, false);
}

// A long thin quad at an angle is cut into shorter pieces: a software
// rasteriser scans each triangle's bounding box, which for a diagonal band is
// most of the screen.
int Pieces(const VidQuad& q) {
  if (std::fmod(std::fabs(st.rotation), 90.0f) == 0) return 1;
  const float w = std::fabs((q.x1 - q.x0) * st.sx), h = std::fabs((q.y1 - q.y0) * st.sy);
  const float lo = std::min(w, h), hi = std::max(w, h);
  if (lo <= 0 || hi <= lo * 4) return 1;
  return static_cast<int>(std::min(64.0f, std::ceil(hi / (lo * 2))));
}

// SDL's software renderer reads far outside the texture for a large turned
// picture, so such a picture is drawn in pieces of at most this many window
// pixels a side.
constexpr float kLargestTurnedPiece = 512;
int Cuts(float localSize, float scale, float toWindow) {
  return static_cast<int>(std::ceil(std::fabs(localSize * scale) * toWindow / kLargestTurnedPiece));
}

// How far past the window's edges a quad may reach, in window pixels, before
// it is cut down to the part that can show. Nearer, it is drawn whole: the
// renderers cut it cheaply themselves, and a cut picture's texture
// coordinates would move by a hair.
constexpr double kQuadReach = 4096;
// The margin around the window that a cut quad still covers.
constexpr double kCutMargin = 64;

// A quad whose corners reach further than kQuadReach past the window is cut,
// in its own units, to the box there that holds what it covers of the window
// widened by kCutMargin, its texture coordinates following the cut. False
// when nothing of it can show (or a corner lies nowhere).
bool CutQuad(VidQuad& q, const Transform& tf, float ax, float ay) {
  const double w = outW, h = outH;
  bool far = false;
  for (float lx : {q.x0, q.x1}) {
    for (float ly : {q.y0, q.y1}) {
      float wx, wy;
      tf.Apply(lx, ly, ax, ay, wx, wy);
      if (!std::isfinite(wx) || !std::isfinite(wy)) return false;
      far = far || wx < -kQuadReach || wy < -kQuadReach || wx > w + kQuadReach || wy > h + kQuadReach;
    }
  }
  if (!far) return true;
  if (st.sx == 0 || st.sy == 0) return false;  // no area
  // The widened window's corners taken back into the quad's units, and the
  // box that holds them.
  double bx0 = HUGE_VAL, by0 = HUGE_VAL, bx1 = -HUGE_VAL, by1 = -HUGE_VAL;
  for (double wx : {-kCutMargin, w + kCutMargin}) {
    for (double wy : {-kCutMargin, h + kCutMargin}) {
      const double vx = wx / tf.kx - ax, vy = wy / tf.ky - ay;
      const double lx = (vx * tf.c + vy * tf.s) / st.sx, ly = (vy * tf.c - vx * tf.s) / st.sy;
      bx0 = std::min(bx0, lx), bx1 = std::max(bx1, lx);
      by0 = std::min(by0, ly), by1 = std::max(by1, ly);
    }
  }
  // One side of the quad, from p0 to p1 with texture coordinates t0 to t1,
  // cut to [lo, hi].
  auto cut = [](float& p0, float& p1, float& t0, float& t1, double lo, double hi) {
    const double a = p0, b = p1, ta = t0, tb = t1;
    const double from = a <= b ? std::max(a, lo) : std::min(a, hi), to = a <= b ? std::min(b, hi) : std::max(b, lo);
    if (a <= b ? from >= to : from <= to) return false;
    p0 = static_cast<float>(from), p1 = static_cast<float>(to);
    t0 = static_cast<float>(ta + (tb - ta) * (from - a) / (b - a));
    t1 = static_cast<float>(ta + (tb - ta) * (to - a) / (b - a));
    return true;
  };
  return cut(q.x0, q.x1, q.u0, q.u1, bx0, bx1) && cut(q.y0, q.y1, q.v0, q.v1, by0, by1);
}

}  // namespace

void VidDrawQuads(SDL_Texture* tex, const std::vector<VidQuad>& quads, float ax, float ay, bool opaque) {
  if (!renderer || quads.empty() || VidLayerSkipping()) return;
  const bool filled = tex == nullptr;
  if (filled) tex = WhiteTexture();
  if (!tex) return;
  const Uint8 alpha = static_cast<Uint8>(st.alpha * 255.0f + 0.5f);
  // Blended or added at alpha 0, a draw leaves every pixel as it was, and is
  // left out unless the draws are being measured.
  if (alpha == 0 && !drawUnseen && (st.blend == PLAT_BLEND_ALPHA || st.blend == PLAT_BLEND_ADD)) return;
  const SDL_Color col{static_cast<Uint8>(st.r), static_cast<Uint8>(st.g), static_cast<Uint8>(st.b), alpha};
  // Reused from call to call: a frame may draw thousands of sprites.
  static std::vector<SDL_Vertex> verts;
  static std::vector<int> idx;
  verts.clear();
  idx.clear();
  const Transform tf;
  auto corner = [&](float lx, float ly, float u, float v) {
    float wx, wy;
    tf.Apply(lx, ly, ax, ay, wx, wy);
    // The software rasteriser truncates positions to whole pixels; rounding
    // them first keeps edges where they belong (a 45-degree edge exactly).
    if (softwareRenderer) wx = std::round(wx), wy = std::round(wy);
    verts.push_back({{wx, wy}, col, {u, v}});
  };
  // A quad or piece that lies wholly outside the window draws nothing; it is
  // left out before it costs the rasteriser anything. The margin keeps
  // anything that might touch an edge pixel.
  const float right = static_cast<float>(outW) + 1, bottom = static_cast<float>(outH) + 1;
  auto offScreen = [&](int base) {
    float x0 = verts[base].position.x, x1 = x0, y0 = verts[base].position.y, y1 = y0;
    for (int k = base + 1; k < base + 4; k++) {
      x0 = std::min(x0, verts[k].position.x), x1 = std::max(x1, verts[k].position.x);
      y0 = std::min(y0, verts[k].position.y), y1 = std::max(y1, verts[k].position.y);
    }
    return x1 < -1 || y1 < -1 || x0 > right || y0 > bottom;
  };
  for (VidQuad q : quads) {
    if (clipDraws && !CutQuad(q, tf, ax, ay)) continue;
    const bool alongX = std::fabs((q.x1 - q.x0) * st.sx) >= std::fabs((q.y1 - q.y0) * st.sy);
    int n = Pieces(q), m = 1;  // pieces along the longer side, and across it
    if (softwareRenderer && !filled && std::fmod(std::fabs(st.rotation), 90.0f) != 0) {
      const int cx = Cuts(q.x1 - q.x0, st.sx, tf.kx), cy = Cuts(q.y1 - q.y0, st.sy, tf.ky);
      n = std::max(n, alongX ? cx : cy);
      m = std::max(1, alongX ? cy : cx);
    }
    for (int k = 0; k < n * m; k++) {
      const int i = k % n, j = k / n;
      const float a = static_cast<float>(i) / n, b = static_cast<float>(i + 1) / n;
      const float c = static_cast<float>(j) / m, d = static_cast<float>(j + 1) / m;
      VidQuad p = q;
      if (alongX) {
        p.x0 = q.x0 + (q.x1 - q.x0) * a, p.x1 = q.x0 + (q.x1 - q.x0) * b;
        p.u0 = q.u0 + (q.u1 - q.u0) * a, p.u1 = q.u0 + (q.u1 - q.u0) * b;
        if (m > 1) {
          p.y0 = q.y0 + (q.y1 - q.y0) * c, p.y1 = q.y0 + (q.y1 - q.y0) * d;
          p.v0 = q.v0 + (q.v1 - q.v0) * c, p.v1 = q.v0 + (q.v1 - q.v0) * d;
        }
      } else {
        p.y0 = q.y0 + (q.y1 - q.y0) * a, p.y1 = q.y0 + (q.y1 - q.y0) * b;
        p.v0 = q.v0 + (q.v1 - q.v0) * a, p.v1 = q.v0 + (q.v1 - q.v0) * b;
        if (m > 1) {
          p.x0 = q.x0 + (q.x1 - q.x0) * c, p.x1 = q.x0 + (q.x1 - q.x0) * d;
          p.u0 = q.u0 + (q.u1 - q.u0) * c, p.u1 = q.u0 + (q.u1 - q.u0) * d;
        }
      }
      const int base = static_cast<int>(verts.size());
      corner(p.x0, p.y0, p.u0, p.v0);
      corner(p.x1, p.y0, p.u1, p.v0);
      corner(p.x1, p.y1, p.u1, p.v1);
      corner(p.x0, p.y1, p.u0, p.v1);
      if (offScreen(base)) {
        verts.resize(base);
        continue;
      }
      for (int t : {0, 1, 2, 0, 2, 3}) idx.push_back(base + t);
    }
  }
  if (idx.empty()) return;
  // An opaque fill or picture blends to its own colour, so it is drawn as a
  // plain copy without blending: the same pixels and cheaper. Other fills
  // are drawn untextured with the accelerated renderer, and through the
  // white texel in software, where SDL's untextured triangles do not blend
  // the same way.
  const bool covers = (filled || opaque) && alpha == 255 && st.blend == PLAT_BLEND_ALPHA;
  const int mode = covers ? PLAT_BLEND_SOLID : st.blend;
  if (filled && (mode == PLAT_BLEND_SOLID || !softwareRenderer)) tex = nullptr;
  if (filled && mode == PLAT_BLEND_SOLID) {
    for (SDL_Vertex& v : verts) v.color.a = 255;  // solid: alpha plays no part
  }
  if (!VidLayerRecord(tex, filled, mode, verts, idx) && !VidLayerHold(tex, filled, mode, verts, idx))
    VidSubmit(tex, filled, mode, verts, idx);
}

namespace {

// The rectangle of four corners when they bound one (in either winding).
bool AxisAligned(const SDL_Vertex* v, SDL_FRect& r) {
  const bool flat = v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
                    v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x;
  const bool upright = v[0].position.x == v[1].position.x && v[1].position.y == v[2].position.y &&
                       v[2].position.x == v[3].position.x && v[3].position.y == v[0].position.y;
  if (!flat && !upright) return false;
  r.x = std::min(v[0].position.x, v[2].position.x);
  r.y = std::min(v[0].position.y, v[2].position.y);
  r.w = std::max(v[0].position.x, v[2].position.x) - r.x;
  r.h = std::max(v[0].position.y, v[2].position.y) - r.y;
  return true;
}

}  // namespace

bool VidFillRects(const std::vector<SDL_Vertex>& verts, std::vector<SDL_FRect>& rects) {
  rects.clear();
  if (verts.size() % 4 != 0) return false;
  for (size_t i = 0; i < verts.size(); i += 4) {
    SDL_FRect r;
    if (!AxisAligned(&verts[i], r)) return false;
    rects.push_back(r);
  }
  return true;
}

namespace {

void DrawTriangles(SDL_Texture* tex, bool filled, int mode, const std::vector<SDL_Vertex>& verts,
                   const std::vector<int>& idx) {
  piecesHanded += static_cast<int64_t>(verts.size());
  // In software, plain and alpha-blended fills of upright rectangles take
  // SDL's rectangle fill, which gives the same pixels as its triangles at a
  // fraction of the cost.
  static std::vector<SDL_FRect> rects;
  if (softwareRenderer && filled && (mode == PLAT_BLEND_SOLID || mode == PLAT_BLEND_ALPHA) &&
      VidFillRects(verts, rects)) {
    const SDL_Color c = verts[0].color;
    SDL_SetRenderDrawBlendMode(renderer, SdlBlend(mode));
    SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectsF(renderer, rects.data(), static_cast<int>(rects.size()));
    return;
  }
  if (tex) {
    SDL_SetTextureBlendMode(tex, SdlBlend(mode));
  } else {
    SDL_SetRenderDrawBlendMode(renderer, SdlBlend(mode));
  }
  SDL_RenderGeometry(renderer, tex, verts.data(), static_cast<int>(verts.size()), idx.data(),
                     static_cast<int>(idx.size()));
}

// The pixels SDL makes of a line that is neither upright nor level: one for
// every whole pixel along its longer side, both rounded ends included.
int64_t PixelsAlong(SDL_FPoint a, SDL_FPoint b) {
  const double n = std::max(std::fabs(std::round(b.x) - std::round(a.x)), std::fabs(std::round(b.y) - std::round(a.y)));
  return n < 1e18 ? static_cast<int64_t>(n) + 1 : static_cast<int64_t>(1e18);
}

void DrawLine(SDL_FPoint a, SDL_FPoint b, SDL_Color c, int mode) {
  SDL_SetRenderDrawBlendMode(renderer, SdlBlend(mode));
  SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
  if (a.x == b.x || a.y == b.y) {
    // SDL fills it as a rectangle one pixel wide.
    if (clipDraws && !VidPullUprightLine(a, b, outW, outH)) return;
    piecesHanded += 4;
  } else if (clipDraws) {
    static std::vector<SDL_FPoint> points;
    VidLinePixels(a, b, outW, outH, points);
    piecesHanded += static_cast<int64_t>(points.size());
    if (!points.empty()) SDL_RenderDrawPointsF(renderer, points.data(), static_cast<int>(points.size()));
    return;
  } else {
    piecesHanded += PixelsAlong(a, b);
  }
  SDL_RenderDrawLineF(renderer, a.x, a.y, b.x, b.y);
}

}  // namespace

SDL_Rect VidBox(const SDL_Vertex* v, size_t n) {
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (size_t k = 1; k < n; k++) {
    x0 = std::min(x0, v[k].position.x), x1 = std::max(x1, v[k].position.x);
    y0 = std::min(y0, v[k].position.y), y1 = std::max(y1, v[k].position.y);
  }
  const SDL_Rect screen{0, 0, outW, outH};
  const float lo = -2, hiX = static_cast<float>(outW) + 2, hiY = static_cast<float>(outH) + 2;
  const int l = WholePixel(std::floor(std::clamp(x0, lo, hiX))) - 1;
  const int t = WholePixel(std::floor(std::clamp(y0, lo, hiY))) - 1;
  const int r = WholePixel(std::ceil(std::clamp(x1, lo, hiX))) + 2;
  const int b = WholePixel(std::ceil(std::clamp(y1, lo, hiY))) + 2;
  const SDL_Rect box{l, t, r - l, b - t};
  SDL_Rect out{0, 0, 0, 0};
  SDL_IntersectRect(&box, &screen, &out);
  return out;
}

void VidDrawOp(const VidOp& op) {
  switch (op.kind) {
    case VidOp::Triangles:
      DrawTriangles(op.tex, op.filled, op.mode, op.verts, op.idx);
      break;
    case VidOp::Line:
      DrawLine(op.verts[0].position, op.verts[1].position, op.verts[0].color, op.mode);
      break;
    case VidOp::Copy:
      VidCopyPicture(op.tex, op.rect);
      break;
  }
}

void PlatDrawUnseen(bool on) { drawUnseen = on; }
void PlatClipDraws(bool on) { clipDraws = on; }
int64_t PlatDrawPieces() { return piecesHanded; }

void PlatSetHeadlessDrawCost(int micros) {
  headlessDrawCost = micros < 0 ? 0 : micros;
  drawCostOwed = 0;
}

namespace {

// A slow renderer for the tests: each draw handed to it moves the fake clock
// on by its cost, a whole millisecond at a time.
void ChargeDraw() {
  if (headlessDrawCost == 0 || !PlatHeadless()) return;
  drawCostOwed += headlessDrawCost;
  PlatFakeClockAdvance(static_cast<int32_t>(drawCostOwed / 1000));
  drawCostOwed %= 1000;
}

}  // namespace

void VidSubmit(SDL_Texture* tex, bool filled, int mode, const std::vector<SDL_Vertex>& verts,
               const std::vector<int>& idx) {
  if (!renderer || idx.empty()) return;
  ChargeDraw();
  screenClean = false;
  if (VidFrameOn()) {
    VidFrameAdd(VidOp::Triangles, tex, filled, mode, verts, idx, {}, VidBox(verts.data(), verts.size()));
  } else {
    DrawTriangles(tex, filled, mode, verts, idx);
  }
}

void VidSubmitCopy(SDL_Texture* tex, const SDL_Rect* box) {
  if (!renderer || !tex) return;
  ChargeDraw();
  screenClean = false;
  const SDL_Rect all{0, 0, outW, outH};
  const SDL_Rect r = box ? *box : all;
  if (VidFrameOn()) {
    static const std::vector<SDL_Vertex> noVerts;
    static const std::vector<int> noIdx;
    VidFrameAdd(VidOp::Copy, tex, false, PLAT_BLEND_SOLID, noVerts, noIdx, r, r);
  } else {
    VidCopyPicture(tex, r);
  }
}

SDL_Window* VidWindow() { return window; }
bool VidSoftware() { return softwareRenderer; }
int VidGeneration() { return generation; }

bool VidReadPixels(int x, int y, int w, int h, uint32_t* out) {
  if (!renderer || w <= 0 || h <= 0) return false;
  VidLayerFlush();
  VidFrameDraw();
  std::fill(out, out + static_cast<size_t>(w) * h, 0u);
  // Only the part inside the window is read; the rest stays black.
  SDL_Rect want{x, y, w, h}, screen{0, 0, outW, outH}, r;
  if (!SDL_IntersectRect(&want, &screen, &r)) return true;
  uint32_t* at = out + static_cast<size_t>(r.y - y) * w + (r.x - x);
  return SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, at, w * 4) == 0;
}

void VidCountBytes(int64_t delta) { bytesHeld += delta; }
int64_t PlatMemoryInUse() { return bytesHeld; }

// ---- Primitives ----------------------------------------------------------

void PlatDrawRect(float x, float y, float w, float h) {
  if (!(w > 0) || !(h > 0)) return;
  VidDrawQuads(nullptr, {{0, 0, w, h, 0, 0, 1, 1}}, x, y);
}

void PlatDrawLine(float x1, float y1, float x2, float y2) {
  if (!renderer || VidLayerSkipping()) return;
  const Transform tf;
  SDL_FPoint a, b;
  tf.Apply(0, 0, x1, y1, a.x, a.y);
  tf.Apply(x2 - x1, y2 - y1, x1, y1, b.x, b.y);
  // A line with an end nowhere draws nothing.
  if (clipDraws && !(std::isfinite(a.x) && std::isfinite(a.y) && std::isfinite(b.x) && std::isfinite(b.y))) return;
  const SDL_Color c{static_cast<Uint8>(st.r), static_cast<Uint8>(st.g), static_cast<Uint8>(st.b),
                    static_cast<Uint8>(st.alpha * 255.0f + 0.5f)};
  if (!VidLayerHoldLine(a, b, c, st.blend)) VidSubmitLine(a, b, c, st.blend);
}

void VidSubmitLine(SDL_FPoint a, SDL_FPoint b, SDL_Color c, int mode) {
  if (!renderer) return;
  ChargeDraw();
  screenClean = false;
  if (VidFrameOn()) {
    static std::vector<SDL_Vertex> ends(2);
    ends[0] = {a, c, {0, 0}};
    ends[1] = {b, c, {0, 0}};
    static const std::vector<int> noIdx;
    VidFrameAdd(VidOp::Line, nullptr, false, mode, ends, noIdx, {}, VidBox(ends.data(), 2));
  } else {
    DrawLine(a, b, c, mode);
  }
}
