/*
 * Supplies a weak zero Mybadges that any strong definition of it overrides.
 */
#include "scores/pending_game.h"

__attribute__((weak)) int32_t Mybadges = 0;
