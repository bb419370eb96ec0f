#include "platform/sdlinit.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "platform/backend.h"
#include "platform/log.h"

namespace {
// SDL falls back to its offscreen driver when no display can be reached (no
// X server, a connection refused), and the game would run on with no window
// to see, nor an error. The real backend takes a driver that shows nothing
// only when one is asked for by name.
bool ShowsNothing(const char* driver) {
  return !driver || std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0;
}
}  // namespace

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
    // The game catches the stop signals itself (signals.h); SDL's own
    // handlers would take SIGINT and SIGTERM only, and only once it runs.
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
  if ((missing & SDL_INIT_VIDEO) && !PlatHeadless() && !SDL_getenv("SDL_VIDEODRIVER") &&
      ShowsNothing(SDL_GetCurrentVideoDriver())) {
    const char* display = SDL_getenv("DISPLAY");
    PlatLog(std::string("\tSDL could not reach a display (DISPLAY is ") +
            (display ? std::string("\"") + display + "\"" : "not set") + ")");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return false;
  }
  return true;
}

void PlatSdlQuit() { SDL_Quit(); }
