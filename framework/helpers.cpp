/*
 * Small shared utilities: clamping, pointer hit tests, 1-based string slicing, splitting of
 * settings lines, number parsing, bit flags, grouped money text, cyclic direction and degree
 * trigonometry. The only state is the four pointer coordinates, which fps refreshes once per frame
 * by copying the current position into the previous one before reading the new one.
 */
#include "framework/helpers.h"

#include <cmath>

#include "framework/random.h"
#include "framework/wrap.h"
#include "platform/clock.h"

int mx = 0, my = 0, wx = 0, wy = 0;

// When lo > hi the lower bound is tested last and wins: Limit(5, 10, 0) gives 10.
int32_t Limit(int32_t value, int32_t lo, int32_t hi) {
  if (value > hi) value = hi;
  if (value < lo) value = lo;
  return value;
}

float LimitF(float value, float lo, float hi) {
  if (std::isnan(value)) return lo;
  if (value > hi) value = hi;
  if (value < lo) value = lo;
  return value;
}

static int Inside(int px, int py, int x, int y, int w, int h) {
  return px > x && py > y && px < x + w && py < y + h ? 1 : 0;
}

int Mousein(int x, int y, int w, int h) { return Inside(mx, my, x, y, w, h); }
// Tests the previous frame's pointer position, so comparing the result with Mousein shows a
// pointer entering or leaving a box.
int MouseWasin(int x, int y, int w, int h) { return Inside(wx, wy, x, y, w, h); }

// Strips bytes up to 32 (spaces and control characters) from both ends; bytes of 128 and up are
// kept because of the unsigned cast.
std::string Trim(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && static_cast<unsigned char>(s[a]) <= 32) a++;
  while (b > a && static_cast<unsigned char>(s[b - 1]) <= 32) b--;
  return s.substr(a, b - a);
}

std::string Upper(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return r;
}

std::string Lower(const std::string& s) {
  std::string r = s;
  for (char& c : r)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return r;
}

std::string Left(const std::string& s, int n) {
  if (n <= 0) return "";
  return s.substr(0, static_cast<size_t>(n));
}

std::string Right(const std::string& s, int n) {
  if (n <= 0) return "";
  if (static_cast<size_t>(n) >= s.size()) return s;
  return s.substr(s.size() - static_cast<size_t>(n));
}

// Positions are 1-based. A start before 1 also eats into n, so Mid("abcdef", -1, 4) gives "ab",
// and a negative n takes the rest of the string.
std::string Mid(const std::string& s, int start, int n) {
  if (start < 1) {
    if (n >= 0) n += start - 1;
    start = 1;
  }
  if (static_cast<size_t>(start) > s.size()) return "";
  if (n < 0) return s.substr(static_cast<size_t>(start - 1));
  return s.substr(static_cast<size_t>(start - 1), static_cast<size_t>(n));
}

static int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  return v < base ? v : -1;
}

// Skips leading whitespace, takes one sign, then % for binary or $ for hex, and reads digits until
// the first one that does not fit the base. "-$1F" gives -31, "12ab" gives 12, and no digits give
// 0. Overflow wraps modulo 2^64.
int64_t TextToLong(const std::string& s) {
  size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) i++;
  bool neg = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
  int base = 10;
  if (i < s.size() && s[i] == '%') {
    base = 2;
    i++;
  } else if (i < s.size() && s[i] == '$') {
    base = 16;
    i++;
  }
  uint64_t v = 0;
  for (int d; i < s.size() && (d = DigitValue(s[i], base)) >= 0; i++)
    v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(d);
  if (neg) v = 0 - v;
  return static_cast<int64_t>(v);
}

int32_t TextToInt(const std::string& s) {
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(TextToLong(s))));
}

// Position (1-based) of s in t at or after p, 0 when absent.
static int Find(const std::string& t, const std::string& s, int p) {
  if (p < 1) p = 1;
  if (static_cast<size_t>(p - 1) > t.size()) return 0;
  size_t at = t.find(s, static_cast<size_t>(p - 1));
  return at == std::string::npos ? 0 : static_cast<int>(at) + 1;
}

// Fields are counted from 1 after trimming. SplitText("a=b=c", "=", 2, 0) gives "b". Field 3 gives
// "c": there is no later separator, so len is negative and the rest is taken. Field 4 gives "-+-".
// With alsoSpace 1, a space also ends a field.
std::string SplitText(const std::string& txt, const std::string& sep, int n, int alsoSpace) {
  std::string t = Trim(txt);
  int start = 1, stop = 0;
  bool missing = false;
  for (int i = 1; i <= n - 1; i++) {
    int p = Find(t, sep, start);
    if (p + 1 <= stop)
      missing = true;
    else
      stop = p + 1;
    if (alsoSpace == 1) {
      int b = Find(t, " ", start);
      if (b > 0 && b + 1 < stop) stop = b + 1;
    }
    start = stop;
  }
  int len = Find(t, sep, start) - start;
  if (alsoSpace == 1) {
    int b = Find(t, " ", start);
    if (b > 0 && b - start < len) len = b - start;
  }
  if (missing) return "-+-";
  if (start < 1 || static_cast<size_t>(start) > t.size()) return "";
  if (len < 0) return t.substr(static_cast<size_t>(start - 1));
  return t.substr(static_cast<size_t>(start - 1), static_cast<size_t>(len));
}

// For "  speed = 3 " these give "SPEED" and "3".
std::string IniLeft(const std::string& line) { return Upper(Trim(SplitText(line, "=", 1, 0))); }
std::string IniRight(const std::string& line) { return Trim(SplitText(line, "=", 2, 0)); }

// Every character shifts in four bits, so anything other than 0-9 and A-F adds a zero digit: "1G"
// gives 16.
int32_t Hex2Int(const std::string& txt) {
  uint32_t v = 0;
  for (char c : txt) {
    v <<= 4;
    if (c >= 'A' && c <= 'F')
      v += static_cast<uint32_t>(c - 'A' + 10);
    else if (c >= '0' && c <= '9')
      v += static_cast<uint32_t>(c - '0');
  }
  return static_cast<int32_t>(v);
}

std::string ShuffleString(const std::string& txt) {
  std::string c = txt;
  int L = static_cast<int>(c.size());
  for (int i = 1; i <= L; i++) {
    int j = RandomInt(1, L);
    std::swap(c[static_cast<size_t>(i - 1)], c[static_cast<size_t>(j - 1)]);
  }
  return c;
}

int GetFlag(int32_t value, int n) {
  if (n < 1 || n > 32) return 0;
  return (static_cast<uint32_t>(value) >> (n - 1)) & 1u;
}

int32_t SetFlag(int32_t value, int n, int on) {
  // Only flags 1..30 can be set, and bits 31 and 32 are always cleared: SetFlag(0x80000005, 2, 1)
  // gives 7.
  if (n < 1 || n > 30) return value & 0x3FFFFFFF;
  uint32_t bit = 1u << (n - 1);
  uint32_t v = (static_cast<uint32_t>(value) & (0x3FFFFFFFu - bit)) + static_cast<uint32_t>(on) * bit;
  return static_cast<int32_t>(v);
}

std::string MoneyDisplay(int32_t value, const std::string& prefix) {
  // Widened to 64 bits so that negating the smallest int32 cannot overflow. -1234567 with prefix
  // "$" gives "$-1,234,567".
  int64_t v = value;
  bool neg = v < 0;
  std::string digits = std::to_string(neg ? -v : v);
  std::string out;
  int n = static_cast<int>(digits.size());
  for (int i = 0; i < n; i++) {
    int fromRight = n - i;  // 1 = rightmost digit
    if (i > 0 && fromRight % 3 == 0) out += ',';
    out += digits[static_cast<size_t>(i)];
  }
  return prefix + (neg ? "-" : "") + out;
}

// Signed step from a to b on a cycle of hi - lo + 1 values. With lo 0 and hi 359, a = 350 and b =
// 10 give 20. a = 10 and b = 350 give -20, because 340 is past mid 179 and the range is
// subtracted.
int32_t WhichWayDoIGo(float a, float b, int32_t lo, int32_t hi) {
  float range = static_cast<float>(static_cast<int64_t>(hi) - lo + 1);
  float fa = static_cast<float>(std::fmod(static_cast<double>(a), static_cast<double>(range)));
  if (fa < 0) fa += range;
  float fb = static_cast<float>(std::fmod(static_cast<double>(b), static_cast<double>(range)));
  if (fb < 0) fb += range;
  float f = static_cast<float>(std::fmod(static_cast<double>(fb - fa), static_cast<double>(range)));
  if (f < 0) f += range;
  float d = f + static_cast<float>(lo);
  int32_t mid = lo + (hi - lo) / 2;
  if (d <= static_cast<float>(mid)) return static_cast<int32_t>(d);
  return static_cast<int32_t>(d - range);
}

float dcos(float angle) { return static_cast<float>(std::cos(static_cast<double>(angle) * (M_PI / 180.0))); }
float dsin(float angle) { return static_cast<float>(std::sin(static_cast<double>(angle) * (M_PI / 180.0))); }

int32_t MMillisecs() { return PlatMillisecs(); }
