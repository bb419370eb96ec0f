// The per-frame player: once a row is due it plays it on the five tracks,
// each note on a new channel of its own, cut by the track's next note.
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/wrap.h"
#include "music/qrvm.h"
#include "framework/tables.h"

namespace {

// How each track plays: the QRVM_inst slot of a note (the row's drum sample
// or the chosen melodic sample), its pan as a multiple of the separation
// (0: left at the channel's default), whether the rate is set, and the volume
// divisor after the settings' percentages.
struct Track {
  int slotBase;
  int use;  // QRVM_PatternUse entry of the sample, 0 for the drums
  float pan;
  bool melodic;
  double volumeDiv;
};
constexpr Track kTracks[5] = {
    {0, 0, 1, false, 100},   // drum kit A
    {10, 0, -1, false, 100}, // drum kit B
    {20, 1, -1, true, 100},  // bass
    {30, 2, 0, true, 100},   // lead
    {40, 3, 1, true, 200},   // accompaniment
};

// Starts a note of track t from the given sample slot.
void StartNote(int t, int slot, float rate) {
  const Track& tr = kTracks[t];
  if (slot < 0 || slot >= 50 || QRVM_inst[slot] == 0) return;
  int32_t& entry = Channel[t];
  if (entry != 0) {
    // The track's previous note is cut; its channel, stopped or finished,
    // is given back.
    if (QRVM_Channels.playing(entry)) QRVM_Channels.stop(entry);
    QRVM_Channels.release(entry);
    entry = 0;
  }
  entry = QRVM_Channels.alloc();
  if (entry == 0) return;
  QRVM_Channels.cue(QRVM_inst[slot], entry);
  if (tr.pan != 0) QRVM_Channels.pan(entry, tr.pan * QRVM_StereoSeperation);
  if (tr.melodic) QRVM_Channels.rate(entry, rate);
  const int32_t m = WrapMul(Options[13], Options[11]);
  const float percent = static_cast<float>(static_cast<double>(m) / 100.0);
  QRVM_Channels.volume(entry, static_cast<float>(static_cast<double>(percent) / tr.volumeDiv));
  QRVM_Channels.resume(entry);
}

// Whether a track sounds on this row: not muted, or muted now but drawn to
// play in the next cycle and inside its lead-in.
bool Sounds(int t, int phase) {
  if (QRVM_Mute[t] == 0) return true;
  if (QRVM_Mute[t] != 1 || QRVM_MuteAhead[t] != 0) return false;
  return (phase == 1 && QRVM_MuteAheadGo[t] == 1) || (phase == 2 && QRVM_MuteAheadGo[t] > 0);
}

}  // namespace

int32_t QRVM_Play() {
  if (QRVM_Playing == 0) return 0;
  const int32_t now = MMillisecs();
  if (QRVM_BeatAt >= now) return 0;
  QRVM_BeatAt = WrapAdd(QRVM_BeatAt, QRVM_Tempo);
  QRVM_RowAt++;
  if (QRVM_RowAt >= 64) {
    QRVM_RowAt = 0;
    QRVM_NextPattern();
  }

  // Position in the chord cycle in 16-row chord steps and 8-row halves.
  const int64_t len = static_cast<int64_t>(QRVM_Chord.size());
  const int64_t cycleRows = (static_cast<int64_t>(QRVM_PatternAt) - 1) * 64 + QRVM_RowAt;
  const int64_t c = cycleRows / 16, h = cycleRows / 8;
  const float chord = QRVM_NoteVal(c < len ? std::string(1, QRVM_Chord[static_cast<size_t>(c)]) : std::string());
  // The last chord letter's first half is lead-in phase 1, its second half
  // phase 2.
  const int phase = h >= 2 * len - 1 ? 2 : (c >= len - 1 ? 1 : 0);

  for (int t = 0; t < 5; t++) {
    const float value = QRVM_Pattern[t * 70 + QRVM_RowAt];
    if (!Sounds(t, phase)) continue;
    const Track& tr = kTracks[t];
    if (!tr.melodic) {
      const int v = static_cast<int>(value);
      if (v >= 1 && v <= 8) StartNote(t, tr.slotBase + v, 0);
    } else if (value != 0) {
      StartNote(t, tr.slotBase + QRVM_PatternUse[tr.use], value * chord);
    }
  }
  return 0;
}
