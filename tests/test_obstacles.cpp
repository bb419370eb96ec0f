// The obstacle sweep, kind by kind: phases, positions, hit points and boxes,
// warning windows and sound latches, from the worked numbers of each kind.
#include <gtest/gtest.h>

#include <cstring>
#include <tuple>
#include <vector>

#include "framework/globals.h"
#include "framework/random.h"
#include "game/game.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/obstacles.h"

namespace {

// Every draw and sound the obstacle code reports through the hooks lands here in call order. SetUp
// and Run clear both, so a test reads only what the last column turn produced.
std::vector<ObstacleDraw> draws;
std::vector<ObstacleSound> sounds;

// Installed as ObstacleDrawHook in SetUp. ExpectDraws compares by index, so the order in which a
// kind issues its draws is part of what is checked.
void RecordDraw(const ObstacleDraw& d) { draws.push_back(d); }
void RecordSound(const ObstacleSound& s) { sounds.push_back(s); }

// Written into gfx and alert in SetUp. The two values differ, so a warning marker can be picked
// out of the recorded draws by its image being kAlert.
constexpr int32_t kGfx = 7, kAlert = 9;

class Obstacles : public ::testing::Test {
 protected:
  // Resets the shared globals each test touches. An all-zero Grid leaves every column empty until
  // Put fills it, and sheephit and endwait start clear. The draw cap of 100000 is high enough that
  // no test except the budget one loses a draw.
  void SetUp() override {
    std::memset(Grid, 0, sizeof(Grid));
    px = 472.0f;
    py = 249.0f;
    sheephit = 0;
    endwait = 0;
    gfx = kGfx;
    alert = kAlert;
    DrawMax[1] = 100000;
    ObstacleDrawHook = RecordDraw;
    ObstacleSoundHook = RecordSound;
    draws.clear();
    sounds.clear();
  }
  // Clears the hooks so obstacle code run by other suites does not push into this file's vectors.
  void TearDown() override {
    ObstacleDrawHook = nullptr;
    ObstacleSoundHook = nullptr;
  }
  // A column as the level loader fills it.
  int32_t* Put(int32_t col, int32_t kind, int32_t speed, int32_t length, int32_t phase) {
    // AddObj fills the column's record, and the returned pointer addresses that record at col ×
    // GridFields. Tests write GPivot, GPhase, GSpin or GLatch through it to reach cases the loader
    // arguments do not cover.
    AddObj(col, kind, speed, length, phase, 0);
    return &Grid[col * GridFields];
  }
  // One column's turn of one frame, with fresh recordings and budget.
  void Run(int32_t col) {
    // Only DrawCount[1] is reset, the counter that DrawMax[1] caps, so each turn starts with a
    // full budget. ObstacleColumn runs this one column, where ObstacleSweep runs them all.
    draws.clear();
    sounds.clear();
    DrawCount[1] = 0;
    ObstacleColumn(col);
  }
  // sheephit is cleared along with the move, so a hit from the previous turn cannot satisfy the
  // next expectation. Tests that need a prior hit set sheephit after calling this.
  void Sheep(float x, float y) {
    px = x;
    py = y;
    sheephit = 0;
  }
};

// Expected draw: frame, position, rotation.
struct D {
  int32_t frame, x, y;
  float rot;
};

// The size is checked with ASSERT so a short recording stops the test before indexing past its
// end. Rotations use exact float equality, so expected values must be the whole numbers the code
// produces.
void ExpectDraws(const std::vector<D>& want) {
  ASSERT_EQ(draws.size(), want.size());
  for (size_t i = 0; i < want.size(); i++) {
    SCOPED_TRACE(i);
    EXPECT_EQ(draws[i].frame, want[i].frame);
    EXPECT_EQ(draws[i].x, want[i].x);
    EXPECT_EQ(draws[i].y, want[i].y);
    EXPECT_EQ(draws[i].rot, want[i].rot);
  }
}

// ---------------------------------------------------------------- sweep

TEST_F(Obstacles, EmptyAndNegativeColumnsDoNothing) {
  // Kind 0 is an empty column and kind -3 a negative one. The sheep at x 80 is near neither
  // column.
  Put(5, 0, 3, 64, 100);
  Put(6, -3, 3, 64, 100);
  Sheep(80, 249);
  ObstacleSweep();
  EXPECT_TRUE(draws.empty());
  // Grid[51] and Grid[61] are read by raw index and still hold the phase 100 given to Put, so the
  // sweep did not step these columns.
  EXPECT_EQ(Grid[51], 100);
  EXPECT_EQ(Grid[61], 100);
  EXPECT_EQ(sheephit, 0);
}

// The cases fit x = 16 × col + length × sin(phase) and y = pivot - 8 - length × cos(phase), with
// phase in degrees. Column 3, pivot 160, phase 225 and length 96 give x = 48 - 67.88 and y = 152 +
// 67.88. After truncation toward zero that is (-19, 219).
TEST_F(Obstacles, DefaultPointRoundsToFloatBeforeTruncating) {
  // Kinds above 23 keep the default point, which the standard test uses.
  struct Case {
    int32_t col, pivot, phase, length, x, y;
  } cases[] = {
      {3, 240, 360, 16, 48, 216},        // sin 360 is a hair below 0: 48, not 47
      {10, 128, 90, 128, 288, 120},      // cos 90 is a hair above 0: 120, not 119
      {3, 160, 225, 96, -19, 152 + 67},  // -19.88 truncates toward zero
      {4, 256, 77, 0, 64, 248},          // length 0: the column point
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    int32_t* r = Put(c.col, 30, 3, c.length, c.phase);
    r[GPivot] = c.pivot;
    Run(c.col);
    EXPECT_EQ(objX, c.x);
    EXPECT_EQ(objY, c.y);
    EXPECT_TRUE(draws.empty());
    EXPECT_EQ(r[GPhase], c.phase);  // never advanced
    // Column 3 is used by two cases, and clearing the kind leaves it empty between them.
    Grid[c.col * GridFields] = 0;
  }
}

// Kind 24 draws nothing but still runs the standard test at the default point. The sheep at (321,
// 249) is 1 across, and py + 4 = 253 is 5 from 248.
TEST_F(Obstacles, KindAbove23IsAnInvisibleHazard) {
  Put(20, 24, 3, 0, 0);  // default point (320, 248)
  Sheep(321, 249);
  Run(20);
  EXPECT_TRUE(draws.empty());
  EXPECT_EQ(sheephit, 1);
}

// The cases fit a hit when |px - objX| < 15 and |py + 4 - objY| < 13, both strict. px 306 is 14
// across and hits; 305 is exactly 15 and misses. py 232 gives 236, 12 from 248, and hits; 231
// gives 13 and misses. A sheephit already at 2 and a running endwait both leave sheephit as it
// was.
TEST_F(Obstacles, StandardHitTestBoundsAreStrict) {
  Put(20, 30, 0, 0, 0);
  Grid[20 * GridFields + GPivot] = 256;  // default point (320, 248)
  struct Case {
    float x, y;
    int32_t flag, hit, level_end;
    int32_t want;
  } cases[] = {
      {306.0f, 249, 1, 0, 0, 1},   // 14 across
      {305.0f, 249, 1, 0, 0, 0},   // exactly 15
      {335.0f, 249, 1, 0, 0, 0},   // exactly 15 the other side
      {320.0f, 232, 1, 0, 0, 1},   // py + 4 is 236: 12 away
      {320.0f, 231, 1, 0, 0, 0},   // exactly 13
      {320.0f, 249, 1, 2, 0, 2},   // already hit: unchanged
      {320.0f, 249, 1, 0, 5, 0},   // level-end countdown running
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x + c.y);
    Sheep(c.x, c.y);
    sheephit = c.hit;
    endwait = c.level_end;
    Run(20);
    EXPECT_EQ(sheephit, c.want);
  }
  // The last case left endwait at 5, which would block every direct call below.
  endwait = 0;
  // The worked pair: px 300.5, points at 315 and 316.
  Sheep(300.5f, 249);
  objX = 315;
  objY = 248;
  // hitEnabled is set by hand because StandardHitTest is called alone here. At the end it is
  // cleared, and a sheep only 0.5 away is then not hit.
  hitEnabled = 1;
  StandardHitTest();
  EXPECT_EQ(sheephit, 1);
  Sheep(300.5f, 249);
  objX = 316;
  StandardHitTest();
  EXPECT_EQ(sheephit, 0);
  Sheep(469.9f, 249);
  objX = 470;
  StandardHitTest();
  EXPECT_EQ(sheephit, 1);
  // px 470.0 misses at distance 0 while 469.9 hits 0.1 away, so a sheep at x 470 is not hit by
  // this test.
  Sheep(470.0f, 249);
  objX = 470;
  StandardHitTest();
  EXPECT_EQ(sheephit, 0);  // the start zone
  hitEnabled = 0;
  Sheep(300.5f, 249);
  objX = 300;
  StandardHitTest();
  EXPECT_EQ(sheephit, 0);
}

// Each kind wraps its phase at its own period, and the remainder keeps the sign of phase + speed.
// Kind 1 wraps at 3600: 3599 + 3 = 3602 gives 2, while 0 - 2 stays -2. Kind 5 wraps at 360: 405 +
// 3 = 408 gives 48. The cases also fit 800 for kind 9, 256 for 11, 192 for 12, 1800 for 13, 500
// for 15 and 1200 for 22.
TEST_F(Obstacles, PhaseStepsWrapWithTheSignOfTheSum) {
  struct Case {
    int32_t kind, phase, speed, want;
  } cases[] = {
      {1, 3599, 3, 2}, {5, 359, 3, 2},     {5, 405, 3, 48},     {1, 0, -2, -2},
      {1, -3598, -2, 0}, {2, -3598, -3, -1}, {6, 3597, 3, 0},   {4, 3599, 3, 2},
      {1, 3598, 3, 1}, {9, 798, 3, 1},     {11, 254, 3, 1},     {12, 240, 3, 51},
      {13, 1799, 7, 6}, {15, 499, 1, 0},   {16, 3598, 5, 3},    {19, 3590, 20, 10},
      {19, -3600, -10, -10}, {22, 1198, 5, 3}, {1, -3600, -5, -5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 100000 + c.phase);
    int32_t* r = Put(8, c.kind, c.speed, 64, c.phase);
    Run(8);
    EXPECT_EQ(r[GPhase], c.want);
  }
}

// ------------------------------------------------------- kinds 1, 2, 7, 8

TEST_F(Obstacles, BobbingHeadHeightsAndSpin) {
  struct Case {
    int32_t length, phase, hy;
  } cases[] = {
      {128, 90, 120}, {96, 60, 104}, {160, 4, -71}, {64, 180, 248}, {0, 77, 248}, {-32, 0, 312},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length * 1000 + c.phase);
    Put(10, 1, 0, c.length, c.phase);
    Run(10);
    EXPECT_EQ(objX, 160);
    EXPECT_EQ(objY, c.hy);
  }
  // Frame 17 upright, then frame 16 turned by +phase x spin.
  Put(10, 1, 3, 64, 87);
  Run(10);
  ExpectDraws({{17, 160, 184, 0}, {16, 160, 184, 270}});
}

// Kind 2 fits y = 248 - |length × cos phase|. Phase 180 gives 184, phase 90 gives 248, and length
// -64 at phase 0 lands on 184 just as 64 does. Its head turns the other way, -540 at phase 180.
TEST_F(Obstacles, BouncingHeadTakesTheAbsoluteHeightAndTurnsBack) {
  int32_t* r = Put(10, 2, 3, 64, 177);  // stepped to 180: top of the bounce
  EXPECT_EQ(r[GPivot], 256);
  Run(10);
  ExpectDraws({{17, 160, 184, 0}, {16, 160, 184, -540}});
  Put(10, 2, 0, -64, 0);  // negative length bounces as the positive one
  Run(10);
  EXPECT_EQ(objY, 184);
  Put(10, 2, 0, 64, 90);
  Run(10);
  EXPECT_EQ(objY, 248);
}

// Kind 7 fits x = col x + 64 sin phase and y = 184 + 64 × (1 - |cos phase|); kind 8 is the same
// with x mirrored. At phase 45, x is 48 + 45.25 = 93 for kind 7 and 48 - 45.25 = 2 for kind 8, and
// y is 184 + 18.7 = 202. Phases above 360 give the same points as their remainders.
TEST_F(Obstacles, HoppingBallsAtWorkedPhases) {
  struct Case {
    int32_t phase, x7, y7, x8, y8;
  } cases[] = {
      {0, 48, 184, 48, 184},    {30, 80, 192, 16, 192},   {45, 93, 202, 2, 202},
      {60, 103, 216, -7, 216},  {90, 112, 248, -16, 248}, {135, 93, 202, 2, 202},
      {180, 48, 184, 48, 184},  {225, 2, 202, 93, 202},   {240, -7, 216, 103, 216},
      {270, -16, 248, 112, 248}, {359, 46, 184, 49, 184}, {360, 48, 184, 48, 184},
      {450, 112, 248, -16, 248}, {540, 48, 184, 48, 184}, {990, -16, 248, 112, 248},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    Put(3, 7, 0, 64, c.phase);
    Run(3);
    EXPECT_EQ(objX, c.x7);
    EXPECT_EQ(objY, c.y7);
    Put(3, 8, 0, 64, c.phase);
    Run(3);
    EXPECT_EQ(objX, c.x8);
    EXPECT_EQ(objY, c.y8);
  }
  // Phase 27 steps to 30, giving kind 8's table point (16, 192), with the head turned -90.
  Put(3, 8, 3, 64, 27);
  Run(3);
  ExpectDraws({{17, 16, 192, 0}, {16, 16, 192, -90}});
}

// ------------------------------------------------------------ flails 3, 4

TEST_F(Obstacles, FlailWorkedFrame) {
  // A flail draws the hub (frame 8) at (160, 184), then seven links (frame 19), then the head
  // upright (17) and turned (16). The head lies on a circle of radius 64 round the hub, at (224,
  // 184) for phase 90. The links run from the hub outward, turned 82 up to 89, trailing the head's
  // 90.
  int32_t* r = Put(10, 3, 3, 64, 87);
  Sheep(224, 180);
  Run(10);
  EXPECT_EQ(r[GPhase], 90);
  ExpectDraws({{8, 160, 184, 0},
               {19, 167, 182, 82},
               {19, 175, 182, 83},
               {19, 183, 181, 84},
               {19, 191, 181, 86},
               {19, 199, 181, 87},
               {19, 207, 182, 88},
               {19, 215, 183, 89},
               {17, 224, 184, 0},
               {16, 224, 184, -270}});
  EXPECT_EQ(sheephit, 1);  // only the head hits, here at (224, 184)
}

TEST_F(Obstacles, MirroredFlailWorkedFrame) {
  // Kind 4 mirrors kind 3 about the hub's x. Links and head go to smaller x and every link
  // rotation is negated, while the turned head keeps -270.
  Put(10, 4, 3, 64, 87);
  Run(10);
  ExpectDraws({{8, 160, 184, 0},
               {19, 152, 182, -82},
               {19, 144, 182, -83},
               {19, 136, 181, -84},
               {19, 128, 181, -86},
               {19, 120, 181, -87},
               {19, 112, 182, -88},
               {19, 104, 183, -89},
               {17, 96, 184, 0},
               {16, 96, 184, -270}});
}

TEST_F(Obstacles, FlailExactPointsLinksAndLags) {
  // The cases fit a hub at 248 - length and a head at col x ± length sin phase, hub y - length cos
  // phase, with minus for kind 4. Length 64 at phase 360 gives (160, 120), and at -180 gives (160,
  // 248). Length 0 puts the head on the column point whatever the phase.
  struct Case {
    int32_t kind, col, length, phase, x, y;
  } cases[] = {
      {3, 10, 64, 90, 224, 184}, {3, 10, 64, 360, 160, 120}, {3, 10, 64, -180, 160, 248},
      {4, 3, 64, 180, 48, 248},  {4, 10, 64, 270, 224, 184}, {3, 10, 0, 123, 160, 248},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.phase);
    Put(c.col, c.kind, 0, c.length, c.phase);
    Run(c.col);
    EXPECT_EQ(objX, c.x);
    EXPECT_EQ(objY, c.y);
  }
  // Link counts: 2k - 1 for length 16k, none up to 8, two for 20.
  const int32_t lengths[] = {16, 64, 8, 20, -32};
  const size_t links[] = {1, 7, 0, 2, 0};
  for (int i = 0; i < 5; i++) {
    // Besides its links, each flail draws the hub and both head frames, hence links + 3. Length 20
    // gives two links and length -32 none.
    Put(10, 3, 3, lengths[i], 0);
    Run(10);
    EXPECT_EQ(draws.size(), links[i] + 3) << lengths[i];
  }
  // Speed -3: the first link stands 8 degrees ahead of the head.
  Put(10, 3, -3, 64, 93);  // p = 90
  Run(10);
  EXPECT_EQ(draws[1].rot, 98);
  EXPECT_EQ(draws[7].rot, 91);
}

// ------------------------------------------------------------ chains 5, 6

TEST_F(Obstacles, SwingingChainWorkedFrame) {
  // Kind 5 fits a swing angle of 90 × sin(phase), truncated toward zero, with the head at hub +
  // length × (sin a, cos a) and hub y 184. Phase 27 steps to 30, and the expected head fits an
  // angle of 44: (160 + 44.46, 184 + 46.04) gives (204, 230), turned -44.
  Put(10, 5, 3, 64, 27);
  Run(10);
  ExpectDraws({{8, 160, 184, 0},
               {19, 164, 190, -33},
               {19, 169, 197, -35},
               {19, 174, 203, -36},
               {19, 180, 208, -39},
               {19, 185, 214, -40},
               {19, 192, 219, -42},
               {19, 198, 224, -43},
               {17, 204, 230, 0},
               {16, 204, 230, -44}});
  EXPECT_EQ(objX, 204);
  EXPECT_EQ(objY, 230);
}

TEST_F(Obstacles, CounterSwingingChainWorkedFrame) {
  // Kind 6 swings the other way. Phase 0 steps to 3, 90 × sin 3 = 4.7 truncates to 4, and the head
  // at -4 lies at x 160 - 4.46 = 155, turned +4.
  int32_t* r = Put(10, 6, 3, 64, 0);
  Run(10);
  EXPECT_EQ(r[GPhase], 3);
  ExpectDraws({{8, 160, 184, 0},
               {19, 160, 191, -7},
               {19, 161, 199, -6},
               {19, 161, 207, -4},
               {19, 160, 215, -1},
               {19, 160, 224, 0},
               {19, 159, 231, 1},
               {19, 157, 239, 3},
               {17, 155, 247, 0},
               {16, 155, 247, 4}});
}

TEST_F(Obstacles, ChainSwingAnglesTruncateAndRound) {
  // The column 3 case shows kind 6 on a long chain. 90 × sin 340 = -30.8 truncates to -30, and
  // kind 6 turns it to +30. About hub y 248 - 144 = 104 the head is (48 + 72, 104 + 124.7), which
  // gives (120, 228).
  struct Case {
    int32_t kind, col, length, phase, x, y;
  } cases[] = {
      {6, 10, 64, 30, 115, 230},  {6, 3, 144, 340, 120, 228}, {5, 10, 64, 90, 224, 184},
      {5, 10, 64, 270, 96, 184},  {6, 10, 64, 90, 96, 184},   {6, 10, 64, 270, 224, 184},
      {5, 10, 0, 45, 160, 248},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind * 1000 + c.phase);
    Put(c.col, c.kind, 0, c.length, c.phase);
    Run(c.col);
    EXPECT_EQ(objX, c.x);
    EXPECT_EQ(objY, c.y);
  }
  // Swing angles: kind 5 at 200 gives -30, kind 6 at 160 gives -30.
  Put(10, 5, 0, 64, 200);
  Run(10);
  EXPECT_EQ(draws.back().rot, 30);
  Put(10, 6, 0, 64, 160);
  Run(10);
  EXPECT_EQ(draws.back().rot, 30);
  // Speed 7: the links trail toward smaller x at the bottom of the swing.
  Put(10, 5, 7, 64, 353);
  Run(10);
  EXPECT_EQ(draws[1].x, 156);
  EXPECT_EQ(draws[1].y, 190);
  EXPECT_EQ(draws[1].rot, 29);
  EXPECT_EQ(draws[7].x, 157);
  EXPECT_EQ(draws[7].y, 239);
  EXPECT_EQ(objX, 160);
  EXPECT_EQ(objY, 248);
}

// --------------------------------------------- approach warning and pass

TEST_F(Obstacles, ApproachWindowsOfEveryMember) {
  // x, whether the marker shows, whether x is in the passing window.
  struct Member {
    // The expectations fit these windows. On the left, a marker between -350 and -18 for reach
    // 360, or -31 to -17 for reach 64, and a pass window of -15 to 239. On the right, markers from
    // 512 up to 839 or 543, and a pass window of 241 to 495. Inside a marker window some positions
    // show nothing, as -62 and -32 do for reach 360, so the marker blinks as x changes.
    Side side;
    int32_t reach, sfx, markerX;
    float pan;
    std::vector<std::tuple<int32_t, bool, bool>> xs;
  } members[] = {
      {Side::Left, 360, 11, 8, -0.5f,  // the tile wall
       {{-16, false, false}, {-32, false, false}, {-352, false, false}, {-64, true, false},
        {-320, true, false}, {-18, true, false}, {-350, true, false}, {-62, false, false},
        {-360, false, false}, {238, false, true}, {240, false, false}, {-15, false, true}}},
      {Side::Right, 360, 13, 472, 0.5f,  // the sliding block and the roller M
       {{496, false, false}, {512, true, false}, {542, true, false}, {838, true, false},
        {510, false, false}, {544, false, false}, {800, false, false}, {840, false, false},
        {839, true, false}, {495, false, true}, {241, false, true}, {240, false, false}}},
      {Side::Left, 64, 15, 8, -0.5f,  // the roller D
       {{-64, false, false}, {-63, false, false}, {-32, false, false}, {-31, true, false},
        {-17, true, false}, {-16, false, false}, {-15, false, true}, {239, false, true},
        {240, false, false}}},
      {Side::Right, 64, 15, 472, 0.5f,  // the roller E
       {{544, false, false}, {543, true, false}, {512, true, false}, {511, false, false},
        {497, false, false}, {496, false, false}, {495, false, true}, {241, false, true},
        {240, false, false}}},
  };
  fieldw = 480;
  for (const Member& m : members) {
    for (const auto& [x, marker, pass] : m.xs) {
      SCOPED_TRACE(x);
      // A fresh zeroed record for each position, so GLatch starts at 0 and each x is judged
      // without the latch left by the one before.
      int32_t rec[10] = {};
      draws.clear();
      sounds.clear();
      DrawCount[1] = 0;
      // A marker plays sound 12 panned toward its side at volume 0.5 and sets the latch to 1. A
      // pass plays the member's own sound centred at rate 1 and sets the latch to -1.
      Approach(rec, x, m.side, m.reach, m.sfx);
      ASSERT_EQ(draws.size(), marker ? 1u : 0u);
      if (marker) {
        EXPECT_EQ(draws[0].image, kAlert);
        EXPECT_EQ(draws[0].x, m.markerX);
        EXPECT_EQ(draws[0].y, 160);
        EXPECT_EQ(draws[0].frame, 0);
        EXPECT_EQ(draws[0].rot, 0);
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].id, 12);
        EXPECT_EQ(sounds[0].pan, m.pan);
        EXPECT_EQ(sounds[0].volume, 0.5f);
        EXPECT_EQ(rec[GLatch], 1);
      } else if (pass) {
        ASSERT_EQ(sounds.size(), 1u);
        EXPECT_EQ(sounds[0].id, m.sfx);
        EXPECT_EQ(sounds[0].pan, 0.0f);
        EXPECT_EQ(sounds[0].rate, 1.0f);
        EXPECT_EQ(rec[GLatch], -1);
      } else {
        EXPECT_TRUE(sounds.empty());
        EXPECT_EQ(rec[GLatch], 0);
      }
    }
  }
}

TEST_F(Obstacles, ApproachLatchAlternatesAndRestsDuringTheLevelEnd) {
  // The latch lets each sound play once per entry into a window. The second marker turn at 520 is
  // silent because the latch is already 1, and the second pass turn at 300 is silent because it is
  // -1. Moving back to 520 sounds again.
  int32_t rec[10] = {};
  struct Step {
    int32_t x, latchBefore, latchAfter;
    size_t sounds;
  } steps[] = {
      {512, 0, 1, 1}, {520, 1, 1, 0}, {300, 1, -1, 1}, {300, -1, -1, 0}, {520, -1, 1, 1},
  };
  for (const Step& s : steps) {
    sounds.clear();
    EXPECT_EQ(rec[GLatch], s.latchBefore);
    Approach(rec, s.x, Side::Right, 360, 13);
    EXPECT_EQ(rec[GLatch], s.latchAfter);
    EXPECT_EQ(sounds.size(), s.sounds);
  }
  // With endwait set, neither a pass at 300 nor a marker at 512 draws or sounds, and the latch
  // keeps the 1 from the last step.
  endwait = 3;
  draws.clear();
  sounds.clear();
  Approach(rec, 300, Side::Right, 360, 13);
  Approach(rec, 512, Side::Right, 360, 13);
  EXPECT_TRUE(draws.empty());
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(rec[GLatch], 1);
}

// -------------------------------------------------------- tile wall (9)

TEST_F(Obstacles, TileWallTilesAndLowerRowHitZone) {
  // Slot 15 at phase 620 (stepped from 620 at speed 0): objX 240 - 120 = 120.
  Put(15, 9, 0, 0, 620);
  Run(15);
  EXPECT_EQ(objX, 120);
  EXPECT_EQ(objY, 248);
  // Eight pairs of tiles step 16 in x from 8 to objX 120. Each pair is an upper tile at y 232
  // (frames from 32) and a lower tile at 248 (frames from 48, up to 55).
  ASSERT_EQ(draws.size(), 16u);
  EXPECT_EQ(draws[0].frame, 32);
  EXPECT_EQ(draws[0].x, 8);
  EXPECT_EQ(draws[0].y, 232);
  EXPECT_EQ(draws[1].frame, 48);
  EXPECT_EQ(draws[1].y, 248);
  EXPECT_EQ(draws[15].frame, 55);
  EXPECT_EQ(draws[15].x, 120);
  // Across, the zone is strictly between objX - 127 and objX + 10.
  const struct {
    float x;
    int32_t want;
  } across[] = {{-7.0f, 0}, {-6.5f, 1}, {129.5f, 1}, {130.0f, 0}};
  for (const auto& a : across) {
    Sheep(a.x, 249);
    Run(15);
    EXPECT_EQ(sheephit, a.want) << a.x;
  }
  // Only the lower row: a sheep level with the upper row is not hit.
  Sheep(60, 232 - 4);
  Run(15);
  EXPECT_EQ(sheephit, 0);
}

TEST_F(Obstacles, TileWallSweepAtSpeedTenNeverWarns) {
  // Slot 4, speed 10, phase 0: the approach lands only on blink-off places;
  // the first sweep plays the pass sound at objX 4, later sweeps nothing.
  Put(4, 9, 10, 0, 0);
  std::vector<int32_t> passAt;
  size_t markers = 0;
  // 240 turns at 10 a step cover 2400 phase units, three periods of 800.
  for (int f = 0; f < 240; f++) {
    Run(4);
    for (const auto& d : draws) markers += d.image == kAlert;
    for (const auto& s : sounds) {
      EXPECT_EQ(s.id, 11);
      passAt.push_back(objX);
    }
  }
  EXPECT_EQ(markers, 0u);
  ASSERT_EQ(passAt.size(), 1u);
  EXPECT_EQ(passAt[0], 4);
}

TEST_F(Obstacles, TileWallAtSpeed44MissesItsPassWindowOnce) {
  Put(3, 9, 44, 0, 20);
  std::vector<std::pair<int32_t, int32_t>> events;  // (sound, objX)
  std::vector<int32_t> silentMarkers;
  // 57 turns at 44 a step span 2508 units, just over three periods of 800. The exact lists of
  // sounds with their objX, and of markers shown without a sound, pin down which turns sound at
  // this speed.
  for (int f = 0; f < 19 * 3; f++) {
    Run(3);
    bool marker = false;
    for (const auto& d : draws) marker |= d.image == kAlert;
    for (const auto& s : sounds) events.push_back({s.id, objX});
    if (marker && sounds.empty()) silentMarkers.push_back(objX);
  }
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[0].first, 11);  // first sweep: pass sound
  EXPECT_EQ(events[1], std::make_pair(12, -24));
  EXPECT_EQ(events[2], std::make_pair(11, 192));
  EXPECT_EQ(silentMarkers, (std::vector<int32_t>{-336, -72}));
}

// ----------------------------------------------------- sliding block (10)

TEST_F(Obstacles, SlidingBlockPositionsAndFirstFrameSounds) {
  // Phase 135 steps to 138. x 420 lies in the right pass window, so the first turn plays sound 13
  // and draws frame 20 there.
  Put(3, 10, 3, 0, 135);  // 138 on the first frame: objX 420
  Run(3);
  EXPECT_EQ(objX, 420);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].id, 13);
  ExpectDraws({{20, 420, 248, 0}});
  // x 496 is one past the pass window's end and short of the marker window's 512, so nothing
  // sounds.
  Put(4, 10, 0, 0, 128);  // exactly 496: neither window
  Run(4);
  EXPECT_EQ(objX, 496);
  EXPECT_TRUE(sounds.empty());
  // Tested by the standard test at depth 0.
  Put(15, 10, 0, 0, 200);
  Sheep(250, 249);
  Run(15);
  EXPECT_EQ(objX, 240);
  EXPECT_EQ(sheephit, 1);
}

// --------------------------------------------------------- flame jet (11)

TEST_F(Obstacles, FlameJetCycleFramesSoundAndWindow) {
  // At speed 2, frames 1 to 21 cover phases 2 to 42, which burn: the frame rises to 85 and falls
  // back to 80. Frame 86 then idles until phase 256 wraps to 0 on frame 128. Sound 14 at volume
  // 0.2 plays on frames 1 and 128 only.
  Put(3, 11, 2, 0, 0);  // cell "B200"
  const int32_t burning[] = {80, 81, 81, 82, 82, 83, 83, 84, 84, 85, 85,
                             84, 84, 83, 83, 82, 82, 81, 81, 80, 80};
  std::vector<int> soundFrames;
  for (int f = 1; f <= 130; f++) {
    Run(3);
    ASSERT_EQ(draws.size(), 1u);
    // Frame 128 is back at phase 0, frame 130 at phase 4.
    const int32_t want = f <= 21 ? burning[f - 1] : f < 128 ? 86 : f < 130 ? 80 : 81;
    EXPECT_EQ(draws[0].frame, want) << f;
    EXPECT_EQ(draws[0].y, 248 - 16);
    // sy is a fixed 3, while sx comes from the random source each turn, from 1 up to 1.4.
    EXPECT_EQ(draws[0].sy, 3.0f);
    EXPECT_GE(draws[0].sx, 1.0f);
    EXPECT_LT(draws[0].sx, 1.4f);
    if (!sounds.empty()) {
      soundFrames.push_back(f);
      EXPECT_EQ(sounds[0].id, 14);
      EXPECT_EQ(sounds[0].volume, 0.2f);
    }
  }
  EXPECT_EQ(soundFrames, (std::vector<int>{1, 128}));
}

TEST_F(Obstacles, FlameJetFromABlankCell12) {
  // Start phase 240, speed 3: harmless in frames 1 to 5, burning and
  // sounding in frame 6 at phase 2.
  Put(15, 11, 3, 0, 240);
  Sheep(240, 249);
  for (int f = 1; f <= 6; f++) {
    Run(15);
    EXPECT_EQ(draws[0].frame, f < 6 ? 86 : 80) << f;
    EXPECT_EQ(sounds.size(), f < 6 ? 0u : 1u) << f;
    EXPECT_EQ(sheephit, f < 6 ? 0 : 1) << f;
  }
}

TEST_F(Obstacles, FlameJetOwnWindowReaches28AndOnlyWhileBurning) {
  // The cases fit a hit when |px - x| < 15 and py + 4 is less than 28 below the base at 248 - 16 ×
  // depth. At depth 1 the base is 232, and 253 is 21 below: hit. At depth 2 the base is 216, and
  // 253 is 37 below: miss. py 272 gives 276, exactly 28 below 248: miss. Phase 43 still burns; 44
  // is idle.
  struct Case {
    int32_t depth, phase;
    float x, y;
    int32_t want;
  } cases[] = {
      {1, 0, 48, 249, 1},      // basey 232: 21 from the ground sheep
      {2, 0, 48, 249, 0},      // basey 216: 37 away
      {0, 43, 62.5f, 249, 1},  // last burning phase
      {0, 44, 48, 249, 0},     // idle
      {0, 0, 63, 249, 0},      // exactly 15 across
      {0, 0, 48, 272, 0},      // exactly 28 down
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth * 1000 + c.phase);
    Put(3, 11, 0, 16 * c.depth, c.phase);
    Sheep(c.x, c.y);
    Run(3);
    EXPECT_EQ(sheephit, c.want);
    EXPECT_EQ(hitEnabled, 0);  // the standard test never fires for a flame
  }
}

TEST_F(Obstacles, FlameJetTakesTwoDrawsPerFrameAndScalesFromTheFirst) {
  // Seeding twice and replaying the calls shows that each flame, in column order, takes
  // RandomFloat(10, 14) / 10 for its sx plus one more RandomFloat(0, 1). The sweep draws nothing
  // else from the generator, since RandomState after it matches the replay.
  SeedRandom(7);
  Put(3, 11, 3, 0, 100);
  Put(5, 11, 3, 0, 100);
  ObstacleSweep();
  SeedRandom(7);
  const float first = static_cast<float>(RandomFloat(10, 14) / 10);
  RandomFloat(0, 1);
  const float second = static_cast<float>(RandomFloat(10, 14) / 10);
  RandomFloat(0, 1);
  const int32_t after = RandomState;
  ASSERT_EQ(draws.size(), 2u);
  EXPECT_EQ(draws[0].sx, first);
  EXPECT_EQ(draws[1].sx, second);
  SeedRandom(7);
  ObstacleSweep();
  EXPECT_EQ(RandomState, after);
}

TEST_F(Obstacles, FlameJetNegativeSpeedBurnsForGoodAndSoundsOnce) {
  // At speed -1 the phase goes negative, and every turn draws a burning frame matching 80 + phase
  // / 4. Sound plays only once in 300 turns.
  int32_t* r = Put(3, 11, -1, 0, 0);
  int soundsHeard = 0;
  for (int f = 1; f <= 300; f++) {
    Run(3);
    soundsHeard += static_cast<int>(sounds.size());
    EXPECT_EQ(draws[0].frame, 80 + r[GPhase] / 4);
  }
  EXPECT_EQ(soundsHeard, 1);
}

TEST_F(Obstacles, FlameJetSilentDuringLevelEndButReArms) {
  // Phase 240 steps to 248, then 256 wraps to 0 on the second turn. With endwait set, that wrap
  // into burning plays nothing and leaves the latch at 0.
  int32_t* r = Put(3, 11, 8, 0, 240);  // wraps to 0 on the 2nd frame
  endwait = 1;
  Run(3);
  Run(3);
  EXPECT_EQ(r[GPhase], 0);
  EXPECT_TRUE(sounds.empty());
  EXPECT_EQ(r[GLatch], 0);
  // With the latch forced to 1, stepping from 20 to 28 clears it even while endwait is set.
  r[GLatch] = 1;
  r[GPhase] = 20;  // next step: 28, u 7
  Run(3);
  EXPECT_EQ(r[GLatch], 0);
}

// ------------------------------------------------------ timed hazard (12)

TEST_F(Obstacles, TimedHazardCycle) {
  // Kind 12 fits harm while |phase| < 32. At speed 3, frames 1 to 10 cover phases 3 to 30, and
  // frame 11 reaches 33. The 192 period brings phase 0 on frame 64, harmful again through 30 on
  // frame 74. Harmful turns draw frame 22 and harmless ones 23, all at y 250.
  Put(3, 12, 3, 0, 0);  // cell "C300"
  Sheep(48, 249);
  std::vector<int> harmful;
  for (int f = 1; f <= 80; f++) {
    sheephit = 0;
    Run(3);
    EXPECT_EQ(draws[0].y, 250);
    if (draws[0].frame == 22) harmful.push_back(f);
    EXPECT_EQ(sheephit, draws[0].frame == 22 ? 1 : 0) << f;
  }
  std::vector<int> want;
  for (int f = 1; f <= 10; f++) want.push_back(f);
  for (int f = 64; f <= 74; f++) want.push_back(f);
  EXPECT_EQ(harmful, want);
  // Speed -1: harmful from -1 to -31, harmless from -32, 0 again at 192.
  int32_t* r = Put(3, 12, -1, 0, 0);
  // At speed -1, phases -1 to -31 harm and -32 onward do not. -192 wraps to 0 on frame 192.
  for (int f = 1; f <= 192; f++) {
    Run(3);
    EXPECT_EQ(draws[0].frame, (f <= 31 || f == 192) ? 22 : 23) << f;
  }
  EXPECT_EQ(r[GPhase], 0);
  // Depth 1: a ground sheep is never hit.
  Put(3, 12, 0, 16, 0);
  Sheep(48, 249);
  Run(3);
  EXPECT_EQ(sheephit, 0);
}

// ---------------------------------------------------- rollers (13, 14)

TEST_F(Obstacles, RollersStartOnTheFieldAndSoundAtOnce) {
  // Kind 13 in column 28 at phase 405 steps to 408 and stands at 216, inside its left pass window
  // of -15 to 239, so sound 15 plays on the first turn. It draws frame 41 with sx 3 at y 172,
  // turned 2 × 408 = 816. Phase 500 steps to 503, which stands at 311, right of that window.
  Put(28, 13, 3, 64, 405);
  Run(28);
  EXPECT_EQ(objX, 216);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].id, 15);
  ASSERT_EQ(draws.size(), 1u);
  EXPECT_EQ(draws[0].frame, 41);
  EXPECT_EQ(draws[0].y, 184 - 12);
  EXPECT_EQ(draws[0].sx, 3.0f);
  EXPECT_EQ(draws[0].rot, 816);
  Put(28, 13, 3, 64, 500);  // 311: beyond the pass window, silent
  Run(28);
  EXPECT_EQ(objX, 311);
  EXPECT_TRUE(sounds.empty());
  // Kind 14 mirrors it. Column 3 at 408 gives 280, inside its right window of 241 to 495, turned
  // -816.
  Put(3, 14, 3, 64, 405);
  Run(3);
  EXPECT_EQ(objX, 280);
  EXPECT_EQ(draws.back().rot, -816);
  ASSERT_EQ(sounds.size(), 1u);
}

TEST_F(Obstacles, RollerBoxIs29By26AndReplacesTheStandardTest) {
  // The roller replaces the standard test with a box that fits |px - objX| < 29 and |py + 4 -
  // objY| < 26. 188.5 is 28.5 across and hits; 189 misses. py 269.5 gives 25.5 and hits; 270 gives
  // 26 and misses. hitEnabled stays 0.
  Put(10, 14, 0, 0, 640);  // objX 160, objY 248
  struct Case {
    float x, y;
    int32_t want;
  } cases[] = {
      {189.0f, 249, 0}, {188.5f, 249, 1}, {140.0f, 249, 1}, {160.0f, 270, 0},
      {160.0f, 269.5f, 1}, {160.0f, 231, 1},
  };
  for (const Case& c : cases) {
    Sheep(c.x, c.y);
    Run(10);
    EXPECT_EQ(sheephit, c.want) << c.x << "," << c.y;
    EXPECT_EQ(hitEnabled, 0);
  }
  // Length 32 is depth 2, which lifts the roller clear of a ground sheep.
  Put(10, 13, 0, 32, 640);  // depth 2: passes over a ground sheep
  Sheep(160, 249);
  Run(10);
  EXPECT_EQ(sheephit, 0);
}

TEST_F(Obstacles, RightRollerTurnsBackwardsAndHitsOffTheField) {
  // Kind 14 turns by -2 × phase.
  const struct {
    int32_t phase;
    float rot;
  } turns[] = {{0, 0}, {1, -2}, {900, -1800}, {450, -900}};
  for (const auto& t : turns) {
    Put(10, 14, 0, 0, t.phase);
    Run(10);
    EXPECT_EQ(draws.back().rot, t.rot);
  }
  // Phase 305 puts the roller at 495, and a sheep at 469 is 26 across, inside the 29 box, so it
  // hits.
  Put(10, 14, 0, 0, 305);  // ox 495, just right of the field
  Sheep(469, 249);
  Run(10);
  EXPECT_EQ(objX, 495);
  EXPECT_EQ(sheephit, 1);
}

TEST_F(Obstacles, RollerMarkerRunCountsPerSpeed) {
  // Kind 13 shows its marker for 15 positions, kind 14 for 32.
  const struct {
    int32_t kind, speed, lo, hi;
  } cases[] = {{13, 1, 15, 15}, {13, 3, 5, 5}, {13, 8, 1, 2}, {14, 3, 10, 11}, {14, 8, 4, 4}};
  for (const auto& c : cases) {
    for (int32_t start = 0; start < c.speed; start++) {
      Put(10, c.kind, c.speed, 64, start);
      int markers = 0;
      for (int f = 0; f < 1800 / c.speed; f++) {
        Run(10);
        for (const auto& d : draws) markers += d.image == kAlert;
      }
      EXPECT_GE(markers, c.lo) << c.kind << " " << c.speed;
      EXPECT_LE(markers, c.hi) << c.kind << " " << c.speed;
    }
  }
}

// ---------------------------------------------------------- crusher (15)

TEST_F(Obstacles, CrusherHeightsByPhase) {
  // The cases fit a height of d = 32 × (151 - phase), capped at 2000, so phase 89 gives 1984. d
  // rests at 0 from 151 to 250, then rises 4 per unit: 499 gives 4 × 249 = 996. A negative phase
  // reads as fully raised.
  const struct {
    int32_t phase, d;
  } cases[] = {{0, 2000}, {88, 2000}, {89, 1984}, {150, 32}, {151, 0},
               {249, 0},  {250, 0},   {251, 4},   {499, 996}, {-5, 2000}};
  for (const auto& c : cases) {
    Put(10, 15, 0, 0, c.phase);
    Run(10);
    EXPECT_EQ(objY, 248 - c.d) << c.phase;
    EXPECT_EQ(objX, 160);
  }
}

TEST_F(Obstacles, CrusherLandsOncePerCycle) {
  // At speed 1 the crusher lands at phase 151, on frames 151 and 651 (period 500), with sound 16
  // at volume 0.4. Its latch drops from 1 to 0 on frame 251, where rising begins.
  int32_t* r = Put(10, 15, 1, 0, 0);
  std::vector<int> landings;
  int rearm = 0;
  for (int f = 1; f <= 700; f++) {
    const int32_t before = r[GLatch];
    Run(10);
    if (!sounds.empty()) {
      landings.push_back(f);
      EXPECT_EQ(sounds[0].id, 16);
      EXPECT_EQ(sounds[0].volume, 0.4f);
    }
    if (before == 1 && r[GLatch] == 0 && rearm == 0) rearm = f;
  }
  EXPECT_EQ(landings, (std::vector<int>{151, 651}));
  EXPECT_EQ(rearm, 251);
  // Speed 3 wraps on frames 167, 334 and 500.
  r = Put(10, 15, 3, 0, 0);
  std::vector<int> wraps;
  int32_t last = 0;
  for (int f = 1; f <= 500; f++) {
    Run(10);
    if (r[GPhase] < last) wraps.push_back(f);
    last = r[GPhase];
  }
  EXPECT_EQ(wraps, (std::vector<int>{167, 334, 500}));
}

TEST_F(Obstacles, CrusherBlocksDrawCutAndHitBand) {
  // Resting on 248: 17 blocks from 56 to 248, all drawn.
  Put(10, 15, 0, 0, 200);
  Run(10);
  ASSERT_EQ(draws.size(), 17u);
  EXPECT_EQ(draws[0].y, 56);
  EXPECT_EQ(draws[16].y, 248);
  EXPECT_EQ(draws[0].frame, 11);
  // The band: py + 4 strictly between oy - 205 and oy + 13.
  const struct {
    float x, y;
    int32_t want;
  } cases[] = {{160, 249, 1}, {175, 249, 0}, {160, 248 + 13 - 4, 0}, {160, 248 - 205 - 4, 0},
               {160, 248 - 204.5f - 4, 1}};
  for (const auto& c : cases) {
    Sheep(c.x, c.y);
    Run(10);
    EXPECT_EQ(sheephit, c.want) << c.y;
  }
  // A block at y -32 is not drawn, one at -31 is; undrawn blocks still hit.
  int32_t* r = Put(10, 15, 0, 0, 200);
  // Pivot minus 8 is the lowest block's y. A block at -32 is not drawn, but the band still covers
  // it, so a sheep at -36 (py + 4 = -32) is hit.
  r[GPivot] = -32 + 8;  // lowest block at -32
  Run(10);
  EXPECT_TRUE(draws.empty());
  Sheep(160, -36);
  Run(10);
  EXPECT_EQ(sheephit, 1);
  r[GPivot] = -31 + 8;
  Run(10);
  EXPECT_EQ(draws.size(), 1u);
}

// ----------------------------------------------------- wheels (16, 17)

TEST_F(Obstacles, SpokeWheelRingPositions) {
  // The hub (frame 8) sits at pivot - 8 = 200. Length 32 gives rings of 16 and 32, each with eight
  // balls 45 degrees apart, starting straight up. Positions truncate toward zero: 160 - 11.3 =
  // 148.7 gives 148. No standard test runs.
  int32_t* r = Put(10, 16, 0, 32, 0);
  r[GPivot] = 208;  // hub at (160, 200)
  Run(10);
  ExpectDraws({{8, 160, 200, 0},
               {11, 160, 184, 0}, {11, 171, 188, 0}, {11, 176, 200, 0}, {11, 171, 211, 0},
               {11, 160, 216, 0}, {11, 148, 211, 0}, {11, 144, 200, 0}, {11, 148, 188, 0},
               {11, 160, 168, 0}, {11, 182, 177, 0}, {11, 192, 200, 0}, {11, 182, 222, 0},
               {11, 160, 232, 0}, {11, 137, 222, 0}, {11, 128, 200, 0}, {11, 137, 177, 0}});
  EXPECT_EQ(hitEnabled, 0);
}

TEST_F(Obstacles, SpokeWheelRingsSpinAndAxisRounding) {
  const struct {
    int32_t length;
    size_t balls;
  } rings[] = {{15, 0}, {16, 8}, {47, 16}, {48, 24}, {-16, 0}};
  // One ring per full 16 of length: 15 gives none, 47 gives two, and a negative length none. Kind
  // 17 has two balls per ring, so length 48 draws 7.
  for (const auto& c : rings) {
    Put(10, 16, 0, c.length, 0);
    Run(10);
    EXPECT_EQ(draws.size(), c.balls + 1) << c.length;
  }
  Put(10, 17, 0, 48, 0);
  Run(10);
  EXPECT_EQ(draws.size(), 7u);
  // Base angles at speed 3 from 0: 0, 0, 8, 8, 8, 16, 16, 24.
  Put(10, 17, 3, 16, 0);
  // Ring 16, spoke 0: x 160 + 16 sin(base angle).
  const int32_t x[] = {160, 160, 162, 162, 162, 164, 164, 166};
  // After each turn the phases 3, 6, … 24 round down to multiples of 8 for the listed base angles.
  // 16 × sin 8° = 2.2 then puts the ball at 162.
  for (int32_t want : x) {
    Run(10);
    EXPECT_EQ(draws[1].x, want);
  }
  // Phase 100 with spin 3: every ball turned by -300.
  int32_t* r = Put(10, 16, 0, 16, 100);
  // With spin 3 at phase 100, each ball turns by -(100 × 3) = -300.
  r[GSpin] = 3;
  Run(10);
  for (size_t i = 1; i < draws.size(); i++) EXPECT_EQ(draws[i].rot, -300);
  // On-axis points come out exact: spoke angle 90 on rings 128 and 144 about
  // hub y 104, spoke angle 1800 on ring 144 about column x 400.
  r = Put(10, 16, 0, 144, 0);
  // Pivot 112 puts the hub at y 104. For kind 16, draws[1 + 8r + s] is spoke s of the ring at 16 ×
  // (r + 1), and spoke 2 at 90 degrees lies level with the hub. For kind 17, column 25 is x 400.
  r[GPivot] = 112;
  Run(10);
  EXPECT_EQ(draws[1 + 7 * 8 + 2].y, 104);
  EXPECT_EQ(draws[1 + 8 * 8 + 2].y, 104);
  Put(25, 17, 0, 144, 1800);
  Run(25);
  EXPECT_EQ(draws[1 + 8 * 2].x, 400);
}

TEST_F(Obstacles, SpokeWheelBallHalfWidths) {
  // Kind 16's balls reach 14 across, kind 17's 15: a sheep 14.5 to the side
  // of the ball at spoke angle 90 (kind 16) or 0 (kind 17), hub at (160, 248).
  int32_t* r = Put(10, 16, 0, 16, 0);
  // Pivot 256 puts the hub at 248. The kind 16 ball at spoke angle 90 on ring 16 is at (176, 248),
  // and a sheep at py 244 is level with it.
  r[GPivot] = 256;
  Sheep(176 + 14.5f, 248 - 4);
  Run(10);
  EXPECT_EQ(sheephit, 0);
  Sheep(176 + 13.5f, 248 - 4);
  Run(10);
  EXPECT_EQ(sheephit, 1);
  r = Put(10, 17, 0, 16, 0);
  r[GPivot] = 256;
  Sheep(160 + 14.5f, 232 - 4);
  Run(10);
  EXPECT_EQ(sheephit, 1);
  // No ring: only the hub, which never hits.
  Put(10, 16, 0, 0, 0);
  Sheep(160, 248 - 4);
  Run(10);
  EXPECT_EQ(sheephit, 0);
  EXPECT_EQ(draws.size(), 1u);
}

// -------------------------------------------------- ground sweeper (18)

TEST_F(Obstacles, GroundSweeperPositionsAndSpin) {
  const struct {
    int32_t phase, x;
  } cases[] = {{0, 96}, {180, 224}, {90, 160}, {270, 160}, {60, 128}, {120, 192}, {300, 128}};
  for (const auto& c : cases) {
    Put(10, 18, 0, 64, c.phase);
    Run(10);
    EXPECT_EQ(objX, c.x) << c.phase;
    EXPECT_EQ(objY, 248);
  }
  int32_t* r = Put(3, 18, 0, 64, 0);
  Run(3);
  EXPECT_EQ(objX, -16);
  // At speed 0 the phase is not stepped, and spin 3 turns the head by 3 × 3599 = 10797.
  r[GPhase] = 3599;
  r[GSpin] = 3;
  Run(3);
  ExpectDraws({{17, objX, 248, 0}, {16, objX, 248, 10797}});
  // At phase 90 x is 160, and 174.5 is 14.5 across, inside the standard test's 15.
  Put(10, 18, 0, 64, 90);
  Sheep(174.5f, 249);
  Run(10);
  EXPECT_EQ(sheephit, 1);
}

// ---------------------------------------------------- post and ball (19)

TEST_F(Obstacles, PostBallHeightsAndPieces) {
  // Kind 19 fits the upper ball at y = 176 - |length| × sin phase. Length 64 at phase 45 gives 176
  // - 45.25, which comes out as 131. Length 20 at phase 30 gives 166, and length -64 rises as 64
  // does.
  const struct {
    int32_t length, phase, y;
  } cases[] = {{20, 30, 166}, {64, 30, 144}, {64, 45, 131}, {64, 0, 176},
               {64, 90, 112}, {0, 90, 176},  {-64, 90, 112}};
  for (const auto& c : cases) {
    Put(10, 19, 0, c.length, c.phase);
    Run(10);
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].y, c.y) << c.length << " " << c.phase;
  }
  // Phase 27 steps to 30. The upper piece turns +30 and the two lower ones -30, at y 144, 220 and
  // 256. hitEnabled stays 0 because the kind handles its own hits.
  Put(10, 19, 3, 64, 27);
  Run(10);
  ExpectDraws({{11, 160, 144, 30}, {11, 160, 220, -30}, {11, 160, 256, -30}});
  EXPECT_EQ(hitEnabled, 0);
  // A ground sheep is hit by the lower piece; the band is 239 < py < 265.
  const struct {
    float y;
    int32_t want;
  } band[] = {{249, 1}, {239, 0}, {265, 0}, {229, 0}, {228, 1}, {203, 0}};
  // Besides the lower band, py 228 also hits, while 229 and 203 miss.
  for (const auto& b : band) {
    Sheep(160, b.y);
    Run(10);
    EXPECT_EQ(sheephit, b.want) << b.y;
  }
}

// ----------------------------------------------------- drops (20, 21)

TEST_F(Obstacles, DropBlockLandings) {
  // Kind 20 waits at objY = phase / 2 - 64 until px drops below column x + 32, which is 192 for
  // column 10. It then falls turn by turn and stops at the listed phase. The rest heights fit the
  // same formula: 661 / 2 = 330 gives 266. The turn is 4 × phase.
  const struct {
    int32_t angle, speed, landPhase, frames, restY;
  } cases[] = {
      {0, 3, 648, 27, 260}, {0, 5, 640, 16, 256}, {0, 6, 672, 14, 272},
      {1, 7, 661, 11, 266}, {7, 5, 675, 9, 273},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.angle * 10 + c.speed);
    int32_t* r = Put(10, 20, c.speed, 64, 45 * c.angle);
    Sheep(400, 249);
    Run(10);
    EXPECT_EQ(objY, 45 * c.angle / 2 - 64);  // waiting
    Sheep(191.5f, 249);
    int frames = 0;
    int32_t last = r[GPhase];
    for (int f = 1; f <= 60; f++) {
      Run(10);
      sheephit = 0;
      // frames ends as the last turn on which the phase still changed, the landing turn.
      if (r[GPhase] != last) frames = f;
      last = r[GPhase];
    }
    EXPECT_EQ(r[GPhase], c.landPhase);
    EXPECT_EQ(frames, c.frames);
    EXPECT_EQ(objY, c.restY);
    EXPECT_EQ(draws[0].rot, 4 * c.landPhase);
    EXPECT_EQ(draws[0].frame, 17);
  }
  // px equal to column x + 32 does not start the drop.
  int32_t* r = Put(10, 20, 3, 64, 0);
  Sheep(192, 249);
  Run(10);
  EXPECT_EQ(r[GPhase], 0);
  // The cap is tested before the step.
  r[GPhase] = 632;
  Sheep(100, 249);
  Run(10);
  Run(10);
  EXPECT_EQ(r[GPhase], 656);
  EXPECT_EQ(objY, 264);
}

// Column 28 is x 448, so a sheep at 472 is already left of 480 and the drop starts on the first
// turn. Kind 20 reaches phase 24 and kind 21 phase 18.
TEST_F(Obstacles, DropsInTheLastColumnStartAtOnce) {
  for (int32_t kind : {20, 21}) {
    int32_t* r = Put(28, kind, 3, 64, 0);
    Sheep(472, 249);
    Run(28);
    EXPECT_EQ(r[GPhase], kind == 20 ? 24 : 18) << kind;
  }
}

TEST_F(Obstacles, RollingDropCatchesAWalkingSheep) {
  // Column 13 is x 208, so the drop starts when px falls below 240. Walking 2.5 a frame from 472,
  // the sheep reaches 239.5 on frame 94. k counts turns from the drop's first turn.
  int32_t* r = Put(13, 21, 3, 64, 0);
  // The sheep walks from 472 at 2.5 a frame; the drop starts at px 239.5.
  float x = 472.0f;
  int dropFrame = 0, caught = 0;
  for (int f = 1; f <= 400 && !caught; f++) {
    Sheep(x, 249);
    Run(13);
    if (r[GPhase] > 0 && dropFrame == 0) dropFrame = f;
    if (dropFrame) {
      const int k = f - dropFrame + 1;
      if (k == 34) {
        EXPECT_EQ(objY, 242);
      }
      if (k == 35) {
        EXPECT_EQ(r[GPhase], 630);
      }
      if (k == 45) {
        EXPECT_EQ(objX, 198);
      }
    }
    // In the rolling stretch the cases fit objX = 208 - (phase - 800) and a turn of -phase. The
    // catch at k 49 has objX 126 at phase 882, turned -882.
    if (sheephit) caught = f - dropFrame + 1;
    x -= 2.5f;
  }
  EXPECT_EQ(caught, 49);
  EXPECT_EQ(objX, 126);
  EXPECT_EQ(draws[0].frame, 11);
  EXPECT_EQ(draws[0].rot, -882);
  // Rolled out: it stops at phase 1800, x -792.
  r = Put(13, 21, 3, 64, 0);
  for (int k = 1; k <= 100; k++) {
    Sheep(239.0f, 180);
    Run(13);
    if (k == 56) {
      EXPECT_EQ(objX, 0);
    }
  }
  EXPECT_EQ(r[GPhase], 1800);
  EXPECT_EQ(objX, -792);
  r[GPhase] = 1794;
  Run(13);
  EXPECT_EQ(r[GPhase], 1812);
  EXPECT_EQ(objX, 208 - 1012);
}

// --------------------------------------------------- bouncing roller (22)

TEST_F(Obstacles, BouncingRollerPlacesBouncesAndDraws) {
  // Kind 22 fits y = 248 - 64 × |sin(6 × phase)| and x = col x + 3 × (200 - phase). Phase 183
  // gives sin 1098° = sin 18° = 0.309, so y = 248 - 19.8 = 228 and x = 48 + 51 = 99, turned -1098.
  // Every multiple of 30 is on the ground, and phase 15 is the top at 184.
  Put(3, 22, 3, 64, 180);  // phase 183 on the first frame
  Run(3);
  EXPECT_EQ(objX, 99);
  EXPECT_EQ(objY, 228);
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().frame, 41);
  EXPECT_EQ(draws.back().rot, -1098);
  EXPECT_EQ(draws.back().sx, 1.0f);
  for (int32_t p = 0; p < 1200; p += 30) {
    Put(10, 22, 0, 64, p);
    Run(10);
    EXPECT_EQ(objY, 248) << p;  // sin of a multiple of 180 rounds away
  }
  Put(10, 22, 0, 64, 15);
  Run(10);
  EXPECT_EQ(objY, 184);
  // Right side, reach 360, passing sound 13: pass at the first frame inside.
  Put(10, 22, 0, 0, 200);  // x 160
  Run(10);
  ASSERT_EQ(sounds.size(), 0u);  // 160 is left of the passing window
  Put(10, 22, 0, 0, 100);        // x 460
  Run(10);
  ASSERT_EQ(sounds.size(), 1u);
  EXPECT_EQ(sounds[0].id, 13);
}

// ----------------------------------------------------------- chaser (23)

TEST_F(Obstacles, ChaserSpeedRampAndCap) {
  // Each turn the chaser's speed rises by 2 toward a sheep on its right, capped at 24. The phase
  // first reaches 1 on the fourth turn. Thirteen turns from rest are past the twelve that reach
  // the cap.
  int32_t* r = Put(10, 23, 0, 64, 0);
  Sheep(460, 249);
  const int32_t speeds[] = {2, 4, 6, 8};
  const int32_t phases[] = {0, 0, 0, 1};
  for (int i = 0; i < 4; i++) {
    Run(10);
    EXPECT_EQ(r[GSpeed], speeds[i]);
    EXPECT_EQ(r[GPhase], phases[i]);
  }
  for (int f = 5; f <= 13; f++) Run(10);
  EXPECT_EQ(r[GSpeed], 24);
  // Blank speed: 5 and 7, first unit in the third frame.
  r = Put(10, 23, 3, 64, 0);
  Run(10);
  EXPECT_EQ(r[GSpeed], 5);
  Run(10);
  EXPECT_EQ(r[GPhase], 0);
  Run(10);
  EXPECT_EQ(r[GPhase], 1);
  // Reaches 24 in the twelfth frame from rest.
  r = Put(10, 23, 0, 64, 0);
  for (int f = 1; f <= 12; f++) Run(10);
  EXPECT_EQ(r[GSpeed], 24);
  Run(10);
  EXPECT_EQ(r[GSpeed], 24);
  // Frame 43 stands where the next frame's move puts frame 16.
  EXPECT_EQ(draws[1].x, draws[0].x + 4);
  EXPECT_EQ(draws[0].y, 248);
  EXPECT_EQ(draws[0].rot, 4.0f * r[GPhase]);
}

TEST_F(Obstacles, ChaserBandEdgesAndLoadedSpeeds) {
  // A sheep exactly 32 to either side of the chaser at 162 leaves speed 12 unchanged, so the band
  // edges are strict.
  int32_t* r = Put(10, 23, 12, 64, 0);  // moves 2 a frame: at 162
  Sheep(162 + 32, 249);
  Run(10);
  EXPECT_EQ(r[GSpeed], 12);
  r = Put(10, 23, 12, 64, 0);
  Sheep(162 - 32, 249);
  Run(10);
  EXPECT_EQ(r[GSpeed], 12);
  // A loaded speed above 24 is cut only when increased.
  r = Put(10, 23, 30, 64, 0);
  Sheep(165, 249);
  Run(10);
  EXPECT_EQ(r[GSpeed], 30);
  EXPECT_EQ(objX, 165);
  EXPECT_EQ(sheephit, 1);  // the standard test at (objX, 248)
  r = Put(10, 23, 30, 64, 0);
  Sheep(0, 249);
  Run(10);
  EXPECT_EQ(r[GSpeed], 28);
  r = Put(10, 23, 30, 64, 0);
  Sheep(400, 249);
  Run(10);
  EXPECT_EQ(r[GSpeed], 24);
}

// ------------------------------------------------------ every kind at once

// Kinds 1 to 23 and one above, as a level string.
const char* const kEveryKind =
    "1340" "2340" "3320" "4320" "5342" "6346" "7340" "8340"
    "930>" "A304" "B200" "C300" "D30;" "E308" "F304" "G120"
    "H130" "I320" "J340" "K306" "L306" "M344" "N300" "O300";

// Loads every kind and sweeps 300 frames with endwait set while the sheep walks left from 460 at
// 1.5 a frame. Nothing hits or sounds, yet the columns keep drawing, over 100 draws a frame on
// average, and keep moving.
TEST_F(Obstacles, NothingHitsOrSoundsDuringTheLevelEnd) {
  level = 1;
  GetLevel(PadLevel(kEveryKind));
  endwait = 4;
  // Column 11 is read with an 800 period and a step of 3 a frame, showing phases still advance
  // during the level end.
  const int32_t phase9 = Grid[11 * GridFields + GPhase];
  size_t drawn = 0;
  for (int f = 0; f < 300; f++) {
    Sheep(static_cast<float>(460 - f * 1.5), 249);
    DrawCount[1] = 0;
    ObstacleSweep();
    ASSERT_EQ(sheephit, 0) << f;
    drawn += draws.size();
    draws.clear();
  }
  EXPECT_TRUE(sounds.empty());
  EXPECT_GT(drawn, 300u * 100u);
  EXPECT_EQ(Grid[11 * GridFields + GPhase], (phase9 + 300 * 3) % 800);
}

// A sheep at x 470, exempt from the standard test, moves from 249 up to 130 and back over 800
// frames with every kind loaded, and no obstacle hits it.
TEST_F(Obstacles, NothingHitsAtTheStartPosition) {
  level = 1;
  GetLevel(PadLevel(kEveryKind));
  for (int f = 0; f < 800; f++) {
    Sheep(470.0f, static_cast<float>(249 - (f % 120)));
    ObstacleSweep();
    ASSERT_EQ(sheephit, 0) << f;
  }
}

// --------------------------------------------------------------- budget

TEST_F(Obstacles, DroppedDrawsChangeNeitherMotionNorHits) {
  // With DrawMax[1] at 0 every draw is dropped, yet the flail still steps to 90 and its head still
  // hits, so the budget gates only drawing.
  Put(10, 3, 3, 64, 87);
  DrawMax[1] = 0;
  Sheep(224, 180);
  DrawCount[1] = 0;
  ObstacleColumn(10);
  EXPECT_TRUE(draws.empty());
  EXPECT_EQ(Grid[10 * GridFields + GPhase], 90);
  EXPECT_EQ(sheephit, 1);
}

}  // namespace
