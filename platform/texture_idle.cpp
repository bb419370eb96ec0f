#include "platform/texture_idle.h"

#include <malloc.h>

#include <chrono>

#include "platform/clock.h"
#include "platform/video_internal.h"

namespace {
constexpr int kCallsPerReading = 64;
// A texture goes after this long without a draw: longer than most games
// last between two visits to the title and than most pauses, so going from
// screen to screen seldom makes one again.
constexpr int64_t kIdleSeconds = 30;

int64_t shift = 0;
int64_t released = 0;
bool keepAll = false;
}  // namespace

int64_t VidIdleClock::Read() {
  const int64_t seconds = PlatFakeClock() ? PlatFakeClockPeek() / 1000
                                          : std::chrono::duration_cast<std::chrono::seconds>(
                                                std::chrono::steady_clock::now().time_since_epoch())
                                                .count();
  now_ = seconds + shift;
  return now_;
}

bool VidIdleClock::Tick() {
  if (calls_++ % kCallsPerReading == 0) {
    const int64_t before = now_;
    if (Read() != before) due_ = true;
  }
  // A layer being recorded or passed over holds the textures it uses.
  if (!due_ || VidLayerOpen()) return false;
  due_ = false;
  return true;
}

bool VidIdleClock::Idle(int64_t drawn) const { return !keepAll && now_ - drawn >= kIdleSeconds; }

// The textures' memory came from the heap, where freed pages lying between
// blocks still in use stay with the process until trimmed.
void VidTexturesReleased(int textures) {
  if (textures <= 0) return;
  released += textures;
  malloc_trim(0);
}

void VidIdleShift(int64_t seconds) { shift += seconds; }
int64_t VidIdleReleased() { return released; }
void VidIdleKeepAll(bool on) { keepAll = on; }
