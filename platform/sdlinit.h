// One place that starts SDL's subsystems, on first use. On the headless
// backend SDL runs with its offscreen video and dummy audio drivers, so tests
// exercise the same code paths without a display or a sound card.
#pragma once

enum PlatSdlPart { PLAT_SDL_VIDEO = 1, PLAT_SDL_AUDIO = 2, PLAT_SDL_JOYSTICK = 4, PLAT_SDL_EVENTS = 8 };

// Starts the given parts (an OR of PlatSdlPart) if they are not running yet.
// Returns false and logs when a part cannot be started.
bool PlatSdlInit(int parts);
// Stops everything SDL started (at exit).
void PlatSdlQuit();
