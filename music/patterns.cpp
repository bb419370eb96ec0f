// Note letters and pattern generation. Every choice of a song is a draw from
// the shared seeded generator, reseeded from the song seed and the pattern
// counters before each group of draws: the same song file, seed and samples
// always give the same music, as long as the draws keep their order and
// number.
#include "framework/helpers.h"
#include "framework/random.h"
#include "framework/wrap.h"
#include "music/qrvm.h"

namespace {

// A keyboard of 32 keys laid over the computer keyboard, piano fashion: the
// bottom letter row and the row above it hold the lowest octave, the top
// letter row and the digits the two above. "q" is the sample's own pitch.
struct NoteKey {
  char key;
  float rate;
};
constexpr NoteKey kNotes[32] = {
    {'z', 0.5f},   {'s', 0.5295f}, {'x', 0.561f}, {'d', 0.5945f}, {'c', 0.63f},  {'v', 0.6675f},
    {'g', 0.707f}, {'b', 0.749f},  {'h', 0.7935f}, {'n', 0.841f}, {'j', 0.891f}, {'m', 0.944f},
    {'q', 1.0f},   {'2', 1.059f},  {'w', 1.122f}, {'3', 1.189f},  {'e', 1.26f},  {'r', 1.335f},
    {'5', 1.414f}, {'t', 1.498f},  {'6', 1.587f}, {'y', 1.682f},  {'7', 1.782f}, {'u', 1.888f},
    {'i', 2.0f},   {'9', 2.118f},  {'o', 2.244f}, {'0', 2.378f},  {'p', 2.52f},  {'[', 2.67f},
    {'=', 2.828f}, {']', 2.996f}};

enum Section { kDrums = 0, kChords = 1, kBass = 2, kMelody = 3, kAccompany = 4 };

// The song base plus the counters: every seed of a song starts here.
int32_t PatternSeed(int32_t offset) {
  return WrapAdd(WrapAdd(WrapAdd(WrapShl(QRVM_SongSeed, 10), QRVM_PatternAt), QRVM_SongAt), offset);
}

// The one line picker behind the five named ones.
std::string PickLine(int section, int32_t o) {
  SeedRandom(PatternSeed(o));
  // The discarded draws set the state the pick is taken from.
  const int64_t discards = 4 * static_cast<int64_t>(QRVM_SongAt) + o;
  for (int64_t i = 0; i < discards; i++) RandomInt(0, 1000);
  const int32_t k = RandomInt(1, QRVM_Many[section]);
  // A section without lines gives the empty line, never one left over from
  // an earlier song.
  std::string line = (k >= 1 && k <= QRVM_Many[section]) ? QRVM_Set[section * 1000 + k] : std::string();
  if (section == kChords) return line;
  const int32_t f = RandomInt(0, 2);
  const int32_t m = QRVM_Stretch[section];
  if ((m > 0 && f > 0) || m < 0) line = QRVM_StretchLine(line);
  if ((m == QRVM_StretchRandomPlus && f == 2) || m == QRVM_StretchDouble) line = QRVM_StretchLine(line);
  return line;
}

// Character `pos` (from 0) of a line that repeats, as the row's value; an
// empty line is silent.
char RowChar(const std::string& line, int64_t pos) {
  return line.empty() ? ' ' : line[static_cast<size_t>(pos % static_cast<int64_t>(line.size()))];
}

float DrumValue(char c) { return (c >= '0' && c <= '9') ? static_cast<float>(c - '0') : 0.0f; }

float NoteValue(char c) { return c == ' ' ? 0.0f : QRVM_NoteVal(std::string(1, c)); }

}  // namespace

float QRVM_NoteVal(const std::string& c) {
  const std::string key = Lower(c);
  if (key.size() != 1) return 0.0f;
  for (const NoteKey& n : kNotes)
    if (n.key == key[0]) return n.rate;
  return 0.0f;
}

std::string QRVM_StretchLine(const std::string& line) {
  std::string out;
  out.reserve(line.size() * 2);
  for (char c : line) {
    out += c;
    out += ' ';
  }
  return out;
}

std::string QRVM_DrumLoop(int32_t o) { return PickLine(kDrums, o); }
std::string QRVM_Chords(int32_t o) { return PickLine(kChords, o); }
std::string QRVM_BassRhythm(int32_t o) { return PickLine(kBass, o); }
std::string QRVM_MelodyTune(int32_t o, int32_t) { return PickLine(kMelody, o); }
std::string QRVM_AccompanyTune(int32_t o) { return PickLine(kAccompany, o); }

void QRVM_NextPattern() {
  SeedRandom(PatternSeed(0));
  QRVM_SongAt = WrapAdd(QRVM_SongAt, 1);
  QRVM_PatternAt = WrapAdd(QRVM_PatternAt, 1);

  if (QRVM_Chord.empty() || QRVM_PatternAt > static_cast<int32_t>(QRVM_Chord.size() / 4)) {
    for (int k = 1; k <= 3; k++) QRVM_PatternUse[k] = RandomInt(1, QRVM_PatternHave[k]);
    QRVM_PatternAt = 1;
    QRVM_Chord = QRVM_Chords(13);
    for (int t = 0; t < 20; t++) {
      QRVM_Mute[t] = QRVM_MuteAhead[t];
      QRVM_MuteAhead[t] = RandomInt(0, 1);
      QRVM_MuteAheadGo[t] = RandomInt(1, 2);
    }
    // Never both drum kits muted, nor both bass and lead.
    if (QRVM_Mute[0] == 1 && QRVM_Mute[1] == 1) QRVM_Mute[RandomInt(0, 1)] = 0;
    if (QRVM_Mute[2] == 1 && QRVM_Mute[3] == 1) QRVM_Mute[RandomInt(2, 3)] = 0;
    QRVM_DrumloopA = QRVM_DrumLoop(3);
    QRVM_DrumloopB = QRVM_DrumLoop(7);
    QRVM_BassBeat = QRVM_BassRhythm(13);
    QRVM_MelodyBeat = QRVM_MelodyTune(19, 1);
    QRVM_MelodyBeatB = QRVM_AccompanyTune(29);
  }

  // Drum lines start again on every pattern; melodic lines run on through
  // the patterns of their chord cycle.
  const int64_t melodicStart = (static_cast<int64_t>(QRVM_PatternAt) - 1) * 64;
  for (int r = 0; r < 64; r++) {
    QRVM_Pattern[0 * 70 + r] = DrumValue(RowChar(QRVM_DrumloopA, r));
    QRVM_Pattern[1 * 70 + r] = DrumValue(RowChar(QRVM_DrumloopB, r));
    QRVM_Pattern[2 * 70 + r] = NoteValue(RowChar(QRVM_BassBeat, melodicStart + r));
    QRVM_Pattern[3 * 70 + r] = NoteValue(RowChar(QRVM_MelodyBeat, melodicStart + r));
    QRVM_Pattern[4 * 70 + r] = NoteValue(RowChar(QRVM_MelodyBeatB, melodicStart + r));
  }
}
