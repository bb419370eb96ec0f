#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "framework/state.h"
#include "scores/scorekeys.h"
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

namespace {

// The shipped scrambling settings, which the score server shares; the known
// answers below hold for them.
bool ShippedSettings() {
  struct Fold {
    int multiplier, modulus, offset;
  };
  const Fold folds[4] = PELMORA_KEY_FOLDS;
  const Fold shipped[4] = {{3, 89, 20}, {5, 93, 33}, {7, 97, 25}, {2, 91, 30}};
  for (int i = 0; i < 4; i++) {
    if (folds[i].multiplier != shipped[i].multiplier || folds[i].modulus != shipped[i].modulus ||
        folds[i].offset != shipped[i].offset)
      return false;
  }
  return RegKey == "PLM4W00L" && std::string(PELMORA_GAME_KEY) == "Wool, hay & a fence!" &&
         PELMORA_CHECK_MULTIPLIER == 7 && PELMORA_CHECK_MODULUS == 999983 && GameName1 == "Pelmora" &&
         GameName2.empty() && GameWeek == 3;
}

std::string Hex(const std::string& s) {
  static const char* const digits = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out;
}

}  // namespace

// The score server reads these bytes, so they are pinned, not just round
// trips. Worked by hand (and checked with a separate script) from the rules:
// checksum c = (c + code x (i x 7)) mod 999983 per character; rotate left by
// c mod length and append c as six digits; XOR position i with key
// character (i mod K) + 1; the same again over the keyed text; the last XOR
// written as upper-case hex. "Q" under the log-in key: c1 = 81 x 7 = 567,
// F = "Q000567"; c2 = 11375 is a multiple of 7, so the outer rotation is
// nil and the first seven codes come out as F itself.
TEST(Scramble, KnownAnswersUnderBothKeys) {
  ASSERT_TRUE(ShippedSettings()) << "the score server reads what the shipped settings give";
  GetUniqueKey();
  const std::string run = "";  // the run-time key
  const std::string kLong = "9876543210|A rather long name, 30 chars|123|63927141720|20|1|0|0|5|5|5|5|5|5|5|5|5|5";
  struct Case {
    std::string text, key, scrambled;
  } cases[] = {
      {"Q", RegKey, "51303030353637607D7C076005"},
      {"Q", run, "513030303536374C1E412A0516"},
      {"shep|wool", RegKey, "4F4C4D770E6C7E1000760B744D372E607874046007"},
      {"shep|wool", run, "564D5022703171502C615C41195F77027971657A67"},
      {"1520|Ann|0|123|3|1|0|0", RegKey,
       "312F4B66371B4D1C31294C2333503061482B31554C1C41731666341B01097B617A7F"},
      {"1520|Ann|0|123|3|1|0|0", run,
       "5430401629603C0F2F0D2259171C6A4D260433221E306C3227001C7455672F424E11"},
      {"Ewe", run, "6F460A34267179630C432E03184475"},
      {std::string("A\0|\xFF\x80z", 6), RegKey, "4829879A7E267C1C302C412200047B607E7B"},
      // Long enough for both sums to pass the modulus: c1 = 2000656 mod 999983 = 690.
      {kLong, RegKey,
       "7E4D342B5645316E21150C09675C727D6C1C4F47334C3C7F691811147C4D2E2F7D4F505E324B2D28304E51577C4E2C6030055"
       "31B300029603405561B350029603405561B3500296034405B503649282F3348531B415C6E7D7511056700047F63"},
      {kLong, run,
       "174B4D781E3A2B0A1F7B365B067A1A5E101C520E571A0625593D7E247811503B246201235B735C40324A3827782D4A74314A4"
       "562231E1A0B1A4A7B1952793F6A3D6151285B6843733F537263626C62770E3B1D5C0E1040155E671F1D78041E74"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Scramble(c.text, c.key), c.scrambled) << c.text << (c.key.empty() ? " (run-time key)" : "");
    EXPECT_EQ(Unscramble(c.scrambled, c.key), c.text);
  }
}

// Pass n takes title character (n mod 8) + 1 of "Pelmora " through the
// folds (3, 89, 20) then (5, 93, 33), and phrase character (n mod 20) + 1
// through (7, 97, 25) then (2, 91, 30), each fold (u + 3 + n x m) mod q + o.
// Pass 1: "e" (101): (101 + 3 + 3) mod 89 + 20 = 38, (38 + 3 + 5) mod 93 +
// 33 = 79 ("O"); "o" (111): (111 + 3 + 7) mod 97 + 25 = 49, (49 + 3 + 2)
// mod 91 + 30 = 84 ("T").
TEST(UniqueKey, KnownAnswer) {
  ASSERT_TRUE(ShippedSettings()) << "the score server reads what the shipped settings give";
  GetUniqueKey();
  EXPECT_EQ(Hex(GameUniqueKey),
            "4F545E5D676371327C2F731F36217242324D415C4A5F544E5F71565F7667551E727724272D4D372B464C39555D5B38"
            "245921687271747B34");
}
