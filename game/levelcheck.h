// The level checker: plays a level headless through the game's own frame
// steps (level load, obstacle sweep, sheep, hits, level end) and searches
// every per-frame input (idle, walk and, from level 21 on, a jump with or
// without walking) for a way to the level's end without a hit.
//
// The search runs frame by frame over every distinct game state the inputs
// can reach, saving and restoring the game's globals between branches. A
// route counts as finished when the sheep has crossed the left edge and the
// bonus pay-out is over without a hit (the sheep can still be hit while the
// bonus is paid out).
//
// Timing window: every time the route changes what the player holds (starts
// or stops walking, presses jump), the window is the number of consecutive
// frames, holding what was held before, in which that change still leaves
// the level finishable. The easiest route is the one whose narrowest window
// is widest; the level's window is that narrowest one.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Input of one frame.
enum CheckInput : uint8_t { InIdle = 0, InWalk = 1, InJump = 2, InJumpWalk = 3 };

struct LevelCheckResult {
  int32_t level = 0;        // 1 to 100
  bool present = false;     // the pack holds a level line for it
  std::string text;         // the stored level string
  std::string kinds;        // object characters used, in kind order ("1", "3", "A" ...)
  int32_t obstacles = 0;    // occupied cells
  bool solvable = false;
  bool exhausted = false;   // the search hit its state limit before an answer
  int32_t frames = 0;       // fewest frames to reach the left edge
  int32_t window = 0;       // narrowest timing window on the easiest route (capped)
  bool jumps = false;       // the easiest route jumps
  int32_t states = 0;       // game states searched
  std::vector<uint8_t> route;  // the easiest route, one CheckInput per frame
};

// Windows wider than this are reported as this.
constexpr int32_t WindowCap = 99;

// Checks one level string played as level L (its seed, its world's walk and
// wind, the jump from level 21). The game's state is put back afterwards.
LevelCheckResult CheckLevelText(const std::string& text, int32_t L);

// Checks level L of a pack given as its bytes, reading it the way the game
// scans a pack; a level without a level line is reported as not present.
LevelCheckResult CheckPackLevel(const std::string& packBytes, int32_t L);

// Replays a route on level text as level L through the same frame steps.
// Returns 1 when it finishes without a hit, 0 when it ends short, -1 on a hit.
int32_t ReplayRoute(const std::string& text, int32_t L, const std::vector<uint8_t>& route);

// One frame of play as the checker steps it: the game frame's steps that
// move, test and end a level, without the status text and screen bands.
void CheckerFrame();

// Holds the controls for one frame's input (player 1's walk and jump).
void HoldInput(uint8_t input);
// Prepares input and drawing for checking (drawing and sound go nowhere) and
// undoes it.
void BeginChecking();
void EndChecking();

// The table row and header the checker command prints.
std::string CheckTableHeader();
std::string CheckTableRow(const LevelCheckResult& r);
