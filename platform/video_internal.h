// Shared inside the video platform only: the renderer, texture upkeep and the
// quad batcher that applies the drawing state. Nothing outside platform/
// includes this.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

// The open renderer, or null.
SDL_Renderer* VidRenderer();

// A texture made from pixels the platform keeps, rebuilt whenever the display
// is opened again or the pixels change.
struct VidTexture {
  SDL_Texture* tex = nullptr;
  int generation = -1;  // the renderer it belongs to
  bool dirty = true;
};
// The texture for RGBA pixels (bytes R, G, B, A), made on first use.
SDL_Texture* VidTextureFor(VidTexture& t, const std::vector<uint8_t>& rgba, int w, int h,
                           bool filtered);
void VidReleaseTexture(VidTexture& t);
// Whether the texture is made for the open renderer and up to date, so the
// pixels need not be at hand to draw it.
bool VidTextureReady(const VidTexture& t);

// One textured quad in local units: corners (x0, y0)-(x1, y1) before the
// scale and rotation, texture coordinates (u0, v0)-(u1, v1).
struct VidQuad {
  float x0, y0, x1, y1, u0, v0, u1, v1;
};
// Draws quads of one texture (null: untextured) anchored at the virtual point
// (ax, ay) with the current colour, alpha, blend, scale and rotation. An
// opaque texture (every texel's alpha 255) drawn at alpha 1 with alpha
// blending covers what lies below exactly as a plain copy does, and is drawn
// as one.
void VidDrawQuads(SDL_Texture* tex, const std::vector<VidQuad>& quads, float ax, float ay,
                  bool opaque = false);

// The open window, whether it draws in software, and a number that changes
// with every new renderer (its textures go with it).
SDL_Window* VidWindow();
bool VidSoftware();
int VidGeneration();

// Draws triangles in window pixels: the texture (null for a plain fill),
// whether they are a filled shape (the white texel or a plain fill), the
// blend mode and the quads' corners (four per quad) with their indices.
void VidSubmit(SDL_Texture* tex, bool filled, int mode, const std::vector<SDL_Vertex>& verts,
               const std::vector<int>& idx);
// The upright rectangles that four-corner groups of verts bound; false when
// one is turned.
bool VidFillRects(const std::vector<SDL_Vertex>& verts, std::vector<SDL_FRect>& rects);
// A line one pixel wide between two window points.
void VidSubmitLine(SDL_FPoint a, SDL_FPoint b, SDL_Color c, int mode);
// Lines cut to a w x h window (platform/clip.cpp). The window pixels of
// SDL's line from a to b, as the points SDL would make of it, those inside
// the window only (a line that is neither upright nor level).
void VidLinePixels(SDL_FPoint a, SDL_FPoint b, int w, int h, std::vector<SDL_FPoint>& out);
// An upright or level line with its ends moved along it by whole pixels to
// just outside the window, lighting the same pixels inside; false when it
// lights none.
bool VidPullUprightLine(SDL_FPoint& a, SDL_FPoint& b, int w, int h);
// Copies the box (null: all) of a window-sized picture to the same box of
// the window.
void VidSubmitCopy(SDL_Texture* tex, const SDL_Rect* box);

// OpenGL beside SDL's renderer (platform/gl_side.cpp). Whether a flip can
// show the back buffer by copying it, which leaves the back buffer as it
// was (Mesa's software GL on X), and that flip.
bool VidCopyPresentFound();
void VidCopyPresent(int w, int h);
// Hands the draws made so far to the driver, which then works on them
// apart from what follows; and has it finish them.
void VidSendDraws();
void VidFinishDraws();
// A picture of what the screen shows now, to be copied back to the window
// with VidSubmitCopy, or null; VidCopyPicture draws a box of it now, within
// the clip in force; VidDropPicture destroys it.
SDL_Texture* VidGrabPicture();
void VidCopyPicture(SDL_Texture* t, const SDL_Rect& box);
void VidDropPicture(SDL_Texture* t);
// Whether nothing was drawn since the screen was last cleared to black.
bool VidScreenClean();
void VidMarkDrawn();

// Layers (platform/layer.cpp). While a layer records, VidLayerRecord takes a
// draw of VidSubmit's arguments into it and returns true; else false.
bool VidLayerRecord(SDL_Texture* tex, bool filled, int mode, const std::vector<SDL_Vertex>& verts,
                    const std::vector<int>& idx);
// True while a layer that already holds its draws is being passed over.
bool VidLayerSkipping();
// While draws are held back behind a kept picture, these take a draw or a
// line and return true; else false.
bool VidLayerHold(SDL_Texture* tex, bool filled, int mode, const std::vector<SDL_Vertex>& verts,
                  const std::vector<int>& idx);
bool VidLayerHoldLine(SDL_FPoint a, SDL_FPoint b, SDL_Color c, int mode);
// Draws whatever is held back: called before anything that reads the
// screen or presents it.
void VidLayerFlush();
// Forgets what is held back (the screen is being cleared).
void VidLayerDrop();
// A texture's pixels are about to change or the texture to go: what is held
// back is drawn first when it or the picture beneath it uses the texture.
void VidLayerTextureChanging(SDL_Texture* t);
// True between PlatBeginLayer and PlatEndLayer: a layer's draws are being
// recorded or passed over, so the textures they use must not change.
bool VidLayerOpen();

// One draw as it reaches the renderer: triangles, a line (its two ends the
// first two corners) or a copy of a window-sized picture's box to the same
// box of the window.
struct VidOp {
  enum Kind { Triangles, Line, Copy } kind = Triangles;
  SDL_Texture* tex = nullptr;
  bool filled = false;
  int mode = 0;
  std::vector<SDL_Vertex> verts;
  std::vector<int> idx;
  SDL_Rect rect{};  // a copy's box
  SDL_Rect box{};   // the window pixels it may touch
  // Filled in when kept (platform/damage.cpp): the texture's identity
  // (VidTextureId) and the clip rectangle in force, and a hash of it all.
  uint64_t texId = 0;
  bool clipped = false;
  SDL_Rect clip{};
  uint64_t hash = 0;
};
// Draws it now, within the clip rectangle in force.
void VidDrawOp(const VidOp& op);
// The window pixels that n corners may touch, with a pixel to spare, within
// the screen (empty when wholly outside).
SDL_Rect VidBox(const SDL_Vertex* v, size_t n);

// Keeping frames (platform/damage.cpp). A frame starts at every display
// open and after every flip; `canKeep` says whether the back buffer will
// survive the flip. While frames are kept (VidFrameOn), every draw goes to
// VidFrameAdd, and PlatCls to VidFrameClear; VidFrameDraw puts what is kept
// on the screen (before the screen is read or shown), and VidFrameShown ends
// the frame, `kept` telling whether the back buffer still holds it.
void VidFrameStart(bool canKeep);
bool VidFrameOn();
void VidFrameAdd(VidOp::Kind kind, SDL_Texture* tex, bool filled, int mode, const std::vector<SDL_Vertex>& verts,
                 const std::vector<int>& idx, const SDL_Rect& rect, const SDL_Rect& box);
void VidFrameClear();
void VidFrameDraw();
void VidFrameShown(bool kept);
// The clip rectangle (null: none) for the draws that follow.
void VidSetClip(const SDL_Rect* r);
// A texture's pixels are about to change or the texture to go: a kept draw
// of it is put on the screen first.
void VidFrameTextureChanging(SDL_Texture* t);

// Texture identities (platform/video.cpp). An SDL texture's address, like an
// image or font handle, may be given again to another texture once it is
// gone, and a texture's pixels may change in place: what was drawn from a
// texture (a layer's draws, a kept picture made from them, a held or kept
// draw) therefore remembers its identity, a number never given twice. A
// texture gets a new one when it is made and whenever its pixels change,
// and has none (0) once it is gone.
uint64_t VidTextureId(SDL_Texture* t);
// Called just before a texture's pixels change or it goes (the draws held or
// kept that use it are put on the screen first, with the pixels they were
// made with), and after a texture is made or its pixels changed.
void VidTextureChanging(SDL_Texture* t);
void VidTextureMade(SDL_Texture* t);

// Reads window pixels as ARGB8888 (alpha in the top byte); false when no
// display is open or the read failed. The rectangle is clipped by the caller.
bool VidReadPixels(int x, int y, int w, int h, uint32_t* out);

// Memory accounting for PlatMemoryInUse.
void VidCountBytes(int64_t delta);

// PNG decoding and encoding (platform/png.cpp). Decoding gives RGBA rows and
// whether the file carried alpha (an alpha channel or a transparency chunk).
bool PngDecode(const std::string& bytes, int& w, int& h, std::vector<uint8_t>& rgba, bool& hasAlpha);
bool PngEncode(int w, int h, const std::vector<uint8_t>& rgba, int level, std::string& out);

// The built-in bitmap font (platform/font_builtin.cpp): 5 x 7 cells for the
// printable ASCII codes, one byte per row with bit 4 the leftmost pixel; null
// for codes it lacks.
constexpr int BuiltinCellW = 5, BuiltinCellH = 7;
const uint8_t* BuiltinGlyph(int code);
