/*
 * Supplies a weak MyName of "Player" that any strong definition overrides.
 */
#include "scores/pending_myname.h"

__attribute__((weak)) std::string MyName = "Player";
