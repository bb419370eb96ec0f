// Recorded layers: draws kept in window pixels and played back.
//
// In software, a layer made only of plain and alpha-blended upright
// rectangles (the margin shading) is played back in one pass over the
// pixels it touches: the screen is cut into cells along the rectangles'
// edges, and every cell gets a table per channel of what its stack of
// rectangles does to a value. The tables are made by SDL's own software
// renderer filling the same rectangles over a strip of every value, so the
// pass gives exactly the pixels of drawing them one by one.
#include <SDL.h>

#include <algorithm>
#include <array>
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
  int keyA = 0, keyB = 0, generation = -1, outW = 0, outH = 0;
  std::vector<Item> items;
  State end{};
  bool cellsMade = false, useCells = false;
  std::vector<Cell> cells;
  std::vector<Table> tables;
};

std::vector<Layer> layers;
int recording = 0;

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

}  // namespace

bool VidLayerRecord(SDL_Texture* tex, bool filled, int mode, const std::vector<SDL_Vertex>& verts,
                    const std::vector<int>& idx) {
  Layer* l = Find(recording);
  if (!l) return false;
  l->items.push_back({tex, filled, mode, verts, idx});
  return true;
}

bool PlatBeginLayer(int& layer, int keyA, int keyB) {
  if (!Find(layer)) {
    layers.emplace_back();
    layer = static_cast<int>(layers.size());
  }
  Layer& l = layers[layer - 1];
  if (l.generation == VidGeneration() && l.keyA == keyA && l.keyB == keyB &&
      l.outW == PlatDisplayWidth() && l.outH == PlatDisplayHeight())
    return false;
  l = Layer{};
  l.keyA = keyA;
  l.keyB = keyB;
  l.generation = VidGeneration();
  l.outW = PlatDisplayWidth();
  l.outH = PlatDisplayHeight();
  recording = layer;
  return true;
}

void PlatEndLayer() {
  if (Layer* l = Find(recording)) l->end.Read();
  recording = 0;
}

void PlatDrawLayer(int layer) {
  Layer* l = Find(layer);
  if (!l || !VidRenderer() || l->generation != VidGeneration()) return;
  SDL_Surface* screen = VidSoftware() && !SDL_GetRenderTarget(VidRenderer()) ? SDL_GetWindowSurface(VidWindow()) : nullptr;
  if (screen && !l->cellsMade) {
    l->cellsMade = true;
    l->useCells = CellFormat(screen) && MakeCells(*l, screen);
    if (!l->useCells) l->cells.clear(), l->tables.clear();
  }
  if (screen && l->useCells) {
    SDL_RenderFlush(VidRenderer());
    DrawCells(*l, screen);
  } else {
    Replay(*l);
  }
  l->end.Apply();
}
