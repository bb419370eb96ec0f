// levelcheck: plays every level of a level pack headless through the game's
// own frame steps and prints a table: whether it can be finished without a
// hit, the fewest frames to its end, and the narrowest timing window on its
// easiest route.
//
//   levelcheck [pack file] [--level N] [--strict] [--bench] [--route] [--jobs N]
//
// Without a file it checks the built-in pack in the Levels folder beside the
// program. --level checks one level (1 to 100). --strict also applies the
// rules the built-in pack keeps (every level present and finishable, no
// jump needed before level 21, no window under 3 frames) and ends with
// status 1 when one is broken. --bench reports the time taken. --route
// prints the easiest route of each level as runs of inputs. --jobs sets how
// many levels are checked at once, each in a worker process of its own
// (default: one per processor core; 1 checks them here one by one); the
// table is the same whatever the number.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "framework/state.h"
#include "framework/tables.h"
#include "game/levelcheck.h"
#include "game/packs.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/workers.h"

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

// What the table shows for level L: its row, with the broken rule under
// --strict and the route under --route. The first character is 'F' when
// the level breaks a rule, else '.'.
std::string LevelLines(const std::string& pack, int32_t L, bool strict, bool routes) {
  const LevelCheckResult r = CheckPackLevel(pack, L);
  std::string row = CheckTableRow(r);
  const std::string broken = Broken(r);
  const bool failed = strict && !broken.empty();
  if (failed) row += "  <- " + broken;
  std::string out = (failed ? "F" : ".") + row + "\n";
  if (routes && r.solvable) out += "        " + RouteText(r.route) + "\n";
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string file;
  int32_t only = 0;
  bool strict = false, bench = false, routes = false;
  int jobs = PlatCoreCount();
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
    } else if (a == "--jobs" && i + 1 < argc) {
      jobs = std::atoi(argv[++i]);
      if (jobs < 1) {
        std::fprintf(stderr, "levelcheck: --jobs takes 1 or more\n");
        return 2;
      }
    } else if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr,
                   "usage: levelcheck [pack file] [--level N] [--strict] [--bench] [--route] [--jobs N]\n");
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
  const int32_t first = only ? only : 1, last = only ? only : 100;
  // The later levels take longest: they go first, so that no long one is
  // left running alone at the end. Rows come back in any order and are
  // printed in level order.
  std::map<int32_t, std::string> waiting;
  int32_t printed = first;
  PlatRunInWorkers(
      last - first + 1, jobs, [&](int i) { return LevelLines(bytes, last - i, strict, routes); },
      [&](int i, const std::string& lines) {
        waiting[last - i] = lines;
        for (auto it = waiting.find(printed); it != waiting.end(); it = waiting.find(printed)) {
          if (!it->second.empty() && it->second[0] == 'F') failures++;
          std::fputs(it->second.c_str() + 1, stdout);
          std::fflush(stdout);
          waiting.erase(it);
          printed++;
        }
      });
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (bench) std::printf("checked in %.2f s with %d job(s)\n", seconds, jobs);
  if (strict) std::printf("%d level(s) break the pack rules\n", failures);
  return failures > 0 ? 1 : 0;
}
