// Images: frames, each with its own texture, and a handle point. An image
// loaded from a file keeps only the file's bytes (shared between loads of
// one file) and decodes them again when its textures must be made: on its
// first draw, on a new display and after they went for want of use. Only
// images that can be grabbed into keep their pixels.
#include <algorithm>
#include <map>
#include <memory>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/texture_idle.h"
#include "platform/video.h"
#include "platform/video_internal.h"

namespace {

struct Frame {
  std::vector<uint8_t> rgba;
  VidTexture tex;
  bool opaque = false;  // loaded with every pixel's alpha 255
};

// Where a loaded image's pixels come from: the PNG file's bytes and the
// cells of the sheet its frames are cut from.
struct Source {
  std::shared_ptr<const std::string> png;
  std::string path;
  int cellW = 0, cellH = 0, first = 0;
};

struct Image {
  int w = 0, h = 0;  // of one frame
  int flags = 0;
  float hx = 0, hy = 0;
  std::vector<Frame> frames;
  Source source;  // no bytes: the frames keep their pixels
  int64_t drawn = 0;  // the idle clock's time of its last draw
};

std::map<int, std::unique_ptr<Image>> images;
int nextImage = 1;
bool autoMid = false;
VidIdleClock idleClock;
// The bytes of files loaded, while an image still holds them.
std::map<std::string, std::weak_ptr<const std::string>> fileBytes;

Image* Find(int img) {
  auto it = images.find(img);
  return it == images.end() ? nullptr : it->second.get();
}

int64_t Bytes(const Image& im) { return static_cast<int64_t>(im.w) * im.h * 4 * im.frames.size(); }

int Register(std::unique_ptr<Image> im) {
  if (autoMid) {
    im->hx = im->w / 2.0f;
    im->hy = im->h / 2.0f;
  }
  VidCountBytes(Bytes(*im));
  images[nextImage] = std::move(im);
  return nextImage++;
}

// A file's bytes, shared with the images already holding the same bytes.
std::shared_ptr<const std::string> ReadBytes(const std::string& path) {
  std::string bytes;
  if (!PlatReadFile(path, bytes)) {
    PlatLog("\tImage not found : " + path);
    return nullptr;
  }
  std::shared_ptr<const std::string> held = fileBytes[path].lock();
  if (held && *held == bytes) return held;
  held = std::make_shared<const std::string>(std::move(bytes));
  fileBytes[path] = held;
  return held;
}

// PNG bytes as RGBA; black becomes transparent in a masked image whose file
// has no alpha of its own.
bool Decode(const std::string& bytes, const std::string& path, int flags, int& w, int& h,
            std::vector<uint8_t>& rgba) {
  bool hasAlpha = false;
  if (!PngDecode(bytes, w, h, rgba, hasAlpha)) {
    PlatLog("\tImage could not be read : " + path);
    return false;
  }
  if ((flags & PLAT_IMG_MASKED) && !hasAlpha) {
    for (size_t i = 0; i < rgba.size(); i += 4)
      if (rgba[i] == 0 && rgba[i + 1] == 0 && rgba[i + 2] == 0) rgba[i + 3] = 0;
  }
  return true;
}

// Cuts frames out of a decoded sheet into the image's frames.
void CutFrames(Image& im, const std::vector<uint8_t>& sheet, int w) {
  const int cols = w / im.w;
  for (size_t f = 0; f < im.frames.size(); f++) {
    const int cell = im.source.first + static_cast<int>(f), cx = (cell % cols) * im.w,
              cy = (cell / cols) * im.h;
    std::vector<uint8_t>& px = im.frames[f].rgba;
    px.resize(static_cast<size_t>(im.w) * im.h * 4);
    for (int y = 0; y < im.h; y++) {
      const uint8_t* src = sheet.data() + (static_cast<size_t>(cy + y) * w + cx) * 4;
      std::copy(src, src + im.w * 4, px.begin() + static_cast<size_t>(y) * im.w * 4);
    }
    bool opaque = true;
    for (size_t i = 3; i < px.size() && opaque; i += 4) opaque = px[i] == 255;
    im.frames[f].opaque = opaque;
  }
}

// Makes the textures of every frame of a loaded image from its file's bytes,
// then lets the pixels go.
void MakeTextures(Image& im) {
  int w = 0, h = 0;
  std::vector<uint8_t> sheet;
  if (!Decode(*im.source.png, im.source.path, im.flags, w, h, sheet)) return;
  CutFrames(im, sheet, w);
  sheet = std::vector<uint8_t>();
  const bool filtered = (im.flags & PLAT_IMG_FILTERED) != 0;
  for (Frame& f : im.frames) {
    VidTextureFor(f.tex, f.rgba, im.w, im.h, filtered);
    f.rgba = std::vector<uint8_t>();
  }
}

// Lets go the textures of loaded images that have not been drawn for a while.
void ReleaseIdle() {
  int released = 0;
  for (auto& entry : images) {
    Image& im = *entry.second;
    if (!im.source.png || !idleClock.Idle(im.drawn)) continue;
    for (Frame& f : im.frames) {
      released += f.tex.tex != nullptr;
      VidReleaseTexture(f.tex);
    }
  }
  VidTexturesReleased(released);
}

// Gives a loaded image pixels of its own, to be grabbed into.
void KeepPixels(Image& im) {
  int w = 0, h = 0;
  std::vector<uint8_t> sheet;
  if (!Decode(*im.source.png, im.source.path, im.flags, w, h, sheet)) return;
  CutFrames(im, sheet, w);
  im.source.png = nullptr;
}

}  // namespace

void PlatAutoMidHandle(bool on) { autoMid = on; }

int PlatLoadImage(const std::string& path, int flags) {
  return PlatLoadAnimImage(path, 0, 0, 0, 1, flags);
}

int PlatLoadAnimImage(const std::string& path, int cellW, int cellH, int first, int count, int flags) {
  int w = 0, h = 0;
  std::vector<uint8_t> sheet;
  std::shared_ptr<const std::string> png = ReadBytes(path);
  if (!png || !Decode(*png, path, flags, w, h, sheet)) return 0;
  if (cellW <= 0 || cellH <= 0) {  // one image: the whole picture
    cellW = w;
    cellH = h;
  }
  const int cols = w / cellW, rows = h / cellH;
  if (first < 0 || count < 1 || static_cast<int64_t>(first) + count > static_cast<int64_t>(cols) * rows) {
    PlatLog("\tImage has too few frames : " + path);
    return 0;
  }
  auto im = std::make_unique<Image>();
  im->w = cellW;
  im->h = cellH;
  im->flags = flags;
  im->frames.resize(count);
  im->source = {png, path, cellW, cellH, first};
  // Images that can be grabbed into keep their pixels; the others decode
  // again when they need textures.
  if (flags & PLAT_IMG_DYNAMIC) {
    CutFrames(*im, sheet, w);
    im->source.png = nullptr;
  }
  return Register(std::move(im));
}

int PlatCreateImage(int w, int h, int frames, int flags) {
  if (w <= 0 || h <= 0 || frames <= 0) return 0;
  auto im = std::make_unique<Image>();
  im->w = w;
  im->h = h;
  im->flags = flags;
  im->frames.resize(frames);
  for (Frame& f : im->frames) f.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
  return Register(std::move(im));
}

void PlatFreeImage(int img) {
  Image* im = Find(img);
  if (!im) return;
  for (Frame& f : im->frames) VidReleaseTexture(f.tex);
  VidCountBytes(-Bytes(*im));
  images.erase(img);
}

int PlatImageWidth(int img) {
  Image* im = Find(img);
  return im ? im->w : 0;
}

int PlatImageHeight(int img) {
  Image* im = Find(img);
  return im ? im->h : 0;
}

int PlatImageFrames(int img) {
  Image* im = Find(img);
  return im ? static_cast<int>(im->frames.size()) : 0;
}

void PlatSetImageHandle(int img, float x, float y) {
  if (Image* im = Find(img)) {
    im->hx = x;
    im->hy = y;
  }
}

void PlatMidHandleImage(int img) {
  if (Image* im = Find(img)) PlatSetImageHandle(img, im->w / 2.0f, im->h / 2.0f);
}

void PlatDrawImage(int img, float x, float y, int frame) {
  Image* im = Find(img);
  if (!im || frame < 0 || frame >= static_cast<int>(im->frames.size()) || !VidRenderer()) return;
  const bool sweep = idleClock.Tick();
  im->drawn = idleClock.Now();
  if (sweep) ReleaseIdle();
  Frame& f = im->frames[frame];
  if (im->source.png && !VidTextureReady(f.tex)) MakeTextures(*im);
  SDL_Texture* tex = VidTextureReady(f.tex) ? f.tex.tex
                     : VidTextureFor(f.tex, f.rgba, im->w, im->h, (im->flags & PLAT_IMG_FILTERED) != 0);
  if (!tex) return;
  VidDrawQuads(tex, {{-im->hx, -im->hy, im->w - im->hx, im->h - im->hy, 0, 0, 1, 1}}, x, y,
               f.opaque && im->source.png);
}

void PlatPrepareImage(int img) {
  Image* im = Find(img);
  if (!im || !im->source.png || !VidRenderer()) return;
  im->drawn = idleClock.Read();
  if (!std::all_of(im->frames.begin(), im->frames.end(), [](const Frame& f) { return VidTextureReady(f.tex); }))
    MakeTextures(*im);
}

void PlatGrabImage(int img, int x, int y, int frame) {
  Image* im = Find(img);
  if (!im || frame < 0 || frame >= static_cast<int>(im->frames.size())) return;
  std::vector<uint32_t> argb(static_cast<size_t>(im->w) * im->h);
  if (!VidReadPixels(x, y, im->w, im->h, argb.data())) return;
  if (im->source.png) KeepPixels(*im);
  Frame& f = im->frames[frame];
  if (f.rgba.size() != argb.size() * 4) return;
  for (size_t i = 0; i < argb.size(); i++) {
    const uint32_t p = argb[i];
    f.rgba[i * 4] = static_cast<uint8_t>(p >> 16);
    f.rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
    f.rgba[i * 4 + 2] = static_cast<uint8_t>(p);
    f.rgba[i * 4 + 3] = 255;  // the screen is opaque
  }
  f.tex.dirty = true;
}
