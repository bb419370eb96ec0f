// Benchmark of the running game at the default 800 x 600 window:
// - the time from the start of the set-up to the title's first frame;
// - the CPU time of a title frame and of a game frame (update, draw and
//   present, without the end-of-frame wait) on a busy level, as a share of
//   the 33.3 ms a frame may take at 30 frames per second;
// - resident memory on the title and after play (and the most it reached);
// - with --pace S: S seconds of paced play (whole frames through the
//   end-of-frame service), the median and 99th percentile of the time from
//   one present to the next, then resident memory again.
//
//   gamebench [--software] [--whole] [--pace S] [--shot FILE]
//
// --whole draws every frame whole, as the game did before it redrew only
// what changed (the figures to compare with).
// Without --software it runs on the real display with the accelerated
// renderer (under Xvfb or on a desktop); --software uses the offscreen
// software renderer and the fake clock, so the start-up and pacing figures
// mean nothing there. It runs on a private copy of the run folder beside the
// program and reports the load average, as the figures depend on it. Not a
// test: it only reports. --shot saves the last measured game frame as a PNG
// file, to compare what two builds draw.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/title.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/helpers.h"
#include "framework/state.h"
#include "framework/wrap.h"
#include "game/game.h"
#include "game/level.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/video.h"
#include "tools/benchrun.h"

namespace {

// Every kind once, then more of the busiest ones (spoked wheels, flails).
const std::string BusyLevel =
    "1340" "2340" "3340" "4340" "5340" "6340" "7340" "8340" "9340" "A340" "B340" "C340" "D340"
    "E340" "F340" "G340" "H340" "I340" "J340" "K340" "L340" "M340" "N340" "G260" "3440" "G180";

constexpr int WarmUp = 30;
// Game frames measured: some 5 seconds of them, as a shorter run's figure
// varies with what else the machine does at the time.
constexpr int Frames = 1200;
constexpr int TitleFrames = 150;
constexpr double FrameBudgetMs = 1000.0 / 30.0;

using Clock = std::chrono::steady_clock;

double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }
double MsAfter(Clock::time_point t) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t).count();
}

void Report(const char* what, double cpuMs) {
  std::printf("%-22s: %.3f ms CPU = %.1f%% of %.1f ms\n", what, cpuMs, 100.0 * cpuMs / FrameBudgetMs,
              FrameBudgetMs);
}

// A game in play on level 50, set up in place so no pack file is needed or
// touched; the sheep stands at its start, so nothing ends the level.
void StartBusyGame() {
  GameMode = 1;
  InGame = 1;
  lives = 3;
  score = endcode = endwait = world = walklatch = jumplatch = reload = edited = 0;
  thispack = "WIP";
  scrx = static_cast<float>(VScrw / 2 - 480);
  level = 50;
  levdat = PadLevel(BusyLevel);
  GetLevel(levdat);
}

// Present-to-present intervals of paced frames.
std::vector<double> intervals;
Clock::time_point lastPresent;
void NotePresent() {
  const Clock::time_point now = Clock::now();
  intervals.push_back(std::chrono::duration<double, std::milli>(now - lastPresent).count());
  lastPresent = now;
}

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  bool software = false;
  double paceSeconds = 0;
  std::string shot;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    if (a == "--software") {
      software = true;
    } else if (a == "--whole") {
      PlatKeepFrames(PLAT_KEEP_NEVER);
    } else if (a == "--pace" && i + 1 < argc) {
      paceSeconds = std::atof(argv[++i]);
    } else if (a == "--shot" && i + 1 < argc) {
      shot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: gamebench [--software] [--whole] [--pace SECONDS] [--shot FILE]\n");
      return 2;
    }
  }
  PlatUseHeadless(software);
  if (!shot.empty() && shot[0] != '/') shot = PlatCurrentDir() + shot;
  const std::string folder = bench::EnterPrivateRunFolder();
  std::printf("load average    : %s (at start)\n", bench::LoadAverage().c_str());

  const Clock::time_point setUp = Clock::now();
  RunStartup();
  const int32_t setUpMs = MsSince(MMillisecs(), SetupStarted);
  TitleResetState();
  TitleEnter();
  TitleFrame();
  const double firstTitleMs = MsAfter(setUp);
  const int32_t firstTitleSetUpMs = MsSince(MMillisecs(), SetupStarted);
  for (int i = 1; i < WarmUp; i++) TitleFrame();
  double cpu0 = CpuMs();
  int64_t redrawn = 0;
  for (int i = 0; i < TitleFrames; i++) {
    TitleFrame();
    redrawn += PlatRedrawnPixels();
  }
  const double titleCpu = (CpuMs() - cpu0) / TitleFrames;
  const double titleRedrawn = static_cast<double>(redrawn) / TitleFrames;
  const double titleRss = bench::ResidentMB();

  StartBusyGame();
  for (int i = 0; i < WarmUp; i++) {
    GameFrameBody();
    PlatFlip(0);
  }
  cpu0 = CpuMs();
  redrawn = 0;
  const Clock::time_point wall0 = Clock::now();
  for (int i = 0; i < Frames; i++) {
    GameFrameBody();
    if (i == Frames - 1 && !shot.empty()) {
      const int pm = PlatGrabPixmap(0, 0, PlatDisplayWidth(), PlatDisplayHeight());
      PlatSavePixmapPNG(pm, shot);
      PlatFreePixmap(pm);
    }
    PlatFlip(0);
    redrawn += PlatRedrawnPixels();
  }
  const double gameCpu = (CpuMs() - cpu0) / Frames;
  const double gameRedrawn = static_cast<double>(redrawn) / Frames;
  const double gameWall = MsAfter(wall0) / Frames;

  std::printf("renderer        : %s\n", software ? "software (offscreen)" : "accelerated (display)");
  std::printf("virtual screen  : %d x %d, display %d x %d\n", VScrw, VScrh, PlatDisplayWidth(),
              PlatDisplayHeight());
  std::printf("run folder      : private copy in %s\n", folder.c_str());
  if (!software)
    std::printf("set-up to title : %d ms from the display set-up (%.0f ms from the start-up) to the first title frame\n",
                firstTitleSetUpMs, firstTitleMs);
  if (!software)
    std::printf("                  (the set-up and its wait ended after %d ms, the first title frame took %d ms more)\n",
                setUpMs, firstTitleSetUpMs - setUpMs);
  Report("title frame", titleCpu);
  Report("game frame", gameCpu);
  const double screen = static_cast<double>(PlatDisplayWidth()) * PlatDisplayHeight();
  if (titleRedrawn + gameRedrawn > 0)
    std::printf("drawn again     : %.1f%% of the window a title frame, %.1f%% a game frame (the rest kept)\n",
                100 * titleRedrawn / screen, 100 * gameRedrawn / screen);
  else
    std::printf("drawn again     : every frame whole\n");
  std::printf("%-22s: %.3f ms wall (%d frames of a level of %d obstacles)\n", "game frame", gameWall,
              Frames, static_cast<int>(BusyLevel.size() / 4));
  std::printf("resident memory : %.1f MB on the title\n", titleRss);

  if (paceSeconds > 0) {
    StartBusyGame();
    FrameObserver = NotePresent;
    lastPresent = Clock::now();
    const Clock::time_point start = Clock::now();
    while (MsAfter(start) < paceSeconds * 1000.0) GameFrame();
    FrameObserver = nullptr;
    intervals.erase(intervals.begin());  // from the set-up, not a frame
    std::printf("paced play      : %zu frames in %.0f s: median %.2f ms, p99 %.2f ms, max %.2f ms\n",
                intervals.size(), paceSeconds, Percentile(intervals, 0.5), Percentile(intervals, 0.99),
                Percentile(intervals, 1.0));
    std::printf("resident memory : %.1f MB after play (the most it ever held: %.1f MB)\n", bench::ResidentMB(),
                bench::PeakResidentMB());
  }
  std::printf("load average    : %s (at end)\n", bench::LoadAverage().c_str());
  std::fflush(stdout);
  return 0;
}
