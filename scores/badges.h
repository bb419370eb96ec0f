// Badges: 16 per game, bit n - 1 of the game's badge bits.
#pragma once
#include <cstdint>
#include <string>

extern std::string BadgeT[16];  // badge titles (all empty in this game)
extern int32_t GameBadges;      // number of badge slots; 16 once the display is set up

// Awards badge n (1 to 16): sets its bit, posts a message and plays the jingle.
// Returns 0.
int32_t GiveBadge(int32_t n);
