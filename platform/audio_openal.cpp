// The OpenAL drivers, through OpenAL Soft: one source per playing channel,
// one buffer per sound, made when first cued. Headless, no device is touched:
// the driver starts only when the test's simulated system says so, and then
// plays nothing.
#include <AL/al.h>
#include <AL/alc.h>

#include <cmath>

#include "platform/backend.h"
#include "platform/mixer_internal.h"

namespace {

// Set only by a real Start; the headless path leaves them null, so Live stays false and every
// driver operation makes no OpenAL call.
ALCdevice* alDevice = nullptr;
ALCcontext* alContext = nullptr;

bool Live() { return alContext != nullptr; }

// Detaches the buffer before deleting the source, so the sound's buffer is no longer bound to it,
// then marks the channel as having no source.
void FreeSource(ChannelState& ch) {
  if (!ch.alSource) return;
  alSourceStop(ch.alSource);
  alSourcei(ch.alSource, AL_BUFFER, 0);
  alDeleteSources(1, &ch.alSource);
  ch.alSource = 0;
}

// Sources are limited: when none is left, take back those of ended sounds.
bool GetSource(ChannelState& ch) {
  if (ch.alSource) return true;
  // Clears any earlier error so the check below sees only this generation's outcome.
  alGetError();
  alGenSources(1, &ch.alSource);
  if (alGetError() == AL_NO_ERROR) return true;
  ch.alSource = 0;
  // Frees the sources of all stopped channels, then tries once more; those channels are left with
  // alSource 0.
  for (ChannelState& other : AudioChannels()) {
    if (!other.alSource) continue;
    ALint state = 0;
    alGetSourcei(other.alSource, AL_SOURCE_STATE, &state);
    if (state == AL_STOPPED) FreeSource(other);
  }
  alGenSources(1, &ch.alSource);
  if (alGetError() == AL_NO_ERROR) return true;
  ch.alSource = 0;
  return false;
}

bool GetBuffer(SoundData& s) {
  if (s.alBuffer) return true;
  alGetError();
  alGenBuffers(1, &s.alBuffer);
  if (alGetError() != AL_NO_ERROR) {
    s.alBuffer = 0;
    return false;
  }
  // Uploads the whole sound once; the size is in bytes, two per 16-bit sample.
  alBufferData(s.alBuffer, s.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, s.pcm.data(),
               static_cast<ALsizei>(s.pcm.size() * 2), s.rate);
  return alGetError() == AL_NO_ERROR;
}

void Apply(ChannelState& ch) {
  if (!Live() || !ch.alSource) return;
  float vol = ch.volume > 1 ? 1.0f : (ch.volume > 0 ? ch.volume : 0.0f);
  alSourcef(ch.alSource, AL_GAIN, vol);
  if (ch.rate > 0) alSourcef(ch.alSource, AL_PITCH, ch.rate);  // a channel at 0 never plays
  // Pan as a position on a half circle in front of the listener.
  alSourcei(ch.alSource, AL_SOURCE_RELATIVE, AL_TRUE);
  // Example: pan 0 puts the source at (0, 0, -1), straight ahead, and pan 1 at (1, 0, 0), to the
  // right; fmax keeps the root real when pan lies beyond ±1.
  alSource3f(ch.alSource, AL_POSITION, ch.pan, 0.0f, -std::sqrt(std::fmax(0.0f, 1.0f - ch.pan * ch.pan)));
}

bool Start(const std::string& deviceName) {
  // Reports what the simulated system decides and opens nothing.
  if (PlatHeadless()) return AudioSimOpenALStarts();
  // An empty name asks for the default device.
  alDevice = alcOpenDevice(deviceName.empty() ? nullptr : deviceName.c_str());
  if (!alDevice) return false;
  alContext = alcCreateContext(alDevice, nullptr);
  // On failure the partial setup is undone so a later Start begins from nothing.
  if (!alContext || !alcMakeContextCurrent(alContext)) {
    if (alContext) alcDestroyContext(alContext);
    alcCloseDevice(alDevice);
    alContext = nullptr;
    alDevice = nullptr;
    return false;
  }
  return true;
}

void Stop() {
  if (!alDevice) return;
  alcMakeContextCurrent(nullptr);
  if (alContext) alcDestroyContext(alContext);
  alcCloseDevice(alDevice);
  alContext = nullptr;
  alDevice = nullptr;
}

void Cue(ChannelState& ch) {
  if (!Live() || !GetSource(ch) || !GetBuffer(*ch.sound)) return;
  // Stopped before the buffer is swapped, since OpenAL refuses to change the buffer of a playing
  // or paused source; Cue leaves it stopped until Resume.
  alSourceStop(ch.alSource);
  alSourcei(ch.alSource, AL_BUFFER, static_cast<ALint>(ch.sound->alBuffer));
  Apply(ch);
}

void Resume(ChannelState& ch) {
  if (Live() && ch.alSource) alSourcePlay(ch.alSource);
}

void Pause(ChannelState& ch) {
  if (Live() && ch.alSource) alSourcePause(ch.alSource);
}

void Halt(ChannelState& ch) {
  if (Live()) FreeSource(ch);
  ch.alSource = 0;
}

// True only while playing: a paused channel reports false, and a finished one loses its source and
// is marked inactive.
bool Playing(ChannelState& ch) {
  if (!Live() || !ch.alSource) return false;
  ALint state = 0;
  alGetSourcei(ch.alSource, AL_SOURCE_STATE, &state);
  if (state == AL_STOPPED) {  // ended: give the source back
    FreeSource(ch);
    ch.active = false;
  }
  return state == AL_PLAYING;
}

void Release(SoundData& s) {
  if (Live() && s.alBuffer) alDeleteBuffers(1, &s.alBuffer);
  s.alBuffer = 0;
}

}  // namespace

const DriverOps kOpenALDriver = {Start, Stop, Cue, Resume, Pause, Halt, Playing, Apply, Release};

bool OpenALCanList() { return alcIsExtensionPresent(nullptr, "ALC_ENUMERATION_EXT") == ALC_TRUE; }

std::vector<std::string> OpenALDeviceNames() {
  std::vector<std::string> names;
  if (PlatHeadless()) {
    names.push_back("Headless Output");
    return names;
  }
  bool all = alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") == ALC_TRUE;
  // The list holds names separated by nulls and ends with an empty one; each step skips a name and
  // its null.
  const ALCchar* list = alcGetString(nullptr, all ? ALC_ALL_DEVICES_SPECIFIER : ALC_DEVICE_SPECIFIER);
  while (list && *list) {
    names.emplace_back(list);
    list += names.back().size() + 1;
  }
  return names;
}
