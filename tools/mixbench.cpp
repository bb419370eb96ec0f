// Benchmark: what the software mixer costs to mix 32 playing channels for one
// second of audio, as a fraction of real time. Runs headless (no device is
// opened) and renders in the audio callback's block size.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/audio.h"
#include "platform/backend.h"

int main() {
  PlatUseHeadless(true);
  PlatAudioReset(PlatAudioSystem{});
  if (!PlatSetAudioDriver(PlatMixerName)) {
    std::fprintf(stderr, "the mixer did not start\n");
    return 1;
  }
  const int kChannels = 32, kBlock = 1024, kRuns = 20;
  // Ten seconds of a tone at 22050 Hz, mono and stereo, so that every
  // channel plays through the whole measured second whatever its rate.
  std::vector<int16_t> mono(22050 * 10), stereo(22050 * 10 * 2);
  for (size_t i = 0; i < mono.size(); i++) {
    mono[i] = static_cast<int16_t>(3000 * std::sin(i * 0.05));
    stereo[2 * i] = mono[i];
    stereo[2 * i + 1] = static_cast<int16_t>(-mono[i]);
  }
  const int sounds[2] = {PlatSoundFromPCM(mono, 1, 22050), PlatSoundFromPCM(stereo, 2, 22050)};

  std::vector<int16_t> out(kBlock * 2);
  double best = 1e9, total = 0;
  for (int run = 0; run < kRuns; run++) {
    std::vector<int> channels;
    for (int c = 0; c < kChannels; c++) {
      int ch = PlatCueSound(sounds[c % 2]);
      PlatSetChannelVolume(ch, 0.5f);
      PlatSetChannelPan(ch, (c % 9) / 4.0f - 1.0f);
      PlatSetChannelRate(ch, 0.5f + (c % 7) * 0.25f);
      PlatResumeChannel(ch);
      channels.push_back(ch);
    }
    auto start = std::chrono::steady_clock::now();
    for (int done = 0; done < PLAT_MIX_RATE; done += kBlock) PlatMixRender(out.data(), kBlock);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    int playing = 0;
    for (int ch : channels) {
      playing += PlatChannelPlaying(ch);
      PlatStopChannel(ch);
    }
    if (playing != kChannels) {
      std::fprintf(stderr, "only %d of %d channels played the whole second\n", playing, kChannels);
      return 1;
    }
    best = secs < best ? secs : best;
    total += secs;
  }
  std::printf("mixing %d channels for 1 s of %d Hz stereo: best %.3f ms, mean %.3f ms\n", kChannels,
              PLAT_MIX_RATE, best * 1000, total / kRuns * 1000);
  std::printf("fraction of real time: best %.5f, mean %.5f\n", best, total / kRuns);
  return 0;
}
