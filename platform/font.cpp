// Fonts: TrueType files rasterised by FreeType at a pixel size into one glyph
// atlas per font (codes 0..255 read as Latin-1), plus the built-in bitmap
// font, handle 0, for when a font file is missing.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <map>
#include <memory>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/video.h"
#include "platform/video_internal.h"

namespace {

struct Glyph {
  int advance = 0;
  int left = 0, top = 0, w = 0, h = 0;  // bitmap placement below the line top
  int ax = 0, ay = 0;                   // place in the atlas
};

struct FontData {
  int height = 0;
  Glyph glyphs[256];
  int atlasW = 0, atlasH = 0;
  std::vector<uint8_t> rgba;  // white, coverage in alpha
  VidTexture tex;
  bool filtered = true;
};

std::map<int, std::unique_ptr<FontData>> fonts;
int nextFont = 1;
int current = 0;

// Shelf packing of the glyph bitmaps into an atlas; fills ax/ay and the size.
void PackAtlas(FontData& f) {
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
  f.rgba.assign(static_cast<size_t>(f.atlasW) * f.atlasH * 4, 0);
  for (size_t i = 0; i < f.rgba.size(); i += 4) f.rgba[i] = f.rgba[i + 1] = f.rgba[i + 2] = 255;
}

void SetCoverage(FontData& f, const Glyph& g, int x, int y, uint8_t a) {
  f.rgba[(static_cast<size_t>(g.ay + y) * f.atlasW + g.ax + x) * 4 + 3] = a;
}

// Built-in font: the 5 x 7 cells drawn at twice their size in 12 x 16 steps.
std::unique_ptr<FontData> MakeBuiltin() {
  const int zoom = 2;
  auto f = std::make_unique<FontData>();
  f->height = 16;
  f->filtered = false;
  for (int c = 0; c < 256; c++) {
    Glyph& g = f->glyphs[c];
    if (!BuiltinGlyph(c)) continue;
    g.advance = (BuiltinCellW + 1) * zoom;
    g.left = 0;
    g.top = zoom;
    g.w = BuiltinCellW * zoom;
    g.h = BuiltinCellH * zoom;
  }
  PackAtlas(*f);
  for (int c = 0; c < 256; c++) {
    const uint8_t* rows = BuiltinGlyph(c);
    if (!rows) continue;
    const Glyph& g = f->glyphs[c];
    for (int y = 0; y < g.h; y++)
      for (int x = 0; x < g.w; x++)
        if (rows[y / zoom] & (0x10 >> (x / zoom))) SetCoverage(*f, g, x, y, 255);
  }
  return f;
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

// Rasterises every code of the face into a new font; false when FreeType
// refuses the face.
bool Rasterise(const std::string& bytes, int pixelSize, FontData& f) {
  FT_Library lib = Library();
  FT_Face face = nullptr;
  if (!lib || FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(bytes.data()),
                                 static_cast<FT_Long>(bytes.size()), 0, &face) != 0)
    return false;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) {
    FT_Done_Face(face);
    return false;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);
  f.height = Round26(face->size->metrics.height);
  const int ascent = Round26(face->size->metrics.ascender);
  std::vector<std::vector<uint8_t>> bitmaps(256);
  for (int c = 0; c < 256; c++) {
    const FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(c));
    // Outlines are rasterised as drawn, without grid-fitting: the virtual
    // screen is scaled to the window, so fitting glyphs to the virtual pixel
    // grid would only bend their shapes.
    if (index == 0 || FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) != 0) continue;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bm = slot->bitmap;
    Glyph& g = f.glyphs[c];
    g.advance = Round26(slot->advance.x);
    if (bm.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
    g.left = slot->bitmap_left;
    g.top = ascent - slot->bitmap_top;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    std::vector<uint8_t>& px = bitmaps[c];
    px.resize(static_cast<size_t>(g.w) * g.h);
    for (int y = 0; y < g.h; y++)
      for (int x = 0; x < g.w; x++) px[static_cast<size_t>(y) * g.w + x] = bm.buffer[y * bm.pitch + x];
  }
  FT_Done_Face(face);
  PackAtlas(f);
  for (int c = 0; c < 256; c++) {
    const Glyph& g = f.glyphs[c];
    for (int y = 0; y < g.h && !bitmaps[c].empty(); y++)
      for (int x = 0; x < g.w; x++) SetCoverage(f, g, x, y, bitmaps[c][static_cast<size_t>(y) * g.w + x]);
  }
  return true;
}

}  // namespace

int PlatLoadFont(const std::string& path, int pixelSize) {
  std::string bytes;
  if (!PlatReadFile(path, bytes)) {
    PlatLog("\tFont not found : " + path);
    return 0;
  }
  auto f = std::make_unique<FontData>();
  if (pixelSize < 1 || !Rasterise(bytes, pixelSize, *f)) {
    PlatLog("\tFont could not be read : " + path);
    return 0;
  }
  VidCountBytes(static_cast<int64_t>(f->rgba.size()));
  fonts[nextFont] = std::move(f);
  return nextFont++;
}

void PlatFreeFont(int font) {
  auto it = fonts.find(font);
  if (it == fonts.end()) return;
  VidReleaseTexture(it->second->tex);
  VidCountBytes(-static_cast<int64_t>(it->second->rgba.size()));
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

// The box of a glyph's pixels of at least half coverage, relative to its
// bitmap.
InkBox GlyphInk(const FontData& f, const Glyph& g) {
  InkBox box;
  for (int y = 0; y < g.h; y++)
    for (int x = 0; x < g.w; x++)
      if (f.rgba[(static_cast<size_t>(g.ay + y) * f.atlasW + g.ax + x) * 4 + 3] >= 128) box.Add(x, y, x + 1, y + 1);
  return box;
}
}  // namespace

bool PlatTextInk(const std::string& txt, int& x0, int& y0, int& x1, int& y1) {
  const FontData& f = Current();
  InkBox box;
  int pen = 0;
  for (unsigned char c : txt) {
    const Glyph& g = f.glyphs[c];
    const InkBox ink = GlyphInk(f, g);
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
  FontData& f = Current();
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
  if (quads.empty()) return;
  SDL_Texture* tex = VidTextureFor(f.tex, f.rgba, f.atlasW, f.atlasH, f.filtered);
  if (tex) VidDrawQuads(tex, quads, x, y);
}
