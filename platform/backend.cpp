/*
 * Turning headless on or off switches the fake clock with it.
 */
#include "platform/backend.h"
#include "platform/clock.h"

static bool headless = false;

void PlatUseHeadless(bool on) {
  headless = on;
  PlatUseFakeClock(on);
}

bool PlatHeadless() { return headless; }
