// Opens a real window through the video platform, titled with the game name
// before it opens, paints the backdrop every frame and closes cleanly on
// Escape or a close request. Used by the end-to-end window test; prints
// "open" once the first frame is shown and "closed" at the end. Exits 2 when
// nothing ends it within 30 seconds.
#include <cstdio>

#include "app/startup.h"
#include "framework/draw.h"
#include "framework/gradient.h"
#include "framework/wrap.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/video.h"

int main() {
  StartupGameName();  // the game name, made the title of every window
  if (!PlatOpenDisplay(800, 600, 0, 60)) {
    std::printf("no display\n");
    return 1;
  }
  PlatSetVirtualRes(VScrw, VScrh);
  const int32_t start = PlatMillisecs();
  bool announced = false;
  int status = 2;
  while (MsSince(PlatMillisecs(), start) < 30000) {
    CLS3d(1);
    AddGradient();
    PlatFlip(0);
    if (!announced) {
      std::printf("open\n");
      std::fflush(stdout);
      announced = true;
    }
    PlatPollEvents();
    if (PlatKeyHit(27) || PlatCloseRequested()) {
      status = 0;
      break;
    }
    PlatDelay(30);
  }
  PlatCloseDisplay();
  std::printf("closed\n");
  return status;
}
