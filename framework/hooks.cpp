/*
 * Holds the single hook table; zero-initialised, so every hook starts unset.
 */
#include "framework/hooks.h"

FrameworkHooks Hooks = {};
