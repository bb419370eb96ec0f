// The sheep's steps of a frame, one at a time: heights of the jump arc and
// the hit bounce, jumps, walking pace and step counts, the walk and jump
// latches, the hit sequence with its lives, the sprite and marker, the wind.
#include <gtest/gtest.h>

#include "framework/draw.h"
#include "framework/globals.h"
#include "framework/random.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "game/game.h"
#include "game/level.h"
#include "game/sheep.h"
#include "platform/input.h"
#include "support/testutil.h"

namespace {

// Key codes scripted into the fake input. They are the values the defaults put in KeyV for player
// 1's up and left.
constexpr int LeftKey = 37, UpKey = 38;

// Each test starts from level 1 of world 1 as GetLevel("") lays it out, which puts the sheep at px
// 472, with three lives and both latches clear.
class Sheep : public ::testing::Test {
 protected:
  void SetUp() override {
    SetControlAndSettingsDefaults();
    PlatInputReset();
    GameMode = 1;
    level = 1;
    world = 1;
    GetLevel("");
    walklatch = jumplatch = endwait = endcode = 0;
    lives = 3;
    // 2.5 is the step that HitSequenceStep picks for worlds below 19.
    walkStep = 2.5f;
  }
  // Releasing every scripted key keeps a held key from leaking into the next test.
  void TearDown() override { PlatInputReset(); }
};

}  // namespace

TEST_F(Sheep, HeightOfJumpAndHitBounce) {
  struct Case {
    int32_t world;
    float pjsin;
    int32_t sheephit;
    double py;
  } cases[] = {
      {1, 0, 0, 249.0},       {1, 8, 0, 235.639},     {19, 8, 0, 226.732},
      {1, 88, 0, 153.058},    {19, 89, 0, 89.024},    {1, 176, 0, 242.303},
      {19, 179, 0, 246.208},  {1, 0, 2, 199.385},     {1, 0, 11, 69.110},
      {1, 0, 22, 236.444},    {1, 0, 23, 261.556},    {1, 0, 30, 404.885},
      {19, 0, 2, 160.796},    {19, 0, 11, -70.805},   {19, 0, 30, 526.128},
      {1, 88, 2, 103.444},
  };
  // pshow is set to 3 before each call, so the check below shows that a jump (pjsin above 0) sets
  // frame 7 and a grounded sheep keeps its frame. World 19 rises higher than world 1: at pjsin 88
  // or 89, py is 89.0 against 153.1. At sheephit 11 in world 19 the bounce goes above the screen,
  // to py -70.8.
  for (const Case& c : cases) {
    world = c.world;
    pjsin = c.pjsin;
    sheephit = c.sheephit;
    pshow = 3;
    SheepHeight();
    EXPECT_NEAR(py, c.py, 0.0006) << c.world << " " << c.pjsin << " " << c.sheephit;
    EXPECT_EQ(pshow, c.pjsin > 0 ? 7 : 3);
  }
  // The resting height is compared exactly, so the ground is exactly 249 with no rounding.
  world = 1;
  pjsin = 0;
  sheephit = 0;
  SheepHeight();
  EXPECT_EQ(py, 249.0f);
}

TEST_F(Sheep, JumpArcLengthAndLanding) {
  for (auto [w, frames] : {std::pair<int32_t, int>{1, 22}, {20, 58}}) {
    world = w;
    pjsin = 8.0f;
    int airborne = 0;
    // The loop ends once pjsin is no longer positive. The exact 0 checked afterwards shows the
    // landing stops at 0 instead of going below it.
    while (pjsin > 0.0f) {
      SheepHeight();
      airborne++;
      EXPECT_EQ(pshow, 7);
    }
    EXPECT_EQ(airborne, frames) << w;
    EXPECT_EQ(pjsin, 0.0f);
  }
}

TEST_F(Sheep, WalkingStepCounts) {
  PlatScriptKey(LeftKey, true);
  // From px 472, 188 steps of 2.5 reach 472 - 470 = 2.0, and the next step goes to -0.5, so the
  // walk does not stop at 0. Steps of 1.4 are inexact in float, so 335 of them end near 3.0014
  // rather than 3.0, hence the tolerance.
  for (auto [step, n, before, after] : {std::tuple<float, int, double, double>{2.5f, 188, 2.0, -0.5},
                                        {1.4f, 335, 3.0014, 1.6014}}) {
    GetLevel("");
    walkStep = step;
    for (int i = 0; i < n; i++) WalkSheep();
    EXPECT_NEAR(px, before, 0.0005) << step;
    // Steps of 2.5 from 472 are exact in float, so this run can also be checked with equality.
    if (step == 2.5f) {
      EXPECT_EQ(px, 2.0f);
    }
    WalkSheep();
    EXPECT_NEAR(px, after, 0.0005) << step;
  }
}

TEST_F(Sheep, WalkAnimationAndStepSoundDraws) {
  PlatScriptKey(LeftKey, true);
  // The step sound takes one draw (two generator steps) at pshow 2 and 6.
  for (int frame = 1; frame <= 16; frame++) {
    // RandomState is sampled before each step, so any change means the step used the generator.
    const int32_t before = RandomState;
    WalkSheep();
    EXPECT_EQ(pshow, frame % 8);
    const bool drew = RandomState != before;
    EXPECT_EQ(drew, pshow == 2 || pshow == 6) << frame;
  }
  // Letting go brings the walk to rest.
  PlatScriptKey(LeftKey, false);
  WalkSheep();
  EXPECT_EQ(pshow, 0);
}

TEST_F(Sheep, WalkLatchNeedsARelease) {
  walklatch = 1;
  PlatScriptKey(LeftKey, true);
  // While walklatch is set, a held key moves nothing: px stays at the start, 472.
  for (int i = 0; i < 5; i++) WalkSheep();
  EXPECT_EQ(px, 472.0f);
  PlatScriptKey(LeftKey, false);
  WalkSheep();
  EXPECT_EQ(walklatch, 0);
  PlatScriptKey(LeftKey, true);
  WalkSheep();
  EXPECT_EQ(px, 469.5f);
  // No walking (and no release) while hit or in the level-end pause.
  for (auto [hit, wait] : {std::pair<int32_t, int32_t>{5, 0}, {0, 3}}) {
    sheephit = hit;
    endwait = wait;
    walklatch = 1;
    PlatScriptKey(LeftKey, false);
    WalkSheep();
    EXPECT_EQ(walklatch, 1);
    EXPECT_EQ(px, 469.5f);
  }
}

TEST_F(Sheep, JumpNeedsLevel21AndAFreshPress) {
  PlatScriptKey(UpKey, true);
  level = 20;
  // Below level 21 a press neither jumps nor sets the latch.
  JumpStep();
  EXPECT_EQ(pjsin, 0.0f);
  EXPECT_EQ(jumplatch, 0);
  level = 21;
  const int32_t before = RandomState;
  JumpStep();
  EXPECT_EQ(pjsin, 8.0f);
  EXPECT_EQ(jumplatch, 1);
  const int32_t after = RandomState;
  // Rewinding the generator and drawing once by hand must land on the same state, which proves the
  // jump made exactly one draw.
  RandomState = before;
  RandomUnit();
  EXPECT_EQ(RandomState, after);  // the jump's rate took one draw
  // Held through the landing: no second jump until both controls are up.
  pjsin = 0.0f;
  JumpStep();
  EXPECT_EQ(pjsin, 0.0f);
  PlatScriptKey(UpKey, false);
  JumpStep();
  EXPECT_EQ(jumplatch, 0);
  // The latch is clear by now, so the only difference between these two Z presses is px: at 0 no
  // jump starts, at 10 one does.
  px = 0.0f;
  PlatScriptKey(90, true);  // Z, the second jump control
  JumpStep();
  EXPECT_EQ(pjsin, 0.0f);
  px = 10.0f;
  JumpStep();
  EXPECT_EQ(pjsin, 8.0f);
}

TEST_F(Sheep, HitSequenceCostsALifeThenRestarts) {
  struct Case {
    int32_t mode, lives, livesAfter, endcode;
  } cases[] = {{1, 2, 1, 0}, {1, 0, -1, 1}, {0, 3, 3, 0}};
  // In mode 1 the 29th step (sheephit 29 to 30) costs a life. Going from 0 lives gives -1 and sets
  // endcode 1. Mode 0 keeps the lives. One step later the sheep is back at 472, with bonus 999 and
  // the pause cleared.
  for (const Case& c : cases) {
    GameMode = c.mode;
    lives = c.lives;
    endcode = 0;
    GetLevel("");
    px = 300.0f;
    bonus = 100;
    endwait = 7;
    sheephit = 1;  // set by a hit test in this frame's sweep
    HitSequenceStep();
    EXPECT_EQ(sheephit, 2);
    for (int f = 2; f <= 28; f++) HitSequenceStep();
    EXPECT_EQ(sheephit, 29);
    EXPECT_EQ(lives, c.lives);
    HitSequenceStep();
    EXPECT_EQ(sheephit, 30);
    EXPECT_EQ(lives, c.livesAfter);
    EXPECT_EQ(endcode, c.endcode);
    HitSequenceStep();
    EXPECT_EQ(sheephit, 0);
    EXPECT_EQ(px, 472.0f);
    EXPECT_EQ(bonus, 999);
    EXPECT_EQ(endwait, 0);
  }
}

TEST_F(Sheep, WalkStepFollowsTheLastWorld) {
  // Worlds 0 and 18 walk at 2.5, and worlds 19 and 20 at 1.4.
  for (auto [w, step] : {std::pair<int32_t, float>{0, 2.5f}, {18, 2.5f}, {19, 1.4f}, {20, 1.4f}}) {
    world = w;
    HitSequenceStep();
    EXPECT_EQ(walkStep, step) << w;
  }
}

TEST_F(Sheep, SpriteAndBlinkingMarker) {
  // The cap is raised so it never limits the count. Two draws are the sprite and the marker, one
  // is the sprite alone. The marker shows at ang 15 and 6 but not at 7, and at px 469.5 but not at
  // 469 or 100.
  DrawMax[1] = 1000;
  struct Case {
    float px, ang;
    int draws;
  } cases[] = {{472, 15, 2}, {472, 6, 2}, {472, 7, 1}, {469.5f, 0, 2}, {469, 0, 1}, {100, 0, 1}};
  for (const Case& c : cases) {
    px = c.px;
    ang = c.ang;
    DrawCount[1] = 0;
    DrawSheep();
    EXPECT_EQ(DrawCount[1], c.draws) << c.px << " " << c.ang;
  }
  // With a cap of one, only one draw happens even where the marker would show.
  DrawMax[1] = 1;
  DrawCount[1] = 0;
  px = 472;
  ang = 0;
  DrawSheep();
  EXPECT_EQ(DrawCount[1], 1);
  DrawMax[1] = 1000;
}

TEST_F(Sheep, WindInWorldsSevenAndEight) {
  level = 31;
  px = 469.5f;
  // Each step pushes by 1.5: 311 steps from 469.5 reach 469.5 - 466.5 = 3.0. Running at level 31
  // also leaves world at 7.
  for (int i = 0; i < 311; i++) WindStep();
  EXPECT_EQ(px, 3.0f);
  WindStep();
  EXPECT_EQ(px, 1.5f);
  EXPECT_EQ(world, 7);
  struct Case {
    int32_t level;
    float px, pjsin;
    bool held;
    float after;
  } cases[] = {
      {40, 469.5f, 0, false, 468.0f}, {31, 470.0f, 0, false, 470.0f}, {30, 300, 0, false, 300},
      {41, 300, 0, false, 300},       {35, 300, 8, false, 298.5f},    {35, 300, 9, false, 300},
      {35, 300, 0, true, 300},        {35, 0, 0, false, 0},
  };
  // Level 40 pushes; level 31 does not push at px 470, and levels 30 and 41 are outside the wind.
  // In the air, pjsin 8 is pushed but 9 is not. Holding left cancels the push, and at px 0 nothing
  // moves.
  for (const Case& c : cases) {
    level = c.level;
    px = c.px;
    pjsin = c.pjsin;
    PlatScriptKey(LeftKey, c.held);
    WindStep();
    EXPECT_EQ(px, c.after) << c.level << " " << c.px;
  }
}
