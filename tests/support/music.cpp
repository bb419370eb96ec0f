/*
 * Supports the music generator's tests with four things: song files under music/ in the current
 * folder, a copy of the shipped samples, a full reset of the generator's globals, and a channel
 * layer that records calls instead of playing. ChannelRecorder installs the nine file-local
 * callbacks in QRVM_Channels. They reach the live recorder through the file-wide pointer rec and
 * share the set playing, so only one recorder should exist at a time, and no callback may run once
 * it is destroyed. Each callback appends one text line to rec->log, which Take hands back and
 * empties.
 */
#include "support/music.h"

#include <cstdio>
#include <filesystem>

#include "framework/globals.h"
#include "music/qrvm.h"
#include "platform/files.h"
#include "support/testutil.h"

void WriteSong(const std::string& name, const std::string& text) {
  PlatMakeDir("music");
  WriteAll("music/" + name + ".ini", text);
}

std::string FixtureSong() { return ReadAll(SourceDir() + "tests/music/groove.ini"); }

bool CopyShippedSamples() {
  std::error_code ec;
  std::filesystem::create_directories("music", ec);
  const std::filesystem::path from = RunDir() + "Files/003/music";
  int copied = 0;
  // Because ec is passed, a missing source folder gives an empty iteration instead of an
  // exception, and the result is then false.
  for (const auto& e : std::filesystem::directory_iterator(from, ec)) {
    if (e.path().extension() != ".wav") continue;
    std::filesystem::copy_file(e.path(), std::filesystem::path("music") / e.path().filename(),
                               std::filesystem::copy_options::overwrite_existing, ec);
    // copy_file clears ec on success, so a file is counted only when its own copy worked.
    copied += ec ? 0 : 1;
  }
  // True only when exactly 40 .wav files were copied; other files in the folder are skipped and
  // not counted.
  return copied == 40;
}

void ResetMusicState() {
  // The lengths 5 and 20 below are written by hand, so they must track the declared sizes of the
  // QRVM arrays and Channel.
  for (int32_t& v : QRVM_inst) v = 0;
  for (float& v : QRVM_Pattern) v = 0;
  for (int32_t* a : {QRVM_PatternUse, QRVM_PatternHave, QRVM_Many, QRVM_Stretch})
    for (int i = 0; i < 5; i++) a[i] = 0;
  for (int32_t* a : {QRVM_Mute, QRVM_MuteAhead, QRVM_MuteAheadGo})
    for (int i = 0; i < 20; i++) a[i] = 0;
  for (std::string& s : QRVM_Set) s.clear();
  QRVM_Playing = QRVM_SongSeed = QRVM_Tempo = QRVM_BeatAt = 0;
  QRVM_RowAt = QRVM_PatternAt = QRVM_SongAt = 0;
  QRVM_StereoSeperation = 0;
  QRVM_Chord = QRVM_DrumloopA = QRVM_DrumloopB = "";
  QRVM_BassBeat = QRVM_MelodyBeat = QRVM_MelodyBeatB = "";
  for (int e = 0; e < 20; e++) Channel[e] = 0;
}

namespace {

// Every callback dereferences this, so the callbacks are valid only between a ChannelRecorder's
// construction and its destruction.
ChannelRecorder* rec = nullptr;
std::set<int> playing;

// %.9g prints enough digits to tell any two floats apart, so log lines can be compared exactly;
// 0.5f prints as 0.5.
std::string F(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.9g", v);
  return buf;
}
void Log(const std::string& s) { rec->log.push_back(s); }

int Alloc() {
  // A refused allocation is still logged, as channel 0.
  if (rec->allocFails) {
    Log("alloc 0");
    return 0;
  }
  // Numbers come from next in order and are never reused, even after a release.
  const int ch = rec->next++;
  Log("alloc " + std::to_string(ch));
  return ch;
}
void Release(int ch) { Log("release " + std::to_string(ch)); }
int Cue(int sound, int ch) {
  Log("cue " + std::to_string(ch) + " sound=" + std::to_string(sound));
  return ch;
}
// Release alone does not clear a channel from playing; only Stop does, or listing it in finished.
bool Playing(int ch) { return playing.count(ch) && !rec->finished.count(ch); }
void Stop(int ch) {
  playing.erase(ch);
  Log("stop " + std::to_string(ch));
}
void Pan(int ch, float v) { Log("pan " + std::to_string(ch) + " " + F(v)); }
void Rate(int ch, float v) { Log("rate " + std::to_string(ch) + " " + F(v)); }
void Volume(int ch, float v) { Log("volume " + std::to_string(ch) + " " + F(v)); }
void Resume(int ch) {
  playing.insert(ch);
  Log("resume " + std::to_string(ch));
}

}  // namespace

ChannelRecorder::ChannelRecorder() {
  rec = this;
  // The set outlives each recorder, so channels left playing by an earlier one are cleared here.
  playing.clear();
  QRVM_Channels = {Alloc, Release, Cue, Playing, Stop, Pan, Rate, Volume, Resume};
}

ChannelRecorder::~ChannelRecorder() {
  QRVM_Channels = QRVM_PlatformChannels;
  rec = nullptr;
}

std::vector<std::string> ChannelRecorder::Take() {
  std::vector<std::string> out;
  // Swapping with an empty vector returns the lines without copying them and leaves log empty for
  // the next call.
  out.swap(log);
  return out;
}
