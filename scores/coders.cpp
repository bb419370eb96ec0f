#include "scores/coders.h"

namespace {

int Code(const std::string& t, size_t pos) { return static_cast<unsigned char>(t[pos - 1]); }

// One swap step at position n (from 1) of w: the character two places on
// chooses a partner, and the character at n becomes its XOR with it.
void SwapStep(std::string& w, size_t n) {
  const size_t L = w.size();
  const size_t e = static_cast<size_t>(Code(w, (n + 1) % L + 1));
  size_t p = (n + e) % L + 1;
  if (p == n) p = (n + e + 1) % L + 1;
  w[n - 1] = static_cast<char>(Code(w, n) ^ Code(w, p));
}

char CountLetter(int count) { return static_cast<char>(count <= 26 ? count + 64 : count + 70); }

}  // namespace

// A single character has no partner but itself; it is left as it is, so it
// too comes back from decoding.
std::string XorEncrypt(const std::string& text) {
  std::string w = text;
  if (w.size() < 2) return w;
  for (size_t n = 1; n <= w.size(); n++) SwapStep(w, n);
  return w;
}

std::string XorDecrypt(const std::string& text) {
  std::string w = text;
  if (w.size() < 2) return w;
  for (size_t n = w.size(); n >= 1; n--) SwapStep(w, n);
  return w;
}

// The empty text codes to the empty text.
std::string QRVrunch(const std::string& text) {
  if (text.empty()) return text;
  std::string out;
  int pairs = 0;
  char run = text[0];
  int count = 1;
  auto writePair = [&](int c) {
    out += CountLetter(c);
    out += run;
    if (++pairs == 10) {
      out += ' ';
      pairs = 0;
    }
  };
  for (size_t i = 1; i < text.size(); i++) {
    if (text[i] == run) {
      if (++count == 53) {
        writePair(52);
        count = 1;
      }
    } else {
      writePair(count);
      run = text[i];
      count = 1;
    }
  }
  out += CountLetter(count);
  out += run;
  return out;
}

std::string QuRVrunch(const std::string& text) {
  std::string out;
  size_t i = 0;
  while (i + 1 < text.size()) {
    const int c = static_cast<unsigned char>(text[i]);
    if (c >= 65 && c <= 122) {
      out.append(static_cast<size_t>(c <= 90 ? c - 64 : c - 70), text[i + 1]);
      i += 2;
    } else {
      i++;
    }
  }
  return out;
}
