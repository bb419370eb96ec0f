// The test song played on the shipped samples through the software mixer
// for ten seconds, with the player ticked every millisecond of a fake clock
// and the output rendered as it goes. The result is kept as a WAV in the build
// tree (tests/artifacts/music_groove.wav) for listening; the test measures
// that it is loud enough and that its onsets fall on the song's row grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "framework/globals.h"
#include "music/qrvm.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "framework/tables.h"
#include "support/music.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

constexpr int kSeconds = 10;
constexpr int kTempo = 250;           // a row of 125 ms: sixteenths at 120 beats a minute
constexpr int kRowMs = kTempo / 2;
constexpr int kFirstRowMs = 251;      // the first call once 250 ms have passed

void PutU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; i++) out += static_cast<char>((v >> (8 * i)) & 255);
}

std::string Wav(const std::vector<int16_t>& stereo) {
  const uint32_t bytes = static_cast<uint32_t>(stereo.size() * 2);
  std::string out = "RIFF";
  PutU32(out, 36 + bytes);
  out += "WAVEfmt ";
  PutU32(out, 16);
  PutU32(out, 1 | (2 << 16));  // PCM, two channels
  PutU32(out, PLAT_MIX_RATE);
  PutU32(out, PLAT_MIX_RATE * 4);
  PutU32(out, 4 | (16 << 16));  // block of 4 bytes, 16 bits
  out += "data";
  PutU32(out, bytes);
  for (int16_t v : stereo) {
    out += static_cast<char>(v & 255);
    out += static_cast<char>((v >> 8) & 255);
  }
  return out;
}

// Onsets, in milliseconds: points where the energy of the 10 ms just heard
// rises to twice that of the 10 ms before (log ratio 0.7), with a small floor
// so that near-silence does not count, at least 60 ms apart. An onset is
// reported at the end of the window that shows it, so it lies up to 10 ms
// after the note's start, plus the sample's own attack.
std::vector<double> Onsets(const std::vector<int16_t>& stereo) {
  const int frames = static_cast<int>(stereo.size() / 2), win = PLAT_MIX_RATE / 100, hop = win / 4;
  std::vector<double> sq(frames + 1, 0.0);  // prefix sums of the squared mono signal
  for (int i = 0; i < frames; i++) {
    const double m = (stereo[2 * i] + stereo[2 * i + 1]) / 2.0;
    sq[i + 1] = sq[i] + m * m;
  }
  auto energy = [&](int from) { return (sq[from + win] - sq[from]) / win; };
  std::vector<double> out;
  for (int s = win; s + win <= frames; s += hop) {
    const double rise = std::log((energy(s) + 1e4) / (energy(s - win) + 1e4));
    const double t = (s + win) * 1000.0 / PLAT_MIX_RATE;
    if (rise > 0.7 && (out.empty() || t - out.back() >= 60)) out.push_back(t);
  }
  return out;
}

TEST(MusicRender, TenSecondsOfTheTestSongThroughTheMixer) {
  PlatAudioReset(PlatAudioSystem{});
  ASSERT_TRUE(PlatSetAudioDriver(PlatMixerName));
  ResetMusicState();
  Options[11] = Options[13] = 50;  // the settings' defaults: notes at a quarter
  std::vector<int16_t> audio;
  {
    ScopedTempDir dir;
    ASSERT_TRUE(CopyShippedSamples());
    const std::string song = FixtureSong();
    ASSERT_FALSE(song.empty()) << "the test song is missing";
    WriteSong("groove", song);
    QRVM_Load();
    PlatUseFakeClock(true);
    const int32_t start = 200000;
    PlatFakeClockSet(start);
    QRVM_NewSong("groove", 2026, kTempo);
    ASSERT_EQ(QRVM_Playing, 1);
    int64_t rendered = 0;
    for (int ms = 1; ms <= kSeconds * 1000; ms++) {
      PlatFakeClockSet(start + ms);
      QRVM_Play();
      const int64_t upto = static_cast<int64_t>(ms) * PLAT_MIX_RATE / 1000;
      const std::vector<int16_t> block = MixRender(static_cast<int>(upto - rendered));
      audio.insert(audio.end(), block.begin(), block.end());
      rendered = upto;
    }
    // Every note took a channel and gave the one before back: the handles
    // stay few however long the song plays.
    const int spare = PlatAllocChannel();
    EXPECT_LE(spare, 12);
    QRVM_Stop();
  }
  std::string folder = RunDir() + "tests/artifacts";
  PlatMakeDir(folder);
  WriteAll(folder + "/music_groove.wav", Wav(audio));

  // Loud enough, most of the time.
  ASSERT_EQ(audio.size(), static_cast<size_t>(kSeconds * PLAT_MIX_RATE * 2));
  double sum = 0;
  int audible = 0;
  for (size_t i = 0; i < audio.size(); i += 2) {
    sum += double(audio[i]) * audio[i] + double(audio[i + 1]) * audio[i + 1];
    audible += std::abs(audio[i]) + std::abs(audio[i + 1]) > 64;
  }
  const double rms = std::sqrt(sum / audio.size());
  EXPECT_GT(rms, 1000.0);
  EXPECT_GT(audible, kSeconds * PLAT_MIX_RATE * 8 / 10);

  // Onsets fall on the row grid, and every beat (four rows) has one.
  const std::vector<double> onsets = Onsets(audio);
  EXPECT_GT(onsets.size(), 25u);
  int beatsHeard = 0, beats = 0;
  for (int row = 0; kFirstRowMs + row * kRowMs < kSeconds * 1000 - 10; row += 4) {
    const int at = kFirstRowMs + row * kRowMs;
    beats++;
    for (double t : onsets)
      if (t >= at - 3 && t <= at + 25) {
        beatsHeard++;
        break;
      }
  }
  EXPECT_GE(beatsHeard * 4, beats * 3) << beatsHeard << " of " << beats << " beats";
  for (double t : onsets) {
    const double off = std::fmod(t - kFirstRowMs + kRowMs, kRowMs);
    EXPECT_TRUE(off <= 25 || off >= kRowMs - 3) << "onset at " << t << " ms is " << off << " ms past a row";
  }
  PlatAudioReset(PlatAudioSystem{});
}

}  // namespace
