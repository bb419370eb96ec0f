// What a game frame draws around the obstacles and the sheep: the frame
// head with the two-band backdrop of the current level, and the shading over
// the bottom panel and the side margins.
#pragma once
#include <cstdint>

// Backdrop pair shown by a level: 1 for levels 1-10 ... 10 for 91-100.
int32_t BackdropPair(int32_t level);

// Clears the screen and draw counters, steps ang (wrapping 3599 -> 0),
// resets the drawing state, sets scale 2 and draws the five upper and five
// lower backdrop tiles of the current level's pair.
void FrameHead();

// The light line and dark panel across the bottom of the screen and the
// darkening strips over the margins beside the play field.
void DrawBands();
