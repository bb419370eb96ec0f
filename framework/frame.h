// The end-of-frame service that every screen loop calls once per frame: the
// global keys (Tab settings panel, F11 screenshot, Escape pause, F12
// diagnostics, Alt+F4, window close and stop signals to the exit), the
// settings panel, the pointer, the mouse state, the fixed 30-per-second
// pace, the music tick, the message feed and the buffer flip.
#pragma once
#include <cstdint>

extern int32_t Frametook;     // ms from the previous frame's end to this one's flip
extern int32_t frameavg;      // running average frame rate, whole frames per second
extern int32_t FramesPerSec;  // copy of frameavg for readers
extern int32_t DebugMode;     // 1 while the diagnostics overlay shows
extern int32_t fc;            // figure of the last forced collection (always 0)
extern int32_t mh1, mh2;      // left and right button presses since the last reading
extern int32_t OptionScreen;  // 1 while the settings panel is asked to be open

// Ends the frame. rate and flag are not used; pointer 1 draws the game's
// pointer (otherwise only while the settings panel is open). Returns the
// pause screen's result (1 continue, 99 quit) when it ran, else 0. Does not
// return when it leads to the exit.
int32_t fps(int32_t rate, int32_t flag, int32_t pointer);

// Test and benchmark seam: when set, called right after every flip.
extern void (*FrameObserver)();
