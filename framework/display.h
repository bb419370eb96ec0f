// The display set-up: the list of usable display modes, the window or
// full-screen display, the virtual screen chosen from its shape, and the
// reload of every medium that lives on the display.
#pragma once
#include <cstdint>

extern int32_t MyScrw, MyScrh;  // real size of the open display (800 x 600 at start)
// 0 until the first set-up has opened its display and shown the start-up
// backdrop; 1 from then on (later set-ups close the open display first).
extern int32_t FirstRun;

// Applies the display settings in Options: rebuilds the mode list
// (ResolutionW/H, MostResses), opens the display, sets VScrw x VScrh and
// loads the shared and the game's media again. The empty marker "crash.dat"
// exists in the game folder while it runs. Expects the game folder current
// and the log open. Returns 0. Ends the program (status 1) when no display
// can be opened at all.
int32_t ChangeRes();
