// levelcheck: plays every level of a level pack headless through the game's
// own frame steps and prints a table: whether it can be finished without a
// hit, the fewest frames to its end, and the narrowest timing window on its
// easiest route.
//
//   levelcheck [pack file] [--level N] [--strict] [--bench] [--route]
//
// Without a file it checks the built-in pack in the Levels folder beside the
// program. --level checks one level (1 to 100). --strict also applies the
// rules the built-in pack keeps (every level present and finishable, no
// jump needed before level 21, no window under 3 frames) and ends with
// status 1 when one is broken. --bench reports the time taken. --route
// prints the easiest route of each level as runs of inputs.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "framework/state.h"
#include "framework/tables.h"
#include "game/levelcheck.h"
#include "game/packs.h"
#include "platform/backend.h"
#include "platform/files.h"

namespace {

constexpr int32_t FairWindow = 3;

std::string RouteText(const std::vector<uint8_t>& route) {
  static const char* names[4] = {"idle", "walk", "jump", "jump+walk"};
  std::string out;
  for (size_t i = 0; i < route.size();) {
    size_t j = i;
    while (j < route.size() && route[j] == route[i]) j++;
    out += (out.empty() ? "" : ", ") + std::string(names[route[i]]) + " " + std::to_string(j - i);
    i = j;
  }
  return out;
}

// The rule a level of the built-in pack breaks, or "" when it keeps them all.
std::string Broken(const LevelCheckResult& r) {
  if (!r.present) return "no level line";
  if (!r.solvable) return r.exhausted ? "search too big" : "cannot be finished";
  if (r.level <= 20 && r.jumps) return "needs a jump before level 21";
  if (r.window < FairWindow) return "timing window under " + std::to_string(FairWindow) + " frames";
  return "";
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  int32_t only = 0;
  bool strict = false, bench = false, routes = false;
  for (int i = 1; i < argc; i++) {
    const std::string a = argv[i];
    if (a == "--strict") {
      strict = true;
    } else if (a == "--bench") {
      bench = true;
    } else if (a == "--route") {
      routes = true;
    } else if (a == "--level" && i + 1 < argc) {
      only = std::atoi(argv[++i]);
      if (only < 1 || only > 100) {
        std::fprintf(stderr, "levelcheck: --level takes 1 to 100\n");
        return 2;
      }
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: levelcheck [pack file] [--level N] [--strict] [--bench] [--route]\n");
      return 2;
    } else {
      file = a;
    }
  }
  PlatUseHeadless(true);
  SetControlAndSettingsDefaults();
  if (file.empty()) file = PlatExeDir() + "/Levels/" + GameName1 + ".txt";
  std::string bytes;
  if (!PlatReadFile(file, bytes)) {
    std::fprintf(stderr, "levelcheck: cannot read %s (%s)\n", file.c_str(), PlatLastFileError().c_str());
    return 2;
  }
  std::printf("%s\n%s\n", file.c_str(), CheckTableHeader().c_str());
  const auto start = std::chrono::steady_clock::now();
  int32_t failures = 0;
  for (int32_t L = only ? only : 1; L <= (only ? only : 100); L++) {
    const LevelCheckResult r = CheckPackLevel(bytes, L);
    std::string row = CheckTableRow(r);
    const std::string broken = Broken(r);
    if (strict && !broken.empty()) {
      row += "  <- " + broken;
      failures++;
    }
    std::printf("%s\n", row.c_str());
    if (routes && r.solvable) std::printf("        %s\n", RouteText(r.route).c_str());
    std::fflush(stdout);
  }
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (bench) std::printf("checked in %.2f s\n", seconds);
  if (strict) std::printf("%d level(s) break the pack rules\n", failures);
  return failures > 0 ? 1 : 0;
}
