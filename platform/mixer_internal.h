// Shared inside the audio layer only: decoded sounds, channel records, the
// lock the mixer's audio thread shares with the game thread, and the
// operations each kind of driver supplies.
#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A sound decoded to interleaved signed 16-bit PCM, one or two channels.
struct SoundData {
  std::vector<int16_t> pcm;
  int channels = 1;
  int rate = 44100;
  int frames = 0;
  unsigned alBuffer = 0;  // OpenAL buffer made from it, 0 until needed
};

struct ChannelState {
  std::shared_ptr<SoundData> sound;  // kept alive while the channel holds it
  double pos = 0;                    // in the sound's frames
  bool active = false;               // holds a sound that has not ended or been stopped
  bool paused = true;
  bool released = false;             // handed back; waits on the free list
  float volume = 1, pan = 0, rate = 1;
  unsigned alSource = 0;
};

// Every change to channels or sounds happens under this lock; the mixer's
// audio thread holds it while it renders.
std::mutex& AudioLock();
// Channel handle h lives at index h - 1.
std::vector<ChannelState>& AudioChannels();

// What a driver does beyond the channel record that the front layer keeps.
// All called with the lock held.
struct DriverOps {
  bool (*start)(const std::string& device);
  void (*stop)();
  void (*cue)(ChannelState& ch);     // the record now holds a new sound at 0, paused
  void (*resume)(ChannelState& ch);
  void (*pause)(ChannelState& ch);
  void (*halt)(ChannelState& ch);    // stopped for good
  bool (*playing)(ChannelState& ch);
  void (*apply)(ChannelState& ch);   // volume, pan or rate changed
  void (*release)(SoundData& s);     // the sound is being freed
};

extern const DriverOps kNullDriver;
extern const DriverOps kMixerDriver;
extern const DriverOps kOpenALDriver;

// True while one of the software mixer's drivers is current.
bool AudioDriverIsMixer();

// Headless simulation settings (see PlatAudioSystem).
bool AudioSimMixerStarts();
bool AudioSimOpenALStarts();

// OpenAL's device names, for the drivers that enabling it registers.
std::vector<std::string> OpenALDeviceNames();
bool OpenALCanList();

// Decoders: WAV (any format SDL reads) or Ogg Vorbis, by content.
bool DecodeSound(const std::string& bytes, SoundData& out);
