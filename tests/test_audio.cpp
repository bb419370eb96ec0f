// The audio layer: its driver registry, sound decoding and the software
// mixer's output measured from rendered buffers.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "framework/debuglog.h"
#include "platform/audio.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

// Turns a list of literals into strings, so the driver list can be compared with EXPECT_EQ.
std::vector<std::string> Names(std::initializer_list<const char*> l) { return {l.begin(), l.end()}; }

class AudioTest : public ::testing::Test {
 protected:
  // Resetting both before and after each test leaves every test starting with no driver chosen,
  // which FirstUseWithoutADriverStartsTheMixerOrElseNull relies on.
  void SetUp() override { PlatAudioReset(PlatAudioSystem{}); }
  void TearDown() override { PlatAudioReset(PlatAudioSystem{}); }
  void UseMixer() { ASSERT_TRUE(PlatSetAudioDriver(PlatMixerName)); }
};

// A mono sound holding one value throughout.
int Flat(int frames, int16_t value, int rate = PLAT_MIX_RATE) {
  return PlatSoundFromPCM(std::vector<int16_t>(frames, value), 1, rate);
}

int Play(int sound, float volume = 1, float pan = 0, float rate = 1) {
  // Cued channels wait paused, so volume, pan and rate are all in place before the resume starts
  // playback.
  int ch = PlatCueSound(sound);
  PlatSetChannelVolume(ch, volume);
  PlatSetChannelPan(ch, pan);
  PlatSetChannelRate(ch, rate);
  PlatResumeChannel(ch);
  return ch;
}

TEST_F(AudioTest, DriverListOrderNewestFirstWithNullLast) {
  EXPECT_EQ(PlatAudioDrivers(), Names({"OpenAL", "Woolmix", "Woolmix CoreAudio", "Null"}));
  PlatAudioSystem noOpenAL;
  // Without the OpenAL library its entry is gone and enabling it fails, which leaves the list at
  // three.
  noOpenAL.openalLibrary = false;
  PlatAudioReset(noOpenAL);
  EXPECT_EQ(PlatAudioDrivers(), Names({"Woolmix", "Woolmix CoreAudio", "Null"}));
  EXPECT_FALSE(PlatEnableOpenAL());
  EXPECT_EQ(PlatAudioDrivers().size(), 3u);
}

TEST_F(AudioTest, DriverNamesCompareWholeAndWithoutCase) {
  EXPECT_TRUE(PlatAudioDriverExists("woolmix COREAUDIO"));
  EXPECT_TRUE(PlatAudioDriverExists("null"));
  EXPECT_FALSE(PlatAudioDriverExists("Wool"));
  EXPECT_FALSE(PlatAudioDriverExists(""));
  // A failed set leaves Null as the current driver.
  EXPECT_FALSE(PlatSetAudioDriver("Woolmix2"));
  EXPECT_EQ(PlatCurrentAudioDriver(), "Null");
}

TEST_F(AudioTest, EnablingOpenALRegistersItsDevicesOnce) {
  EXPECT_TRUE(PlatEnableOpenAL());
  EXPECT_EQ(PlatAudioDrivers(), Names({"OpenAL Default", "OpenAL Headless Output", "OpenAL", "Woolmix",
                                       "Woolmix CoreAudio", "Null"}));
  // A second enable succeeds but adds no duplicate entries, so there are still six.
  EXPECT_TRUE(PlatEnableOpenAL());
  EXPECT_EQ(PlatAudioDrivers().size(), 6u);

  PlatAudioSystem noListing;
  noListing.openalListing = false;
  PlatAudioReset(noListing);
  // With listing refused, enabling fails but the plain OpenAL entry remains, giving four drivers.
  EXPECT_FALSE(PlatEnableOpenAL());
  EXPECT_EQ(PlatAudioDrivers().size(), 4u);
}

TEST_F(AudioTest, SettingStartsExactlyTheNamedDriver) {
  PlatAudioSystem sys;
  sys.openalStarts = true;
  PlatAudioReset(sys);
  ASSERT_TRUE(PlatEnableOpenAL());
  EXPECT_TRUE(PlatSetAudioDriver("openal"));
  EXPECT_EQ(PlatCurrentAudioDriver(), "OpenAL");
  EXPECT_TRUE(PlatSetAudioDriver("Woolmix CoreAudio"));
  EXPECT_EQ(PlatCurrentAudioDriver(), "Woolmix CoreAudio");
}

TEST_F(AudioTest, AFailedStartLeavesTheSilentDriver) {
  PlatAudioSystem sys;
  sys.mixerStarts = false;
  PlatAudioReset(sys);
  // A driver that fails to start falls back to Null rather than leaving no driver at all.
  EXPECT_FALSE(PlatSetAudioDriver("Woolmix"));
  EXPECT_EQ(PlatCurrentAudioDriver(), "Null");
  // Sounds and channels still work; nothing plays or reports playing.
  int s = Flat(1000, 8000);
  ASSERT_NE(s, 0);
  int ch = Play(s);
  EXPECT_NE(ch, 0);
  EXPECT_FALSE(PlatChannelPlaying(ch));
  EXPECT_EQ(Audible(MixRender(100)), 0);
  // An OpenAL device that does not open: silent too.
  EXPECT_FALSE(PlatSetAudioDriver("OpenAL"));
  EXPECT_EQ(PlatCurrentAudioDriver(), "Null");
}

TEST_F(AudioTest, FirstUseWithoutADriverStartsTheMixerOrElseNull) {
  // Before any choice, no driver is current; the first channel request starts the mixer.
  EXPECT_EQ(PlatCurrentAudioDriver(), "");
  EXPECT_NE(PlatAllocChannel(), 0);
  EXPECT_EQ(PlatCurrentAudioDriver(), "Woolmix");

  PlatAudioSystem sys;
  sys.mixerStarts = false;
  PlatAudioReset(sys);
  // Loading a sound is also a first use, and with the mixer failing to start it falls back to
  // Null.
  EXPECT_NE(Flat(10, 1), 0);
  EXPECT_EQ(PlatCurrentAudioDriver(), "Null");
}

TEST_F(AudioTest, RateTwoHalvesTheLengthAndRatesScaleIt) {
  UseMixer();
  int s = Flat(4410, 8000);
  const struct {
    float rate;
    int frames;
  } cases[] = {{1, 4410}, {2, 2205}, {0.5f, 8820}, {4, 1103}, {0.25f, 17640}, {9, 1103}, {0.01f, 17640}};
  for (const auto& c : cases) {
    int ch = Play(s, 1, 0, c.rate);
    EXPECT_TRUE(PlatChannelPlaying(ch));
    EXPECT_EQ(Audible(MixRender(20000)), c.frames) << c.rate;
    EXPECT_FALSE(PlatChannelPlaying(ch)) << c.rate;
  }
  // A sound recorded at half the output rate lasts twice as long.
  Play(Flat(4410, 8000, PLAT_MIX_RATE / 2));
  // A source at half the output rate spreads 4410 frames over 8820, the same as rate 0.5.
  EXPECT_EQ(Audible(MixRender(20000)), 8820);
}

TEST_F(AudioTest, RateZeroPlaysNothing) {
  UseMixer();
  int s = Flat(4410, 8000);
  // Resumed at rate 0 (or below): the sound is over at once.
  for (float rate : {0.0f, -0.0f, -2.0f}) {
    int ch = Play(s, 1, 0, rate);
    EXPECT_FALSE(PlatChannelPlaying(ch)) << rate;
    EXPECT_EQ(Audible(MixRender(100)), 0) << rate;
  }
  // Set to 0 while playing: it stops there.
  int ch = Play(s);
  EXPECT_EQ(Audible(MixRender(100)), 100);
  // Setting rate 0 on a playing channel ends it at once.
  PlatSetChannelRate(ch, 0);
  EXPECT_FALSE(PlatChannelPlaying(ch));
  EXPECT_EQ(Audible(MixRender(100)), 0);
  // The channel itself plays again once its rate is set.
  PlatCueSound(s, ch);
  PlatSetChannelRate(ch, 1);
  PlatResumeChannel(ch);
  EXPECT_EQ(Audible(MixRender(5000)), 4410);
}

TEST_F(AudioTest, FreedChannelsAreStoppedAndHandedOutAgain) {
  UseMixer();
  int s = Flat(4410, 8000);
  int a = Play(s), b = Play(s);
  PlatFreeChannel(a);
  // The double free must put a back only once, so the next two allocations give a and then a fresh
  // channel.
  PlatFreeChannel(a);  // twice: given back once
  EXPECT_FALSE(PlatChannelPlaying(a));
  std::vector<int16_t> out = MixRender(10);
  // The left sample of the first frame holds only b's 8000, so the freed a was silenced.
  EXPECT_EQ(out[0], 8000);  // only b
  int c = PlatAllocChannel(), d = PlatAllocChannel();
  EXPECT_EQ(c, a);
  EXPECT_NE(d, a);
  EXPECT_NE(d, b);
  // The reused channel starts as a new one would.
  PlatSetChannelVolume(b, 0);
  PlatCueSound(s, c);
  PlatResumeChannel(c);
  out = MixRender(10);
  EXPECT_EQ(out[0], 8000);
  EXPECT_EQ(out[1], 8000);
  PlatFreeChannel(0);  // unknown handles are ignored
  PlatFreeChannel(9999);
  // Handle 9999 is never handed out as though its free had been accepted.
  EXPECT_NE(PlatAllocChannel(), 9999);
}

TEST_F(AudioTest, PanAndVolumeShapeTheTwoSides) {
  UseMixer();
  int s = Flat(1000, 8000);
  // A pan p scales only the side it leans away from, by 1 - |p|, so 0.5 halves the left side.
  // Volume above 1 and pan beyond ±1 clamp, a volume below 0 is silent, a NaN pan acts as full
  // left and a NaN volume as silence.
  const struct {
    float volume, pan;
    int left, right;
  } cases[] = {
      {1, 0, 8000, 8000},  {1, -1, 8000, 0},   {1, 1, 0, 8000},   {1, 0.5f, 4000, 8000},
      {0.5f, 0, 4000, 4000}, {2.5f, 0, 8000, 8000}, {-1, 0, 0, 0},  {1, -3, 8000, 0},
      {1.0f, NAN, 8000, 0},  {NAN, 0, 0, 0},
  };
  for (const auto& c : cases) {
    int ch = Play(s, c.volume, c.pan);
    std::vector<int16_t> out = MixRender(500);
    EXPECT_EQ(out[0], c.left) << c.volume << " " << c.pan;
    EXPECT_EQ(out[1], c.right) << c.volume << " " << c.pan;
    // Indices 998 and 999 are the last frame of the 500, so the level holds throughout.
    EXPECT_EQ(out[998], c.left);
    EXPECT_EQ(out[999], c.right);
    PlatStopChannel(ch);
  }
}

TEST_F(AudioTest, ChannelsAddUpAndTheSumClamps) {
  UseMixer();
  int loud = Flat(10, 30000);
  Play(loud);
  Play(loud);
  // 30000 + 30000 = 60000, which clamps to 32767.
  EXPECT_EQ(MixRender(10)[0], 32767);
  int quiet = Flat(10, -30000);
  Play(quiet);
  Play(quiet);
  Play(Flat(10, 1000));
  EXPECT_EQ(MixRender(10)[1], -32768);  // -59000 clamps
  Play(quiet);
  Play(Flat(10, 1000));
  // The 10-frame sounds of each earlier render are over, so only -30000 + 1000 remains.
  EXPECT_EQ(MixRender(10)[0], -29000);
}

TEST_F(AudioTest, CuedChannelsWaitPausedUntilResumedAndStopForGood) {
  UseMixer();
  int s = Flat(1000, 5000);
  int ch = PlatCueSound(s);
  EXPECT_FALSE(PlatChannelPlaying(ch));
  EXPECT_EQ(Audible(MixRender(100)), 0);
  PlatResumeChannel(ch);
  EXPECT_TRUE(PlatChannelPlaying(ch));
  EXPECT_EQ(Audible(MixRender(100)), 100);
  PlatPauseChannel(ch);
  EXPECT_EQ(Audible(MixRender(100)), 0);
  PlatResumeChannel(ch);
  // Of 1000 frames, 100 played before the pause, so 900 remain.
  EXPECT_EQ(Audible(MixRender(2000)), 900);  // resumes where it paused
  // Cueing again on the same channel starts the sound over.
  EXPECT_EQ(PlatCueSound(s, ch), ch);
  PlatResumeChannel(ch);
  PlatStopChannel(ch);
  EXPECT_FALSE(PlatChannelPlaying(ch));
  PlatResumeChannel(ch);
  EXPECT_EQ(Audible(MixRender(100)), 0);
  // Unknown handles are ignored.
  EXPECT_EQ(PlatCueSound(0), 0);
  EXPECT_EQ(PlatCueSound(s, 99999), 0);
  EXPECT_FALSE(PlatChannelPlaying(0));
  PlatStopChannel(-4);
}

TEST_F(AudioTest, AFreedSoundPlaysOnWhereItWasCued) {
  UseMixer();
  int s = Flat(300, 7000);
  Play(s);
  PlatFreeSound(s);
  // The freed sound reports no frames, yet the channel it was already cued on still plays all 300.
  EXPECT_EQ(PlatSoundFrames(s), 0);
  EXPECT_EQ(Audible(MixRender(1000)), 300);
}

// ---- Decoding --------------------------------------------------------------

void Put16(std::string& b, int v) {
  // Low byte first, the little-endian order WAV uses.
  b += static_cast<char>(v & 0xFF);
  b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, uint32_t v) {
  Put16(b, static_cast<int>(v & 0xFFFF));
  Put16(b, static_cast<int>(v >> 16));
}

// Builds a 44-byte PCM header followed by the data. The RIFF size is 36 + data, and the 16-byte
// fmt chunk has format 1, a byte rate of rate * channels * bits / 8 (88200 for 22050 Hz, 2
// channels, 16 bits) and a block align of channels * bits / 8. The data chunk's size sits at
// offset 40.
std::string Wav(int channels, int rate, int bits, const std::string& data) {
  std::string b = "RIFF";
  Put32(b, static_cast<uint32_t>(36 + data.size()));
  b += "WAVEfmt ";
  Put32(b, 16);
  Put16(b, 1);
  Put16(b, channels);
  Put32(b, static_cast<uint32_t>(rate));
  Put32(b, static_cast<uint32_t>(rate * channels * bits / 8));
  Put16(b, channels * bits / 8);
  Put16(b, bits);
  b += "data";
  Put32(b, static_cast<uint32_t>(data.size()));
  return b + data;
}

class AudioFileTest : public AudioTest {
 protected:
  void SetUp() override {
    AudioTest::SetUp();
    UseMixer();
    DebugOpen("Debug.txt");
  }
  void TearDown() override {
    DebugClose();
    AudioTest::TearDown();
  }
  std::string Log() {
    // Closes the debug log before reading it back.
    DebugClose();
    return ReadAll("Debug.txt");
  }
  // The member is constructed before SetUp runs, so Debug.txt opens inside the temporary folder
  // and is removed along with it.
  ScopedTempDir dir_;
};

TEST_F(AudioFileTest, WavStereo16AndMono8) {
  std::string data;
  for (int i = 0; i < 100; i++) {
    Put16(data, 1000);
    Put16(data, -2000);
  }
  WriteAll("s16.wav", Wav(2, 22050, 16, data));
  int s = PlatLoadSound("s16.wav");
  ASSERT_NE(s, 0);
  EXPECT_EQ(PlatSoundChannels(s), 2);
  EXPECT_EQ(PlatSoundRate(s), 22050);
  EXPECT_EQ(PlatSoundFrames(s), 100);
  Play(s);
  std::vector<int16_t> out = MixRender(400);
  EXPECT_EQ(out[0], 1000);
  EXPECT_EQ(out[1], -2000);
  // 100 frames at 22050 Hz play as 200 output frames, twice their own count.
  EXPECT_EQ(Audible(out), 200);

  WriteAll("u8.wav", Wav(1, 11025, 8, std::string(50, static_cast<char>(192))));
  int m = PlatLoadSound("u8.wav");
  ASSERT_NE(m, 0);
  EXPECT_EQ(PlatSoundChannels(m), 1);
  EXPECT_EQ(PlatSoundFrames(m), 50);
  Play(m);
  out = MixRender(10);
  // An unsigned 8-bit 192 is 64 above the midpoint 128; scaled by 256 that gives 16384, and mono
  // goes to both sides.
  EXPECT_EQ(out[0], 64 * 256);
  EXPECT_EQ(out[1], 64 * 256);
}

TEST_F(AudioFileTest, OggVorbisDecodesThroughCallbacks) {
  std::string data;
  // One second of a 440 Hz sine with an amplitude of 12000.
  for (int i = 0; i < 44100; i++) Put16(data, static_cast<int>(12000 * std::sin(i * 2 * M_PI * 440 / 44100)));
  WriteAll("tone.wav", Wav(1, 44100, 16, data));
  // The test is skipped, not failed, where oggenc is not installed.
  if (std::system("oggenc -Q -o tone.ogg tone.wav >/dev/null 2>&1") != 0) GTEST_SKIP() << "oggenc not available";
  // Named .wav on purpose: the content decides the decoder.
  WriteAll("007.wav", ReadAll("tone.ogg"));
  int s = PlatLoadSound("007.wav");
  ASSERT_NE(s, 0);
  EXPECT_EQ(PlatSoundRate(s), 44100);
  EXPECT_EQ(PlatSoundChannels(s), 1);
  // Lossy encoding need not return the exact length or peak, hence the tolerances here and below.
  EXPECT_NEAR(PlatSoundFrames(s), 44100, 2048);
  Play(s);
  std::vector<int16_t> out = MixRender(44100);
  int16_t peak = 0;
  for (int16_t v : out) peak = std::max<int16_t>(peak, static_cast<int16_t>(std::abs(v)));
  EXPECT_GT(peak, 10000);
  EXPECT_LT(peak, 14000);
}

TEST_F(AudioFileTest, MissingOrUndecodableSoundsGiveNoneAndSayWhichFile) {
  WriteAll("junk.wav", "this is not a sound at all");
  // cut.wav stops at 30 bytes, inside the header.
  WriteAll("cut.wav", Wav(1, 44100, 16, std::string(100, '\0')).substr(0, 30));
  WriteAll("bad.ogg", "OggS and then nothing that decodes");
  WriteAll("empty.wav", Wav(1, 44100, 16, ""));  // a data chunk of no bytes
  // Less than one frame (a sample of six channels), which the conversion to
  // stereo turns into no bytes at all.
  WriteAll("part.wav", Wav(6, 22050, 16, std::string(2, '\0')));
  EXPECT_EQ(PlatLoadSound("empty.wav"), 0);
  EXPECT_EQ(PlatLoadSound("part.wav"), 0);
  EXPECT_EQ(PlatLoadSound("nothere.wav"), 0);
  EXPECT_EQ(PlatLoadSound("junk.wav"), 0);
  EXPECT_EQ(PlatLoadSound("cut.wav"), 0);
  EXPECT_EQ(PlatLoadSound("bad.ogg"), 0);
  std::string log = Log();
  // Each failure must name its own file in the debug log.
  for (const char* f : {"empty.wav", "part.wav", "nothere.wav", "junk.wav", "cut.wav", "bad.ogg"}) EXPECT_NE(log.find(f), std::string::npos) << f;
}

TEST_F(AudioFileTest, ChunkSizesPastTheEndOfTheFileAreCutToWhatIsThere) {
  // A damaged header that declares a 4 GB data chunk (the reader would try
  // to allocate all of it) and a file cut off half-way through its samples:
  // both play the frames they really hold.
  std::string data;
  for (int i = 0; i < 200; i++) Put16(data, 500);
  std::string huge = Wav(1, 22050, 16, data);
  // Offset 40 holds the data chunk's size and offset 4 the RIFF size; both are overwritten with
  // far more than the file holds.
  huge.replace(40, 4, "\x22\x56\xFF\xFF");
  huge.replace(4, 4, "\xFF\xFF\xFF\xFF");
  WriteAll("huge.wav", huge);
  // 44 header bytes plus 200 data bytes, which is 100 of the 200 mono 16-bit frames.
  WriteAll("half.wav", Wav(1, 22050, 16, data).substr(0, 44 + 200));
  for (auto [file, frames] : {std::pair<const char*, int>{"huge.wav", 200}, {"half.wav", 100}}) {
    int s = PlatLoadSound(file);
    ASSERT_NE(s, 0) << file;
    EXPECT_EQ(PlatSoundFrames(s), frames) << file;
  }
}

}  // namespace
