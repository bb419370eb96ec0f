// Redrawing only what changed between frames.
//
// With the accelerated renderer, when the driver draws in software and can
// show the back buffer by copying it (GLX_MESA_copy_sub_buffer, which leaves
// the back buffer as it was), the draws of a frame that starts from a cleared screen are kept as a
// list instead of being drawn at once. When the frame is finished (it is
// shown, or something reads the screen), the list is compared with the
// previous frame's: every pixel that a draw found in only one of the two may
// touch is cleared and drawn again, clipped to it, with each of the new
// frame's draws that reach it, in order. Any other pixel is touched by the
// same draws in the same order in both frames, so it already holds what the
// new frame gives. What is drawn after that point in the frame is drawn at
// once and still kept for the next comparison. A frame that does not start
// with a clear is drawn as it comes, and the one after it whole.
//
// Draws are told apart by their texture's identity (VidTextureId), never by
// its address alone, so a texture let go, or made again with other pixels,
// or another made where one was, is always a change. Clipping a draw does
// not change the pixels it gives inside the clip with the accelerated
// renderer; with SDL's software renderer (tests) an area grows around the
// draws that clipping would change. So a frame shows exactly what drawing it
// whole would.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "platform/video.h"
#include "platform/video_internal.h"

namespace {

// The side of the squares damage is counted in, in window pixels.
constexpr int kTile = 16;
// The most rectangles a frame is drawn again in.
constexpr size_t kMostRects = 4;

bool keepOn = false;         // draws are being kept this frame
int keepMode = PLAT_KEEP_AUTO;
bool fromClear = false;      // the frame began with a clear
bool drawn = false;          // the kept draws are on the screen
bool lastValid = false;      // `last` is what the back buffer holds
int keptFor = -1;            // the renderer whose frames are kept
int screenW = 0, screenH = 0;
// A frame's draws. Slots past the end keep their buffers, so a frame like
// the last one allocates nothing.
class OpList {
 public:
  size_t size() const { return n_; }
  const VidOp& operator[](size_t i) const { return ops_[i]; }
  const VidOp* begin() const { return ops_.data(); }
  const VidOp* end() const { return ops_.data() + n_; }
  // The slot after the last draw, to be filled and then taken.
  VidOp& Next() {
    if (n_ == ops_.size()) ops_.emplace_back();
    return ops_[n_];
  }
  void Take() { n_++; }
  void clear() { n_ = 0; }
  void swap(OpList& o) {
    ops_.swap(o.ops_);
    std::swap(n_, o.n_);
  }

 private:
  std::vector<VidOp> ops_;
  size_t n_ = 0;
};

OpList now, last;
bool clipOn = false;
SDL_Rect clipRect{};

int64_t redrawing = 0;  // pixels drawn again in this frame
int64_t redrawn = 0;    // and in the last one shown

// Two draws give the same pixels when they are alike in every field and use
// one texture with the same pixels: the same identity. A texture's address
// says nothing, as another texture may have it now; a texture without an
// identity is never taken for the same.
bool Same(const VidOp& a, const VidOp& b) {
  if (a.kind != b.kind || a.tex != b.tex || a.texId != b.texId || (a.tex && !a.texId) || a.filled != b.filled ||
      a.mode != b.mode || a.clipped != b.clipped || a.verts.size() != b.verts.size() || a.idx != b.idx)
    return false;
  if (a.clipped && !SDL_RectEquals(&a.clip, &b.clip)) return false;
  if (a.kind == VidOp::Copy && !SDL_RectEquals(&a.rect, &b.rect)) return false;
  return a.verts.empty() || std::memcmp(a.verts.data(), b.verts.data(), a.verts.size() * sizeof(SDL_Vertex)) == 0;
}

// Squares of the screen that need drawing again.
struct Damage {
  int cols, rows;
  std::vector<uint8_t> tile;
  Damage(int w, int h) : cols((w + kTile - 1) / kTile), rows((h + kTile - 1) / kTile), tile(cols * rows) {}
  void Add(const SDL_Rect& r) {
    if (r.w <= 0 || r.h <= 0) return;
    const int x0 = std::max(0, r.x / kTile), y0 = std::max(0, r.y / kTile);
    const int x1 = std::min(cols - 1, (r.x + r.w - 1) / kTile), y1 = std::min(rows - 1, (r.y + r.h - 1) / kTile);
    for (int y = y0; y <= y1; y++)
      for (int x = x0; x <= x1; x++) tile[y * cols + x] = 1;
  }
  void All() { std::fill(tile.begin(), tile.end(), 1); }
  // The damaged squares as rectangles: runs along each row, joined with the
  // same run of the row above.
  std::vector<SDL_Rect> Rects(int w, int h) const {
    std::vector<SDL_Rect> out;
    std::vector<size_t> open;  // rectangles that reach the row above
    for (int y = 0; y < rows; y++) {
      std::vector<size_t> next;
      for (int x = 0; x < cols;) {
        if (!tile[y * cols + x]) {
          x++;
          continue;
        }
        int end = x;
        while (end < cols && tile[y * cols + end]) end++;
        const SDL_Rect run{x * kTile, y * kTile, std::min(end * kTile, w) - x * kTile, std::min((y + 1) * kTile, h) - y * kTile};
        auto above = std::find_if(open.begin(), open.end(), [&](size_t i) {
          return out[i].x == run.x && out[i].w == run.w;
        });
        if (above != open.end()) {
          out[*above].h = run.y + run.h - out[*above].y;
          next.push_back(*above);
        } else {
          out.push_back(run);
          next.push_back(out.size() - 1);
        }
        x = end;
      }
      open = std::move(next);
    }
    // Every rectangle costs a pass over the frame's draws: neighbours are
    // joined, cheapest first, until few are left.
    auto area = [](const SDL_Rect& r) { return static_cast<int64_t>(r.w) * r.h; };
    while (out.size() > kMostRects) {
      size_t bi = 0, bj = 1;
      int64_t best = INT64_MAX;
      for (size_t i = 0; i < out.size(); i++) {
        for (size_t j = i + 1; j < out.size(); j++) {
          SDL_Rect u;
          SDL_UnionRect(&out[i], &out[j], &u);
          const int64_t added = area(u) - area(out[i]) - area(out[j]);
          if (added < best) best = added, bi = i, bj = j;
        }
      }
      SDL_UnionRect(&out[bi], &out[bj], &out[bi]);
      out.erase(out.begin() + static_cast<std::ptrdiff_t>(bj));
    }
    return out;
  }
};

bool Overlap(const SDL_Rect& a, const SDL_Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// Neighbouring triangles of one texture and blend mode go to the renderer
// as one draw: drawn in order all the same, and far cheaper than one draw
// each. (The software renderer fills upright rectangles in the colour of the
// first, so there fills go one by one.)
struct Batch {
  VidOp op;
  bool open = false;
  static bool Joinable(const VidOp& o) { return o.kind == VidOp::Triangles && !(o.filled && VidSoftware()); }
  void Draw(const VidOp& o) {
    if (open && Joinable(o) && o.tex == op.tex && o.filled == op.filled && o.mode == op.mode) {
      const int base = static_cast<int>(op.verts.size());
      op.verts.insert(op.verts.end(), o.verts.begin(), o.verts.end());
      for (int k : o.idx) op.idx.push_back(base + k);
      return;
    }
    Flush();
    if (!Joinable(o)) {
      VidDrawOp(o);
      return;
    }
    op.tex = o.tex, op.filled = o.filled, op.mode = o.mode;
    op.verts = o.verts;
    op.idx = o.idx;
    open = true;
  }
  void Flush() {
    if (open) VidDrawOp(op);
    open = false;
  }
};

// Whether a draw replaces every pixel of the area: a picture copied over it.
bool Covers(const VidOp& op, const SDL_Rect& area) {
  SDL_Rect in;
  return op.kind == VidOp::Copy && !op.clipped && SDL_IntersectRect(&op.rect, &area, &in) &&
         SDL_RectEquals(&in, &area);
}

// A number that differs between draws that differ, almost always.
uint64_t HashOf(const VidOp& op) {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < n; i++) h = (h ^ p[i]) * 1099511628211ull;
  };
  const int head[] = {op.kind, op.filled, op.mode, op.clipped, op.clip.x, op.clip.y, op.clip.w, op.clip.h,
                      op.rect.x, op.rect.y, op.rect.w, op.rect.h};
  mix(head, sizeof(head));
  mix(&op.texId, sizeof(op.texId));
  if (!op.verts.empty()) mix(op.verts.data(), op.verts.size() * sizeof(SDL_Vertex));
  if (!op.idx.empty()) mix(op.idx.data(), op.idx.size() * sizeof(int));
  return h;
}

// The larger lists compared draw by draw instead of by their longest common
// run (which takes time and memory as their product).
constexpr size_t kMostPairs = 1 << 20;

// Marks what the last frame and this one don't share. Draws found in both
// lists in the same order (the longest such run) are left alone; a pixel
// only they touch holds what this frame gives already.
void FindDamage(Damage& damage) {
  size_t head = 0, tail = 0;
  while (head < last.size() && head < now.size() && Same(last[head], now[head])) head++;
  while (tail < last.size() - head && tail < now.size() - head &&
         Same(last[last.size() - 1 - tail], now[now.size() - 1 - tail]))
    tail++;
  const size_t n = last.size() - head - tail, m = now.size() - head - tail;
  // Kept from frame to frame, like the lists: a frame allocates nothing.
  static std::vector<uint8_t> matchedLast, matchedNow;
  static std::vector<uint16_t> run;
  matchedLast.assign(n, 0);
  matchedNow.assign(m, 0);
  if (n * m <= kMostPairs) {
    // run[i][j]: the longest common run of last[head+i..] and now[head+j..].
    run.assign((n + 1) * (m + 1), 0);
    auto at = [&](size_t i, size_t j) -> uint16_t& { return run[i * (m + 1) + j]; };
    for (size_t i = n; i-- > 0;)
      for (size_t j = m; j-- > 0;)
        at(i, j) = last[head + i].hash == now[head + j].hash ? at(i + 1, j + 1) + 1
                                                             : std::max(at(i + 1, j), at(i, j + 1));
    for (size_t i = 0, j = 0; i < n && j < m;) {
      if (last[head + i].hash == now[head + j].hash && at(i, j) == at(i + 1, j + 1) + 1) {
        // The same number is not yet the same draw.
        if (Same(last[head + i], now[head + j])) matchedLast[i] = matchedNow[j] = 1;
        i++, j++;
      } else if (at(i + 1, j) >= at(i, j + 1)) {
        i++;
      } else {
        j++;
      }
    }
  } else if (n == m) {
    for (size_t i = 0; i < n; i++)
      if (Same(last[head + i], now[head + i])) matchedLast[i] = matchedNow[i] = 1;
  }
  for (size_t i = 0; i < n; i++)
    if (!matchedLast[i]) damage.Add(last[head + i].box);
  for (size_t j = 0; j < m; j++)
    if (!matchedNow[j]) damage.Add(now[head + j].box);
}

// Whether a draw clipped gives, inside the clip, the pixels it gives drawn
// whole. The accelerated renderer's scissor keeps them all; SDL's software
// renderer only keeps those of copies and of fills of upright rectangles
// (it scales a clipped picture, and places a clipped line or turned shape,
// a little otherwise).
bool ClipKeepsPixels(const VidOp& op) {
  static std::vector<SDL_FRect> rects;
  return op.kind == VidOp::Copy ||
         (op.kind == VidOp::Triangles && op.filled && (op.mode == PLAT_BLEND_SOLID || op.mode == PLAT_BLEND_ALPHA) &&
          VidFillRects(op.verts, rects));
}

// With the software renderer, grows each area until every draw whose pixels
// a clip would change lies wholly inside it or wholly outside.
void GrowAroundUnclippable(std::vector<SDL_Rect>& areas) {
  if (!VidSoftware()) return;
  for (SDL_Rect& area : areas) {
    for (bool grown = true; grown;) {
      grown = false;
      for (const VidOp& op : now) {
        SDL_Rect in;
        if (!SDL_IntersectRect(&op.box, &area, &in) || SDL_RectEquals(&in, &op.box) || ClipKeepsPixels(op)) continue;
        SDL_UnionRect(&area, &op.box, &area);
        grown = true;
      }
    }
  }
}

// Draws the kept frame where it differs from the last one shown.
void DrawChanges() {
  Damage damage(screenW, screenH);
  if (lastValid) {
    FindDamage(damage);
  } else {
    damage.All();
  }
  SDL_Renderer* r = VidRenderer();
  static Batch batch;  // its buffers are kept from frame to frame
  std::vector<SDL_Rect> areas = damage.Rects(screenW, screenH);
  // Areas that then overlap are each drawn whole, cleared first: drawing
  // one again gives the same pixels.
  GrowAroundUnclippable(areas);
  for (const SDL_Rect& area : areas) {
    redrawing += static_cast<int64_t>(area.w) * area.h;
    SDL_RenderSetClipRect(r, &area);
    // Cleared first, unless the first draw there is a picture that covers
    // it all.
    auto first = std::find_if(now.begin(), now.end(), [&](const VidOp& op) { return Overlap(op.box, area); });
    if (first == now.end() || !Covers(*first, area)) {
      SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
      SDL_RenderFillRect(r, nullptr);
    }
    SDL_Rect set = area;  // the clip in force
    for (const VidOp& op : now) {
      if (!Overlap(op.box, area)) continue;
      SDL_Rect want = area;
      if (op.clipped && !SDL_IntersectRect(&op.clip, &area, &want)) continue;
      if (!SDL_RectEquals(&want, &set)) {
        batch.Flush();
        SDL_RenderSetClipRect(r, &want);
        set = want;
      }
      batch.Draw(op);
    }
    batch.Flush();
    // Each area goes to the driver on its own: what it holds for a frame's
    // areas at once would only be more memory.
    VidSendDraws();
  }
  SDL_RenderSetClipRect(r, clipOn ? &clipRect : nullptr);
}

}  // namespace

void VidFrameStart(bool canKeep) {
  const int generation = VidGeneration();
  if (keptFor != generation || !VidRenderer()) {
    keptFor = generation;
    lastValid = false;
    last.clear();
  }
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(VidRenderer(), &w, &h);
  if (w != screenW || h != screenH) lastValid = false;
  screenW = w;
  screenH = h;
  now.clear();
  fromClear = drawn = false;
  keepOn = VidRenderer() && (keepMode == PLAT_KEEP_ALWAYS || (keepMode == PLAT_KEEP_AUTO && canKeep));
  redrawing = 0;
}

void PlatKeepFrames(int mode) { keepMode = mode; }

int64_t PlatRedrawnPixels() { return redrawn; }

bool VidFrameOn() { return keepOn; }

void VidFrameAdd(VidOp::Kind kind, SDL_Texture* tex, bool filled, int mode, const std::vector<SDL_Vertex>& verts,
                 const std::vector<int>& idx, const SDL_Rect& rect, const SDL_Rect& box) {
  VidOp& op = now.Next();
  op.kind = kind;
  op.tex = tex;
  op.filled = filled;
  op.mode = mode;
  op.verts.assign(verts.begin(), verts.end());
  op.idx.assign(idx.begin(), idx.end());
  op.rect = rect;
  op.box = box;
  if (!fromClear) {
    // Drawn over whatever the screen holds: no longer the last frame.
    VidDrawOp(op);
    lastValid = false;
    return;
  }
  op.texId = VidTextureId(tex);
  op.clipped = clipOn;
  op.clip = clipOn ? clipRect : SDL_Rect{};
  if (clipOn) SDL_IntersectRect(&box, &clipRect, &op.box);
  op.hash = HashOf(op);
  now.Take();
  if (drawn) VidDrawOp(op);
}

void VidFrameClear() {
  if (!keepOn) return;
  now.clear();
  fromClear = true;
  // Already on the screen: cleared for real, and kept again from here.
  if (drawn) {
    SDL_Renderer* r = VidRenderer();
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
}

void VidFrameDraw() {
  // Before the frame's clear nothing is kept: what is drawn then goes to the
  // screen at once.
  if (!keepOn || drawn || !fromClear) return;
  drawn = true;
  DrawChanges();
}

void VidFrameShown(bool kept) {
  VidFrameDraw();
  redrawn = redrawing;
  lastValid = kept && fromClear;
  if (lastValid) last.swap(now);
  now.clear();
  fromClear = drawn = false;
}

void VidSetClip(const SDL_Rect* r) {
  clipOn = r != nullptr;
  if (r) clipRect = *r;
  SDL_RenderSetClipRect(VidRenderer(), r);
}

void VidFrameTextureChanging(SDL_Texture* t) {
  // A kept draw of it must show the pixels it had when it was made.
  if (keepOn && fromClear && !drawn &&
      std::any_of(now.begin(), now.end(), [t](const VidOp& op) { return op.tex == t; }))
    VidFrameDraw();
}
