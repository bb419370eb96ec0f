// Audio output: a registry of named drivers (OpenAL through OpenAL Soft, our
// own software mixer on SDL's audio output under two names, and the silent
// "Null" driver, always last), sounds decoded from WAV and Ogg Vorbis into
// 16-bit PCM, and channels. Sound and channel handles are integers, 0 = none.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// Name of the software mixer; its four-letter upper-case prefix tells the
// mixer's drivers apart from the others.
extern const char* const PlatMixerName;    // "Woolmix"
extern const char* const PlatMixerPrefix;  // "WOOL"

// Driver names, most recently registered first, at most 100.
std::vector<std::string> PlatAudioDrivers();
// True when a registered driver has this name, letter case ignored.
bool PlatAudioDriverExists(const std::string& name);
// Shuts down the current driver, makes the silent driver current, then starts
// the newest driver of that name (case ignored). True when it started.
bool PlatSetAudioDriver(const std::string& name);
// Shuts down the current driver, closing its output device, and makes the
// silent driver current: the program's end, once everything is saved.
void PlatShutDownAudioDriver();
// True when OpenAL is there and can list its devices; the first call then
// registers "OpenAL <device>" for each device and "OpenAL Default".
bool PlatEnableOpenAL();
// Name of the current driver, "" while none was set.
std::string PlatCurrentAudioDriver();

// Loads a WAV or Ogg Vorbis file (by content, not by name). 0 and a log line
// naming the file when it is missing or cannot be decoded.
int PlatLoadSound(const std::string& path);
// A sound from interleaved 16-bit PCM (1 or 2 channels) already in memory.
int PlatSoundFromPCM(const std::vector<int16_t>& pcm, int channels, int rate);
void PlatFreeSound(int sound);
// Length of a sound in sample frames, its rate and channel count (0 if none).
int PlatSoundFrames(int sound);
int PlatSoundRate(int sound);
int PlatSoundChannels(int sound);

// Channels. A new channel is idle; a cued one waits paused at the start of
// its sound until resumed. Volume 0..1 (the mixer clamps the final value),
// pan -1 (left) .. +1 (right), rate 0.25..4 (a playback-speed factor), or 0:
// a channel at rate 0 plays nothing, and resuming it ends its sound at once.
int PlatAllocChannel();
// Stops the channel and gives its handle back; a later PlatAllocChannel may
// hand it out again, so the caller must forget it.
void PlatFreeChannel(int channel);
// Cues the sound on the channel, or on a new channel when channel is 0.
// Returns the channel used (0 when there is none to be had).
int PlatCueSound(int sound, int channel = 0);
void PlatResumeChannel(int channel);
void PlatPauseChannel(int channel);
void PlatStopChannel(int channel);
bool PlatChannelPlaying(int channel);
void PlatSetChannelVolume(int channel, float volume);
void PlatSetChannelPan(int channel, float pan);
void PlatSetChannelRate(int channel, float rate);

// The software mixer renders interleaved stereo 16-bit frames at
// PlatMixRate(). The audio thread calls it; headless tests call it directly
// to measure the output (it advances the channels exactly as playback does).
enum { PLAT_MIX_RATE = 44100 };
void PlatMixRender(int16_t* out, int frames);

// Tests: simulate the system (OpenAL missing, enabling failing, a driver's
// start failing) and bring the registry back to its start-of-run state.
struct PlatAudioSystem {
  bool openalLibrary = true;   // OpenAL could be loaded
  bool openalListing = true;   // it can list its devices
  bool openalStarts = false;   // headless: an OpenAL device and context open
  bool mixerStarts = true;     // the system audio output opens
};
void PlatAudioReset(const PlatAudioSystem& system);
