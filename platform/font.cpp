// Fonts: TrueType files measured by FreeType at a pixel size (codes 0..255
// read as Latin-1), plus the built-in bitmap font, handle 0, for when a font
// file is missing. A font's glyphs are rasterised into an atlas only when it
// is first drawn (and again on a new display, or after its texture went for
// want of use); the atlas lives in its texture, with no copy kept.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/texture_idle.h"
#include "platform/video.h"
#include "platform/video_internal.h"

namespace {

// A box grown to hold the boxes added to it.
struct InkBox {
  bool any = false;
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  void Add(int ax0, int ay0, int ax1, int ay1) {
    x0 = any ? std::min(x0, ax0) : ax0;
    y0 = any ? std::min(y0, ay0) : ay0;
    x1 = any ? std::max(x1, ax1) : ax1;
    y1 = any ? std::max(y1, ay1) : ay1;
    any = true;
  }
};

struct Glyph {
  InkBox ink;  // its pixels of at least half coverage, relative to its bitmap
  int advance = 0;
  int left = 0, top = 0, w = 0, h = 0;  // bitmap placement below the line top
  int ax = 0, ay = 0;                   // place in the atlas
};

struct FontData {
  int height = 0;
  Glyph glyphs[256];
  int atlasW = 0, atlasH = 0;
  VidTexture tex;
  bool filtered = true;
  // The TrueType file (shared by every size loaded from it) and the size;
  // no file: the built-in font.
  std::shared_ptr<const std::string> file;
  int pixelSize = 0;
  bool inked = false;  // the glyphs' ink boxes are known
  int64_t drawn = 0;   // the idle clock's time of its last draw
};

std::map<int, std::unique_ptr<FontData>> fonts;
int nextFont = 1;
int current = 0;
VidIdleClock idleClock;
// The bytes of font files, while a font still holds them.
std::map<std::string, std::weak_ptr<const std::string>> fileBytes;

// Shelf packing of the glyph bitmaps into an atlas; fills ax/ay and the size.
// Gives the atlas's coverage, all 0.
std::vector<uint8_t> PackAtlas(FontData& f) {
  const int pad = 1;
  // Roughly square: a width of the power of two above the root of the area.
  int64_t area = 0;
  for (const Glyph& g : f.glyphs)
    if (g.w > 0 && g.h > 0) area += static_cast<int64_t>(g.w + pad) * (g.h + pad);
  int width = 64;
  while (static_cast<int64_t>(width) * width < area && width < 4096) width *= 2;
  for (const Glyph& g : f.glyphs) width = std::max(width, g.w + 2 * pad);
  int x = pad, y = pad, shelf = 0;
  for (Glyph& g : f.glyphs) {
    if (g.w <= 0 || g.h <= 0) continue;
    if (x + g.w + pad > width) {
      x = pad;
      y += shelf + pad;
      shelf = 0;
    }
    g.ax = x;
    g.ay = y;
    x += g.w + pad;
    if (g.h > shelf) shelf = g.h;
  }
  f.atlasW = width;
  f.atlasH = y + shelf + pad;
  return std::vector<uint8_t>(static_cast<size_t>(f.atlasW) * f.atlasH, 0);
}

// Copies a glyph's coverage (w x h bytes) to its place in the atlas.
void PlaceGlyph(const FontData& f, const Glyph& g, const uint8_t* cover, std::vector<uint8_t>& atlas) {
  for (int y = 0; y < g.h; y++)
    std::copy(cover + static_cast<size_t>(y) * g.w, cover + static_cast<size_t>(y + 1) * g.w,
              atlas.begin() + static_cast<size_t>(g.ay + y) * f.atlasW + g.ax);
}

// Built-in font: the 5 x 7 cells drawn at twice their size in 12 x 16 steps.
constexpr int BuiltinZoom = 2;

std::unique_ptr<FontData> MakeBuiltin() {
  auto f = std::make_unique<FontData>();
  f->height = 16;
  f->filtered = false;
  for (int c = 0; c < 256; c++) {
    Glyph& g = f->glyphs[c];
    if (!BuiltinGlyph(c)) continue;
    g.advance = (BuiltinCellW + 1) * BuiltinZoom;
    g.left = 0;
    g.top = BuiltinZoom;
    g.w = BuiltinCellW * BuiltinZoom;
    g.h = BuiltinCellH * BuiltinZoom;
  }
  return f;
}

std::vector<uint8_t> BuiltinAtlas(FontData& f) {
  std::vector<uint8_t> atlas = PackAtlas(f);
  std::vector<uint8_t> cover;
  for (int c = 0; c < 256; c++) {
    const uint8_t* rows = BuiltinGlyph(c);
    if (!rows) continue;
    const Glyph& g = f.glyphs[c];
    cover.assign(static_cast<size_t>(g.w) * g.h, 0);
    for (int y = 0; y < g.h; y++)
      for (int x = 0; x < g.w; x++)
        if (rows[y / BuiltinZoom] & (0x10 >> (x / BuiltinZoom))) cover[static_cast<size_t>(y) * g.w + x] = 255;
    PlaceGlyph(f, g, cover.data(), atlas);
  }
  return atlas;
}

FontData& Current() {
  auto it = fonts.find(current);
  if (it != fonts.end()) return *it->second;
  static std::unique_ptr<FontData> builtin = MakeBuiltin();
  return *builtin;
}

FT_Library Library() {
  static FT_Library lib = nullptr;
  static bool tried = false;
  if (!tried) {
    tried = true;
    if (FT_Init_FreeType(&lib) != 0) {
      lib = nullptr;
      PlatLog("\tFreeType could not start");
    }
  }
  return lib;
}

int Round26(FT_Pos v) { return static_cast<int>((v + 32) >> 6); }

// The font's face at its size, or null when FreeType refuses it.
FT_Face OpenFace(const FontData& f) {
  FT_Library lib = Library();
  FT_Face face = nullptr;
  if (!lib || FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(f.file->data()),
                                 static_cast<FT_Long>(f.file->size()), 0, &face) != 0)
    return nullptr;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(f.pixelSize)) != 0) {
    FT_Done_Face(face);
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  return face;
}

// The line height and every code's advance; false when FreeType refuses the
// face.
bool Measure(FontData& f) {
  FT_Face face = OpenFace(f);
  if (!face) return false;
  f.height = Round26(face->size->metrics.height);
  for (int c = 0; c < 256; c++) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING) != 0) continue;
    f.glyphs[c].advance = Round26(face->glyph->advance.x);
  }
  FT_Done_Face(face);
  return true;
}

// Rasterises every code of the face into the atlas's coverage.
std::vector<uint8_t> FaceAtlas(FontData& f) {
  FT_Face face = OpenFace(f);
  if (!face) return {};
  const int ascent = Round26(face->size->metrics.ascender);
  std::vector<std::vector<uint8_t>> bitmaps(256);
  for (int c = 0; c < 256; c++) {
    Glyph& g = f.glyphs[c];
    g.w = g.h = 0;
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    // Outlines are rasterised as drawn, without grid-fitting: the virtual
    // screen is scaled to the window, so fitting glyphs to the virtual pixel
    // grid would only bend their shapes.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
    g.left = slot->bitmap_left;
    g.top = ascent - slot->bitmap_top;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    std::vector<uint8_t>& px = bitmaps[c];
    px.resize(static_cast<size_t>(g.w) * g.h);
    for (int y = 0; y < g.h; y++)
      std::copy(bm.buffer + y * bm.pitch, bm.buffer + y * bm.pitch + g.w, px.begin() + static_cast<size_t>(y) * g.w);
  }
  FT_Done_Face(face);
  std::vector<uint8_t> atlas = PackAtlas(f);
  for (int c = 0; c < 256; c++)
    if (!bitmaps[c].empty()) PlaceGlyph(f, f.glyphs[c], bitmaps[c].data(), atlas);
  return atlas;
}

// The font's texture, made from a fresh atlas when the display has none.
// The atlas's coverage, made afresh; the glyphs' ink boxes come with it.
std::vector<uint8_t> Atlas(FontData& f) {
  std::vector<uint8_t> cover = f.file ? FaceAtlas(f) : BuiltinAtlas(f);
  for (Glyph& g : f.glyphs) {
    g.ink = InkBox{};
    for (int y = 0; y < g.h; y++)
      for (int x = 0; x < g.w; x++)
        if (cover[static_cast<size_t>(g.ay + y) * f.atlasW + g.ax + x] >= 128) g.ink.Add(x, y, x + 1, y + 1);
  }
  f.inked = true;
  return cover;
}

SDL_Texture* FontTexture(FontData& f) {
  if (VidTextureReady(f.tex)) return f.tex.tex;
  if (!VidRenderer()) return nullptr;
  const std::vector<uint8_t> cover = Atlas(f);
  // White, with the coverage in alpha.
  std::vector<uint8_t> rgba(cover.size() * 4, 255);
  for (size_t i = 0; i < cover.size(); i++) rgba[i * 4 + 3] = cover[i];
  return VidTextureFor(f.tex, rgba, f.atlasW, f.atlasH, f.filtered);
}

// Lets go the atlases of fonts that have not been drawn for a while.
void ReleaseIdle() {
  int released = 0;
  for (auto& entry : fonts) {
    FontData& f = *entry.second;
    if (!idleClock.Idle(f.drawn)) continue;
    released += f.tex.tex != nullptr;
    VidReleaseTexture(f.tex);
  }
  VidTexturesReleased(released);
}

}  // namespace

int PlatLoadFont(const std::string& path, int pixelSize) {
  std::string bytes;
  if (!PlatReadFile(path, bytes)) {
    PlatLog("\tFont not found : " + path);
    return 0;
  }
  auto f = std::make_unique<FontData>();
  f->file = fileBytes[path].lock();
  if (!f->file || *f->file != bytes) {
    f->file = std::make_shared<const std::string>(std::move(bytes));
    fileBytes[path] = f->file;
  }
  f->pixelSize = pixelSize;
  if (pixelSize < 1 || !Measure(*f)) {
    PlatLog("\tFont could not be read : " + path);
    return 0;
  }
  fonts[nextFont] = std::move(f);
  return nextFont++;
}

void PlatFreeFont(int font) {
  auto it = fonts.find(font);
  if (it == fonts.end()) return;
  VidReleaseTexture(it->second->tex);
  fonts.erase(it);
  if (current == font) current = 0;
}

void PlatSetFont(int font) { current = fonts.count(font) ? font : 0; }
int PlatGetFont() { return current; }

int PlatTextWidth(const std::string& txt) {
  const FontData& f = Current();
  int w = 0;
  for (unsigned char c : txt) w += f.glyphs[c].advance;
  return w;
}

int PlatFontHeight() { return Current().height; }

bool PlatTextInk(const std::string& txt, int& x0, int& y0, int& x1, int& y1) {
  FontData& f = Current();
  if (!f.inked) Atlas(f);  // rasterised to be measured, not kept
  InkBox box;
  int pen = 0;
  for (unsigned char c : txt) {
    const Glyph& g = f.glyphs[c];
    const InkBox& ink = g.ink;
    const int dx = pen + g.left;
    if (ink.any) box.Add(ink.x0 + dx, ink.y0 + g.top, ink.x1 + dx, ink.y1 + g.top);
    pen += g.advance;
  }
  x0 = box.x0;
  y0 = box.y0;
  x1 = box.x1;
  y1 = box.y1;
  return box.any;
}

void PlatDrawText(const std::string& txt, float x, float y) {
  const bool sweep = idleClock.Tick();
  FontData& f = Current();
  f.drawn = idleClock.Now();
  if (sweep) ReleaseIdle();
  SDL_Texture* tex = FontTexture(f);
  if (!tex) return;
  std::vector<VidQuad> quads;
  int pen = 0;
  const float iw = 1.0f / f.atlasW, ih = 1.0f / f.atlasH;
  for (unsigned char c : txt) {
    const Glyph& g = f.glyphs[c];
    if (g.w > 0 && g.h > 0) {
      const float x0 = static_cast<float>(pen + g.left), y0 = static_cast<float>(g.top);
      quads.push_back({x0, y0, x0 + g.w, y0 + g.h, g.ax * iw, g.ay * ih, (g.ax + g.w) * iw,
                       (g.ay + g.h) * ih});
    }
    pen += g.advance;
  }
  if (!quads.empty()) VidDrawQuads(tex, quads, x, y);
}

void PlatPrepareFont(int font) {
  auto it = fonts.find(font);
  if (it == fonts.end()) return;
  it->second->drawn = idleClock.Read();
  FontTexture(*it->second);
}
