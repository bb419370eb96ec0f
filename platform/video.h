// The video platform: one window (or full-screen display) drawn through
// SDL's renderer, a virtual screen scaled onto it, images, fonts and pixel
// maps held as integer handles (0 = none), and a 2D drawing state that
// persists from call to call.
//
// Coordinates given to the drawing calls are virtual-screen units; grabs and
// pixel maps work in real window pixels. Angles are degrees, positive turns
// clockwise on the screen. Colours are 0..255 per channel, alpha 0..1.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- Application title -------------------------------------------------
// Held by the platform and given to every window it opens (one byte per
// character, Latin-1).
void PlatSetAppTitle(const std::string& title);
std::string PlatAppTitle();

// ---- Display modes -----------------------------------------------------
struct PlatMode {
  int w = 0, h = 0, depth = 0, hz = 0;
};
// The display's modes in the platform's order.
std::vector<PlatMode> PlatModes();
// Whether a mode with these values exists; 0 in a field matches any value.
bool PlatModeExists(int w, int h, int depth, int hz);
// Headless only: the mode list the offscreen display reports (tests script
// it; the default is a small list of common sizes at depths 16 and 32).
void PlatSetHeadlessModes(const std::vector<PlatMode>& modes);

// ---- Display -----------------------------------------------------------
// Opens the display at w x h: a window when depth is 0, full screen at that
// depth otherwise. Closes any display open before. Images and fonts survive:
// their textures are rebuilt on the new display. False (and a log line)
// when nothing could be opened.
bool PlatOpenDisplay(int w, int h, int depth, int hz);
void PlatCloseDisplay();
bool PlatDisplayOpen();
// Size of the open display in real pixels (0 x 0 when none is open). The
// desktop may size a window anew (a tiling window manager, a desktop tool):
// from the frame after, drawing fills the window at its new size, and this
// is that size.
int PlatDisplayWidth();
int PlatDisplayHeight();
// For tests: the desktop sizes the open window anew to w x h.
void PlatScriptWindowSize(int w, int h);
// The virtual screen that the drawing calls address; scaled to the display.
void PlatSetVirtualRes(int w, int h);
int PlatVirtualWidth();
int PlatVirtualHeight();
// A pointer position in window pixels to virtual units, by the window's
// size now; and virtual units to window pixels of the picture as drawn.
void PlatWindowToVirtual(float wx, float wy, float& vx, float& vy);
void PlatVirtualToWindow(float vx, float vy, float& wx, float& wy);
// SDL's id of the open window, 0 when none (for the input layer's events).
uint32_t PlatWindowId();

// Clears the whole back buffer to black.
void PlatCls();
// Presents the back buffer: sync 0 does not wait for the vertical blank,
// -1 uses the platform's default synchronisation.
void PlatFlip(int sync);
// Has the drawing made so far carried out now rather than at the next
// PlatFlip, so that the flip after a wait only shows the finished picture.
void PlatFinishDrawing();
// Where the driver draws in software and can show a frame by copying it
// (Mesa's software GL on X), only what changed since the last frame is drawn
// again, giving the same pixels as drawing it whole (PLAT_KEEP_AUTO, the
// default). NEVER draws every frame whole; ALWAYS keeps
// frames with any display, for the offscreen software screen, which keeps
// its pixels (tests and benchmarks).
enum PlatKeep { PLAT_KEEP_NEVER, PLAT_KEEP_AUTO, PLAT_KEEP_ALWAYS };
void PlatKeepFrames(int mode);
// The window pixels drawn again in the last frame shown.
int64_t PlatRedrawnPixels();
// For tests: called in every PlatFlip with the finished frame's window
// pixels (ARGB, alpha in the top byte, rows top down) just before it is
// shown; null stops it.
using PlatFrameWatcher = void (*)(const uint32_t* argb, int w, int h);
void PlatWatchFrames(PlatFrameWatcher watcher);

// ---- System pointer ----------------------------------------------------
void PlatShowPointer();
void PlatHidePointer();
// Moves the pointer to a virtual-screen position: to the window pixel that
// PlatPointerPixel gives, which is always a pixel of the window (the
// virtual screen's far corner is the window's own bottom-right pixel).
void PlatMovePointer(float x, float y);
void PlatPointerPixel(float vx, float vy, int& wx, int& wy);

// ---- Drawing state -----------------------------------------------------
enum PlatBlendMode {
  PLAT_BLEND_SOLID = 0,     // s
  PLAT_BLEND_ALPHA = 1,     // s*a + d*(1-a)
  PLAT_BLEND_MULTIPLY = 2,  // d*s
  PLAT_BLEND_ADD = 3        // d + s*a
};
void PlatSetColor(int r, int g, int b);
void PlatGetColor(int& r, int& g, int& b);
void PlatSetAlpha(float a);
float PlatGetAlpha();
void PlatSetBlend(int mode);  // a PlatBlendMode; anything else is ignored
int PlatGetBlend();
void PlatSetScale(float sx, float sy);
void PlatGetScale(float& sx, float& sy);
void PlatSetRotation(float degrees);
float PlatGetRotation();

// A draw blended or added at alpha 0 leaves every pixel as it was and is
// left out before it reaches the renderer. While this is on, such draws go
// through all the same and cost what any draw costs: the engine test's
// invisible sprites measure the renderer with it.
void PlatDrawUnseen(bool on);
// Headless only: a renderer as slow as a test wants it. Each draw handed to
// the renderer moves the fake clock on by this many microseconds (0, the
// default: draws take no time).
void PlatSetHeadlessDrawCost(int micros);

// ---- Primitives --------------------------------------------------------
// Filled rectangle, scaled and rotated about its given corner (x, y). A zero
// or negative width or height draws nothing.
void PlatDrawRect(float x, float y, float w, float h);
// A line one pixel wide from (x1, y1) to (x2, y2), scaled and rotated about
// its first point.
void PlatDrawLine(float x1, float y1, float x2, float y2);

// Every draw is cut to the window before the renderer sees it, so that no
// coordinate, however far out, makes a draw cost more than one crossing the
// window; the pixels inside stay those of the whole draw. Off (for tests
// that compare with plain drawing), draws go to the renderer as they are.
void PlatClipDraws(bool on);
// The pieces handed to the renderer so far: a pixel of a line that is
// neither upright nor level (the renderer draws those a pixel at a time), a
// corner of any other shape.
int64_t PlatDrawPieces();

// ---- Layers ------------------------------------------------------------
// A layer keeps draws (rectangles, images, text; not lines) in window pixels,
// so that a picture that depends only on a few numbers, such as the screen
// size, is worked out once and then drawn in one go every frame.
//
// The same draws go between PlatBeginLayer and PlatEndLayer every time.
// PlatBeginLayer returns true when the layer is recorded (again): when
// `layer` is 0 (it then gets a handle), when the key differs from the one it
// was recorded for, or when the display changed since; the draws then go
// into the layer instead of onto the screen. Otherwise they are passed over,
// as the layer already holds them. Either way PlatEndLayer ends it.
bool PlatBeginLayer(int& layer, const std::vector<int>& key);
void PlatEndLayer();
// Draws the layer as recorded, with the pixels drawing it step by step would
// give, and leaves the drawing state as the recording left it.
//
// A layer drawn first on a cleared screen is kept as a finished picture once
// its key has held for two frames, and copied from then on. The draws that
// follow it are held back until the next layer drawn (or anything that needs
// the screen): when that layer only touches pixels they leave alone, it is
// kept together with the first in one picture, and only where they overlap
// is it drawn again.
void PlatDrawLayer(int layer);
// With layers kept (the default) they work as above. Off, a layer keeps
// nothing: PlatBeginLayer always returns true, the draws go to the screen as
// they come and PlatDrawLayer draws nothing (for tests and benchmarks that
// compare with plain drawing).
void PlatKeepLayers(bool on);

// ---- Images ------------------------------------------------------------
enum PlatImageFlags {
  PLAT_IMG_MASKED = 1,    // black is transparent when the file has no alpha
  PLAT_IMG_FILTERED = 2,  // smoothed when scaled or rotated
  PLAT_IMG_DYNAMIC = 4    // may be grabbed into
};
// New images get their handle at their centre while this is on.
void PlatAutoMidHandle(bool on);
// A PNG file as one image; 0 (and a log line naming the file) when the
// file is missing or cannot be decoded.
int PlatLoadImage(const std::string& path, int flags);
// `count` frames of cellW x cellH cut from a sheet in reading order,
// starting with cell `first`; 0 when the sheet holds too few whole cells.
int PlatLoadAnimImage(const std::string& path, int cellW, int cellH, int first, int count, int flags);
// An empty (transparent black) image of `frames` frames of w x h.
int PlatCreateImage(int w, int h, int frames, int flags);
void PlatFreeImage(int img);
int PlatImageWidth(int img);   // of one frame; 0 for no image
int PlatImageHeight(int img);
int PlatImageFrames(int img);
void PlatSetImageHandle(int img, float x, float y);
void PlatMidHandleImage(int img);
// Draws a frame with its handle at (x, y), tinted by the colour, at the
// current alpha, blend, scale and rotation. Handle 0 draws nothing.
void PlatDrawImage(int img, float x, float y, int frame);
// Makes the image's textures now, so that its first draw need not decode
// it.
void PlatPrepareImage(int img);
// Copies the back buffer from window pixel (x, y) into a frame of the image
// (one back-buffer pixel per image pixel).
void PlatGrabImage(int img, int x, int y, int frame = 0);

// ---- Pixel maps (real pixels, ARGB with alpha in the top byte) ----------
int PlatCreatePixmap(int w, int h);
// The back buffer's rectangle from window pixel (x, y).
int PlatGrabPixmap(int x, int y, int w, int h);
// A PNG file as a pixel map; 0 (and a log line) when it cannot be read.
int PlatLoadPixmap(const std::string& path);
void PlatFreePixmap(int pm);
int PlatPixmapWidth(int pm);
int PlatPixmapHeight(int pm);
// Outside the map a read gives 0 and a write does nothing.
uint32_t PlatReadPixel(int pm, int x, int y);
void PlatWritePixel(int pm, int x, int y, uint32_t argb);
// The map as the bytes of a PNG file (zlib level 0..9); false when there is
// no such map or the encoding failed.
bool PlatPixmapPNG(int pm, int level, std::string& bytes);
// Writes the map as a PNG (zlib level 0..9); 1 on success, 0 on failure.
int PlatSavePixmapPNG(int pm, const std::string& path, int level = 9);

// ---- Fonts -------------------------------------------------------------
// A TrueType file rasterised (smooth) at a pixel size: glyphs for codes
// 0..255 as Latin-1. 0 (and a log line naming the file) when it cannot be
// loaded; font 0 is the built-in bitmap font.
int PlatLoadFont(const std::string& path, int pixelSize);
void PlatFreeFont(int font);
void PlatSetFont(int font);  // 0 or an unknown handle: the built-in font
int PlatGetFont();
// Unscaled metrics in virtual units: the sum of the glyph advances (codes the
// font lacks add nothing) and the font's line height.
int PlatTextWidth(const std::string& txt);
int PlatFontHeight();
// The box the glyphs of a text cover in the current font (their pixels of at
// least half coverage; the fainter edge of the smoothing is left out),
// unscaled and relative to its top-left corner: (x0, y0) inclusive, (x1, y1)
// exclusive. False for a text with no such pixels (empty, blanks only).
bool PlatTextInk(const std::string& txt, int& x0, int& y0, int& x1, int& y1);
// Text with its top-left corner at (x, y), scaled and rotated about it.
void PlatDrawText(const std::string& txt, float x, float y);
// Makes the font's atlas now, so that its first text need not wait for it.
void PlatPrepareFont(int font);

// ---- Memory ------------------------------------------------------------
// Bytes held by images and pixel maps (a font's atlas is made when it is
// first drawn and is not counted).
int64_t PlatMemoryInUse();
