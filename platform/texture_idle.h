// Textures that can be made again (a loaded picture from its file's bytes, a
// font's atlas from its outlines) are let go once they have not been drawn
// for a while, so the screens left behind (the title during play, the
// backdrops of earlier worlds) do not keep their textures, and the memory
// freed goes back to the system. Drawing one again makes it anew, with the
// same pixels. Only pictures and fonts use this; a recorded layer holds no
// texture of theirs (layers record fills only).
#pragma once
#include <cstdint>

// Time in whole seconds for one kind of texture, from a steady clock of its
// own: the game's clock may be a fake one in tests, where reading it counts.
class VidIdleClock {
 public:
  // Called on every draw; reads the clock on the first call and then every
  // so many calls, as a draw must stay cheap. True when a new second has
  // begun since the last reading: time to let idle textures go.
  bool Tick();
  // The time of the last reading, to stamp a draw with.
  int64_t Now() const { return now_; }
  // The time now, read afresh (for a texture made outside a draw).
  int64_t Read();
  // Whether a texture last stamped `drawn` has gone undrawn long enough.
  bool Idle(int64_t drawn) const;

 private:
  unsigned calls_ = 0;  // wraps harmlessly: 64 divides 2^32
  int64_t now_ = 0;
};

// After `textures` textures were let go: hands the memory they held back to
// the system.
void VidTexturesReleased(int textures);

// For tests: moves every idle clock on, and the count of textures let go.
void VidIdleShift(int64_t seconds);
int64_t VidIdleReleased();
