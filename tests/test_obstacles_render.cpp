// The obstacles drawn through the real drawing layer onto the offscreen
// display: play-field points land centred at (VScrw / 2 - 480 + 2x, 2y), the
// drawing state reaches the draws, and every draw counts against layer 1.
//
// With PELMORA_SHOT=<file.png> the test also draws one frame of a level that
// holds every kind, with the game's sprite sheet when the run folder has it,
// and saves the screen there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "framework/draw.h"
#include "framework/globals.h"
#include "game/game.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/obstacles.h"
#include "platform/files.h"
#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

// Frame n of the test sheet is filled with this opaque colour.
uint32_t FrameColour(int n) { return 0xFF000000u | (n << 16) | ((255 - n) << 8) | 0x80; }

uint32_t Px(int x, int y) { return ScreenPixel(x, y) | 0xFF000000u; }

class ObstaclesRender : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(OpenTestScreen());
    PlatAutoMidHandle(true);
    const int sheet = PlatCreatePixmap(512, 512);
    for (int y = 0; y < 512; y++)
      for (int x = 0; x < 512; x++) PlatWritePixel(sheet, x, y, FrameColour((y / 32) * 16 + x / 32));
    ASSERT_EQ(PlatSavePixmapPNG(sheet, dir.path() + "/sheet.png"), 1);
    PlatFreePixmap(sheet);
    gfx = PlatLoadAnimImage(dir.path() + "/sheet.png", 32, 32, 0, 256, 0);
    ASSERT_NE(gfx, 0);
    alert = 0;
    std::memset(Grid, 0, sizeof(Grid));
    px = 472.0f;
    py = 249.0f;
    sheephit = endwait = 0;
    DrawMax[1] = 1000;
    ResetDraw();
    CLS3d(1);
  }
  void TearDown() override {
    PlatFreeImage(gfx);
    gfx = 0;
    PlatCloseDisplay();
  }
  ScopedTempDir dir;
};

TEST_F(ObstaclesRender, FramesLandCentredOnTheirFieldPoint) {
  AddObj(10, 12, 0, 0, 0, 0);  // frame 22 at (160, 250): screen (480, 500)
  AddObj(20, 11, 0, 0, 0, 0);  // frame 80 at (320, 232), 3 high: screen (800, 464)
  ObstacleSweep();
  EXPECT_EQ(DrawCount[1], 2);
  EXPECT_EQ(Px(480, 500), FrameColour(22));
  EXPECT_EQ(Px(465, 485), FrameColour(22));
  EXPECT_EQ(Px(494, 514), FrameColour(22));
  EXPECT_EQ(Px(463, 500), 0xFF000000u);
  EXPECT_EQ(Px(480, 517), 0xFF000000u);
  // The flame: 96 pixels high, 32 to 44.8 wide.
  EXPECT_EQ(Px(800, 418), FrameColour(80));
  EXPECT_EQ(Px(800, 509), FrameColour(80));
  EXPECT_EQ(Px(800, 413), 0xFF000000u);
  EXPECT_EQ(Px(785, 464), FrameColour(80));
  EXPECT_EQ(Px(824, 464), 0xFF000000u);
}

TEST_F(ObstaclesRender, BudgetStopsDrawsButNotTheSweep) {
  AddObj(10, 12, 0, 0, 0, 0);
  DrawMax[1] = 0;
  ObstacleSweep();
  EXPECT_EQ(DrawCount[1], 0);
  EXPECT_EQ(Px(480, 500), 0xFF000000u);
  EXPECT_EQ(Grid[10 * GridFields + GPhase], 0);
}

TEST_F(ObstaclesRender, EveryKindScreenshot) {
  const char* shot = std::getenv("PELMORA_SHOT");
  if (!shot || !*shot) GTEST_SKIP() << "set PELMORA_SHOT=<file.png> to save the frame";
  const std::string art = RunDir() + "/Files/003/";
  const int sheet = PlatLoadAnimImage(art + "gfx_01.png", 32, 32, 0, 256, PLAT_IMG_MASKED | PLAT_IMG_FILTERED);
  if (sheet) {
    PlatFreeImage(gfx);
    gfx = sheet;
  }
  alert = PlatLoadImage(art + "warn-hd.png", PLAT_IMG_MASKED | PLAT_IMG_FILTERED);
  level = 1;
  GetLevel(PadLevel("1340" "2340" "3320" "4320" "5342" "6346" "7340" "8340"
                    "930>" "A304" "B200" "C300" "D30;" "E308" "F304" "G120"
                    "H130" "I320" "J340" "K306" "L306" "M344" "N300" "O300"));
  px = 300.0f;
  ObstacleSweep();
  const int pm = PlatGrabPixmap(0, 0, 1280, 960);
  EXPECT_EQ(PlatSavePixmapPNG(pm, shot), 1);
  PlatFreePixmap(pm);
  if (alert) PlatFreeImage(alert);
  alert = 0;
}

}  // namespace
