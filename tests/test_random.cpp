/*
 * Pins the shared generator to fixed values. RandomState is a global that SeedRandom sets and
 * every draw advances, so each test reseeds before the values it compares. RandomInt and
 * RandomFloat take their bounds in either order, and RandomInt uses the same steps as one
 * RandomUnit.
 */
#include <gtest/gtest.h>

#include <vector>

#include "framework/helpers.h"
#include "framework/random.h"

TEST(Random, StartStateAndReferenceSequences) {
  RandomState = 4660;
  std::vector<int> got;
  for (int i = 0; i < 5; i++) got.push_back(RandomInt(1, 100));
  EXPECT_EQ(got, (std::vector<int>{42, 22, 70, 15, 58}));

  for (auto bounds : {std::pair<int, int>{1, 6}, {6, 1}}) {
    SeedRandom(1);
    std::vector<int> dice;
    for (int i = 0; i < 5; i++) dice.push_back(RandomInt(bounds.first, bounds.second));
    EXPECT_EQ(dice, (std::vector<int>{1, 3, 6, 1, 1}));
  }
}

TEST(Random, FirstStepFromOneIsTheMultiplier) {
  SeedRandom(1);
  double u = RandomUnit();
  (void)u;
  // Two steps: 48271, then 48271^2 mod (2^31 - 1).
  EXPECT_EQ(RandomState, static_cast<int32_t>((48271LL * 48271LL) % 2147483647LL));
}

TEST(Random, SeedingEdgeCases) {
  // 0, -1, 2^31 - 1 and INT32_MIN all fall back to 4660, the state the first test sets by hand,
  // yet INT32_MIN + 5 gives 5, so not every negative seed falls back.
  struct Case { int32_t seed, state; } cases[] = {
      {0, 4660}, {-1, 4660}, {2147483647, 4660}, {INT32_MIN, 4660}, {INT32_MIN + 5, 5}, {77, 77}};
  for (auto c : cases) {
    SeedRandom(c.seed);
    EXPECT_EQ(RandomState, c.state) << c.seed;
  }
}

TEST(Random, EqualBoundsStillConsumeTwoSteps) {
  SeedRandom(99);
  EXPECT_EQ(RandomInt(7, 7), 7);
  int32_t after = RandomState;
  SeedRandom(99);
  RandomUnit();
  EXPECT_EQ(RandomState, after);
  SeedRandom(99);
  EXPECT_EQ(RandomFloat(2, 2), 2.0);
}

TEST(Random, UnitRangeAndReversedFloat) {
  SeedRandom(12345);
  for (int i = 0; i < 10000; i++) {
    double u = RandomUnit();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  SeedRandom(5);
  double a = RandomFloat(1.0, 3.0);
  SeedRandom(5);
  double b = RandomFloat(3.0, 1.0);
  EXPECT_EQ(a, b);
  EXPECT_GE(a, 1.0);
  EXPECT_LT(a, 3.0);
}

TEST(Random, ShuffleStringKeepsCharactersAndIsRepeatable) {
  SeedRandom(42);
  std::string a = ShuffleString("abcdefgh");
  SeedRandom(42);
  std::string b = ShuffleString("abcdefgh");
  EXPECT_EQ(a, b);
  std::string sorted = a;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, "abcdefgh");
  // An empty string comes back without a draw, so the state stays as it was.
  int32_t before = RandomState;
  EXPECT_EQ(ShuffleString(""), "");
  EXPECT_EQ(RandomState, before);
}
