#pragma once
// Shared by the music generator's tests: song files in the current folder,
// the shipped samples, and a channel layer that records what the player does.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Writes music/<name>.ini in the current folder (making music/).
void WriteSong(const std::string& name, const std::string& text);
// The song file of our own that the tests play on the shipped samples.
std::string FixtureSong();
// Copies the shipped samples (Files/003/music/ of the run folder) into
// music/ of the current folder.
bool CopyShippedSamples();
// Puts the generator back to its start-of-run state.
void ResetMusicState();

// A channel layer that hands out numbered channels and logs every call:
// "alloc 3", "cue 3 sound=12", "pan 3 -0.3", "rate 3 1.122", "volume 3 0.5",
// "resume 3", "stop 3", "release 3". Channels count as playing from their
// resume until stopped, unless listed in `finished`.
struct ChannelRecorder {
  std::vector<std::string> log;
  std::set<int> finished;
  int next = 1;
  bool allocFails = false;
  // Replaces QRVM_Channels for the life of the object.
  ChannelRecorder();
  ~ChannelRecorder();
  // The log since the last call, and clears it.
  std::vector<std::string> Take();
};
