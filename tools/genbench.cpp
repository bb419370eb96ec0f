// Benchmark: the wall time of the level editor's world generation (J with P)
// and pack generation (W with G), file writes included, against the 33.3 ms
// a frame may take at 30 frames per second.
//
//   genbench [runs] [--save FILE]
//
// Works on a scratch copy of the template pack in a temporary folder laid
// out like the run folder, never on a player's packs. --save copies the last
// generated pack to FILE (for the level checker). Not a test: it only
// reports.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "game/game.h"
#include "game/generator.h"
#include "game/packs.h"
#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/files.h"

namespace {

constexpr double FrameBudgetMs = 1000.0 / 30.0;

double TimeMs(int32_t first, int32_t last, int runs) {
  const auto t0 = std::chrono::steady_clock::now();
  for (int i = 0; i < runs; i++) GenerateLevels(first, last);
  const std::chrono::duration<double, std::milli> d = std::chrono::steady_clock::now() - t0;
  return d.count() / runs;
}

}  // namespace

int main(int argc, char** argv) {
  int runs = 5;
  std::string save;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    if (a == "--save" && i + 1 < argc) {
      save = argv[++i];
    } else if (std::atoi(a.c_str()) > 0) {
      runs = std::atoi(a.c_str());
    } else {
      std::fprintf(stderr, "usage: genbench [runs] [--save FILE]\n");
      return 2;
    }
  }
  const std::string here = PlatCurrentDir();
  PlatUseHeadless(true);
  PlatFakeClockTick(1);
  std::string blank;
  if (!PlatReadFile(PlatExeDir() + "/Files/003/blank.txt", blank)) {
    std::fprintf(stderr, "genbench: no template pack beside the program\n");
    return 1;
  }
  namespace fs = std::filesystem;
  const fs::path root = fs::temp_directory_path() / ("pelmora-genbench-" + std::to_string(std::rand()));
  fs::create_directories(root / "Levels");
  fs::create_directories(root / "Files" / "003");
  PlatChangeDir((root / "Files" / "003").string() + "/");
  PlatAtomicWrite(PackPath(WorkingPackName), blank);
  thispack = WorkingPackName;

  level = 13;
  const double world = TimeMs(11, 15, runs * 4);
  const double pack = TimeMs(1, 100, runs);
  std::printf("world generation (5 levels):  %8.2f ms  (%.0f%% of a frame)\n", world,
              100.0 * world / FrameBudgetMs);
  std::printf("pack generation (100 levels): %8.2f ms  (%.0f%% of a frame)\n", pack,
              100.0 * pack / FrameBudgetMs);

  std::string made;
  const bool kept = save.empty() || PlatReadFile(PackPath(WorkingPackName), made);
  PlatChangeDir(here);
  fs::remove_all(root);
  if (!save.empty() && !(kept && PlatAtomicWrite(save, made))) {
    std::fprintf(stderr, "genbench: cannot save the pack to %s\n", save.c_str());
    return 1;
  }
  return 0;
}
