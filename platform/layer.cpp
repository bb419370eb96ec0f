// Recorded layers: draws kept in window pixels and played back.
//
// In software, a layer made only of plain and alpha-blended upright
// rectangles (the margin shading) is played back in one pass over the
// pixels it touches: the screen is cut into cells along the rectangles'
// edges, and every cell gets a table per channel of what its stack of
// rectangles does to a value. The tables are made by SDL's own software
// renderer filling the same rectangles over a strip of every value, so the
// pass gives exactly the pixels of drawing them one by one.
//
// A layer drawn first on a cleared screen (a backdrop) is kept as a picture:
// drawn once on the screen as usual, read back and then copied every frame.
// The draws after it are held back until the next layer (the shading over
// the backdrop) comes: that one is kept in the same picture, and only where
// a held-back draw overlaps it are the backdrop, the draw and the shading
// drawn again in their order, clipped to the overlap. Elsewhere the held-back
// draws left the shading's pixels alone, so the picture holds exactly what
// drawing everything step by step gives.
//
// A recording, and the pictures made from it, hold only as long as what they
// were made from: the key, the renderer (and with it the window), the
// screen's size, the virtual screen's size and every texture the draws use,
// with the pixels it had (its identity, see VidTextureId). A picture or font
// whose texture was let go for want of use or made again, or a texture freed
// and another made at its address, has the layer recorded again. Textures do
// not change while a layer's draws are made, and held-back draws are drawn
// before a texture they or the picture beneath them use changes.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "platform/video.h"
#include "platform/video_internal.h"

namespace {

struct Item {
  SDL_Texture* tex;
  bool filled;
  int mode;
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
};

struct State {
  int r, g, b, blend;
  float alpha, sx, sy, rotation;
  void Read() {
    PlatGetColor(r, g, b);
    alpha = PlatGetAlpha();
    blend = PlatGetBlend();
    PlatGetScale(sx, sy);
    rotation = PlatGetRotation();
  }
  void Apply() const {
    PlatSetColor(r, g, b);
    PlatSetAlpha(alpha);
    PlatSetBlend(blend);
    PlatSetScale(sx, sy);
    PlatSetRotation(rotation);
  }
};

// A cell of the screen and the table of the rectangles over it.
struct Cell {
  int x0, y0, x1, y1, table;
};
using Table = std::array<uint8_t, 3 * 256>;  // red, green, blue

struct Layer {
  std::vector<int> key;
  int generation = -1, outW = 0, outH = 0, virtW = 0, virtH = 0;
  int stamp = 0;       // number of the recording
  bool fresh = false;  // recorded in the frame being drawn
  std::vector<Item> items;
  // The textures the draws use, each with its identity when recorded.
  std::vector<std::pair<SDL_Texture*, uint64_t>> textures;
  State end{};
  bool cellsMade = false, useCells = false;
  std::vector<Cell> cells;
  std::vector<Table> tables;
  // The kept pictures: this layer on a cleared screen, alone and with the
  // layer picOver (its recording picStamp) over it.
  SDL_Texture* pic = nullptr;
  SDL_Texture* picWith = nullptr;
  int picGeneration = -1, picOver = 0, picStamp = 0;
  void DropPictures() {
    if (picGeneration == VidGeneration()) {
      VidDropPicture(pic);
      VidDropPicture(picWith);
    }
    pic = picWith = nullptr;
    picOver = picStamp = 0;
  }
  // Forgets the recording and its pictures: the next PlatBeginLayer records.
  void Forget() {
    DropPictures();
    *this = Layer{};
  }
  bool Uses(SDL_Texture* t) const {
    return std::any_of(textures.begin(), textures.end(), [t](const auto& u) { return u.first == t; });
  }
  // Whether the recording still gives what its draws give now: made for the
  // open renderer at the screen's size and virtual size, and every texture it
  // uses still there with the pixels it had.
  bool Current() const {
    return generation == VidGeneration() && outW == PlatDisplayWidth() && outH == PlatDisplayHeight() &&
           virtW == PlatVirtualWidth() && virtH == PlatVirtualHeight() &&
           std::all_of(textures.begin(), textures.end(),
                       [](const auto& u) { return VidTextureId(u.first) == u.second; });
  }
};

std::vector<Layer> layers;
int recording = 0;  // the layer whose draws are recorded
int skipping = 0;   // the layer whose draws are passed over
int stamps = 0;
bool keepLayers = true;

// Draws held back behind a kept picture.
struct Held {
  SDL_Texture* tex;
  bool filled, line;
  int mode;
  std::vector<SDL_Vertex> verts;  // a line's two ends in the first two
  std::vector<int> idx;
  SDL_Rect box;  // the window pixels it may touch
};
int holdingFor = 0;  // the layer drawn as a picture, 0 while nothing is held
std::vector<Held> held;  // the first heldCount are in use; kept for reuse
size_t heldCount = 0;

Layer* Find(int layer) {
  return layer >= 1 && layer <= static_cast<int>(layers.size()) ? &layers[layer - 1] : nullptr;
}

// One rectangle fill of a layer, in whole window pixels.
struct Fill {
  int x0, y0, x1, y1;
  SDL_Color c;
  int mode;
};

// The layer as upright rectangle fills, or false when it holds anything else.
bool AsFills(const Layer& l, std::vector<Fill>& fills) {
  std::vector<SDL_FRect> rects;
  for (const Item& it : l.items) {
    if (!it.filled || (it.mode != PLAT_BLEND_SOLID && it.mode != PLAT_BLEND_ALPHA)) return false;
    if (!VidFillRects(it.verts, rects)) return false;
    for (const SDL_FRect& r : rects) {
      Fill f{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.w),
             static_cast<int>(r.y + r.h), it.verts[0].color, it.mode};
      // Only whole pixels give the rectangle fill's exact coverage.
      if (f.x0 != r.x || f.y0 != r.y || f.x1 != r.x + r.w || f.y1 != r.y + r.h) return false;
      f.x0 = std::max(f.x0, 0), f.y0 = std::max(f.y0, 0);
      f.x1 = std::min(f.x1, l.outW), f.y1 = std::min(f.y1, l.outH);
      if (f.x0 < f.x1 && f.y0 < f.y1) fills.push_back(f);
    }
  }
  return true;
}

// What a stack of fills does to every value of each channel, worked out by
// SDL's software renderer on a strip of 256 pixels in the window's format.
bool MakeTable(const std::vector<const Fill*>& stack, Uint32 format, Table& out) {
  SDL_Surface* strip = SDL_CreateRGBSurfaceWithFormat(0, 256, 1, 32, format);
  if (!strip) return false;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(strip);
  if (!r) {
    SDL_FreeSurface(strip);
    return false;
  }
  Uint32* px = static_cast<Uint32*>(strip->pixels);
  for (int v = 0; v < 256; v++) px[v] = SDL_MapRGB(strip->format, v, v, v);
  for (const Fill* f : stack) {
    SDL_SetRenderDrawBlendMode(r, f->mode == PLAT_BLEND_SOLID ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(r, f->c.r, f->c.g, f->c.b, f->mode == PLAT_BLEND_SOLID ? 255 : f->c.a);
    SDL_RenderFillRect(r, nullptr);
  }
  SDL_RenderFlush(r);
  for (int v = 0; v < 256; v++) {
    Uint8 cr, cg, cb;
    SDL_GetRGB(px[v], strip->format, &cr, &cg, &cb);
    out[v] = cr, out[256 + v] = cg, out[512 + v] = cb;
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(strip);
  return true;
}

// Cuts the screen into cells along every fill's edges and gives each
// covered cell the table of its stack.
bool MakeCells(Layer& l, const SDL_Surface* screen) {
  std::vector<Fill> fills;
  if (!AsFills(l, fills)) return false;
  std::vector<int> xs = {0, l.outW}, ys = {0, l.outH};
  for (const Fill& f : fills) {
    xs.insert(xs.end(), {f.x0, f.x1});
    ys.insert(ys.end(), {f.y0, f.y1});
  }
  for (std::vector<int>* v : {&xs, &ys}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  std::map<std::vector<const Fill*>, int> known;
  for (size_t j = 0; j + 1 < ys.size(); j++) {
    for (size_t i = 0; i + 1 < xs.size(); i++) {
      std::vector<const Fill*> stack;
      for (const Fill& f : fills)
        if (f.x0 <= xs[i] && f.x1 >= xs[i + 1] && f.y0 <= ys[j] && f.y1 >= ys[j + 1]) stack.push_back(&f);
      if (stack.empty()) continue;
      auto it = known.find(stack);
      if (it == known.end()) {
        Table t;
        if (!MakeTable(stack, screen->format->format, t)) return false;
        l.tables.push_back(t);
        it = known.emplace(stack, static_cast<int>(l.tables.size()) - 1).first;
      }
      l.cells.push_back({xs[i], ys[j], xs[i + 1], ys[j + 1], it->second});
    }
  }
  return true;
}

// 32-bit pixels with 8-bit colour channels: what the cell pass handles.
bool CellFormat(const SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  return f->BytesPerPixel == 4 && f->Rloss == 0 && f->Gloss == 0 && f->Bloss == 0;
}

void DrawCells(const Layer& l, SDL_Surface* s) {
  const SDL_PixelFormat* f = s->format;
  const Uint32 keep = ~(f->Rmask | f->Gmask | f->Bmask);
  const int rs = f->Rshift, gs = f->Gshift, bs = f->Bshift;
  if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
  for (const Cell& c : l.cells) {
    const Table& t = l.tables[c.table];
    for (int y = c.y0; y < c.y1; y++) {
      Uint32* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
      for (int x = c.x0; x < c.x1; x++) {
        const Uint32 p = row[x];
        row[x] = (p & keep) | static_cast<Uint32>(t[(p >> rs) & 255]) << rs |
                 static_cast<Uint32>(t[256 + ((p >> gs) & 255)]) << gs |
                 static_cast<Uint32>(t[512 + ((p >> bs) & 255)]) << bs;
      }
    }
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
}

// Plays the draws back, joining neighbours of one texture and blend mode
// into one call.
void Replay(const Layer& l) {
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  for (size_t i = 0; i < l.items.size();) {
    const Item& first = l.items[i];
    verts.clear();
    idx.clear();
    size_t j = i;
    for (; j < l.items.size() && l.items[j].tex == first.tex && l.items[j].filled == first.filled &&
           l.items[j].mode == first.mode;
         j++) {
      const int base = static_cast<int>(verts.size());
      verts.insert(verts.end(), l.items[j].verts.begin(), l.items[j].verts.end());
      for (int k : l.items[j].idx) idx.push_back(base + k);
    }
    // Fills of different colours may not share a rectangle fill call.
    if (first.filled && VidSoftware()) {
      for (size_t k = i; k < j; k++) VidSubmit(l.items[k].tex, true, l.items[k].mode, l.items[k].verts, l.items[k].idx);
    } else {
      VidSubmit(first.tex, first.filled, first.mode, verts, idx);
    }
    i = j;
  }
}

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

void ReplayHeld() {
  for (size_t i = 0; i < heldCount; i++) {
    const Held& d = held[i];
    if (d.line) {
      VidSubmitLine(d.verts[0].position, d.verts[1].position, d.verts[0].color, d.mode);
    } else {
      VidSubmit(d.tex, d.filled, d.mode, d.verts, d.idx);
    }
  }
}

// Whether a layer drawn clipped gives the pixels it gives unclipped, inside
// the clip. SDL's software renderer scales a clipped picture differently;
// fills and the accelerated renderer's scissor keep them.
bool ClipKeepsPixels(const Layer& l) {
  return !VidSoftware() || std::all_of(l.items.begin(), l.items.end(), [](const Item& it) { return it.filled; });
}

// Draws the held-back draws behind the picture of layer `base`, with the
// layer `over` (0: none) drawn after them.
void Compose(int base, int over) {
  Layer& b = layers[base - 1];
  const Layer* o = over ? &layers[over - 1] : nullptr;
  const int stamp = o ? o->stamp : 0;
  // The pictures went with their renderer; made for another recording of
  // either layer they were dropped with it.
  if (b.picGeneration != VidGeneration()) b.pic = b.picWith = nullptr;
  const bool with = o && b.picWith && b.picOver == over && b.picStamp == stamp;
  if (with || (!o && b.pic)) {
    VidSubmitCopy(with ? b.picWith : b.pic, nullptr);
    VidMarkDrawn();
  } else {
    // Drawn on the cleared screen as usual, and kept. One backdrop at a time
    // keeps its pictures.
    for (Layer& other : layers)
      if (&other != &b) other.DropPictures();
    if (!b.pic) {
      Replay(b);
      b.pic = VidGrabPicture();
      b.picGeneration = VidGeneration();
    } else {
      VidSubmitCopy(b.pic, nullptr);
    }
    bool kept = false;
    if (o && b.pic && ClipKeepsPixels(*o)) {
      Replay(*o);
      VidDropPicture(b.picWith);
      b.picWith = VidGrabPicture();
      b.picOver = over;
      b.picStamp = stamp;
      kept = b.picWith != nullptr;
      if (!kept) VidSubmitCopy(b.pic, nullptr);
    }
    if (o && !kept) {
      // Without a picture to restore from, everything is drawn in order.
      ReplayHeld();
      Replay(*o);
      return;
    }
    VidMarkDrawn();
  }
  if (!o) {
    ReplayHeld();
    return;
  }
  // The held-back draws that reach into what the layer over them covers,
  // gathered into boxes that do not overlap.
  std::vector<SDL_Rect> cover, redo;
  for (const Item& it : o->items)
    for (size_t k = 0; k < it.verts.size(); k += 4)
      cover.push_back(VidBox(&it.verts[k], std::min<size_t>(4, it.verts.size() - k)));
  for (size_t i = 0; i < heldCount; i++) {
    if (held[i].box.w <= 0 || held[i].box.h <= 0) continue;
    if (std::any_of(cover.begin(), cover.end(), [&](const SDL_Rect& c) { return Overlap(c, held[i].box); }))
      redo.push_back(held[i].box);
  }
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < redo.size() && !merged; i++) {
      for (size_t j = i + 1; j < redo.size() && !merged; j++) {
        if (!Overlap(redo[i], redo[j])) continue;
        SDL_UnionRect(&redo[i], &redo[j], &redo[i]);
        redo.erase(redo.begin() + static_cast<std::ptrdiff_t>(j));
        merged = true;
      }
    }
  }
  // There the backdrop alone is put back before the held-back draws, and the
  // layer over them drawn again after them.
  for (const SDL_Rect& box : redo) VidSubmitCopy(b.pic, &box);
  ReplayHeld();
  for (const SDL_Rect& box : redo) {
    VidSetClip(&box);
    Replay(*o);
  }
  VidSetClip(nullptr);
}

// Ends holding back: draws what was held, with the layer `over` after it.
void Release(int over) {
  const int base = holdingFor;
  holdingFor = 0;  // what follows draws on the screen
  if (Find(base) && VidRenderer()) Compose(base, over);
  heldCount = 0;
}

Held& NextHeld() {
  if (heldCount == held.size()) held.emplace_back();
  return held[heldCount++];
}

}  // namespace

bool VidLayerRecord(SDL_Texture* tex, bool filled, int mode, const std::vector<SDL_Vertex>& verts,
                    const std::vector<int>& idx) {
  Layer* l = Find(recording);
  if (!l) return false;
  l->items.push_back({tex, filled, mode, verts, idx});
  if (tex && !l->Uses(tex)) l->textures.emplace_back(tex, VidTextureId(tex));
  return true;
}

bool VidLayerSkipping() { return skipping != 0; }

bool VidLayerOpen() { return recording != 0 || skipping != 0; }

void VidLayerTextureChanging(SDL_Texture* t) {
  if (!holdingFor) return;
  const bool used = layers[holdingFor - 1].Uses(t) ||
                    std::any_of(held.begin(), held.begin() + static_cast<std::ptrdiff_t>(heldCount),
                                [t](const Held& d) { return d.tex == t; });
  if (used) VidLayerFlush();
}

bool VidLayerHold(SDL_Texture* tex, bool filled, int mode, const std::vector<SDL_Vertex>& verts,
                  const std::vector<int>& idx) {
  if (!holdingFor) return false;
  Held& d = NextHeld();
  d.tex = tex;
  d.filled = filled;
  d.line = false;
  d.mode = mode;
  d.verts = verts;
  d.idx = idx;
  d.box = VidBox(verts.data(), verts.size());
  return true;
}

bool VidLayerHoldLine(SDL_FPoint a, SDL_FPoint b, SDL_Color c, int mode) {
  if (!holdingFor) return false;
  Held& d = NextHeld();
  d.tex = nullptr;
  d.filled = false;
  d.line = true;
  d.mode = mode;
  d.verts.assign({{a, c, {0, 0}}, {b, c, {0, 0}}});
  d.idx.clear();
  d.box = VidBox(d.verts.data(), 2);
  return true;
}

void VidLayerFlush() {
  if (holdingFor) Release(0);
}

void VidLayerDrop() {
  holdingFor = 0;
  heldCount = 0;
}

bool PlatBeginLayer(int& layer, const std::vector<int>& key) {
  if (!Find(layer)) {
    layers.emplace_back();
    layer = static_cast<int>(layers.size());
  }
  Layer& l = layers[layer - 1];
  recording = skipping = 0;
  if (!keepLayers) return true;  // drawn as it comes
  if (l.key == key && l.Current()) {
    l.fresh = false;
    skipping = layer;
    return false;
  }
  if (holdingFor == layer) VidLayerFlush();
  l.Forget();
  l.key = key;
  l.generation = VidGeneration();
  l.outW = PlatDisplayWidth();
  l.outH = PlatDisplayHeight();
  l.virtW = PlatVirtualWidth();
  l.virtH = PlatVirtualHeight();
  l.stamp = ++stamps;
  l.fresh = true;
  recording = layer;
  return true;
}

void PlatEndLayer() {
  if (Layer* l = Find(recording)) l->end.Read();
  recording = skipping = 0;
}

void PlatKeepLayers(bool on) {
  VidLayerFlush();
  for (Layer& l : layers) l.Forget();
  keepLayers = on;
}

void PlatDrawLayer(int layer) {
  Layer* l = Find(layer);
  if (!l || !VidRenderer() || !keepLayers) return;
  if (holdingFor == layer) VidLayerFlush();
  if (!l->Current()) {
    // Made from what is gone (drawn without PlatBeginLayer just before):
    // nothing of it can be shown, and the next PlatBeginLayer records it.
    l->Forget();
    return;
  }
  if (holdingFor) {
    // Drawn over what was held back: kept with the picture beneath.
    Release(layer);
    l->end.Apply();
    return;
  }
  // On a cleared screen, a layer whose key held since the last frame is
  // drawn as a kept picture, with what follows held back.
  if (VidScreenClean() && !l->fresh && !SDL_GetRenderTarget(VidRenderer())) {
    holdingFor = layer;
    heldCount = 0;
    l->end.Apply();
    return;
  }
  SDL_Surface* screen = VidSoftware() && !SDL_GetRenderTarget(VidRenderer()) ? SDL_GetWindowSurface(VidWindow()) : nullptr;
  if (screen && !l->cellsMade) {
    l->cellsMade = true;
    l->useCells = CellFormat(screen) && MakeCells(*l, screen);
    if (!l->useCells) l->cells.clear(), l->tables.clear();
  }
  // The pass works on the screen's pixels, outside the draws a kept frame
  // is made of.
  if (screen && l->useCells && !VidFrameOn()) {
    SDL_RenderFlush(VidRenderer());
    DrawCells(*l, screen);
    VidMarkDrawn();
  } else {
    Replay(*l);
  }
  l->end.Apply();
}
