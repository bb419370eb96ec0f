#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/globals.h"
#include "framework/tables.h"
#include "game/loadgame.h"
#include "platform/files.h"
#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {
void WritePng(const std::string& path, int w, int h) {
  const int pm = PlatCreatePixmap(w, h);
  ASSERT_NE(pm, 0);
  ASSERT_EQ(PlatSavePixmapPNG(pm, path, 1), 1);
  PlatFreePixmap(pm);
}

// The game folder with the backdrop pairs: file NN's upper image is NN
// pixels wide and 1 high, its lower image NN wide and 2 high. top_05 is
// missing.
class LoadGameImages : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp = std::make_unique<ScopedTempDir>();
    DebugOpen("Debug.txt");
    ASSERT_TRUE(OpenTestScreen(320, 240));
    PlatAutoMidHandle(true);
    SetControlAndSettingsDefaults();
    for (int u = 1; u <= 10; u++) {
      const std::string nn = (u < 10 ? "0" : "") + std::to_string(u);
      if (u != 5) WritePng("top_" + nn + "-hd.png", u, 1);
      WritePng("bot_" + nn + "-hd.png", u, 2);
    }
    WritePng("logo.png", 40, 20);
    WritePng("warn-hd.png", 8, 8);
  }
  void TearDown() override {
    DebugClose();
    tmp.reset();
  }
  std::unique_ptr<ScopedTempDir> tmp;
};
}  // namespace

TEST_F(LoadGameImages, PairsSwapTwoAndThreeAndSheetsNeedWholeCells) {
  WritePng("buttons.png", 1024, 1000);  // 12 cells of 256 x 256: too few
  WritePng("gfx_01.png", 512, 480);     // 240 cells of 32 x 32: too few
  EXPECT_EQ(LoadGame(), 0);
  const int fileOfPair[11] = {0, 1, 3, 2, 4, 5, 6, 7, 8, 9, 10};
  for (int n = 1; n <= 10; n++) {
    if (n == 5) {
      EXPECT_EQ(topg[5], 0);
    } else {
      EXPECT_EQ(PlatImageWidth(topg[n]), fileOfPair[n]) << n;
      EXPECT_EQ(PlatImageHeight(topg[n]), 1) << n;
    }
    EXPECT_EQ(PlatImageWidth(botg[n]), fileOfPair[n]) << n;
    EXPECT_EQ(PlatImageHeight(botg[n]), 2) << n;
  }
  EXPECT_EQ(PlatImageWidth(gamelogo), 40);
  EXPECT_EQ(PlatImageWidth(alert), 8);
  EXPECT_EQ(buttons, 0);
  EXPECT_EQ(gfx, 0);
  EXPECT_EQ(DrawMax[1], 1000);  // the engine test ran first

  WritePng("buttons.png", 1024, 1024);
  WritePng("gfx_01.png", 512, 512);
  const int32_t oldLogo = gamelogo;
  LoadGame();
  EXPECT_EQ(PlatImageFrames(buttons), 16);
  EXPECT_EQ(PlatImageWidth(buttons), 256);
  EXPECT_EQ(PlatImageFrames(gfx), 256);
  EXPECT_EQ(PlatImageWidth(gfx), 32);
  EXPECT_NE(gamelogo, 0);
  EXPECT_EQ(PlatImageWidth(oldLogo), 0);  // the replaced image was freed
  for (int n : {0, 11, 24}) {
    EXPECT_EQ(topg[n], 0);
    EXPECT_EQ(botg[n], 0);
  }
}
