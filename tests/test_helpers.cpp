/*
 * Unit tests for the small helpers in framework/helpers.h. Each test feeds fixed inputs and checks
 * the exact result, so the expected values record the edge behaviour: clamping, hit tests that
 * leave out the rectangle's edges, field splitting, settings-line halves, number parsing with
 * 32-bit wrap, bit flags, grouped money text, shortest turns and degree trig. Mousein and
 * MouseWasin read the globals mx, my and wx, wy, so those are set before each call.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "framework/helpers.h"

TEST(Helpers, LimitAndLimitF) {
  // The low bound is checked first, so with the bounds reversed (10 above 1) a value of 5 comes
  // back as 10.
  EXPECT_EQ(Limit(5, 10, 1), 10);
  EXPECT_EQ(Limit(-3, 0, 100), 0);
  EXPECT_EQ(Limit(50, 0, 100), 50);
  EXPECT_EQ(Limit(500, 0, 100), 100);
  // A NaN fails every comparison, yet it comes back as the low bound.
  EXPECT_EQ(LimitF(NAN, 0.25f, 1.0f), 0.25f);
  EXPECT_EQ(LimitF(2.0f, 0.0f, 1.0f), 1.0f);
}

TEST(Helpers, MouseinExcludesAllEdges) {
  // The rectangle starts at x 10, y 20 and is 50 by 50, so only 11 to 59 and 21 to 69 count as
  // inside; the edge values 10, 60, 20 and 70 all give 0.
  struct Case { int px, py, expect; } cases[] = {
      {10, 20, 0}, {11, 20, 0}, {10, 21, 0}, {11, 21, 1}, {59, 69, 1}, {60, 50, 0}, {30, 70, 0}};
  for (auto c : cases) {
    mx = c.px;
    my = c.py;
    EXPECT_EQ(Mousein(10, 20, 50, 50), c.expect) << c.px << "," << c.py;
  }
  wx = 11;
  wy = 21;
  EXPECT_EQ(MouseWasin(10, 20, 50, 50), 1);
}

TEST(Helpers, SplitTextFields) {
  // Fields count from 1, and zero or a negative number gives field 1. A field past the last gives
  // "-+-". Text with no separator answers field 2 with the whole text. The first field is trimmed
  // on both sides, while later fields keep their leading blanks.
  struct Case { const char* txt; const char* sep; int n; const char* expect; } cases[] = {
      {"a,b", ",", 1, "a"},
      {"a,b", ",", 2, "b"},
      {"a,b", ",", 3, "-+-"},
      {"  abc  ", ",", 1, "abc"},
      {"abc", ",", 2, "abc"},
      {"abc", ",", 3, "-+-"},
      {"a,b", ",", 0, "a"},
      {"a,b", ",", -4, "a"},
      {"a, b,c", ",", 2, " b"},
      {"a,b,c,d", ",", 4, "d"},
      {"a,b,c,d", ",", 5, "-+-"},
      {"a,b,", ",", 3, ""},
      {"a,b,c", ",", 2, "b"},
      {"x,y,rest,of,line", ",", 3, "rest"},
      {"\t key = value \r\n", "=", 2, " value"},
      // A longer separator: the next field starts one character after the
      // first character of the separator.
      {"one<SEP>two<SEP>three", "<SEP>", 2, "SEP>two"},
      {"one<SEP>two<SEP>three", "<SEP>", 3, "SEP>three"},
  };
  for (auto c : cases) EXPECT_EQ(SplitText(c.txt, c.sep, c.n, 0), c.expect) << c.txt << " #" << c.n;
}

TEST(Helpers, SplitTextThirteenCharacterSeparator) {
  // Same one-character step as the shorter separator: field 2 begins one byte into the separator,
  // so 12 of its 13 bytes lead that field.
  const std::string sep = "\xA3" "0123456789AB";  // 13 characters
  ASSERT_EQ(sep.size(), 13u);
  std::string line = "first" + sep + "second";
  EXPECT_EQ(SplitText(line, sep, 1, 0), "first");
  EXPECT_EQ(SplitText(line, sep, 2, 0), "0123456789ABsecond");
  EXPECT_EQ(SplitText(line, sep, 3, 0), "-+-");
}

TEST(Helpers, SplitTextAlsoSpace) {
  // The last argument set to 1 makes a blank end a field as well.
  EXPECT_EQ(SplitText("ab cd,ef", ",", 1, 1), "ab");
  EXPECT_EQ(SplitText("ab cd,ef gh", ",", 2, 1), "cd");  // the blank before the separator ends field 1 early
}

TEST(Helpers, IniLeftRight) {
  // IniLeft trims and upper-cases the key. IniRight trims the value, takes the whole line when
  // there is no '=', and stops at a second '='.
  EXPECT_EQ(IniLeft("  Width = 1280 "), "WIDTH");
  EXPECT_EQ(IniRight("  Width = 1280 "), "1280");
  EXPECT_EQ(IniRight("  no equals here "), "no equals here");
  EXPECT_EQ(IniRight("Name=a=b"), "a");
}

TEST(Helpers, Hex2Int) {
  struct Case { const char* txt; int32_t v; } cases[] = {
      {"1F", 31}, {"1f", 16}, {"FFFFFFFF", -1}, {"", 0}, {"10", 16}, {"1FFFFFFFF", -1}, {"-1", 1}};
  for (auto c : cases) EXPECT_EQ(Hex2Int(c.txt), c.v) << c.txt;
}

TEST(Helpers, Flags) {
  // Bits count from 1: 5 is binary 101, so bits 1 and 3 are set and bit 2 is not.
  EXPECT_EQ(GetFlag(5, 1), 1);
  EXPECT_EQ(GetFlag(5, 2), 0);
  EXPECT_EQ(GetFlag(5, 3), 1);
  EXPECT_EQ(GetFlag(-1, 32), 1);
  EXPECT_EQ(SetFlag(0, 3, 1), 4);
  // Clearing bit 1 of -1 gives 0x3FFFFFFE, so the top two bits come back clear as well.
  EXPECT_EQ(SetFlag(-1, 1, 0), 0x3FFFFFFE);
  EXPECT_EQ(SetFlag(4, 3, 0), 0);
}

TEST(Helpers, MoneyDisplay) {
  EXPECT_EQ(MoneyDisplay(1234567, "$"), "$1,234,567");
  EXPECT_EQ(MoneyDisplay(999, ""), "999");
  EXPECT_EQ(MoneyDisplay(1000, ""), "1,000");
  EXPECT_EQ(MoneyDisplay(-123456, ""), "-123,456");
  EXPECT_EQ(MoneyDisplay(0, ""), "0");
  // INT32_MIN keeps its full magnitude, which a plain negation of the int would overflow.
  EXPECT_EQ(MoneyDisplay(INT32_MIN, ""), "-2,147,483,648");
}

TEST(Helpers, WhichWayDoIGo) {
  // The result is the signed shortest turn across the wrap: 10 to 350 is 20 down, not 340 up. A
  // half-turn tie (0 to 180) comes out negative.
  EXPECT_EQ(WhichWayDoIGo(10, 350, 0, 359), -20);
  EXPECT_EQ(WhichWayDoIGo(350, 10, 0, 359), 20);
  EXPECT_EQ(WhichWayDoIGo(1, 0, 0, 359), -1);
  EXPECT_EQ(WhichWayDoIGo(0, 180, 0, 359), -180);
  EXPECT_EQ(WhichWayDoIGo(-10, 10, 0, 359), 20);
}

TEST(Helpers, DegreesTrig) {
  // dcos(90) is only near zero, so it is checked with a tolerance. dsin(30) must equal the
  // double-precision sine narrowed to float.
  EXPECT_NEAR(dcos(90), 0.0f, 1e-7f);
  EXPECT_EQ(dsin(90), 1.0f);
  EXPECT_EQ(dcos(0), 1.0f);
  EXPECT_EQ(dsin(30), static_cast<float>(std::sin(30.0 * (M_PI / 180.0))));
}

TEST(Helpers, TextToIntAndMid) {
  // Leading blanks are skipped and a sign is taken. Reading stops at the first non-digit, "$" and
  // "%" switch to hex and binary, and results wrap to 32 bits, so 4294967295 becomes -1.
  EXPECT_EQ(TextToInt("  -42abc"), -42);
  EXPECT_EQ(TextToInt("+7"), 7);
  EXPECT_EQ(TextToInt("abc"), 0);
  EXPECT_EQ(TextToInt("4294967295"), -1);
  EXPECT_EQ(TextToLong("$ff"), 255);
  EXPECT_EQ(TextToLong("-%101"), -5);
  EXPECT_EQ(TextToLong("\t\r 12x"), 12);
  EXPECT_EQ(TextToInt("$FFFFFFFF"), -1);
  // Mid counts from 1: start 2, length 3 of "abcdef" is "bcd". A start past the end gives an empty
  // string.
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  EXPECT_EQ(Mid("abcdef", 5), "ef");
  EXPECT_EQ(Mid("abc", 9, 2), "");
  EXPECT_EQ(Right("abc", 5), "abc");
}
