#pragma once
// The title screen's fixtures: the program as the title screen finds it, on
// the offscreen display (OpenTestScreen) with the software mixer.
#include <cstdint>

// Resets what the title screen reads (the mixer and its channels and
// effects, the default controls and settings, the input, a fake clock at
// 100000 ms, the 1280 x 960 virtual screen, the scores, the account, the
// panels and the pointer), then enters the title screen with `game` standing
// in for the game loop. The mixer failing to start fails the test.
void EnterTestTitle(int32_t (*game)());
// Puts the game loop back and resets the input and the audio.
void LeaveTestTitle();
