/*
 * Checks two string coders through worked examples and round trips. The first pair keeps the
 * length. The run-length pair writes each run as a count letter followed by the byte, with A–Z for
 * 1–26 and a–z for 27–52. After every ten pairs it adds a space, which the decoder skips.
 */
#include <gtest/gtest.h>

#include <string>

#include "scores/coders.h"

namespace {

std::string Codes(std::initializer_list<int> codes) {
  std::string s;
  for (int c : codes) s += static_cast<char>(c);
  return s;
}

}  // namespace

TEST(SwapCoder, WorkedExamples) {
  EXPECT_EQ(XorEncrypt("score"), Codes({28, 12, 10, 120, 111}));
  EXPECT_EQ(XorDecrypt(Codes({28, 12, 10, 120, 111})), "score");
  EXPECT_EQ(XorEncrypt("aa"), Codes({0, 97}));
  EXPECT_EQ(XorEncrypt("abc"), Codes({3, 1, 98}));
  EXPECT_EQ(XorEncrypt("aaaa"), Codes({0, 0, 0, 97}));
  // With two bytes, encrypting gives {5^9, 5} and decrypting gives {9, 5^9}, so the two functions
  // differ.
  EXPECT_EQ(XorEncrypt(Codes({5, 9})), Codes({5 ^ 9, 5}));
  EXPECT_EQ(XorDecrypt(Codes({5, 9})), Codes({9, 5 ^ 9}));
  EXPECT_EQ(XorEncrypt(""), "");
  EXPECT_EQ(XorDecrypt(""), "");
}

TEST(SwapCoder, RoundTripsBothWays) {
  for (size_t L = 1; L <= 70; L++) {
    std::string t(L, '\0');
    // The bytes depend on both position and length, so each length gets its own text, and values
    // above 127 are included.
    for (size_t i = 0; i < L; i++) t[i] = static_cast<char>((i * 53 + L * 7) & 255);
    EXPECT_EQ(XorDecrypt(XorEncrypt(t)), t) << L;
    EXPECT_EQ(XorEncrypt(XorDecrypt(t)), t) << L;
    EXPECT_EQ(XorEncrypt(t).size(), L);
  }
}

TEST(RunLengthCoder, WorkedExamples) {
  EXPECT_EQ(QRVrunch("mmmnoopppp"), "CmAnBoDp");
  EXPECT_EQ(QRVrunch("Feedback is King"), "AFBeAdAbAaAcAkA AiAs A AKAiAnAg");
  EXPECT_EQ(QRVrunch("x"), "Ax");
  EXPECT_EQ(QRVrunch("abcdefghij"), "AaAbAcAdAeAfAgAhAiAj");
  // The eleventh pair follows a space, but ten pairs alone get no trailing space.
  EXPECT_EQ(QRVrunch("abcdefghijk"), "AaAbAcAdAeAfAgAhAiAj Ak");
  EXPECT_EQ(QRVrunch("BBB"), "CB");
  EXPECT_EQ(QRVrunch("a b"), "AaA Ab");
  EXPECT_EQ(QRVrunch("  "), "B ");
  EXPECT_EQ(QRVrunch(""), "");
}

// A run longer than 52 splits into "za" pieces plus a remainder; for example, 60 becomes 52 ("za")
// plus 8 ("Ha").
TEST(RunLengthCoder, LongRunsSplitAtFiftyTwo) {
  struct Case {
    size_t run;
    std::string coded;
  } cases[] = {{52, "za"}, {53, "zaAa"}, {60, "zaHa"}, {104, "zaza"}, {105, "zazaAa"},
               {520, "zazazazazazazazazaza"}, {530, "zazazazazazazazazaza Ja"}};
  for (const Case& c : cases) {
    EXPECT_EQ(QRVrunch(std::string(c.run, 'a')), c.coded) << c.run;
    EXPECT_EQ(QuRVrunch(c.coded), std::string(c.run, 'a')) << c.run;
  }
}

TEST(RunLengthCoder, Decoding) {
  EXPECT_EQ(QuRVrunch("Ab Ac"), "bc");
  EXPECT_EQ(QuRVrunch(" Ab"), "b");
  EXPECT_EQ(QuRVrunch("Ab A"), "b");
  EXPECT_EQ(QuRVrunch("zz"), std::string(52, 'z'));
  // The counts fit code minus 70 above 'Z' ('[' is 91, giving 21; '`' is 96, giving 26) and code
  // minus 64 for capitals.
  EXPECT_EQ(QuRVrunch("[q"), std::string(21, 'q'));
  EXPECT_EQ(QuRVrunch("`q"), std::string(26, 'q'));
  EXPECT_EQ(QuRVrunch(""), "");
  // A count with no byte after it produces nothing.
  EXPECT_EQ(QuRVrunch("A"), "");
}

TEST(RunLengthCoder, RoundTripsEveryByte) {
  std::string t;
  for (int c = 0; c < 256; c++) t.append(static_cast<size_t>(c % 7 + 1), static_cast<char>(c));
  t += std::string(200, '\0') + std::string(3, '\xFF') + "  zz  ";
  EXPECT_EQ(QuRVrunch(QRVrunch(t)), t);
}
