/*
 * Reads signed integers in base 10, 2 or 16; DigitValue refuses any digit not below the base, so
 * reading ends at the first such character.
 */
#include "scores/textnum.h"

static int DigitValue(char c, int base) {
  int v = -1;
  if (c >= '0' && c <= '9')
    v = c - '0';
  else if (c >= 'A' && c <= 'F')
    v = c - 'A' + 10;
  else if (c >= 'a' && c <= 'f')
    v = c - 'a' + 10;
  // '7' under base 2 gives -1 and ends the number there.
  return v < base ? v : -1;
}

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
  // The negation wraps in unsigned arithmetic, so "-5" becomes 2^64 - 5, which reads back as -5.
  if (neg) v = 0 - v;
  return static_cast<int64_t>(v);
}
