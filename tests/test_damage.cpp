// Redrawing only what changed: a run of frames drawn with frames kept must
// show, at the end of every frame, the very pixels of the same frames drawn
// whole.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

constexpr int kW = 640, kH = 480;

int backdrop = 0, shading = 0;

// What a frame does besides its usual draws.
enum Extra { None, ReadMidway, GrabIntoPicture, NoClear, TwoClears, Flip };

// Frame `f`: a backdrop layer, still and moving sprites, a sprite that comes
// and goes (the list of draws changes length), translucent fills, a line,
// text and a shading layer over it all.
void DrawFrame(int pic, int grabbed, int f, Extra extra) {
  if (extra != NoClear) PlatCls();
  PlainDrawing();
  if (extra == TwoClears) {
    PlatSetColor(200, 0, 0);
    PlatDrawRect(0, 0, 1280, 960);  // wiped by the clear below
    PlatCls();
    PlainDrawing();
  }
  PlatBeginLayer(backdrop, {1});
  PlatSetColor(30, 60, 90);
  PlatDrawRect(0, 0, 1280, 960);
  PlatSetColor(255, 255, 255);
  PlatSetScale(4, 4);
  PlatDrawImage(pic, 300, 500, 0);
  PlatEndLayer();
  PlatDrawLayer(backdrop);
  PlainDrawing();
  for (int i = 0; i < 6; i++) PlatDrawImage(pic, 100.0f + 180 * i, 150, 0);  // still
  PlatDrawImage(pic, 200.0f + 13 * f, 400, 0);                                // moving
  if (f % 3 == 1) PlatDrawImage(pic, 900, 700, 0);                           // comes and goes
  PlatSetRotation(17.0f * f);
  PlatSetScale(2, 2);
  PlatDrawImage(pic, 640, 480, 0);
  PlainDrawing();
  PlatSetColor(0, 200, 100);
  PlatSetAlpha(0.4f);
  PlatDrawRect(50.0f + 9 * f, 600, 300, 120);
  PlainDrawing();
  PlatSetColor(250, 250, 0);
  PlatDrawLine(20, 900, 300.0f, 700.0f + 11 * f);
  PlainDrawing();
  PlatDrawText("Frame " + std::to_string(f % 4), 40, 40);
  if (extra == ReadMidway) PlatFreePixmap(PlatGrabPixmap(0, 0, 20, 20));
  if (extra == GrabIntoPicture) PlatGrabImage(grabbed, 400, 300);
  PlatDrawImage(grabbed, 1000, 300, 0);
  PlatBeginLayer(shading, {2});
  PlatSetColor(0, 0, 0);
  PlatSetAlpha(0.1f);
  for (int n = 0; n < 6; n++) PlatDrawRect(0, 0, 120.0f - 15 * n, 960);
  PlatEndLayer();
  PlatDrawLayer(shading);
  PlainDrawing();
  PlatSetColor(220, 40, 40);
  PlatDrawRect(1100, 800.0f - 5 * f, 60, 60);  // after the shading
  if (extra == Flip) {
    PlatFlip(0);
    PlatDrawRect(10, 10, 30, 30);  // a frame without a clear
  }
}

const Extra kScript[] = {None, None, None, ReadMidway, None, GrabIntoPicture, None, NoClear,
                         None, TwoClears, None, Flip, None, None};

// With the real display (PELMORA_REAL_DISPLAY set, under an X server), the
// accelerated renderer keeps frames where it can show them by copying them;
// offscreen, frames are kept on the software renderer's screen.
bool RealDisplay() { return std::getenv("PELMORA_REAL_DISPLAY") != nullptr; }

// The display open for a run of frames, kept or drawn whole, with the
// pictures the frames draw; closed again at the end of the run.
struct FrameRun {
  ScopedTempDir tmp;
  int pic = 0, grabbed = 0;
  explicit FrameRun(bool keep) {
    PlatKeepFrames(!keep ? PLAT_KEEP_NEVER : RealDisplay() ? PLAT_KEEP_AUTO : PLAT_KEEP_ALWAYS);
    EXPECT_TRUE(OpenTestScreen(kW, kH));
    pic = MakeSoftPicture(tmp.path() + "pic.png", 40, 30);
    grabbed = PlatCreateImage(50, 40, 1, 0);
    PlatMidHandleImage(pic);
  }
  ~FrameRun() {
    PlatFreeImage(grabbed);
    PlatFreeImage(pic);
    PlatCloseDisplay();
    PlatKeepFrames(PLAT_KEEP_AUTO);
  }
};

// The window's w x h pixels as 0xRRGGBB, row by row.
std::vector<uint32_t> WindowPixels(int w, int h) {
  const int pm = PlatGrabPixmap(0, 0, w, h);
  std::vector<uint32_t> shot;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) shot.push_back(PlatReadPixel(pm, x, y) & 0xFFFFFF);
  PlatFreePixmap(pm);
  return shot;
}

// The screen at the end of each frame.
std::vector<std::vector<uint32_t>> RunFrames(bool keep, std::vector<int64_t>* redrawn) {
  FrameRun run(keep);
  std::vector<std::vector<uint32_t>> shots;
  int f = 0;
  for (Extra extra : kScript) {
    DrawFrame(run.pic, run.grabbed, f++, extra);
    // Read before the flip: a driver's own flip may leave nothing behind.
    // Kept, the next frame shows whether the copy left the frame in place.
    shots.push_back(WindowPixels(kW, kH));
    PlatFlip(0);
    if (redrawn) redrawn->push_back(PlatRedrawnPixels());
  }
  return shots;
}

}  // namespace

TEST(KeptFrames, ShowThePixelsOfFramesDrawnWhole) {
  const auto whole = RunFrames(false, nullptr);
  std::vector<int64_t> redrawn;
  const auto kept = RunFrames(true, &redrawn);
  ASSERT_EQ(whole.size(), kept.size());
  for (size_t f = 0; f < whole.size(); f++) {
    int differing = 0;
    for (size_t i = 0; i < whole[f].size(); i++) differing += whole[f][i] != kept[f][i];
    EXPECT_EQ(differing, 0) << "frame " << f << " (" << kScript[f] << ")";
  }
  // The first frame is drawn whole, as is one after a change of how the
  // backdrop is drawn (made, then kept as a picture; read midway), after a
  // frame drawn without a clear, or after a flip. Frames with only a few
  // things moved are drawn again in part.
  EXPECT_EQ(redrawn[0], kW * kH);
  for (size_t f : {9, 10, 13}) {
    EXPECT_GT(redrawn[f], 0) << "frame " << f;
    EXPECT_LT(redrawn[f], kW * kH / 3) << "frame " << f;
  }
  EXPECT_EQ(redrawn[8], kW * kH);   // after the frame without a clear
  EXPECT_EQ(redrawn[12], kW * kH);  // after the frame drawn on after its flip
}

namespace {

// The window as the desktop sizes it anew between frames (0 x 0: as it is).
// The frame drawn while the change comes is drawn for the size before; the
// ones after it fill the window at its new size.
struct Sized {
  int w, h;
};
const Sized kSizes[] = {{0, 0}, {0, 0}, {800, 500}, {0, 0}, {0, 0}, {0, 0}, {1000, 700}, {0, 0},
                        {0, 0}, {0, 0}, {320, 200}, {0, 0}, {0, 0}};

struct SizedShot {
  int w, h;
  bool settled;  // not the frame drawn while the size changed
  std::vector<uint32_t> px;
  // The window's middle as a pointer position in virtual units, and the
  // pixel the pointer is put on for the virtual screen's far corner.
  float midX, midY;
  int cornerX, cornerY;
};

std::vector<SizedShot> RunSizedFrames(bool keep) {
  FrameRun run(keep);
  std::vector<SizedShot> shots;
  int f = 0;
  for (const Sized& s : kSizes) {
    if (s.w) PlatScriptWindowSize(s.w, s.h);
    DrawFrame(run.pic, run.grabbed, f++, None);
    const int w = PlatDisplayWidth(), h = PlatDisplayHeight();
    SizedShot shot{w, h, s.w == 0, WindowPixels(w, h), 0, 0, 0, 0};
    PlatWindowToVirtual(w / 2.0f, h / 2.0f, shot.midX, shot.midY);
    PlatPointerPixel(1280, 960, shot.cornerX, shot.cornerY);
    shots.push_back(shot);
    PlatFlip(0);
  }
  return shots;
}

}  // namespace

// The desktop sizes the window anew (a tiling window manager may): from the
// frame after, the virtual screen fills the window at its new size, the
// pointer maps by it, and nothing of the frames before shows, kept or not.
TEST(KeptFrames, FillTheWindowSizedAnew) {
  const auto whole = RunSizedFrames(false);
  const auto kept = RunSizedFrames(true);
  ASSERT_EQ(whole.size(), kept.size());
  int size = 0;  // the size in force, from kSizes
  for (size_t f = 0; f < whole.size(); f++) {
    if (kSizes[f].w) size = static_cast<int>(f);
    if (!whole[f].settled) continue;
    const int w = kSizes[size].w ? kSizes[size].w : kW, h = kSizes[size].w ? kSizes[size].h : kH;
    for (const auto* run : {&whole, &kept}) {
      const SizedShot& s = (*run)[f];
      const char* which = run == &whole ? "drawn whole" : "kept";
      ASSERT_EQ(s.w, w) << "frame " << f << ", " << which;
      ASSERT_EQ(s.h, h) << "frame " << f << ", " << which;
      // The red square drawn last, at virtual (1100, 800 - 5f), 60 units a
      // side: its middle at the window's scale of the virtual screen.
      const int x = static_cast<int>(1130.0 * w / 1280), y = static_cast<int>((830.0 - 5 * f) * h / 960);
      EXPECT_EQ(s.px[static_cast<size_t>(y) * w + x], 0xDC2828u) << "frame " << f << ", " << which << " at " << x << ", " << y;
      // The backdrop reaches the window's last pixel.
      EXPECT_NE(s.px.back(), 0u) << "frame " << f << ", " << which;
      EXPECT_FLOAT_EQ(s.midX, 640) << "frame " << f << ", " << which;
      EXPECT_FLOAT_EQ(s.midY, 480) << "frame " << f << ", " << which;
      EXPECT_EQ(s.cornerX, w - 1) << "frame " << f << ", " << which;
      EXPECT_EQ(s.cornerY, h - 1) << "frame " << f << ", " << which;
    }
    int differing = 0;
    for (size_t i = 0; i < whole[f].px.size(); i++) differing += whole[f].px[i] != kept[f].px[i];
    EXPECT_EQ(differing, 0) << "frame " << f;
  }
}
