// The audio layer's front: the registry of named drivers, the current driver,
// sound and channel handles. Driver-specific work goes through DriverOps.
#include <atomic>
#include <cctype>
#include <map>

#include "platform/audio.h"
#include "platform/backend.h"
#include "platform/files.h"
#include "platform/log.h"
#include "platform/mixer_internal.h"

const char* const PlatMixerName = "Woolmix";
const char* const PlatMixerPrefix = "WOOL";

namespace {

struct Driver {
  std::string name;
  const DriverOps* ops;
  std::string device;  // OpenAL device, "" for the default one
};

struct AudioState {
  bool ready = false;
  PlatAudioSystem system;
  std::vector<Driver> drivers;  // in order of registration (oldest first)
  int current = -1;             // index into drivers, -1 while none was set
  int enableResult = -1;        // -1 until OpenAL was first enabled
  std::map<int, std::shared_ptr<SoundData>> sounds;
  int nextSound = 1;
  std::vector<int> freeChannels;  // handles given back, reused first
};

AudioState& A() {
  static AudioState a;
  return a;
}

// Whether the mixer is current, for the audio thread, which must not look
// at the registry while the game thread changes it.
std::atomic<bool> mixerCurrent{false};

void SetCurrent(int index) {
  AudioState& a = A();
  a.current = index;
  mixerCurrent = index >= 0 && a.drivers[index].ops == &kMixerDriver;
}

void Register(const std::string& name, const DriverOps* ops, const std::string& device = "") {
  A().drivers.push_back({name, ops, device});
}

// The drivers present at program start, registered oldest first so that the
// list (newest first) reads: OpenAL, the mixer, the mixer's second name, Null.
void Build() {
  AudioState& a = A();
  a.drivers.clear();
  SetCurrent(-1);
  a.enableResult = -1;
  Register("Null", &kNullDriver);
  Register(std::string(PlatMixerName) + " CoreAudio", &kMixerDriver);
  Register(PlatMixerName, &kMixerDriver);
  if (a.system.openalLibrary) Register("OpenAL", &kOpenALDriver);
  a.ready = true;
}

AudioState& Ready() {
  AudioState& a = A();
  if (!a.ready) Build();
  return a;
}

bool SameName(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); i++) {
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

int NullIndex() { return 0; }

const DriverOps& Ops() {
  AudioState& a = Ready();
  return a.current < 0 ? kNullDriver : *a.drivers[a.current].ops;
}

// Stops every channel and shuts the current driver down; Null becomes current.
void ShutDownCurrent() {
  AudioState& a = Ready();
  if (a.current < 0) return;
  const DriverOps& ops = *a.drivers[a.current].ops;
  {
    std::lock_guard<std::mutex> lock(AudioLock());
    for (ChannelState& ch : AudioChannels()) {
      ops.halt(ch);
      ch.active = false;
      ch.sound.reset();
    }
    for (auto& s : a.sounds) ops.release(*s.second);
  }
  ops.stop();
  SetCurrent(NullIndex());
}

// With no driver set, the first sound or channel makes the mixer current, or
// the silent driver when the mixer cannot start.
void DefaultDriver() {
  AudioState& a = Ready();
  if (a.current >= 0) return;
  if (!PlatSetAudioDriver(PlatMixerName)) SetCurrent(NullIndex());
}

ChannelState* Find(int channel) {
  std::vector<ChannelState>& chans = AudioChannels();
  if (channel < 1 || channel > static_cast<int>(chans.size())) return nullptr;
  return &chans[channel - 1];
}

}  // namespace

std::vector<std::string> PlatAudioDrivers() {
  AudioState& a = Ready();
  std::vector<std::string> names;
  for (auto it = a.drivers.rbegin(); it != a.drivers.rend() && names.size() < 100; ++it) names.push_back(it->name);
  return names;
}

bool PlatAudioDriverExists(const std::string& name) {
  for (const Driver& d : Ready().drivers) {
    if (SameName(d.name, name)) return true;
  }
  return false;
}

bool PlatSetAudioDriver(const std::string& name) {
  AudioState& a = Ready();
  ShutDownCurrent();
  SetCurrent(NullIndex());
  for (int i = static_cast<int>(a.drivers.size()) - 1; i >= 0; i--) {
    if (!SameName(a.drivers[i].name, name)) continue;
    if (!a.drivers[i].ops->start(a.drivers[i].device)) return false;
    SetCurrent(i);
    return true;
  }
  return false;
}

void PlatShutDownAudioDriver() { ShutDownCurrent(); }

bool PlatEnableOpenAL() {
  AudioState& a = Ready();
  if (a.enableResult >= 0) return a.enableResult == 1;
  bool ok = a.system.openalLibrary && (PlatHeadless() ? a.system.openalListing : OpenALCanList());
  a.enableResult = ok ? 1 : 0;
  if (ok) {
    for (const std::string& dev : OpenALDeviceNames()) Register("OpenAL " + dev, &kOpenALDriver, dev);
    Register("OpenAL Default", &kOpenALDriver);
  }
  return ok;
}

std::string PlatCurrentAudioDriver() {
  AudioState& a = Ready();
  return a.current < 0 ? "" : a.drivers[a.current].name;
}

// Hands a decoded sound a new handle (starting the default driver first).
static int AddSound(std::shared_ptr<SoundData> sound) {
  DefaultDriver();
  AudioState& a = Ready();
  std::lock_guard<std::mutex> lock(AudioLock());
  int h = a.nextSound++;
  a.sounds[h] = std::move(sound);
  return h;
}

int PlatLoadSound(const std::string& path) {
  std::string bytes;
  auto sound = std::make_shared<SoundData>();
  if (!PlatReadFile(path, bytes)) {
    PlatLog("\tSound not found : " + path);
    return 0;
  }
  if (!DecodeSound(bytes, *sound)) {
    PlatLog("\tSound could not be decoded : " + path);
    return 0;
  }
  return AddSound(std::move(sound));
}

int PlatSoundFromPCM(const std::vector<int16_t>& pcm, int channels, int rate) {
  if ((channels != 1 && channels != 2) || rate <= 0 || pcm.empty()) return 0;
  auto sound = std::make_shared<SoundData>();
  sound->pcm = pcm;
  sound->channels = channels;
  sound->rate = rate;
  sound->frames = static_cast<int>(pcm.size()) / channels;
  return AddSound(std::move(sound));
}

void PlatFreeSound(int sound) {
  AudioState& a = Ready();
  std::lock_guard<std::mutex> lock(AudioLock());
  auto it = a.sounds.find(sound);
  if (it == a.sounds.end()) return;
  // Channels still playing it keep their own reference; a driver's copy
  // (an OpenAL buffer) goes once nothing uses it.
  if (it->second.use_count() == 1) Ops().release(*it->second);
  a.sounds.erase(it);
}

static std::shared_ptr<SoundData> SoundOf(int sound) {
  auto& s = A().sounds;
  auto it = s.find(sound);
  return it == s.end() ? nullptr : it->second;
}

int PlatSoundFrames(int sound) {
  std::lock_guard<std::mutex> lock(AudioLock());
  auto s = SoundOf(sound);
  return s ? s->frames : 0;
}

int PlatSoundRate(int sound) {
  std::lock_guard<std::mutex> lock(AudioLock());
  auto s = SoundOf(sound);
  return s ? s->rate : 0;
}

int PlatSoundChannels(int sound) {
  std::lock_guard<std::mutex> lock(AudioLock());
  auto s = SoundOf(sound);
  return s ? s->channels : 0;
}

int PlatAllocChannel() {
  DefaultDriver();
  AudioState& a = Ready();
  std::lock_guard<std::mutex> lock(AudioLock());
  std::vector<ChannelState>& chans = AudioChannels();
  if (!a.freeChannels.empty()) {
    const int h = a.freeChannels.back();
    a.freeChannels.pop_back();
    chans[h - 1] = ChannelState();
    return h;
  }
  if (chans.size() >= 0x7fffffff) return 0;
  chans.emplace_back();
  return static_cast<int>(chans.size());
}

int PlatCueSound(int sound, int channel) {
  Ready();
  std::shared_ptr<SoundData> data;
  {
    std::lock_guard<std::mutex> lock(AudioLock());
    data = SoundOf(sound);
  }
  if (!data) return 0;
  if (channel == 0) channel = PlatAllocChannel();
  const DriverOps& ops = Ops();
  std::lock_guard<std::mutex> lock(AudioLock());
  ChannelState* ch = Find(channel);
  if (!ch) return 0;
  ops.halt(*ch);
  ch->sound = data;
  ch->pos = 0;
  ch->active = true;
  ch->paused = true;
  ops.cue(*ch);
  return channel;
}

// Stops what the channel plays for good; the channel stays usable.
static void EndSound(ChannelState& ch, const DriverOps& ops) {
  ops.halt(ch);
  ch.active = false;
  ch.paused = true;
  ch.sound.reset();
}

// Runs a driver operation on a channel under the lock; unknown handles are
// ignored.
template <typename F>
static void WithChannel(int channel, F f) {
  const DriverOps& ops = Ops();
  std::lock_guard<std::mutex> lock(AudioLock());
  if (ChannelState* ch = Find(channel)) f(*ch, ops);
}

void PlatResumeChannel(int channel) {
  WithChannel(channel, [](ChannelState& ch, const DriverOps& ops) {
    if (!ch.active) return;
    if (ch.rate == 0) {  // nothing to play at rate 0: the sound is over
      EndSound(ch, ops);
      return;
    }
    ch.paused = false;
    ops.resume(ch);
  });
}

void PlatPauseChannel(int channel) {
  WithChannel(channel, [](ChannelState& ch, const DriverOps& ops) {
    if (!ch.active) return;
    ch.paused = true;
    ops.pause(ch);
  });
}

void PlatStopChannel(int channel) { WithChannel(channel, EndSound); }

void PlatFreeChannel(int channel) {
  AudioState& a = Ready();
  bool give = false;
  WithChannel(channel, [&](ChannelState& ch, const DriverOps& ops) {
    if (ch.released) return;
    EndSound(ch, ops);
    ch.released = true;
    give = true;
  });
  if (give) {
    std::lock_guard<std::mutex> lock(AudioLock());
    a.freeChannels.push_back(channel);
  }
}

bool PlatChannelPlaying(int channel) {
  bool playing = false;
  WithChannel(channel, [&](ChannelState& ch, const DriverOps& ops) { playing = ops.playing(ch); });
  return playing;
}

void PlatSetChannelVolume(int channel, float volume) {
  WithChannel(channel, [=](ChannelState& ch, const DriverOps& ops) {
    ch.volume = volume;
    ops.apply(ch);
  });
}

void PlatSetChannelPan(int channel, float pan) {
  WithChannel(channel, [=](ChannelState& ch, const DriverOps& ops) {
    ch.pan = !(pan >= -1) ? -1 : (pan > 1 ? 1 : pan);  // NaN counts as -1
    ops.apply(ch);
  });
}

void PlatSetChannelRate(int channel, float rate) {
  WithChannel(channel, [=](ChannelState& ch, const DriverOps& ops) {
    // 0 and below play nothing; NaN counts as 0.25.
    ch.rate = rate <= 0 ? 0.0f : (!(rate >= 0.25f) ? 0.25f : (rate > 4 ? 4 : rate));
    if (ch.rate == 0 && ch.active && !ch.paused) {
      EndSound(ch, ops);
      return;
    }
    ops.apply(ch);
  });
}

bool AudioSimMixerStarts() { return A().system.mixerStarts; }
bool AudioSimOpenALStarts() { return A().system.openalStarts; }

bool AudioDriverIsMixer() { return mixerCurrent; }

void PlatAudioReset(const PlatAudioSystem& system) {
  ShutDownCurrent();
  AudioState& a = A();
  {
    std::lock_guard<std::mutex> lock(AudioLock());
    AudioChannels().clear();
    a.freeChannels.clear();
    a.sounds.clear();
    a.nextSound = 1;
  }
  a.system = system;
  Build();
}
