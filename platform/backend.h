// Which backend the platform layer runs on. The game always runs on the real
// one (SDL2 window, audio, joysticks); tests switch to the headless one
// (offscreen software rendering, scripted input, audio mixed into a buffer,
// fake clock) before anything else touches the platform.
#pragma once

void PlatUseHeadless(bool on);
bool PlatHeadless();
