#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/enginetest.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/helpers.h"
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
