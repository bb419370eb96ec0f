// Temporary: the running game's badge bits until the game loop declares them.
#pragma once
#include <cstdint>

extern int32_t Mybadges;
