#include "game/levelcheck.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <unordered_map>

#include "framework/controls.h"
#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/globals.h"
#include "framework/random.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "game/field.h"
#include "game/game.h"
#include "game/level.h"
#include "game/levelend.h"
#include "game/obstacles.h"
#include "game/packs.h"
#include "game/sheep.h"
#include "platform/files.h"
#include "platform/input.h"

namespace {

// The key the checker holds down for the whole check; a control is held by
// binding it to this key and released by unbinding it. Nothing in a game
// frame reads this key itself.
constexpr int32_t HeldKey = 65;

// Columns of Grid a game frame reads and writes.
constexpr int32_t GridUsed = 30 * GridFields;

// Search limits: frames searched past the first finish, the longest level
// searched, and the number of game states kept.
constexpr int32_t MarginFrames = 120;
// States more than this many frames behind a sheep that has walked without
// stopping are not searched; the limit doubles while a level stays unsolved.
// Searching jumps multiplies the states by the frames of a jump, so that
// search starts closer.
constexpr int32_t FirstLagLimit = 60;
constexpr int32_t FirstJumpLagLimit = 30;
constexpr int32_t LongestLevel = 1500;
constexpr size_t StateLimit = 1200000;
// A route on foot with a window at least this wide is not bettered by
// searching jumps as well.
constexpr int32_t EasyWindow = 6;
// The lag limit stops doubling here.
constexpr int32_t LastLagLimit = 480;
// Frames of pay-out followed after a finish before it is given up as stuck.
constexpr int32_t PayoutLimit = 400;

// Everything a game frame reads or writes that decides where the sheep and
// the obstacles go.
struct Snap {
  int32_t grid[GridUsed];
  float px, py, pjsin, ang;
  int32_t pshow, sheephit, bonus, endwait, walklatch, jumplatch;
  int32_t score, lives, world, reload, level, random;
  float walkStep;
};

void Save(Snap& s) {
  std::memcpy(s.grid, Grid, sizeof(s.grid));
  s.px = px;
  s.py = py;
  s.pjsin = pjsin;
  s.ang = ang;
  s.pshow = pshow;
  s.sheephit = sheephit;
  s.bonus = bonus;
  s.endwait = endwait;
  s.walklatch = walklatch;
  s.jumplatch = jumplatch;
  s.score = score;
  s.lives = lives;
  s.world = world;
  s.reload = reload;
  s.level = level;
  s.random = RandomState;
  s.walkStep = walkStep;
}

void Load(const Snap& s) {
  std::memcpy(Grid, s.grid, sizeof(s.grid));
  px = s.px;
  py = s.py;
  pjsin = s.pjsin;
  ang = s.ang;
  pshow = s.pshow;
  sheephit = s.sheephit;
  bonus = s.bonus;
  endwait = s.endwait;
  walklatch = s.walklatch;
  jumplatch = s.jumplatch;
  score = s.score;
  lives = s.lives;
  world = s.world;
  reload = s.reload;
  level = s.level;
  RandomState = s.random;
  walkStep = s.walkStep;
}

// Identity of a state for merging: what decides the rest of the level. The
// walk animation, the frame counter, the bonus and the generator only decide
// what is drawn and heard.
uint64_t StateKey() {
  uint64_t h = 1469598103934665603ull;
  auto mix = [&h](uint32_t v) {
    h ^= v;
    h *= 1099511628211ull;
    h ^= h >> 29;
  };
  uint32_t bits;
  std::memcpy(&bits, &px, 4);
  mix(bits);
  std::memcpy(&bits, &pjsin, 4);
  mix(bits);
  std::memcpy(&bits, &py, 4);
  mix(bits);
  mix(static_cast<uint32_t>(walklatch * 4 + jumplatch * 2 + (endwait != 0)));
  // Only the phase, speed and latch of a record change in play.
  for (int32_t i = 0; i < GridUsed; i += GridFields) {
    mix(static_cast<uint32_t>(Grid[i + GPhase]));
    mix(static_cast<uint32_t>(Grid[i + GSpeed]));
    mix(static_cast<uint32_t>(Grid[i + GLatch]));
  }
  return h;
}

// What the checker changes to check, kept to be put back.
struct Saved {
  int32_t keys[3];
  int32_t skip, frameSkip, mode, inGame, upto;
  void (*drawHook)(const ObstacleDraw&);
  void (*soundHook)(const ObstacleSound&);
  Snap game;
  std::string levdat;
};
Saved saved;
int32_t checking = 0;

void NoDraw(const ObstacleDraw&) {}
void NoSound(const ObstacleSound&) {}

bool Walks(uint8_t in) { return (in & InWalk) != 0; }
bool Jumps(uint8_t in) { return (in & InJump) != 0; }

// Loads the level string as level L, as a level change in play leaves it.
void StartLevel(const std::string& text, int32_t L) {
  level = L;
  levdat = PadLevel(text);
  GetLevel(levdat);
  world = (L + 4) / 5;
  walkStep = 0.0f;
  walklatch = 1;
  jumplatch = 0;
  endwait = 0;
  reload = 0;
  edited = 0;
  lives = 3;
  score = 0;
}

// After the sheep has crossed the left edge: idle frames until the pay-out
// is over. True when no hit comes first.
bool PayoutSafe() {
  HoldInput(InIdle);
  for (int32_t i = 0; i < PayoutLimit; i++) {
    if (sheephit != 0) return false;
    if (endwait != 0) return true;
    CheckerFrame();
  }
  return false;
}

constexpr int32_t Dead = -1;
constexpr int32_t Finish = -2;
constexpr int32_t Off = -3;  // input not offered in this state

struct Node {
  int32_t child[4];
  int32_t parent[2];  // the node that led here by holding idle / walk
};

// Per event kind: held input p (idle, walk) changed to input a.
constexpr int32_t EventKinds = 8;
int32_t EventIndex(int32_t p, int32_t a) { return p * 4 + a; }

struct Search {
  std::vector<Node> nodes;
  std::vector<int32_t> layer;  // first node of each frame, plus the end
  int32_t firstFinish = 0;
  bool exhausted = false;
  bool pruned = false;
};

void Explore(Search& s, int32_t L, int32_t lagLimit, bool jumps) {
  const int32_t inputs = jumps ? 4 : 2;
  const float step = (L + 4) / 5 >= 19 ? 1.4f : 2.5f;
  std::vector<Snap> now(1), next;
  Save(now[0]);
  s.nodes.push_back({{Off, Off, Off, Off}, {Dead, Dead}});
  s.layer = {0, 1};
  std::unordered_map<uint64_t, int32_t> seen;
  int32_t horizon = LongestLevel;
  for (int32_t t = 0; t < horizon; t++) {
    const int32_t first = s.layer[t], count = s.layer[t + 1] - first;
    if (count == 0) break;
    next.clear();
    seen.clear();
    for (int32_t i = 0; i < count; i++) {
      const Snap& from = now[i];
      for (int32_t in = 0; in < inputs; in++) {
        // A jump is offered only where it would start one.
        if (Jumps(in) && (from.pjsin != 0.0f || from.jumplatch != 0 || !(from.px > 0.0f))) continue;
        Load(from);
        HoldInput(static_cast<uint8_t>(in));
        CheckerFrame();
        int32_t result;
        if (sheephit != 0) {
          result = Dead;
        } else if (px < 0.0f) {
          result = PayoutSafe() ? Finish : Dead;
          if (result == Finish && s.firstFinish == 0) {
            s.firstFinish = t + 1;
            horizon = std::min(horizon, t + 1 + MarginFrames);
          }
        } else if (static_cast<float>(t + 1) - (StartX - px) / step > static_cast<float>(lagLimit)) {
          result = Dead;
          s.pruned = true;
        } else {
          const uint64_t key = StateKey();
          auto it = seen.find(key);
          if (it == seen.end()) {
            result = static_cast<int32_t>(s.nodes.size());
            seen.emplace(key, result);
            s.nodes.push_back({{Off, Off, Off, Off}, {Dead, Dead}});
            next.emplace_back();
            Save(next.back());
          } else {
            result = it->second;
          }
          if (!Jumps(in) && s.nodes[result].parent[in] == Dead) s.nodes[result].parent[in] = first + i;
        }
        s.nodes[first + i].child[in] = result;
      }
    }
    s.layer.push_back(static_cast<int32_t>(s.nodes.size()));
    now.swap(next);
    if (s.nodes.size() > StateLimit) {
      s.exhausted = true;
      break;
    }
  }
  // Nodes of the last frame searched are left unexpanded: they count as lost.
}

// Easiest route: per node and held input, the widest narrowest window over
// the rest of the level, and the choice that gives it.
void EasiestRoute(const Search& s, LevelCheckResult& r) {
  const int32_t n = static_cast<int32_t>(s.nodes.size());
  std::vector<uint8_t> win(n, 0);
  auto wins = [&](int32_t c) { return c == Finish || (c >= 0 && win[c]); };
  for (int32_t i = n - 1; i >= 0; i--)
    for (int32_t in = 0; in < 4; in++)
      if (wins(s.nodes[i].child[in])) win[i] = 1;
  if (!win[0]) return;
  r.solvable = true;

  // Runs of frames, along a held input, in which a change to another input
  // still wins: counted backwards from each node (left) and forwards (right).
  std::vector<uint8_t> left(static_cast<size_t>(n) * EventKinds, 0), right(left.size(), 0);
  for (int32_t i = 0; i < n; i++) {
    for (int32_t p = 0; p < 2; p++) {
      for (int32_t a = 0; a < 4; a++) {
        if (a == p || !wins(s.nodes[i].child[a])) continue;
        const int32_t par = s.nodes[i].parent[p];
        const int32_t before = par >= 0 ? left[static_cast<size_t>(par) * EventKinds + EventIndex(p, a)] : 0;
        left[static_cast<size_t>(i) * EventKinds + EventIndex(p, a)] =
            static_cast<uint8_t>(std::min(before + 1, WindowCap));
      }
    }
  }
  std::vector<uint8_t> best(static_cast<size_t>(n) * 2, 0), choice(best.size(), 0);
  std::vector<int32_t> togo(best.size(), 0);
  for (int32_t i = n - 1; i >= 0; i--) {
    const Node& node = s.nodes[i];
    for (int32_t p = 0; p < 2; p++) {
      for (int32_t a = 0; a < 4; a++) {
        if (a == p || !wins(node.child[a])) continue;
        const int32_t c = node.child[p];
        const int32_t after = c >= 0 ? right[static_cast<size_t>(c) * EventKinds + EventIndex(p, a)] : 0;
        right[static_cast<size_t>(i) * EventKinds + EventIndex(p, a)] =
            static_cast<uint8_t>(std::min(after + 1, WindowCap));
      }
    }
    if (!win[i]) continue;
    for (int32_t p = 0; p < 2; p++) {
      int32_t bestValue = -1, bestTogo = 0, bestIn = 0;
      for (int32_t a = 0; a < 4; a++) {
        const int32_t c = node.child[a];
        if (!wins(c)) continue;
        const int32_t held = Walks(static_cast<uint8_t>(a)) ? 1 : 0;
        int32_t value = c == Finish ? WindowCap : best[static_cast<size_t>(c) * 2 + held];
        const int32_t frames = c == Finish ? 1 : 1 + togo[static_cast<size_t>(c) * 2 + held];
        if (a != p) {
          const size_t e = static_cast<size_t>(i) * EventKinds + EventIndex(p, a);
          value = std::min(value, std::min(left[e] + right[e] - 1, WindowCap));
        }
        if (value > bestValue || (value == bestValue && frames < bestTogo)) {
          bestValue = value;
          bestTogo = frames;
          bestIn = a;
        }
      }
      best[static_cast<size_t>(i) * 2 + p] = static_cast<uint8_t>(bestValue);
      togo[static_cast<size_t>(i) * 2 + p] = bestTogo;
      choice[static_cast<size_t>(i) * 2 + p] = static_cast<uint8_t>(bestIn);
    }
  }
  r.window = best[0];
  int32_t at = 0, held = 0;
  while (at >= 0) {
    const uint8_t in = choice[static_cast<size_t>(at) * 2 + held];
    r.route.push_back(in);
    if (Jumps(in)) r.jumps = true;
    held = Walks(in) ? 1 : 0;
    at = s.nodes[at].child[in];
  }
}

std::string KindsOf(const std::string& text, int32_t& count) {
  const std::string padded = PadLevel(text);
  bool used[256] = {};
  count = 0;
  for (int32_t c = 0; c <= 25; c++) {
    const unsigned char k = static_cast<unsigned char>(padded[4 * c]);
    if (k <= 36) continue;
    used[k] = true;
    count++;
  }
  std::string kinds;
  auto kindOf = [](int32_t ch) { return ch > 64 ? ch - 55 : ch - 48; };
  std::vector<int32_t> chars;
  for (int32_t ch = 37; ch < 256; ch++)
    if (used[ch]) chars.push_back(ch);
  std::stable_sort(chars.begin(), chars.end(),
                   [&](int32_t a, int32_t b) { return kindOf(a) < kindOf(b); });
  for (int32_t ch : chars) kinds += static_cast<char>(ch);
  return kinds;
}

}  // namespace

void CheckerFrame() {
  FrameHead();
  ObstacleSweep();
  HitSequenceStep();
  WorldStep();
  SheepHeight();
  DrawSheep();
  WalkSheep();
  JumpStep();
  WindStep();
  LevelEndStep();
}

void HoldInput(uint8_t input) {
  KeyV[WalkControl] = Walks(input) ? HeldKey : 0;
  KeyV[JumpControl] = Jumps(input) ? HeldKey : 0;
  KeyV[JumpControl2] = 0;
}

void BeginChecking() {
  if (checking++ > 0) return;
  saved.keys[0] = KeyV[WalkControl];
  saved.keys[1] = KeyV[JumpControl];
  saved.keys[2] = KeyV[JumpControl2];
  saved.skip = SkipDraw;
  saved.frameSkip = Options[7];
  saved.mode = GameMode;
  saved.inGame = InGame;
  saved.upto = upto;
  saved.drawHook = ObstacleDrawHook;
  saved.soundHook = ObstacleSoundHook;
  Save(saved.game);
  saved.levdat = levdat;
  // A skipped frame makes no image draws; the obstacles draw and sound to
  // hooks that drop everything.
  SkipDraw = 1;
  Options[7] = 1;
  ObstacleDrawHook = NoDraw;
  ObstacleSoundHook = NoSound;
  GameMode = 1;
  InGame = 1;
  PlatScriptKey(HeldKey, true);
  HoldInput(InIdle);
}

void EndChecking() {
  if (checking == 0 || --checking > 0) return;
  PlatScriptKey(HeldKey, false);
  PlatKeyDown(HeldKey);  // takes the release in
  KeyV[WalkControl] = saved.keys[0];
  KeyV[JumpControl] = saved.keys[1];
  KeyV[JumpControl2] = saved.keys[2];
  SkipDraw = saved.skip;
  Options[7] = saved.frameSkip;
  GameMode = saved.mode;
  InGame = saved.inGame;
  upto = saved.upto;
  ObstacleDrawHook = saved.drawHook;
  ObstacleSoundHook = saved.soundHook;
  Load(saved.game);
  levdat = saved.levdat;
  comments.clear();
}

LevelCheckResult CheckLevelText(const std::string& text, int32_t L) {
  LevelCheckResult r;
  r.level = L;
  r.present = true;
  r.text = text;
  r.kinds = KindsOf(text, r.obstacles);
  BeginChecking();
  // On foot first; with jumps (from level 21) when that gives no easy route.
  for (int32_t pass = 0; pass < (L > 20 ? 2 : 1); pass++) {
    if (pass == 1 && r.solvable && r.window >= EasyWindow) break;
    Search s;
    for (int32_t lag = pass == 0 ? FirstLagLimit : FirstJumpLagLimit;; lag *= 2) {
      s = Search();
      StartLevel(text, L);
      Explore(s, L, lag, pass == 1);
      if (s.firstFinish != 0 || !s.pruned || s.exhausted || lag >= LastLagLimit) break;
    }
    LevelCheckResult found = r;
    found.route.clear();
    found.jumps = false;
    found.solvable = false;
    found.window = 0;
    EasiestRoute(s, found);
    found.exhausted = s.exhausted && !found.solvable;
    found.states = r.states + static_cast<int32_t>(s.nodes.size());
    found.frames = s.firstFinish;
    if (r.solvable && r.frames != 0 && (found.frames == 0 || r.frames < found.frames)) found.frames = r.frames;
    if (!r.solvable || (found.solvable && found.window > r.window)) {
      r = found;
    } else {
      r.states = found.states;
      if (found.solvable && found.frames < r.frames) r.frames = found.frames;
    }
  }
  if (!r.solvable) r.frames = 0;
  comments.clear();
  EndChecking();
  return r;
}

LevelCheckResult CheckPackLevel(const std::string& packBytes, int32_t L) {
  std::string text;
  if (!FindPackLevel(packBytes, L, text)) {
    LevelCheckResult r;
    r.level = L;
    return r;
  }
  return CheckLevelText(text, L);
}

int32_t ReplayRoute(const std::string& text, int32_t L, const std::vector<uint8_t>& route) {
  BeginChecking();
  StartLevel(text, L);
  int32_t result = 0;
  for (uint8_t in : route) {
    HoldInput(in);
    CheckerFrame();
    if (sheephit != 0) {
      result = -1;
      break;
    }
    if (px < 0.0f) {
      result = PayoutSafe() ? 1 : -1;
      break;
    }
  }
  comments.clear();
  EndChecking();
  return result;
}

std::string CheckTableHeader() {
  return "World  Level  Kinds          Cells  Result      Frames  Window  Jump  States";
}

std::string CheckTableRow(const LevelCheckResult& r) {
  char line[200];
  const int32_t W = (r.level + 4) / 5, P = ((r.level - 1) % 5) + 1;
  std::string kinds = r.kinds.empty() ? "-" : r.kinds;
  const char* result = !r.present ? "no-line" : r.solvable ? "solvable" : r.exhausted ? "unknown" : "UNSOLVED";
  std::snprintf(line, sizeof line, "%5d  %3d %d  %-13s  %5d  %-10s  %6d  %6d  %-4s  %6d", W, r.level,
                P, kinds.c_str(), r.obstacles, result, r.frames, r.window,
                r.jumps ? "yes" : "no", r.states);
  return line;
}
