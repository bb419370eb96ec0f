// The one way the program ends: saves what must survive the run, shows the
// closing screen and waits for the player to let go and then press
// something (not after a stop signal, when no one may be there), then shuts
// the sound driver down, closing its device, and the display.
#pragma once

// The closing screen, drawn and presented once.
void DrawClosingScreen();

// Never returns; the program ends with status 0.
[[noreturn]] void Finish();
