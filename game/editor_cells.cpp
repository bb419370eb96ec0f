// The editor's cell operations on the level text: exchange and stepping.
#include "game/editor.h"

#include "framework/helpers.h"
#include "game/level.h"

namespace {

constexpr int32_t Blank = 32;
constexpr int32_t LowestValue = 48;   // "0"
constexpr int32_t HighestValue = 126; // "~": the last printable character

// Starting cells of kinds "1" to "9" and "A" to "N".
const char* const DigitKinds[] = {"1340", "2340", "3340", "4340", "5340",
                                  "6340", "7340", "8340", "9207"};
const char* const LetterKinds[] = {"A308", "B200", "C300", "D306", "E306", "F300", "G160",
                                   "H160", "I300", "J340", "K340", "L340", "M308", "N000"};

// A stepped kind code, folded into the order blank, "1".."9", "A".."N", blank.
int32_t FoldKind(int32_t c) {
  switch (c) {
    case 48: return Blank;  // down from "1"
    case 33: return 49;     // up from blank
    case 58: return 65;     // up from "9"
    case 64: return 57;     // down from "A"
    default: return c > 78 ? Blank : c;
  }
}

}  // namespace

std::string KindTemplate(int32_t code) {
  if (code >= '1' && code <= '9') return DigitKinds[code - '1'];
  if (code >= 'A' && code <= 'N') return LetterKinds[code - 'A'];
  return "    ";
}

std::string LevelCell(const std::string& text, int32_t n) {
  const size_t at = static_cast<size_t>(4 * n);
  return at < text.size() ? text.substr(at, 4) : std::string();
}

void Swap(int32_t a, int32_t b) {
  if (a < 0) a = EditorCells - 1;
  if (b < 0) b = EditorCells - 1;
  if (b > EditorCells - 1) b = 0;
  if (a > EditorCells - 1) a = 0;
  if (a == b) return;
  std::string out;
  for (int32_t p = 0; p < RebuiltCells; p++) {
    out += LevelCell(levdat, p == a ? b : p == b ? a : p);
  }
  levdat = out;
}

void Shift(int32_t position, int32_t step) {
  if (position < 1 || static_cast<size_t>(position) > levdat.size()) return;
  const size_t at = static_cast<size_t>(position - 1);
  const int32_t c = static_cast<unsigned char>(levdat[at]) + step;
  if (position % 4 != 1) {
    levdat[at] = static_cast<char>(Limit(c, LowestValue, HighestValue));
    return;
  }
  const std::string rest = at + 4 < levdat.size() ? levdat.substr(at + 4) : std::string();
  levdat = levdat.substr(0, at) + KindTemplate(FoldKind(c)) + rest;
}
