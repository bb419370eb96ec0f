// Textures that can be made again (a loaded picture from its file's bytes, a
// font's atlas from its outlines) are let go once they have not been drawn
// for a while, so the screens left behind (the title during play, the
// backdrops of earlier worlds) do not keep their textures, and the memory
// freed goes back to the system. Drawing one again makes it anew, with the
// same pixels. Only pictures and fonts use this. A recorded layer holds the
// textures of the pictures and text drawn into it, and a kept backdrop
// picture is made from them: a layer whose texture went, or was made again,
// is recorded again (platform/layer.cpp), and no texture is let go while a
// layer's draws are being made.
#pragma once
#include <cstdint>

// Time in whole seconds for one kind of texture: a steady clock of its own,
// or the fake clock while tests run on it (read without counting as one of
// the game's readings).
class VidIdleClock {
 public:
  // Called on every draw; reads the clock on the first call and then every
  // so many calls, as a draw must stay cheap. True when a new second has
  // begun since the last sweep and no layer's draws are being made: time to
  // let idle textures go.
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
  bool due_ = false;  // a sweep waits for the layer being made to end
};

// After `textures` textures were let go: hands the memory they held back to
// the system.
void VidTexturesReleased(int textures);

// For tests: moves every idle clock on, and the count of textures let go;
// and keeps every texture however long it goes undrawn (off: the default).
void VidIdleShift(int64_t seconds);
int64_t VidIdleReleased();
void VidIdleKeepAll(bool on);
