// Sound-effect playback on the Channel rotation and the music channel,
// measured through the software mixer.
#include <gtest/gtest.h>

#include <vector>

#include "framework/globals.h"
#include "framework/sound.h"
#include "framework/tables.h"
#include "platform/audio.h"
#include "support/screen.h"

namespace {

// Each test runs on the software mixer, so levels and lengths can be read with MixRender. sfx[7]
// is 4410 mono frames of constant 8000. With the default volumes of 50, it mixes at 8000 × 0.5 ×
// 0.5 = 2000.
class SoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PlatAudioReset(PlatAudioSystem{});
    ASSERT_TRUE(PlatSetAudioDriver(PlatMixerName));
    LChan = 20;
    MusicChannel = 0;
    for (int32_t& c : Channel) c = 0;
    for (float& v : ChannelVol) v = 0;
    for (int32_t& s : sfx) s = 0;
    for (int32_t& o : Options) o = 0;
    SetControlAndSettingsDefaults();
    sfx[7] = PlatSoundFromPCM(std::vector<int16_t>(4410, 8000), 1, PLAT_MIX_RATE);
  }
  void TearDown() override { PlatAudioReset(PlatAudioSystem{}); }
};

TEST_F(SoundTest, EffectsTakeEntriesInRotationAndCutOffWhatStillPlays) {
  // LChan is advanced before use, so the first effect takes entry 21. The rotation covers entries
  // 20 to 255, which is 236 entries.
  PlaySFX(7, 1, 1, 0);
  EXPECT_EQ(LChan, 21);
  const int32_t first = Channel[21];
  ASSERT_NE(first, 0);
  EXPECT_TRUE(PlatChannelPlaying(first));
  for (int n = 2; n <= 235; n++) PlaySFX(7, 1, 1, 0);
  EXPECT_EQ(LChan, 255);
  EXPECT_EQ(Channel[20], 0);
  PlaySFX(7, 1, 1, 0);  // the 236th
  EXPECT_EQ(LChan, 20);
  EXPECT_NE(Channel[20], 0);
  // This entry's old sound has not ended, yet a new sound still starts in it.
  PlaySFX(7, 1, 1, 0);  // the 237th: entry 21's sound is still playing
  EXPECT_EQ(LChan, 21);
  EXPECT_NE(Channel[21], 0);
  EXPECT_TRUE(PlatChannelPlaying(Channel[21]));
  // A cut channel goes back to the platform: rounds of effects that all cut
  // one another off never hold more than the rotation's 236 channels.
  for (int n = 0; n < 236 * 4; n++) PlaySFX(7, 1, 1, 0);
  // After 944 more plays, every entry holds a handle between 1 and 236, so cut channels are reused
  // instead of new ones piling up.
  for (int i = 20; i <= 255; i++) {
    EXPECT_GE(Channel[i], 1) << i;
    EXPECT_LE(Channel[i], 236) << i;
  }
  // Only effect entries were touched.
  for (int i : {0, 1, 4, 19, 256, 257, 259}) EXPECT_EQ(Channel[i], 0) << i;
}

TEST_F(SoundTest, AnEndedChannelCarriesTheNextSoundOfItsEntry) {
  PlaySFX(7, 1, 1, 0);
  const int32_t first = Channel[21];
  // 5000 frames outlast the 4410-frame sound. LChan is then rewound so the next play lands on
  // entry 21 again and gets back the ended handle.
  MixRender(5000);
  EXPECT_FALSE(PlatChannelPlaying(first));
  LChan = 20;
  PlaySFX(7, 1, 1, 0);
  EXPECT_EQ(Channel[21], first);
  EXPECT_TRUE(PlatChannelPlaying(first));
}

TEST_F(SoundTest, NothingPlaysOrAdvancesWithoutVolumeOrSound) {
  // An effects volume of zero or below plays nothing and leaves LChan where it is.
  Options[12] = 0;
  PlaySFX(7, 1, 1, 0);
  Options[12] = -5;
  PlaySFX(7, 1, 1, 0);
  EXPECT_EQ(LChan, 20);
  EXPECT_EQ(Channel[21], 0);
  Options[12] = 50;
  // An empty slot, slot 0 and indices outside 0 to 200 also play nothing and leave the rotation
  // where it is.
  PlaySFX(8, 1, 1, 0);  // no file for effect 8
  PlaySFX(0, 1, 1, 0);
  for (int bad : {-1, 201, 100000}) PlaySFX(bad, 1, 1, 0);
  EXPECT_EQ(LChan, 20);
  PlaySFX(7, 1, 1, 0);
  EXPECT_EQ(LChan, 21);
  // All 10 frames are audible, from the single sound played above.
  EXPECT_EQ(Audible(MixRender(10)), 10);
}

TEST_F(SoundTest, VolumeIsMasterTimesEffectsTimesTheCallersFactor) {
  const struct {
    int master, effects;
    float vol;
    int16_t level;
    float stored;
  } cases[] = {
      {50, 50, 1, 2000, 1},          // a quarter
      {100, 80, 0.5f, 3200, 0.5f},   // 0.4
      {50, 50, 1.5f, 2000, 1},       // the factor counts as 1
      {50, 50, -0.5f, 0, 0},         // silence
      {50, 50, 3, 2000, 1},
      {150, 100, 1, 8000, 1},        // above full volume: the mixer clamps
      {250, 250, 1, 8000, 1},
  };
  // Level = 8000 × master/100 × effects/100 × factor, with the factor held to 0 to 1. For example,
  // 100, 80 and 0.5 give 8000 × 0.8 × 0.5 = 3200. Each channel is stopped after its case so the
  // next mix holds one sound.
  for (const auto& c : cases) {
    Options[11] = c.master;
    Options[12] = c.effects;
    PlaySFX(7, 1, c.vol, 0);
    std::vector<int16_t> out = MixRender(10);
    EXPECT_EQ(out[0], c.level) << c.master << " " << c.effects << " " << c.vol;
    EXPECT_EQ(out[1], c.level);
    EXPECT_EQ(ChannelVol[LChan], c.stored);
    PlatStopChannel(Channel[LChan]);
  }
  PlaySFX(7, 1, -2, 0);
  EXPECT_EQ(ChannelVol[LChan], 0.0f);
}

TEST_F(SoundTest, RateAndPanAreLimited) {
  const struct {
    float rate;
    int frames;
  } rates[] = {{1, 4410}, {2, 2205}, {5, 1103}, {0.1f, 17640}};
  // Rate is held to 0.25 to 4: rate 5 plays 4410/4 rounded up, 1103 frames, and rate 0.1 plays
  // 4410 × 4 = 17640.
  for (const auto& c : rates) {
    PlaySFX(7, c.rate, 1, 0);
    EXPECT_EQ(Audible(MixRender(20000)), c.frames) << c.rate;
  }
  // Pan 2 counts as fully right and -1 as fully left; out[0] is the left sample and out[1] the
  // right.
  PlaySFX(7, 1, 1, 2);
  std::vector<int16_t> out = MixRender(10);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 2000);
  PlatStopChannel(Channel[LChan]);
  PlaySFX(7, 1, 1, -1);
  out = MixRender(10);
  EXPECT_EQ(out[0], 2000);
  EXPECT_EQ(out[1], 0);
}

TEST_F(SoundTest, TakingAnEntryForTheBadgeJingleCuesItPaused) {
  PlaySFX(7, 1, 1, 0);
  // TakeEffectChannel takes the next entry, here 22, and returns its channel paused with a stored
  // volume of 0.
  const int32_t ch = TakeEffectChannel(sfx[7]);
  EXPECT_EQ(LChan, 22);
  EXPECT_EQ(ch, Channel[22]);
  EXPECT_FALSE(PlatChannelPlaying(ch));
  EXPECT_EQ(ChannelVol[22], 0.0f);
  PlatResumeChannel(ch);
  EXPECT_TRUE(PlatChannelPlaying(ch));
  LChan = 255;
  // Starting from 255, it wraps to entry 20.
  TakeEffectChannel(0);  // a sound that is not there still takes its entry
  EXPECT_EQ(LChan, 20);
  EXPECT_NE(Channel[20], 0);
}

TEST_F(SoundTest, MusicPlaysOnItsOwnChannel) {
  PlayMusic(sfx[7]);
  const int32_t first = MusicChannel;
  ASSERT_NE(first, 0);
  EXPECT_TRUE(PlatChannelPlaying(first));
  EXPECT_EQ(MixRender(10)[0], 2000);
  // Music never touches the effect table.
  for (int32_t c : Channel) EXPECT_EQ(c, 0);

  // With music volume 0, PlayMusic leaves the current music playing.
  Options[13] = 0;
  PlayMusic(sfx[7]);
  EXPECT_EQ(MusicChannel, first);
  EXPECT_TRUE(PlatChannelPlaying(first));

  // At full volumes the new music gets a new channel, the old one stops, and the level is the full
  // 8000.
  Options[13] = 100;
  Options[11] = 100;
  PlayMusic(sfx[7]);
  EXPECT_NE(MusicChannel, first);
  EXPECT_FALSE(PlatChannelPlaying(first));
  EXPECT_EQ(MixRender(10)[0], 8000);
}

}  // namespace
