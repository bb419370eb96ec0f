// Records the controllers present at start-up: name, button mask, the rest
// reading of every axis and whether the hat sat centred. Nothing is read
// again later, so the set of sticks is fixed for the run.
#include "app/joysticks.h"

#include "framework/controls.h"
#include "platform/joystick.h"

void FindJoysticks() {
  StickCount = PlatJoyCount();
  if (StickCount > 4) StickCount = 4;
  const int count = StickCount;
  for (int n = 1; n <= count; n++) {
    const int d = n - 1;
    StickBut[n] = PlatJoyButtonMask(d);
    Stick[n] = PlatJoyName(d);
    StickX[n] = PlatJoyAxis(d, PLAT_AXIS_X);
    StickY[n] = PlatJoyAxis(d, PLAT_AXIS_Y);
    StickZ[n] = PlatJoyAxis(d, PLAT_AXIS_Z);
    StickU[n] = PlatJoyAxis(d, PLAT_AXIS_U);
    StickV[n] = PlatJoyAxis(d, PLAT_AXIS_V);
    StickR[n] = PlatJoyAxis(d, PLAT_AXIS_R);
    StickOn[n] = 1;
    if (PlatJoyHat(d) == -1.0f) StickHat[n] = 1;
  }
}
