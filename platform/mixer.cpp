// Our software mixer: sums the playing channels into interleaved stereo
// 16-bit frames, resampling each sound by its rate (linear interpolation),
// with volume clamped to 0..1 and a balance pan. On the real backend it runs
// in SDL's audio callback; headless, nothing is opened and tests call
// PlatMixRender themselves.
#include <SDL.h>

#include <cstdlib>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/mixer_internal.h"
#include "platform/sdlinit.h"

namespace {

SDL_AudioDeviceID device = 0;
std::vector<float> mixBuffer;

// Adds one channel's output for `frames` frames to acc (stereo floats).
void MixChannel(ChannelState& ch, float* acc, int frames) {
  const SoundData& s = *ch.sound;
  float vol = ch.volume > 1 ? 1.0f : (ch.volume > 0 ? ch.volume : 0.0f);  // NaN: silent
  float left = vol * (ch.pan > 0 ? 1 - ch.pan : 1.0f);
  float right = vol * (ch.pan < 0 ? 1 + ch.pan : 1.0f);
  double step = static_cast<double>(ch.rate) * s.rate / PLAT_MIX_RATE;
  const int16_t* pcm = s.pcm.data();
  const int last = s.frames - 1;
  for (int i = 0; i < frames; i++) {
    if (!(ch.pos < s.frames)) {
      ch.active = false;  // the sound has ended
      ch.paused = true;
      return;
    }
    int idx = static_cast<int>(ch.pos);
    float frac = static_cast<float>(ch.pos - idx);
    int next = idx < last ? idx + 1 : idx;
    float l, r;
    if (s.channels == 2) {
      l = pcm[2 * idx] + (pcm[2 * next] - pcm[2 * idx]) * frac;
      r = pcm[2 * idx + 1] + (pcm[2 * next + 1] - pcm[2 * idx + 1]) * frac;
    } else {
      l = r = pcm[idx] + (pcm[next] - pcm[idx]) * frac;
    }
    acc[2 * i] += l * left;
    acc[2 * i + 1] += r * right;
    ch.pos += step;
  }
}

void RenderLocked(int16_t* out, int frames) {
  mixBuffer.assign(static_cast<size_t>(frames) * 2, 0.0f);
  if (AudioDriverIsMixer()) {
    for (ChannelState& ch : AudioChannels()) {
      if (ch.active && !ch.paused && ch.sound && ch.sound->frames > 0) MixChannel(ch, mixBuffer.data(), frames);
    }
  }
  for (size_t i = 0; i < mixBuffer.size(); i++) {
    float v = mixBuffer[i];
    out[i] = static_cast<int16_t>(v > 32767.0f ? 32767 : (v < -32768.0f ? -32768 : static_cast<int>(v)));
  }
}

void SDLCALL Callback(void*, Uint8* stream, int len) {
  // The game thread holds the lock only for a handful of field writes.
  std::lock_guard<std::mutex> lock(AudioLock());
  RenderLocked(reinterpret_cast<int16_t*>(stream), len / 4);
}

void Stop() {
  if (device) SDL_CloseAudioDevice(device);  // waits for the callback to finish
  device = 0;
}

bool Start(const std::string&) {
  if (PlatHeadless()) return AudioSimMixerStarts();
  if (!PlatSdlInit(PLAT_SDL_AUDIO)) return false;
  // The audio thread must be gone before the channel table is destroyed at
  // exit: make sure the table exists before the exit hook is registered.
  static bool exitHook = false;
  if (!exitHook) {
    AudioLock();
    AudioChannels();
    std::atexit(Stop);
    exitHook = true;
  }
  SDL_AudioSpec want, have;
  SDL_zero(want);
  want.freq = PLAT_MIX_RATE;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = Callback;
  device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (!device) return false;
  SDL_PauseAudioDevice(device, 0);
  return true;
}

void Nothing(ChannelState&) {}
void NoRelease(SoundData&) {}
bool Playing(ChannelState& ch) { return ch.active && !ch.paused; }

}  // namespace

const DriverOps kMixerDriver = {Start, Stop, Nothing, Nothing, Nothing, Nothing, Playing, Nothing, NoRelease};

static bool NullStart(const std::string&) { return true; }
static void NullStop() {}
static bool NeverPlaying(ChannelState&) { return false; }
const DriverOps kNullDriver = {NullStart, NullStop, Nothing, Nothing, Nothing, Nothing, NeverPlaying, Nothing, NoRelease};

std::mutex& AudioLock() {
  static std::mutex m;
  return m;
}

std::vector<ChannelState>& AudioChannels() {
  static std::vector<ChannelState> channels;
  return channels;
}

void PlatMixRender(int16_t* out, int frames) {
  if (frames <= 0) return;
  std::lock_guard<std::mutex> lock(AudioLock());
  RenderLocked(out, frames);
}
