#include "platform/sdlinit.h"

#include <SDL.h>

#include "platform/backend.h"
#include "platform/log.h"

bool PlatSdlInit(int parts) {
  static bool hintsSet = false;
  if (!hintsSet) {
    hintsSet = true;
    if (PlatHeadless()) {
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
      SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
      SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    }
    // Joystick input must keep flowing while the window is in the background.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  }
  Uint32 flags = 0;
  if (parts & PLAT_SDL_VIDEO) flags |= SDL_INIT_VIDEO;
  if (parts & PLAT_SDL_AUDIO) flags |= SDL_INIT_AUDIO;
  if (parts & PLAT_SDL_JOYSTICK) flags |= SDL_INIT_JOYSTICK;
  if (parts & PLAT_SDL_EVENTS) flags |= SDL_INIT_EVENTS;
  Uint32 missing = flags & ~SDL_WasInit(flags);
  if (!missing) return true;
  if (SDL_InitSubSystem(missing) != 0) {
    PlatLog(std::string("\tSDL could not start: ") + SDL_GetError());
    return false;
  }
  return true;
}

void PlatSdlQuit() { SDL_Quit(); }
