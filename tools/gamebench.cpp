// Benchmark: the CPU time of one game frame (logic and drawing, with the
// buffer flip but without the end-of-frame wait) on a busy level, as a share
// of the 33.3 ms a frame may take at 30 frames per second.
//
//   gamebench              the real display (the accelerated renderer; run
//                          it under Xvfb or on a desktop)
//   gamebench --software   the offscreen software renderer
//
// Run from the run folder (beside Files/ and Levels/). Not a test: it only
// reports.
#include <chrono>
#include <cstdio>
#include <ctime>
#include <string>

#include "app/startup.h"
#include "framework/draw.h"
#include "framework/state.h"
#include "game/game.h"
#include "game/level.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/video.h"

namespace {

// Every kind once, then more of the busiest ones (spoked wheels, flails).
const std::string BusyLevel =
    "1340" "2340" "3340" "4340" "5340" "6340" "7340" "8340" "9340" "A340" "B340" "C340" "D340"
    "E340" "F340" "G340" "H340" "I340" "J340" "K340" "L340" "M340" "N340" "G260" "3440" "G180";

constexpr int WarmUp = 30;
constexpr int Frames = 300;
constexpr double FrameBudgetMs = 1000.0 / 30.0;

}  // namespace

int main(int argc, char** argv) {
  const bool software = argc > 1 && std::string(argv[1]) == "--software";
  PlatUseHeadless(software);
  PlatChangeDir(PlatExeDir());
  RunStartup();

  // A game in play on level 50, set up in place so no pack file is needed or
  // touched; the sheep stands at its start, so nothing ends the level.
  GameMode = 1;
  InGame = 1;
  lives = 3;
  score = endcode = endwait = world = walklatch = jumplatch = reload = edited = 0;
  thispack = "WIP";
  scrx = static_cast<float>(VScrw / 2 - 480);
  level = 50;
  levdat = PadLevel(BusyLevel);
  GetLevel(levdat);

  for (int i = 0; i < WarmUp; i++) {
    GameFrameBody();
    PlatFlip(0);
  }
  const std::clock_t cpu0 = std::clock();
  const auto wall0 = std::chrono::steady_clock::now();
  for (int i = 0; i < Frames; i++) {
    GameFrameBody();
    PlatFlip(0);
  }
  const double cpuMs = 1000.0 * static_cast<double>(std::clock() - cpu0) / CLOCKS_PER_SEC / Frames;
  const double wallMs =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wall0).count() /
      Frames;

  std::printf("renderer        : %s\n", software ? "software (offscreen)" : "accelerated (display)");
  std::printf("virtual screen  : %d x %d, display %d x %d\n", VScrw, VScrh, PlatDisplayWidth(),
              PlatDisplayHeight());
  std::printf("frames measured : %d (after %d warm-up frames), level of %d obstacles\n", Frames, WarmUp,
              static_cast<int>(BusyLevel.size() / 4));
  std::printf("CPU per frame   : %.3f ms = %.1f%% of %.1f ms\n", cpuMs, 100.0 * cpuMs / FrameBudgetMs,
              FrameBudgetMs);
  std::printf("wall per frame  : %.3f ms = %.1f%% of %.1f ms\n", wallMs, 100.0 * wallMs / FrameBudgetMs,
              FrameBudgetMs);
  return 0;
}
