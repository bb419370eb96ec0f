// The pause screen: the frame that was about to be shown, zooming and turning
// under scattered copies of the game name, with "Continue" and "Quit".
#pragma once
#include <cstdint>

// Runs until the player chooses; 1 to continue, 99 to quit. Called by the
// end-of-frame service with InGame at 2. Leaves the random generator seeded
// from the clock and Escape released.
int32_t PauseMe();
