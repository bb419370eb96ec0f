// The real program through one scripted session, drawn twice: once the
// usual way (kept backdrop pictures, held-back draws, frames redrawn only
// where they changed, textures let go after half a minute undrawn), once
// with every frame drawn whole, nothing kept and no texture let go. Every
// frame shown must have the same pixels in both.
//
// The session runs on the fake clock, so both runs see the same times: the
// title for longer than the textures' idle time, a game in world 1, the
// pause screen's Quit, the name entry, the title for as long again, world 1
// again, on to world 3 (another backdrop), the pause screen's Continue, a
// screenshot, the settings panel's Apply to another window size, to full
// screen and back, the level editor, and the exit.
//
// Each run is a process of its own (a death test: the program ends with its
// own exit), in a private copy of the run folder. Offscreen it uses the
// software renderer; with PELMORA_REAL_DISPLAY set (under Xvfb, see
// tests/CMakeLists.txt) the accelerated one in a real window.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/mainprogram.h"
#include "app/title.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/state.h"
#include "game/game.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/texture_idle.h"
#include "platform/video.h"
#include "settings/panel.h"
#include "support/testutil.h"

namespace fs = std::filesystem;

namespace {

enum Key : int {
  kTab = 9, kReturn = 13, kEscape = 27, kLeft = 37, kRight = 39, kDown = 40, kE = 69, kSkip = 74, kZ = 90,
  kF11 = 122
};

// Frames the whole session may take before it counts as stuck.
constexpr int kMostFrames = 6000;
// Longer than a texture may go undrawn before it is let go.
constexpr int kAwaySeconds = 40;

bool RealDisplay() { return std::getenv("PELMORA_REAL_DISPLAY") != nullptr; }

// ---- The session, in the child process ----------------------------------

std::FILE* record = nullptr;
int stepAt = 0;      // the step running
int waitFrames = 0;  // frames left before its condition is looked at
int stepFrames = 0;  // frames its condition has been looked at
int shown = 0;
int partlyRedrawn = 0;
std::vector<int> tapped;  // keys pressed after the last frame, let go after this one

// One line per frame shown: the step, the window size and a hash of its
// pixels (red, green, blue).
void Watch(const uint32_t* argb, int w, int h) {
  uint64_t hash = 1469598103934665603ull;
  for (size_t i = 0, n = static_cast<size_t>(w) * h; i < n; i++) {
    const uint32_t p = argb[i] & 0xFFFFFF;
    for (int k = 0; k < 3; k++) hash = (hash ^ ((p >> (8 * k)) & 255)) * 1099511628211ull;
  }
  // PlatRedrawnPixels tells of the frame before this one.
  const int64_t redrawn = PlatRedrawnPixels();
  if (redrawn > 0 && redrawn < static_cast<int64_t>(w) * h) partlyRedrawn++;
  std::fprintf(record, "%d %d %d %d %016llx\n", shown++, stepAt, w, h, static_cast<unsigned long long>(hash));
}

void Press(int key) {
  PlatScriptKey(key, true);
  tapped.push_back(key);
}

void Click(int x, int y) {
  PlatScriptMouseMove(x, y);
  PlatScriptMouseButton(1, true);
  PlatScriptMouseButton(1, false);
}

// Escape held opens the pause screen, which first waits for its release:
// that comes 300 ms later on the fake clock.
void EscapeToPause() {
  PlatScriptKey(kEscape, true);
  PlatScriptKeyLater(kEscape, false, 300);
}

bool InWorldGame() { return InGame == 1 && GameMode == 1; }
// The title screen slid in anew (it starts sliding in when it is entered and
// whenever a game or the editor returns to it).
bool TitleAgain() {
  if (slide < 32) stepFrames = 1;
  return stepFrames == 1 && slide == 32 && InGame == 0;
}

// A step acts once, waits `frames` frames, then looks at its condition (if
// any) every frame until it holds.
struct Step {
  const char* what;
  std::function<void()> act;
  int frames;
  std::function<bool()> until = nullptr;
};

// Half a minute and more passes, a second every frame.
bool AwayLong() {
  PlatFakeClockAdvance(1000);
  return ++stepFrames >= kAwaySeconds;
}

// The settings panel slides open (Tab); the Resolution button and the
// Windowed / Fullscreen button are clicked the given times, the arrow keys
// step the size, then Apply.
std::vector<Step> PanelApply(const char* what, int resolutionSteps, bool toggleFullScreen) {
  std::vector<Step> steps = {{what, [] { Press(kTab); }, 0, [] { return optin == 20; }}};
  if (toggleFullScreen) {
    steps.push_back({"to Windowed / Fullscreen", [] { PlatScriptMouseMove(30, 60); }, 2});
    steps.push_back({"Windowed / Fullscreen", [] { Click(30, 60); }, 2});
  }
  if (resolutionSteps != 0) steps.push_back({"to Resolution", [] { PlatScriptMouseMove(30, 100); }, 2});
  for (int i = 0; i < std::abs(resolutionSteps); i++)
    steps.push_back({"Resolution", [resolutionSteps] { Press(resolutionSteps > 0 ? kRight : kLeft); }, 2});
  steps.push_back({"to Apply", [] { PlatScriptMouseMove(22, 281); }, 2});
  steps.push_back({"Apply", [] { Click(22, 281); }, 40});
  return steps;
}

// The pause screen (Escape), its Quit (Down, then fire), the name entry and
// the title back.
std::vector<Step> QuitToTitle(const char* what, const char* name) {
  return {{what, EscapeToPause, 10},
          {"Quit", [] { Press(kDown); }, 3},
          {"Quit chosen", [] { Press(kZ); }, 40},
          {"name typed", [name] { PlatScriptText(name); }, 3},
          {"name entered", [] { Press(kReturn); }, 0, TitleAgain}};
}

std::vector<Step> Session() {
  std::vector<Step> s = {
      {"title", [] {}, 0, TitleAgain},
      {"title, half a minute and more", [] {}, 0, AwayLong},
      {"world 1", [] { Press(kZ); }, 60, InWorldGame},
  };
  for (const Step& q : QuitToTitle("pause", "Val")) s.push_back(q);
  s.push_back({"title again, half a minute and more", [] {}, 0, AwayLong});
  s.push_back({"world 1 again", [] { Press(kZ); }, 60, InWorldGame});
  // The level's end is skipped every 25 frames.
  s.push_back({"on to world 3", [] {}, 0, [] {
                 if (world >= 3) return true;
                 if (InWorldGame() && stepFrames++ % 25 == 0) Press(kSkip);
                 return false;
               }});
  s.push_back({"world 3", [] {}, 30});
  s.push_back({"pause, Continue", EscapeToPause, 10});
  s.push_back({"Continue chosen", [] { Press(kZ); }, 30});
  for (const Step& q : QuitToTitle("pause again", "Ann")) s.push_back(q);
  s.push_back({"screenshot", [] { Press(kF11); }, 10});
  for (const Step& p : PanelApply("panel: another size", 1, false)) s.push_back(p);
  for (const Step& p : PanelApply("panel: full screen", 0, true)) s.push_back(p);
  for (const Step& p : PanelApply("panel: a window, the first size", -1, true)) s.push_back(p);
  s.push_back({"title after the panel", [] {}, 20});
  s.push_back({"editor", [] { Press(kE); }, 40, [] { return InGame == 1 && GameMode == 0; }});
  for (const Step& q : QuitToTitle("editor's pause", "Eve")) s.push_back(q);
  s.push_back({"exit", [] {
                 // The real pointer goes back where the X server starts it,
                 // for the next run.
                 PlatMovePointer(static_cast<float>(VScrw / 2), static_cast<float>(VScrh / 2));
                 PlatScriptKey(kEscape, true);
               },
               1000000});
  return s;
}

std::vector<Step> steps;
int frames = 0;

void Script() {
  if (++frames > kMostFrames) {
    std::fprintf(stderr, "kept session: stuck at step %d (%s)\n", stepAt, steps[stepAt].what);
    std::exit(3);
  }
  for (int key : tapped) PlatScriptKey(key, false);
  tapped.clear();
  if (waitFrames > 0) {
    waitFrames--;
    return;
  }
  if (steps[stepAt].until && !steps[stepAt].until()) return;
  if (stepAt + 1 >= static_cast<int>(steps.size())) return;
  const Step& next = steps[++stepAt];
  waitFrames = next.frames;
  stepFrames = 0;
  next.act();
}

void WriteEnd() {
  std::fprintf(record, "end %d %d %lld\n", stepAt, partlyRedrawn, static_cast<long long>(VidIdleReleased()));
  std::fclose(record);
}

// Runs the program in `folder` and never returns: the program ends the
// process with its exit.
void RunSession(bool kept, const fs::path& folder, const fs::path& out) {
  record = std::fopen(out.c_str(), "w");
  if (!record) std::exit(2);
  PlatUseFakeClock(true);  // the real display's runs too
  PlatFakeClockSet(1000000);
  PlatSetHeadlessModes({{800, 600, 32, 60}, {1024, 768, 32, 60}});
  PlatKeepFrames(!kept ? PLAT_KEEP_NEVER : RealDisplay() ? PLAT_KEEP_AUTO : PLAT_KEEP_ALWAYS);
  PlatKeepLayers(kept);
  VidIdleKeepAll(!kept);
  PlatChangeDir(folder.string() + "/");
  steps = Session();
  waitFrames = steps[0].frames;
  PlatWatchFrames(Watch);
  FrameObserver = Script;
  std::atexit(WriteEnd);
  MainProgram();
  std::exit(1);
}

// ---- The comparison, in the test's own process ---------------------------

struct Frame {
  int step, w, h;
  std::string hash;
};
struct Record {
  std::vector<Frame> frames;
  int lastStep = -1, partlyRedrawn = 0;
  long long released = 0;
};

Record ReadRun(const fs::path& file) {
  Record run;
  std::ifstream in(file);
  std::string first;
  while (in >> first) {
    if (first == "end") {
      in >> run.lastStep >> run.partlyRedrawn >> run.released;
      break;
    }
    Frame f;
    in >> f.step >> f.w >> f.h >> f.hash;
    run.frames.push_back(f);
  }
  return run;
}

// A private copy of the run folder at 800 x 600, with none of a player's
// files.
void CopyRunFolder(const fs::path& to) {
  fs::create_directories(to);
  for (const char* part : {"Files", "Levels"}) fs::copy(fs::path(RunDir()) / part, to / part, fs::copy_options::recursive);
  for (const char* left : {"Files/Setup.ini", "Files/Debug.txt", "Files/003/nuscores.dat", "Files/003/divuza.dat"})
    fs::remove(to / left);
  std::ofstream(to / "Files" / "Setup.ini", std::ios::binary) << "[Graphics]\r\nWidth=800\r\nHeight=600\r\n";
}

}  // namespace

TEST(KeptSession, EveryFrameShowsThePixelsOfPlainDrawing) {
  GTEST_FLAG_SET(death_test_style, "fast");
  ScopedTempDir tmp;
  const fs::path root = tmp.path();
  Record runs[2];
  for (bool kept : {false, true}) {
    const fs::path folder = root / (kept ? "kept" : "plain"), out = root / (kept ? "kept.txt" : "plain.txt");
    CopyRunFolder(folder);
    EXPECT_EXIT(RunSession(kept, folder, out), ::testing::ExitedWithCode(0), "") << (kept ? "kept" : "plain");
    runs[kept] = ReadRun(out);
  }
  const Record& plain = runs[0];
  const Record& kept = runs[1];
  const int lastStep = static_cast<int>(Session().size()) - 1;
  EXPECT_EQ(plain.lastStep, lastStep);
  EXPECT_EQ(kept.lastStep, lastStep);
  ASSERT_EQ(kept.frames.size(), plain.frames.size());
  // The kept run did keep: frames redrawn in part, textures let go.
  EXPECT_GT(kept.partlyRedrawn, 100);
  EXPECT_GE(kept.released, 10);
  EXPECT_EQ(plain.released, 0);
  const std::vector<Step> names = Session();
  int differing = 0;
  for (size_t i = 0; i < plain.frames.size(); i++) {
    const Frame &p = plain.frames[i], &k = kept.frames[i];
    ASSERT_EQ(k.step, p.step) << "frame " << i;
    ASSERT_EQ(k.w, p.w) << "frame " << i;
    if (k.hash == p.hash) continue;
    if (++differing <= 10)
      ADD_FAILURE() << "frame " << i << " (" << names[p.step].what << ", " << p.w << " x " << p.h
                    << ") differs from plain drawing";
  }
  EXPECT_EQ(differing, 0) << "of " << plain.frames.size() << " frames";
  // The window changed size (offscreen also back to the first; Xvfb's one
  // mode gives a single other size).
  std::vector<int> widths;
  for (const Frame& f : plain.frames)
    if (widths.empty() || widths.back() != f.w) widths.push_back(f.w);
  EXPECT_GE(widths.size(), RealDisplay() ? 2u : 3u);
}
