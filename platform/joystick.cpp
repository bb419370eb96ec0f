// Game controllers through SDL's joystick API. The device list is taken once
// (joystick-type devices first, then game pads) and kept for the run.
#include "platform/joystick.h"

#include <SDL.h>

#include <vector>

#include "platform/sdlinit.h"

namespace {

const size_t kMaxDevices = 16;
std::vector<SDL_Joystick*> devices;

void Enumerate() {
  if (!devices.empty()) return;
  if (!PlatSdlInit(PLAT_SDL_JOYSTICK)) return;
  SDL_JoystickUpdate();
  int n = SDL_NumJoysticks();
  for (int pads = 0; pads <= 1; pads++) {
    for (int i = 0; i < n && devices.size() < kMaxDevices; i++) {
      bool isPad = SDL_JoystickGetDeviceType(i) == SDL_JOYSTICK_TYPE_GAMECONTROLLER;
      if (isPad != (pads == 1)) continue;
      if (SDL_Joystick* j = SDL_JoystickOpen(i)) devices.push_back(j);
    }
  }
}

// The device behind a port, read fresh; null for a port that does not exist.
SDL_Joystick* Fresh(int port) {
  Enumerate();
  if (port < 0 || port >= static_cast<int>(devices.size())) return nullptr;
  SDL_JoystickUpdate();
  return devices[port];
}

// Our axis letters to SDL's axis order (X, Y, Z, Rx, Ry, Rz): U is Ry, V is Rx.
const int kSdlAxis[6] = {0, 1, 2, 4, 3, 5};

}  // namespace

int PlatJoyCount() {
  Enumerate();
  return static_cast<int>(devices.size());
}

std::string PlatJoyName(int port) {
  SDL_Joystick* j = Fresh(port);
  const char* name = j ? SDL_JoystickName(j) : nullptr;
  return name ? name : "";
}

int32_t PlatJoyButtonMask(int port) {
  SDL_Joystick* j = Fresh(port);
  if (!j) return 0;
  int n = SDL_JoystickNumButtons(j);
  uint32_t mask = 0;
  for (int k = 0; k < n && k < 32; k++) mask |= 1u << k;
  return static_cast<int32_t>(mask);
}

int PlatJoyButtonDown(int port, int button) {
  SDL_Joystick* j = Fresh(port);
  if (!j || button < 0 || button >= SDL_JoystickNumButtons(j)) return 0;
  return SDL_JoystickGetButton(j, button) ? 1 : 0;
}

float PlatJoyAxis(int port, int axis) {
  SDL_Joystick* j = Fresh(port);
  if (!j || axis < 0 || axis > 5) return 0.0f;
  int a = kSdlAxis[axis];
  if (a >= SDL_JoystickNumAxes(j)) return 0.0f;
  // Logical range -32768..32767 onto -1..+1.
  double v = SDL_JoystickGetAxis(j, a);
  return static_cast<float>(2.0 * ((v + 32768.0) / 65535.0 - 0.5));
}

float PlatJoyHat(int port) {
  SDL_Joystick* j = Fresh(port);
  if (!j || SDL_JoystickNumHats(j) < 1) return 0.0f;
  switch (SDL_JoystickGetHat(j, 0)) {
    case SDL_HAT_UP: return 0.0f;
    case SDL_HAT_RIGHTUP: return 0.125f;
    case SDL_HAT_RIGHT: return 0.25f;
    case SDL_HAT_RIGHTDOWN: return 0.375f;
    case SDL_HAT_DOWN: return 0.5f;
    case SDL_HAT_LEFTDOWN: return 0.625f;
    case SDL_HAT_LEFT: return 0.75f;
    case SDL_HAT_LEFTUP: return 0.875f;
    default: return -1.0f;  // centred (or an impossible combination)
  }
}

void PlatJoyReset() {
  for (SDL_Joystick* j : devices) SDL_JoystickClose(j);
  devices.clear();
}
