// Pixel maps: plain ARGB pixels in memory (alpha in the top byte), grabbed
// from the back buffer or read from a PNG, written out as PNG.
#include <map>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/video.h"
#include "platform/video_internal.h"

namespace {

// One picture: w by h pixels stored row by row, ARGB with alpha in the top byte, so pixel (x, y)
// is argb[y * w + x].
struct Pixmap {
  int w = 0, h = 0;
  std::vector<uint32_t> argb;
};

// Handles count up from 1, so 0 stays free to mean none.
std::map<int, Pixmap> pixmaps;
int nextPixmap = 1;

Pixmap* Find(int pm) {
  auto it = pixmaps.find(pm);
  return it == pixmaps.end() ? nullptr : &it->second;
}

int Register(Pixmap&& p) {
  // Reports 4 bytes per pixel to the video layer's count; PlatFreePixmap subtracts the same
  // amount.
  VidCountBytes(static_cast<int64_t>(p.argb.size()) * 4);
  pixmaps[nextPixmap] = std::move(p);
  return nextPixmap++;
}

}  // namespace

int PlatCreatePixmap(int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  Pixmap p;
  p.w = w;
  p.h = h;
  // A new pixmap starts all zero: black with alpha 0.
  p.argb.assign(static_cast<size_t>(w) * h, 0);
  return Register(std::move(p));
}

int PlatGrabPixmap(int x, int y, int w, int h) {
  if (w <= 0 || h <= 0) return 0;
  Pixmap p;
  p.w = w;
  p.h = h;
  p.argb.resize(static_cast<size_t>(w) * h);
  // Nothing is registered when the back buffer cannot be read.
  if (!VidReadPixels(x, y, w, h, p.argb.data())) return 0;
  return Register(std::move(p));
}

int PlatLoadPixmap(const std::string& path) {
  std::string bytes;
  std::vector<uint8_t> rgba;
  int w = 0, h = 0;
  bool hasAlpha = false;
  // PngDecode yields 8-bit RGBA for every file type it accepts, so one conversion below serves
  // all.
  if (!PlatReadFile(path, bytes) || !PngDecode(bytes, w, h, rgba, hasAlpha)) {
    PlatLog("\tPicture could not be read : " + path);
    return 0;
  }
  Pixmap p;
  p.w = w;
  p.h = h;
  p.argb.resize(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < p.argb.size(); i++) {
    const uint8_t* c = &rgba[i * 4];
    // Reorders R, G, B, A bytes into one ARGB word; e.g. bytes 10 20 30 FF become 0xFF0A141E.
    p.argb[i] = (uint32_t{c[3]} << 24) | (uint32_t{c[0]} << 16) | (uint32_t{c[1]} << 8) | c[2];
  }
  return Register(std::move(p));
}

void PlatFreePixmap(int pm) {
  Pixmap* p = Find(pm);
  if (!p) return;
  VidCountBytes(-static_cast<int64_t>(p->argb.size()) * 4);
  pixmaps.erase(pm);
}

int PlatPixmapWidth(int pm) {
  Pixmap* p = Find(pm);
  return p ? p->w : 0;
}

int PlatPixmapHeight(int pm) {
  Pixmap* p = Find(pm);
  return p ? p->h : 0;
}

uint32_t PlatReadPixel(int pm, int x, int y) {
  Pixmap* p = Find(pm);
  // Out-of-range coordinates or an unknown handle read as 0.
  if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h) return 0;
  return p->argb[static_cast<size_t>(y) * p->w + x];
}

void PlatWritePixel(int pm, int x, int y, uint32_t argb) {
  Pixmap* p = Find(pm);
  // Writes outside the pixmap or to an unknown handle are dropped.
  if (!p || x < 0 || y < 0 || x >= p->w || y >= p->h) return;
  p->argb[static_cast<size_t>(y) * p->w + x] = argb;
}

bool PlatPixmapPNG(int pm, int level, std::string& bytes) {
  bytes.clear();
  Pixmap* p = Find(pm);
  if (!p) return false;
  std::vector<uint8_t> rgba(p->argb.size() * 4);
  for (size_t i = 0; i < p->argb.size(); i++) {
    const uint32_t c = p->argb[i];
    // Unpacks ARGB back into the R, G, B, A byte order PngEncode expects.
    rgba[i * 4] = static_cast<uint8_t>(c >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(c >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(c);
    rgba[i * 4 + 3] = static_cast<uint8_t>(c >> 24);
  }
  return PngEncode(p->w, p->h, rgba, level, bytes);
}

int PlatSavePixmapPNG(int pm, const std::string& path, int level) {
  std::string bytes;
  // 1 only when both the encoding and the atomic write succeed.
  return PlatPixmapPNG(pm, level, bytes) && PlatAtomicWrite(path, bytes) ? 1 : 0;
}
