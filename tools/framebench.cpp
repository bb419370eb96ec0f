// Benchmark of the end-of-frame service and of the display set-up on the
// headless backend: the CPU time of one fps call without its pacing sleeps,
// and of one full display set-up (mode list, display, shared and game media,
// engine test). It runs on a private copy of the run folder beside the
// program and prints one line per figure.
#include <chrono>
#include <cstdio>
#include <ctime>

#include "framework/debuglog.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/gradient.h"
#include "framework/helpers.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/video.h"
#include "tools/benchrun.h"

namespace {
double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Average CPU milliseconds of `runs` calls of f.
template <typename F>
double Measure(int runs, F f) {
  const double start = CpuMs();
  for (int i = 0; i < runs; i++) f();
  return (CpuMs() - start) / runs;
}
}  // namespace

int main() {
  PlatUseHeadless(true);  // the fake clock: the pacing sleeps cost nothing
  bench::EnterPrivateRunFolder();
  PlatChangeDir("Files/");
  DebugOpen("Debug.txt");
  PlatChangeDir(GameFolder());
  SetControlAndSettingsDefaults();
  LastFrame = MMillisecs();

  const double setUp = Measure(1, [] { ChangeRes(); });
  const double later = Measure(2, [] { ChangeRes(); });
  std::printf("display set-up, first: %.1f ms CPU\n", setUp);
  std::printf("display set-up, later: %.1f ms CPU\n", later);

  DebugMode = 0;
  const double plain = Measure(300, [] { fps(60, 0, 0); });
  std::printf("fps, overlay off: %.3f ms CPU per call\n", plain);
  DebugMode = 1;
  const double overlay = Measure(300, [] { fps(60, 0, 1); });
  std::printf("fps, overlay and pointer on: %.3f ms CPU per call\n", overlay);
  const double frame = Measure(100, [] {
    CLS3d(1);
    AddGradient();
  });
  std::printf("frame backdrop alone (CLS3d + AddGradient): %.3f ms CPU\n", frame);

  DebugClose();
  return 0;
}
