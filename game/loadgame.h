// The game's own images, loaded anew at every display set-up after the
// engine test and the music generator's samples.
#pragma once
#include <cstdint>

extern int32_t gamelogo;  // the game's title logo
extern int32_t topg[25];  // backdrop pairs 1..10: upper images
extern int32_t botg[25];  // backdrop pairs 1..10: lower images
extern int32_t buttons;   // title strip, 16 frames of 256 x 256
extern int32_t gfx;       // play-field sprite sheet, 256 frames of 32 x 32
extern int32_t alert;     // warning marker

// Runs the engine test, loads the music samples and then every image from
// the game folder (the current folder). A missing file gives handle 0.
// Returns 0.
int32_t LoadGame();
