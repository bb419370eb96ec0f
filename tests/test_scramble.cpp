#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "framework/state.h"
#include "scores/scramble.h"

namespace {

// A text of length L that, over all lengths, holds every byte value.
std::string Sample(size_t L) {
  std::string t(L, '\0');
  for (size_t i = 0; i < L; i++) t[i] = static_cast<char>((i * 37 + L * 11) & 255);
  return t;
}

bool IsUpperHex(const std::string& s) {
  return s.find_first_not_of("0123456789ABCDEF") == std::string::npos;
}

const std::string kKeys[] = {"", "PLAIN8KY", "k", std::string("\x01\xFF\x80z", 4)};

}  // namespace

TEST(Scramble, RoundTripsEveryLengthAndByteUnderEveryKey) {
  std::string allBytes;
  for (int c = 0; c < 256; c++) allBytes += static_cast<char>(c);
  for (const std::string& key : kKeys) {
    ASSERT_EQ(Unscramble(Scramble(allBytes, key), key), allBytes);
    for (size_t L = 1; L <= 300; L++) {
      const std::string t = Sample(L);
      const std::string s = Scramble(t, key);
      ASSERT_EQ(s.size(), 2 * (L + 12)) << L;
      ASSERT_TRUE(IsUpperHex(s)) << L;
      ASSERT_EQ(Unscramble(s, key), t) << "length " << L;
    }
  }
}

TEST(Scramble, RoundTripsTextsWhoseCharactersMatchTheKey) {
  // Every character equals the key character it meets, so its keyed code is 0.
  const std::string key = "ABCD";
  std::string t;
  for (size_t i = 1; i <= 40; i++) t += key[i % key.size()];
  EXPECT_EQ(Unscramble(Scramble(t, key), key), t);
  EXPECT_EQ(Unscramble(Scramble("a|b|c", key), key), "a|b|c");
}

TEST(Scramble, IsDeterministicAndTheEmptyKeyIsTheRunTimeKey) {
  GetUniqueKey();
  const std::string t = "1520|Ann|0|123|3|1|0|0";
  EXPECT_EQ(Scramble(t, ""), Scramble(t, ""));
  EXPECT_EQ(Scramble(t, ""), Scramble(t, GameUniqueKey));
  EXPECT_EQ(Unscramble(Scramble(t, GameUniqueKey), ""), t);
  EXPECT_NE(Scramble(t, ""), Scramble(t, RegKey));
}

TEST(Scramble, OneCharacterGives26Digits) {
  const std::string s = Scramble("Q", RegKey);
  EXPECT_EQ(s.size(), 26u);
  EXPECT_EQ(Unscramble(s, RegKey), "Q");
}

TEST(Scramble, ShortTextsAreRefused) {
  const std::string s = Scramble("Q", RegKey);
  for (size_t n = 0; n < 26; n++) EXPECT_EQ(Unscramble(s.substr(0, n), RegKey), "XXX") << n;
}

TEST(Scramble, DamagedOrForeignTextsAreRefused) {
  const std::string t = "98765|Somebody Long|0|63927141720|4|1|0|0";
  const std::string s = Scramble(t, RegKey);
  ASSERT_NE(s.find_first_of("ABCDEF"), std::string::npos);

  std::string lower = s;
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  EXPECT_EQ(Unscramble(lower, RegKey), "XXX");

  for (size_t i = 0; i < s.size(); i++) {
    std::string changed = s;
    changed[i] = changed[i] == '7' ? '8' : '7';
    EXPECT_EQ(Unscramble(changed, RegKey), "XXX") << "digit " << i;
  }
  EXPECT_EQ(Unscramble(s, "OTHERKEY"), "XXX");
  EXPECT_EQ(Unscramble(s, ""), "XXX");
}

TEST(Scramble, AnAppendedCharacterIsIgnored) {
  const std::string s = Scramble("hello|world", RegKey);
  EXPECT_EQ(Unscramble(s + "F", RegKey), "hello|world");
  EXPECT_EQ(Unscramble(s + "x", RegKey), "hello|world");
}

TEST(Scramble, TheFailureMarkerItselfRoundTrips) {
  EXPECT_EQ(Unscramble(Scramble("XXX", RegKey), RegKey), "XXX");
}

TEST(Scramble, EmptyTextIsSafe) {
  const std::string s = Scramble("", RegKey);
  EXPECT_EQ(s.size(), 24u);
  EXPECT_TRUE(IsUpperHex(s));
  EXPECT_EQ(Unscramble(s, RegKey), "XXX");
}

TEST(UniqueKey, HasTheBuildsShapeAndIsStable) {
  GetUniqueKey();
  const std::string first = GameUniqueKey;
  const size_t Lt = GameName1.size() + 1 + GameName2.size();
  EXPECT_EQ(first.size(), 2 * (Lt + 20));
  for (char c : first) {
    EXPECT_GE(static_cast<unsigned char>(c), 1);
    EXPECT_LE(static_cast<unsigned char>(c), 127);
  }
  GetUniqueKey();
  EXPECT_EQ(GameUniqueKey, first);
}
