#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/enginetest.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/gradient.h"
#include "framework/helpers.h"
#include "framework/media.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {
// What the frames of the test saw.
int frames = 0;
int slowFrom = 0;     // frames from this one on take extraMs longer
int extraMs = 0;
int budgetChanges = 0;
int countedDraws = 0;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp = std::make_unique<ScopedTempDir>();
    DebugOpen("Debug.txt");
    ASSERT_TRUE(OpenTestScreen(640, 480));
    SetControlAndSettingsDefaults();
    PlatFakeClockSet(1000);
    LastFrame = MMillisecs();
    frameavg = 0;
    DebugMode = 1;
    frames = slowFrom = extraMs = budgetChanges = countedDraws = 0;
    FrameObserver = [] {
      frames++;
      if (DrawMax[1] != 500 || DrawMax[2] != 500 || DrawMax[3] != 250) budgetChanges++;
      countedDraws += DrawCount[1] + DrawCount[2] + DrawCount[3];
      if (slowFrom > 0 && frames >= slowFrom) PlatFakeClockAdvance(extraMs);
    };
  }
  void TearDown() override {
    FrameObserver = nullptr;
    DebugClose();
    tmp.reset();
  }

  std::vector<std::string> Log() { return PlatSplitLines(ReadAll("Debug.txt")); }
  std::unique_ptr<ScopedTempDir> tmp;
};
}  // namespace

TEST_F(EngineTest, UsualTargetEndsAfterTwoStepsAtTheMinimumBudgets) {
  DrawMax[1] = DrawMax[2] = 50000;
  AimFor(60, 2);
  EXPECT_EQ(frames, 30 + 16);
  EXPECT_EQ(budgetChanges, 0);  // 500, 500 and 250 while it runs
  EXPECT_EQ(countedDraws, 0);   // its sprites and logos are outside the budgets
  EXPECT_EQ(DrawMax[1], 1000);
  EXPECT_EQ(DrawMax[2], 500);
  EXPECT_EQ(DrawMax[3], 250);
  EXPECT_EQ(UseFPS, 60);
  EXPECT_EQ(DebugMode, 0);
  const std::vector<std::string> expect = {
      "Starting Engine Test",
      "Aiming for 45,2",
      "Test Complete",
      "",
      "Engine Test Results",
      "",
      "\tMaximum Sprites Allowed for 45 Frames Per Second",
      "\tMain sprites : 0",
      "\tGlowy Sprites : 0",
      "\tParticles : 0",
      "",
      ""};
  EXPECT_EQ(Log(), expect);
}

TEST_F(EngineTest, SlowSystemTargetRecordsEveryStepThatHoldsTheRate) {
  struct Case {
    int extra;        // extra ms per frame from the seventh step (3501 sprites) on
    int32_t passed;   // the last step count recorded
  } cases[] = {
      {30, 3000},  // the rate falls well below 28: the step is not recorded
      {3, 3500},   // 35 ms frames settle at exactly 28: recorded, and the end
  };
  for (const Case& c : cases) {
    Options[7] = 1;
    frames = 0;
    slowFrom = 30 + 6 * 8 + 1;
    extraMs = c.extra;
    AimFor(60, 2);
    EXPECT_EQ(frames, 30 + 7 * 8) << c.extra;
    EXPECT_EQ(DrawMax[1], static_cast<int32_t>(c.passed * 0.4f)) << c.extra;
    EXPECT_EQ(DrawMax[2], static_cast<int32_t>(c.passed * 0.4f)) << c.extra;
    EXPECT_EQ(DrawMax[3], static_cast<int32_t>(c.passed * 0.2f)) << c.extra;
    EXPECT_EQ(UseFPS, 60);
  }
  const std::vector<std::string> log = Log();
  EXPECT_NE(std::find(log.begin(), log.end(), "Aiming for 30,2"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "\tMain sprites : 1200"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "\tParticles : 700"), log.end());
}

// The sprites are drawn at alpha 0, yet each must reach the renderer: on a
// renderer whose every draw costs fake-clock time, the budgets follow its
// speed. Worked by hand from the pacing and the averaging: with the
// slow-system setting the target is 30, so a step is recorded while the
// smoothed rate stays at 28 or more. A frame whose draws take under 31 ms is
// paced to 32 ms, where the average settles at 29; one whose draws take
// D ms >= 31 lasts D + 1 ms (the wait's one sleep). From 36 ms (1000 / 36 =
// 27) the average falls 29, 28, 27 within the step's eight frames: the step
// is not recorded and the measurement ends. The backdrop's few draws do not
// move these boundaries.
TEST_F(EngineTest, BudgetsFollowTheSpeedOfTheRenderer) {
  CommonIcons = MakeSoftPicture(tmp->path() + "/icon.png", 16, 16);
  ASSERT_NE(CommonIcons, 0);
  struct Case {
    int costUs;                // fake-clock microseconds per draw
    int frames;                // the slide-in, then eight per step run
    int32_t passed;            // the last step that held the rate
    int32_t max1, max2, max3;  // the budgets in force afterwards
  } cases[] = {
      // 3001 sprites: 30 ms, paced; 3501: 35 ms + 1, rate 27. Budgets 0.4,
      // 0.4 and 0.2 of 3000.
      {10, 30 + 7 * 8, 3000, 1200, 1200, 600},
      // 1501 sprites: 30 ms; 2001: 40 ms. 600 main sprites rise to 1000.
      {20, 30 + 4 * 8, 1500, 1000, 600, 300},
      // Already 1001 sprites take 40 ms: nothing held, the minimums.
      {40, 30 + 2 * 8, 0, 1000, 500, 250},
  };
  for (const Case& c : cases) {
    Options[7] = 1;
    frames = 0;
    frameavg = 0;
    PlatSetHeadlessDrawCost(c.costUs);
    AimFor(60, 2);
    PlatSetHeadlessDrawCost(0);
    EXPECT_EQ(frames, c.frames) << c.costUs;
    EXPECT_EQ(DrawMax[1], c.max1) << c.costUs;
    EXPECT_EQ(DrawMax[2], c.max2) << c.costUs;
    EXPECT_EQ(DrawMax[3], c.max3) << c.costUs;
    const std::vector<std::string> log = Log();
    const std::string main = "\tMain sprites : " + std::to_string(static_cast<int32_t>(c.passed * 0.4f));
    EXPECT_NE(std::find(log.begin(), log.end(), main), log.end()) << c.costUs;
  }
  EXPECT_EQ(countedDraws, 0);

  // Drawn through, the invisible sprites still change no pixel.
  auto frame = [] {
    CLS3d(1);
    ResetDraw();
    AddGradient();
  };
  auto grab = [] {
    PlatFinishDrawing();
    const int pm = PlatGrabPixmap(0, 0, PlatDisplayWidth(), PlatDisplayHeight());
    std::vector<uint32_t> px;
    for (int y = 0; y < PlatDisplayHeight(); y++)
      for (int x = 0; x < PlatDisplayWidth(); x++) px.push_back(PlatReadPixel(pm, x, y));
    PlatFreePixmap(pm);
    return px;
  };
  frame();
  const std::vector<uint32_t> backdrop = grab();
  frame();
  PlatDrawUnseen(true);
  for (int i = 0; i < 200; i++) {
    SetRot(static_cast<float>(i * 7));
    SetCol(0, 0, 0, 0);
    SetSize(2);
    PlatDrawImage(CommonIcons, static_cast<float>(i * 6), static_cast<float>(i * 4), 0);
  }
  PlatDrawUnseen(false);
  EXPECT_EQ(grab(), backdrop);
  PlatFreeImage(CommonIcons);
  CommonIcons = 0;
}
