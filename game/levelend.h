// The play-mode block at the end of a game frame: the four status lines, the
// bonus count-down, the skip key and the level end (announcement, extra life
// at a world's end, payout of the bonus times the lives, the pause and the
// advance to the next level, or the end of the game after level 100).
#pragma once
#include <cstdint>
#include <string>

// Raw key that skips the level (J); it has no binding of its own.
constexpr int32_t SkipKey = 74;

// "World 3-B" style level line for a level.
std::string LevelTitle(int32_t level);
// Moves up to ten points out of the bonus (steps 1, 2, 3, 4) and returns them.
int32_t TakePayout(int32_t& bonus);

void StatusLines();
void LevelEndStep();  // count-down, skip key and level end
