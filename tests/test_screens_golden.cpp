// What the player sees, pixel by pixel: the whole start-up on the offscreen
// display at the default 800 x 600, then the title screen, the settings
// panel slid in over it, and a frame of the first level of every world,
// each compared with a reference image in tests/golden/screens/.
//
// A drawing path may round differently from the one the references were
// taken with, by at most 1 in a channel on at most 0.1% of a screen's
// pixels; anything more fails.
//
// To accept a deliberate change of the picture:
//   PELMORA_UPDATE_GOLDEN=1 ctest -R ScreensGolden
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/startup.h"
#include "app/title.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/state.h"
#include "game/game.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/video.h"
#include "settings/panel.h"
#include "support/testutil.h"

namespace {

// Share of a screen's pixels that may differ, by 1 in a channel at most.
constexpr double kRoundingShare = 0.001;

struct Diff {
  int differing = 0;  // pixels with any channel off
  int worst = 0;      // largest difference in a channel
};

Diff Compare(int a, int b) {
  Diff d;
  const int w = PlatPixmapWidth(a), h = PlatPixmapHeight(a);
  for (int y = 0; y < h; y++) {
    for (int x = 0; x < w; x++) {
      const uint32_t p = PlatReadPixel(a, x, y), q = PlatReadPixel(b, x, y);
      if ((p & 0xFFFFFF) == (q & 0xFFFFFF)) continue;
      d.differing++;
      for (int shift : {0, 8, 16})
        d.worst = std::max(d.worst, std::abs(static_cast<int>((p >> shift) & 255) -
                                             static_cast<int>((q >> shift) & 255)));
    }
  }
  return d;
}

// The screen just presented against tests/golden/screens/<name>.png.
void ExpectScreen(const std::string& name) {
  const std::string ref = SourceDir() + "tests/golden/screens/" + name + ".png";
  const int w = PlatDisplayWidth(), h = PlatDisplayHeight();
  const int shot = PlatGrabPixmap(0, 0, w, h);
  ASSERT_NE(shot, 0);
  if (std::getenv("PELMORA_UPDATE_GOLDEN")) {
    EXPECT_NE(PlatSavePixmapPNG(shot, ref), 0) << ref;
    PlatFreePixmap(shot);
    return;
  }
  const int want = PlatLoadPixmap(ref);
  ASSERT_NE(want, 0) << "no reference " << ref;
  ASSERT_EQ(PlatPixmapWidth(want), w) << name;
  ASSERT_EQ(PlatPixmapHeight(want), h) << name;
  const Diff d = Compare(shot, want);
  const int allowed = static_cast<int>(kRoundingShare * w * h);
  EXPECT_TRUE(d.differing == 0 || (d.worst <= 1 && d.differing <= allowed))
      << name << ": " << d.differing << " pixels differ, by up to " << d.worst;
  if (d.differing > 0 && std::getenv("PELMORA_KEEP_DIFF"))
    PlatSavePixmapPNG(shot, SourceDir() + "build/" + name + "-got.png");
  PlatFreePixmap(want);
  PlatFreePixmap(shot);
}

class ScreensGolden : public ::testing::Test {
 protected:
  // The game's own data in a run folder of the test's own, started up once.
  static void SetUpTestSuite() {
    dir = new ScopedTempDir;
    std::filesystem::copy(SourceDir() + "data", dir->path(),
                          std::filesystem::copy_options::recursive);
    PlatUseFakeClock(true);
    PlatFakeClockSet(500000);
    RunStartup();
    ASSERT_EQ(PlatDisplayWidth(), 800);
    ASSERT_EQ(PlatDisplayHeight(), 600);
  }
  static void TearDownTestSuite() {
    delete dir;
    dir = nullptr;
  }
  static ScopedTempDir* dir;
};
ScopedTempDir* ScreensGolden::dir = nullptr;

TEST_F(ScreensGolden, TitleAndSettingsPanel) {
  TitleResetState();
  TitleEnter();
  for (int i = 0; i < 90; i++) TitleFrame();
  ExpectScreen("title");
  OptionScreen = 1;
  for (int i = 0; i < 60; i++) TitleFrame();
  ExpectScreen("settings");
  OptionScreen = 0;
  for (int i = 0; i < 60; i++) TitleFrame();
}

TEST_F(ScreensGolden, FirstLevelOfEveryWorld) {
  for (int32_t w = 1; w <= 20; w++) {
    GameMode = 1;
    InGame = 1;
    GameLevel = w;
    ASSERT_EQ(GameSetup(), 0);
    // The sheep walks in on its own; 45 frames bring the obstacles in motion.
    for (int i = 0; i < 45; i++) GameFrame();
    ExpectScreen("world" + std::string(w < 10 ? "0" : "") + std::to_string(w));
  }
  InGame = 0;
}

}  // namespace
