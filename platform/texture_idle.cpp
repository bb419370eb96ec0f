#include "platform/texture_idle.h"

#include <malloc.h>

#include <chrono>

namespace {
constexpr int kCallsPerReading = 64;
// A texture goes after this long without a draw: longer than most games
// last between two visits to the title and than most pauses, so going from
// screen to screen seldom makes one again.
constexpr int64_t kIdleSeconds = 30;

int64_t shift = 0;
int64_t released = 0;
}  // namespace

int64_t VidIdleClock::Read() {
  now_ = std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
             .count() +
         shift;
  return now_;
}

bool VidIdleClock::Tick() {
  if (calls_++ % kCallsPerReading != 0) return false;
  const int64_t before = now_;
  return Read() != before;
}

bool VidIdleClock::Idle(int64_t drawn) const { return now_ - drawn >= kIdleSeconds; }

// The textures' memory came from the heap, where freed pages lying between
// blocks still in use stay with the process until trimmed.
void VidTexturesReleased(int textures) {
  if (textures <= 0) return;
  released += textures;
  malloc_trim(0);
}

void VidIdleShift(int64_t seconds) { shift += seconds; }
int64_t VidIdleReleased() { return released; }
