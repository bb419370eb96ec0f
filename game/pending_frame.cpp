// Temporary weak stand-ins until the end-of-frame service lands.
#include "game/pending_frame.h"

#include "platform/input.h"
#include "platform/video.h"

__attribute__((weak)) int32_t UseFPS = 60;
__attribute__((weak)) int32_t fps(int32_t, int32_t, int32_t) {
  PlatPollEvents();
  PlatFlip(0);
  return 0;
}
