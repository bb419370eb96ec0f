/*
 * Scramble layers the text twice. The text is rotated left by its checksum, the checksum's six
 * digits are appended and the result is XORed with the key. That layer is then rotated by its own
 * checksum and its six digits appended, and it is XORed with the key again while being written as
 * hex. Unscramble peels the layers in reverse and answers "XXX" when either checksum disagrees. An
 * empty key selects GameUniqueKey, which is built on first use from the title, the phrase and
 * GameWeek.
 */
#include "scores/scramble.h"

#include "framework/helpers.h"
#include "framework/state.h"
#include "scores/scorekeys.h"

std::string GameUniqueKey;
const std::string RegKey = PELMORA_REG_KEY;

namespace {

const std::string GameKey = PELMORA_GAME_KEY;
struct KeyFold {
  int64_t multiplier, modulus, offset;
};
const KeyFold KeyFolds[4] = PELMORA_KEY_FOLDS;
const int64_t CheckMultiplier = PELMORA_CHECK_MULTIPLIER;
const int64_t CheckModulus = PELMORA_CHECK_MODULUS;

const std::string Refused = "XXX";

int64_t Code(char c) { return static_cast<unsigned char>(c); }

// Weighted sum of the codes, reduced after every character. Done in 64 bits:
// the same result as 32 bits for every text of ordinary length, and no
// overflow for longer ones.
int64_t Checksum(const std::string& t) {
  int64_t c = 0;
  // Character i is weighted by i times the multiplier, so swapping two different characters
  // changes the sum.
  for (size_t i = 1; i <= t.size(); i++)
    c = (c + Code(t[i - 1]) * (static_cast<int64_t>(i) * CheckMultiplier)) % CheckModulus;
  return c;
}

// The modulus is below 1,000,000, so six digits always hold a checksum; 42 gives "000042".
std::string SixDigits(int64_t c) { return Right("000000" + std::to_string(c), 6); }

std::string RotateLeft(const std::string& t, int64_t by) {
  if (t.empty()) return t;
  // by is taken modulo the length; "abcde" rotated by 7 uses r = 2 and gives "cdeab".
  const size_t r = static_cast<size_t>(by % static_cast<int64_t>(t.size()));
  return t.substr(r) + t.substr(0, r);
}

// Undoes RotateLeft(t, by) for any sign of by.
std::string RotateRight(const std::string& t, int64_t by) {
  if (t.empty()) return t;
  const int64_t L = static_cast<int64_t>(t.size());
  // Maps by to the left rotation that undoes it, in 0 to L - 1: with L = 5 and by = 7, r = -2 + 5
  // = 3, and rotating "cdeab" left by 3 gives back "abcde".
  int64_t r = (-(by % L)) % L;
  if (r < 0) r += L;
  return RotateLeft(t, r);
}

// Position i (from 1) meets the key's character at (i mod K) + 1.
char KeyChar(const std::string& key, size_t i) { return key[i % key.size()]; }

std::string KeyXor(const std::string& t, const std::string& key) {
  std::string out(t);
  // XOR with the same key characters restores the text, so Unscramble undoes this with another
  // KeyXor.
  for (size_t i = 1; i <= t.size(); i++) out[i - 1] = static_cast<char>(t[i - 1] ^ KeyChar(key, i));
  return out;
}

const std::string& ChooseKey(const std::string& key) {
  if (!key.empty()) return key;
  if (GameUniqueKey.empty()) GetUniqueKey();
  return GameUniqueKey;
}

int64_t Fold(int64_t u, int64_t n, const KeyFold& f) {
  // For a non-negative sum, the result lies in offset to offset + modulus - 1, the window the key
  // settings keep inside codes 1 to 127.
  return ((u + GameWeek + n * f.multiplier) % f.modulus) + f.offset;
}

}  // namespace

std::string Scramble(const std::string& text, const std::string& keyArg) {
  const std::string& key = ChooseKey(keyArg);
  const int64_t c1 = Checksum(text);
  const std::string G = KeyXor(RotateLeft(text, c1) + SixDigits(c1), key);
  const int64_t c2 = Checksum(G);
  const std::string S = RotateLeft(G, c2) + SixDigits(c2);
  static const char* const digits = "0123456789ABCDEF";
  std::string out;
  out.reserve(S.size() * 2);
  for (size_t i = 1; i <= S.size(); i++) {
    // The second key pass is done byte by byte during hex output, so the output is twice as long
    // as S and upper case.
    const unsigned v = static_cast<unsigned char>(S[i - 1] ^ KeyChar(key, i));
    out += digits[v >> 4];
    out += digits[v & 15];
  }
  return out;
}

std::string Unscramble(const std::string& text, const std::string& keyArg) {
  const std::string& key = ChooseKey(keyArg);
  // An odd trailing hex character is ignored; 13 pairs are the least that hold both six-digit
  // checksums plus one character.
  const size_t P = text.size() / 2;
  if (P < 13) return Refused;
  std::string S(P, '\0');
  for (size_t i = 1; i <= P; i++)
    S[i - 1] = static_cast<char>(Hex2Int(text.substr(2 * i - 2, 2)) ^ Code(KeyChar(key, i)));
  const int64_t s2 = TextToLong(S.substr(P - 6));
  // The rotation is undone before the checksum is tested, because the checksum was taken over the
  // unrotated layer.
  const std::string G = RotateRight(S.substr(0, P - 6), s2);
  if (Checksum(G) != s2) return Refused;
  const std::string F = KeyXor(G, key);
  const int64_t s1 = TextToLong(F.substr(F.size() - 6));
  const std::string T = RotateRight(F.substr(0, F.size() - 6), s1);
  if (Checksum(T) != s1) return Refused;
  return T;
}

int32_t GetUniqueKey() {
  const std::string T = GameName1 + " " + GameName2;
  const int64_t Lt = static_cast<int64_t>(T.size()), Lk = static_cast<int64_t>(GameKey.size());
  std::string built;
  for (int64_t n = 1; n <= Lt + Lk; n++) {
    // n starts at 1, so the indices begin at each text's second character and wrap to index 0 at n
    // = length; Lt is at least 1 because of the blank.
    built += static_cast<char>(Fold(Fold(Code(T[static_cast<size_t>(n % Lt)]), n, KeyFolds[0]), n, KeyFolds[1]));
    built += static_cast<char>(Fold(Fold(Code(GameKey[static_cast<size_t>(n % Lk)]), n, KeyFolds[2]), n, KeyFolds[3]));
  }
  GameUniqueKey = built;
  return 0;
}
