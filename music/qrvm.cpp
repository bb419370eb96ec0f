// The generator's state, its samples, song files and song control.
#include "music/qrvm.h"

#include "framework/debuglog.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/media.h"
#include "framework/random.h"
#include "framework/wrap.h"
#include "platform/audio.h"
#include "platform/files.h"

// Sample handles at slot 10 × kind + n, n from 1 to 8: kit A 1-8, kit B 11-18, bass 21-28, lead
// 31-38, accompaniment 41-48.
int32_t QRVM_inst[50] = {};
// Current pattern, track t's row r at t × 70 + r for rows 0 to 63: drum digits or note rates, 0
// silent.
float QRVM_Pattern[1300] = {};
int32_t QRVM_PatternUse[5] = {};
int32_t QRVM_PatternHave[5] = {};
int32_t QRVM_Mute[20] = {};
int32_t QRVM_MuteAhead[20] = {};
int32_t QRVM_MuteAheadGo[20] = {};
// Song lines of section s, place k from 1, at s × 1000 + k; QRVM_Many[s] says how many belong to
// the current song.
std::string QRVM_Set[5000];
int32_t QRVM_Many[5] = {};
int32_t QRVM_Stretch[5] = {};

int32_t QRVM_Playing = 0;
int32_t QRVM_SongSeed = 0;
int32_t QRVM_Tempo = 0;
int32_t QRVM_BeatAt = 0;
int32_t QRVM_RowAt = 0;
int32_t QRVM_PatternAt = 0;
int32_t QRVM_SongAt = 0;
float QRVM_StereoSeperation = 0.0f;
std::string QRVM_Chord;
std::string QRVM_DrumloopA, QRVM_DrumloopB;
std::string QRVM_BassBeat, QRVM_MelodyBeat, QRVM_MelodyBeatB;

const QRVM_ChannelOps QRVM_PlatformChannels = {
    PlatAllocChannel,     PlatFreeChannel,       PlatCueSound,         PlatChannelPlaying, PlatStopChannel,
    PlatSetChannelPan,    PlatSetChannelRate,    PlatSetChannelVolume, PlatResumeChannel};
QRVM_ChannelOps QRVM_Channels = QRVM_PlatformChannels;

namespace {

// The sample files: name prefix, and whether the kind is melodic (loaded
// only when its file exists, and counted in QRVM_PatternHave[kind - 1]).
struct SampleKind {
  const char* prefix;
  bool melodic;
};
constexpr SampleKind kKinds[5] = {
    {"music/d1-", false}, {"music/d2-", false}, {"music/bass", true}, {"music/lead", true},
    {"music/accompany", true}};

const char* const kHeads[5] = {"[DRUMS", "[CHORDS", "[BASS", "[MELODY", "[ACCOMPANY"};

// Stretch words, tested in this order against the end of a STRETCH line.
struct StretchWord {
  const char* word;
  int32_t mode;
};
// Each word is matched against the line's end, so "STRETCH RANDOM+" fails RANDOM (its last six
// characters are ANDOM+) and takes RANDOM+; the first match wins.
constexpr StretchWord kStretchWords[4] = {
    {"FALSE", QRVM_StretchFalse}, {"RANDOM", QRVM_StretchRandom}, {"RANDOM+", QRVM_StretchRandomPlus},
    {"DOUBLE", QRVM_StretchDouble}};

std::string Without(const std::string& s, char c) {
  std::string out;
  for (char x : s)
    if (x != c) out += x;
  return out;
}

// A song name names a file in music/ and nothing else.
bool PlainName(const std::string& name) {
  return name.find_first_of(std::string("/\\\0", 3)) == std::string::npos && name.find("..") == std::string::npos;
}

}  // namespace

int32_t QRVM_Load() {
  for (int n = 1; n <= 8; n++) {
    for (int kind = 0; kind < 5; kind++) {
      const std::string path = kKinds[kind].prefix + std::to_string(n) + ".wav";
      if (kKinds[kind].melodic) {
        if (PlatFileType(path) == 0) continue;
        // Bass, lead and accompaniment fill entries 1 to 3; each ends at the highest n whose file
        // exists, and a kind with none keeps its earlier value.
        QRVM_PatternHave[kind - 1] = n;
      }
      // A channel still playing the old sound keeps it until it is done.
      ReplaceSound(QRVM_inst[10 * kind + n], PlatLoadSound(path));
    }
  }
  return 0;
}

QRVM_Song QRVM_ParseSong(const std::string& bytes) {
  QRVM_Song song;
  int section = -1;
  for (const std::string& raw : PlatSplitLines(bytes)) {
    const std::string line = Trim(raw);
    if (line.empty()) continue;
    if (line[0] == '[') {
      const std::string head = Without(Upper(line), ']');
      // Heads are compared uppercased without "]"; a head naming no section leaves the current one
      // in force, and lines before the first known head are skipped.
      for (int s = 0; s < 5; s++)
        if (head == kHeads[s]) section = s;
    } else if (section >= 0 && Upper(Left(line, 7)) == "STRETCH") {
      const std::string up = Upper(line);
      for (const StretchWord& w : kStretchWords) {
        const std::string word = w.word;
        if (Right(up, static_cast<int>(word.size())) == word) {
          song.stretch[section] = w.mode;
          break;
        }
      }
    } else if (section >= 0 && line[0] == '"') {
      // Quotes are removed wherever they stand; lines beyond QRVM_MaxLines in a section are
      // dropped.
      if (song.lines[section].size() < QRVM_MaxLines) song.lines[section].push_back(Without(line, '"'));
    }
  }
  return song;
}

bool QRVM_ReadSong(const std::string& name) {
  // Sections are emptied first, so a refused or missing song leaves no lines and no stretch mode
  // behind.
  for (int s = 0; s < 5; s++) {
    QRVM_Many[s] = 0;
    QRVM_Stretch[s] = QRVM_StretchNone;
  }
  if (!PlainName(name)) {
    Debug("\tSong name refused (not a plain file name) : " + name);
    return false;
  }
  const std::string path = "music/" + name + ".ini";
  if (PlatFileType(path) == 0) return false;
  // Something that is there but cannot be read (a folder) reads as nothing.
  std::string bytes;
  PlatReadFile(path, bytes);
  const QRVM_Song song = QRVM_ParseSong(bytes);
  for (int s = 0; s < 5; s++) {
    const std::vector<std::string>& lines = song.lines[s];
    // Entries past the new count may still hold an earlier song's lines; QRVM_Many limits every
    // pick to the new ones.
    for (size_t k = 0; k < lines.size(); k++) QRVM_Set[s * 1000 + 1 + static_cast<int>(k)] = lines[k];
    QRVM_Many[s] = static_cast<int32_t>(lines.size());
    QRVM_Stretch[s] = song.stretch[s];
  }
  return true;
}

void QRVM_NewSong(const std::string& name, int32_t seed, int32_t tempo) {
  if (!QRVM_ReadSong(name)) return;
  if (seed == -1) seed = MMillisecs();
  SeedRandom(WrapShl(seed, 10));
  QRVM_SongSeed = seed;
  QRVM_StereoSeperation = 0.3f;
  QRVM_Chord.clear();
  // From -1, NextPattern's increments bring SongAt to 0 and the empty chord starts a cycle at
  // PatternAt 1; QRVM_Play's first increment makes RowAt row 0.
  QRVM_SongAt = QRVM_PatternAt = QRVM_RowAt = -1;
  // Rows come every tempo / 2 milliseconds, the first 250 ms after the start.
  QRVM_Tempo = tempo / 2;
  for (int32_t& m : QRVM_MuteAhead) m = RandomInt(0, 1);
  QRVM_NextPattern();
  QRVM_BeatAt = WrapAdd(MMillisecs(), 250);
  QRVM_Playing = 1;
}

void QRVM_Stop() {
  QRVM_Playing = 0;
  // All 20 channel entries are released, not only the five the player uses, each stopped first
  // while still playing.
  for (int e = 0; e < 20; e++) {
    if (Channel[e] == 0) continue;
    if (QRVM_Channels.playing(Channel[e])) QRVM_Channels.stop(Channel[e]);
    QRVM_Channels.release(Channel[e]);
    Channel[e] = 0;
  }
}

void QRVM_Pan(float separation) { QRVM_StereoSeperation = separation; }
