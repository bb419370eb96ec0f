// Sound effects on a fixed rotation of Channel entries 20-255, and the single
// music channel.
#include "framework/sound.h"

#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/tables.h"
#include "framework/wrap.h"
#include "platform/audio.h"

int32_t LChan = 20;
int32_t MusicChannel = 0;

namespace {

// A volume setting times the master volume, as a channel volume (1 = full).
// Settings above 100 give more than 1; the mixer clamps what it plays.
float SettingVolume(int32_t setting) {
  return static_cast<float>(static_cast<double>(WrapMul(setting, Options[11])) / 100.0 / 100.0);
}

}  // namespace

int32_t TakeEffectChannel(int32_t sound) {
  LChan = (LChan >= 20 && LChan < 255) ? LChan + 1 : 20;
  int32_t& entry = Channel[LChan];
  if (entry != 0 && PlatChannelPlaying(entry)) {
    PlatFreeChannel(entry);  // cut off, and its handle given back
    entry = 0;
  }
  if (entry == 0) entry = PlatAllocChannel();
  if (entry != 0) PlatCueSound(sound, entry);
  return entry;
}

int PlaySFX(int32_t id, float rate, float vol, float pan) {
  if (Options[12] <= 0) return 0;
  if (id < 0 || id > 200 || sfx[id] == 0) return 0;
  int32_t ch = TakeEffectChannel(sfx[id]);
  vol = LimitF(vol, 0, 1);
  rate = LimitF(rate, 0.25f, 4);
  pan = LimitF(pan, -1, 1);
  if (ch != 0) {
    PlatSetChannelVolume(ch, SettingVolume(Options[12]) * vol);
    ChannelVol[LChan] = vol;
    PlatSetChannelPan(ch, pan);
    PlatSetChannelRate(ch, rate);
    PlatResumeChannel(ch);
  }
  return 0;
}

int PlayMusic(int32_t sound) {
  if (Options[13] <= 0) return 0;
  if (MusicChannel != 0) {
    PlatStopChannel(MusicChannel);
    MusicChannel = 0;
  }
  MusicChannel = PlatAllocChannel();
  if (MusicChannel == 0) return 0;
  PlatCueSound(sound, MusicChannel);
  PlatSetChannelVolume(MusicChannel, SettingVolume(Options[13]));
  PlatResumeChannel(MusicChannel);
  return 0;
}
