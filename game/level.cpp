/*
 * Decodes level strings into the obstacle grid and loads levels from packs. GetLev reads a pack's
 * level into levdat and hands it to GetLevel, which reseeds the generator from level, resets the
 * per-level globals, clears the scanned columns and passes each of the 26 four-character cells to
 * DecodeCell, which writes one column through AddObj.
 */
#include "game/level.h"

#include "framework/random.h"
#include "game/game.h"
#include "game/packs.h"

int32_t Grid[GridColumns * GridFields] = {};
std::string levdat;

int32_t AddObj(int32_t column, int32_t kind, int32_t speed, int32_t length, int32_t phase,
               int32_t style) {
  int32_t* rec = &Grid[column * GridFields];
  rec[GKind] = kind;
  rec[GPhase] = phase;
  // GSpin and GSpeed both start as speed.
  rec[GPivot] = (kind == 2 || kind == 7 || kind == 8) ? 256 : 256 - length;
  rec[GSpin] = speed;
  rec[GLength] = length;
  rec[GStyle] = style;
  rec[GSpeed] = speed;
  rec[GLatch] = 0;
  rec[GSpare1] = 0;
  rec[GSpare2] = 0;
  return 0;
}

std::string PadLevel(const std::string& text) {
  std::string padded = text + " ";
  // Strings already at least 117 characters long keep their full length.
  if (padded.size() < LevelPaddedLength) padded.resize(LevelPaddedLength, ' ');
  return padded;
}

namespace {

// Codes up to "$" count as blank in every position of a cell.
bool Blank(unsigned char c) { return c <= 36; }

// Character '0' gives 0; a blank character gives the caller's default.
int32_t Digit(unsigned char c, int32_t whenBlank) { return Blank(c) ? whenBlank : c - 48; }

void DecodeCell(const std::string& padded, int32_t cell) {
  // Cell c starts at character 4c; padding to 117 keeps cell 25 (characters 100 to 103) in range.
  const unsigned char k = static_cast<unsigned char>(padded[4 * cell]);
  if (Blank(k)) return;
  const unsigned char s = static_cast<unsigned char>(padded[4 * cell + 1]);
  const unsigned char d = static_cast<unsigned char>(padded[4 * cell + 2]);
  const unsigned char a = static_cast<unsigned char>(padded[4 * cell + 3]);
  // Letters count from 10: 'A' (65) gives kind 10.
  const int32_t kind = k > 64 ? k - 55 : k - 48;
  const int32_t speed = Digit(s, 3);
  const int32_t depth = Digit(d, 4);
  int32_t phase = 20 * cell;
  // Example: cell 5 "A3 2" gives kind 10, speed 3, blank depth 4 so length 64, phase 45 × 2 = 90,
  // column 8, pivot 192.
  if (!Blank(a)) phase = (kind == 12 ? 6 : 45) * (a - 48);
  AddObj(cell + 3, kind, speed, 16 * depth, phase, 0);
}

}  // namespace

int32_t GetLevel(const std::string& text) {
  SeedRandom(level);
  for (int i = 0; i < 50; i++) RandomInt(1, 1);
  const std::string padded = PadLevel(text);
  bonus = 999;
  ang = 0.0f;
  topx = RandomInt(0, 512);
  botx = RandomInt(0, 512);
  // Clears only the 30 scanned columns; columns 30 to 35 keep their values.
  for (int32_t i = 0; i < 30 * GridFields; i++) Grid[i] = 0;
  px = 472.0f;
  py = 249.0f;
  pshow = 0;
  pjsin = 0.0f;
  sheephit = 0;
  for (int32_t cell = 0; cell <= 25; cell++) DecodeCell(padded, cell);
  return 0;
}

int32_t GetLev(const std::string& pack, int32_t L) {
  // An unreadable pack is logged by the reader and loads as an empty level.
  std::string text;
  // The reader's return value is ignored, so text stays empty on failure.
  ReadPackLevel(pack, L, text);
  levdat = PadLevel(text);
  GetLevel(levdat);
  return 0;
}
