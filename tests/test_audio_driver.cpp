// Choosing the audio driver at start-up and starting it.
#include <gtest/gtest.h>

#include "app/audiodriver.h"
#include "framework/debuglog.h"
#include "framework/tables.h"
#include "platform/audio.h"
#include "support/testutil.h"

namespace {

// Read across the cases: with fp 0, an entry passes when its name starts, in any case, with a
// prefix such as "WOOL" ("OPENA" and "Direc" are too short). A later pass replaces an earlier one,
// but an OpenAL name passes only while nothing has passed yet. With fp 1 the loaded index stays.
TEST(AudioDriverChoice, PreferenceByNamePrefix) {
  const struct {
    std::vector<std::string> list;
    int32_t fp, before, after;
  } cases[] = {
      {{"OpenAL", "Woolmix", "Woolmix CoreAudio", "Null"}, 0, 0, 2},
      {{"Woolmix", "Woolmix CoreAudio", "Null"}, 0, 0, 1},
      {{"OpenAL", "Woolmix", "Woolmix CoreAudio", "Null"}, 1, 3, 3},  // the file named one
      {{"OpenAL", "Woolmix", "Woolmix CoreAudio", "Null"}, 1, 0, 0},
      {{}, 0, 0, 0},
      {{"Null"}, 0, 0, 0},
      {{"Woolmix"}, 0, 0, 0},
      {{"Other", "Null"}, 0, 1, 1},                       // nothing passes: unchanged
      {{"OpenAL A", "OpenAL B"}, 0, 0, 0},
      {{"Other", "OpenAL A", "OpenAL B"}, 0, 0, 1},
      {{"OpenAL", "Woolmix"}, 0, 0, 1},
      {{"Woolmix", "OpenAL"}, 0, 0, 0},                   // OpenAL barred once chosen
      {{"Woolmix", "Woolmix Two"}, 0, 0, 1},
      {{"Woolmix", "DirectSound"}, 0, 0, 1},
      {{"DirectSound", "Woolmix"}, 0, 0, 1},
      {{"x", "openal soft"}, 0, 0, 1},                    // case does not matter
      {{"x", "OPENA", "Direc"}, 0, 2, 2},                 // too short for a prefix
      {{"x", "WOOL"}, 0, 0, 1},
      {{"x", "Woo", "my openal"}, 0, 2, 2},               // only the start counts
  };
  for (const auto& c : cases) {
    AuxDrivers = c.list;
    // Each case seeds the index, so the unchanged cases show that the chooser writes it only when
    // some entry passes.
    Options[14] = c.before;
    ChooseAudioDriver(c.fp);
    EXPECT_EQ(Options[14], c.after) << (c.list.empty() ? "(empty)" : c.list.back()) << " fp " << c.fp;
    EXPECT_EQ(AuxDrivers, c.list);
  }
}

class AudioDriverActivation : public ::testing::Test {
 protected:
  void SetUp() override { DebugOpen("Debug.txt"); }
  // The platform audio, the list and the index are globals that outlive a test, so each test ends
  // by setting them back to defaults.
  void TearDown() override {
    DebugClose();
    PlatAudioReset(PlatAudioSystem{});
    AuxDrivers.clear();
    Options[14] = 0;
  }
  // Start-up as it runs without a settings file (fp 0) or with one that
  // named the driver at `index` (fp 1).
  std::string Run(const PlatAudioSystem& sys, int32_t fp, int32_t index = 0) {
    // The reset comes first, so the list copied next is the one this configuration reports at
    // start-up.
    PlatAudioReset(sys);
    AuxDrivers = PlatAudioDrivers();
    Options[14] = index;
    ChooseAudioDriver(fp);
    ActivateAudioDriver();
    // This is empty when activation set no driver at all.
    return PlatCurrentAudioDriver();
  }
  ScopedTempDir dir_;
};

TEST_F(AudioDriverActivation, WithoutASettingTheMixersSecondNameStarts) {
  // The same driver is chosen both times: index 2 normally, and index 1 once OpenAL's library is
  // missing.
  EXPECT_EQ(Run(PlatAudioSystem{}, 0), "Woolmix CoreAudio");
  EXPECT_EQ(Options[14], 2);
  PlatAudioSystem noOpenAL;
  noOpenAL.openalLibrary = false;
  EXPECT_EQ(Run(noOpenAL, 0), "Woolmix CoreAudio");
  EXPECT_EQ(Options[14], 1);
}

TEST_F(AudioDriverActivation, OpenALStartsByItsExactNameOnceEnabled) {
  PlatAudioSystem sys;
  sys.openalStarts = true;
  EXPECT_EQ(Run(sys, 1, 0), "OpenAL");
  EXPECT_EQ(AuxDrivers.size(), 4u);  // the devices registered later stay out
  EXPECT_EQ(PlatAudioDrivers().size(), 6u);
}

TEST_F(AudioDriverActivation, OpenALThatCannotBeEnabledLeavesTheDefaultToTheFirstSound) {
  PlatAudioSystem sys;
  sys.openalListing = false;
  // When OpenAL cannot be enabled, no driver is set, and the first channel allocation falls back
  // to Woolmix.
  EXPECT_EQ(Run(sys, 1, 0), "");
  EXPECT_NE(PlatAllocChannel(), 0);
  EXPECT_EQ(PlatCurrentAudioDriver(), "Woolmix");
}

// A driver that fails to start leaves the platform on Null, and no other entry is tried.
TEST_F(AudioDriverActivation, AFailedStartIsSilentWithNoFallBack) {
  EXPECT_EQ(Run(PlatAudioSystem{}, 1, 0), "Null");  // no OpenAL device opens
  PlatAudioSystem noOutput;
  noOutput.mixerStarts = false;
  EXPECT_EQ(Run(noOutput, 0), "Null");
  EXPECT_EQ(Options[14], 2);  // the setting keeps the chosen driver
  EXPECT_EQ(Run(PlatAudioSystem{}, 1, 3), "Null");  // Null itself
}

TEST_F(AudioDriverActivation, AnIndexOrNameOutsideTheListSetsNothing) {
  // Indexes 9 and -1 fall outside the list. A name the platform does not know also sets nothing.
  EXPECT_EQ(Run(PlatAudioSystem{}, 1, 9), "");
  EXPECT_EQ(Run(PlatAudioSystem{}, 1, -1), "");
  PlatAudioReset(PlatAudioSystem{});
  AuxDrivers = {"Bogus"};
  Options[14] = 0;
  ActivateAudioDriver();
  EXPECT_EQ(PlatCurrentAudioDriver(), "");
}

TEST_F(AudioDriverActivation, LogShowsTheTwoLinesTogetherWhateverHappens) {
  Run(PlatAudioSystem{}, 0);
  Run(PlatAudioSystem{}, 1, 0);
  Run(PlatAudioSystem{}, 1, 9);
  DebugClose();
  const std::string pair = "Setting Audio Driver\r\nSet Audio Driver\r\n";
  // Every run, the out-of-range one included, writes the same two CRLF-ended lines back to back.
  EXPECT_EQ(ReadAll("Debug.txt"), pair + pair + pair);
}

}  // namespace
