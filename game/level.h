// Levels: the level string, the obstacle grid decoded from it, and the
// loading of a level from a pack.
#pragma once
#include <cstdint>
#include <string>

// The obstacle grid: 36 columns of ten fields; field k of column c is
// Grid[10 * c + k]. The game scans columns 0 to 29; a level fills 3 to 28.
constexpr int32_t GridColumns = 36;
constexpr int32_t GridFields = 10;
extern int32_t Grid[GridColumns * GridFields];

// Field numbers of a column record.
enum GridField : int32_t {
  GKind = 0,    // obstacle kind: 1..23; 0 or less is an empty column
  GPhase = 1,   // motion counter (angle, position or time)
  GPivot = 2,   // vertical reference: 256 - length (256 for kinds 2, 7, 8)
  GSpin = 3,    // rotation factor of the turning image
  GLength = 4,  // arm length, swing radius or reach
  GStyle = 5,   // image set (always 0 from the loader)
  GSpeed = 6,   // added to the phase every frame (kind 23: its velocity)
  GLatch = 7,   // sound latch: 0 armed, 1 warning played, -1 passing played
  GSpare1 = 8,  // never read after decoding
  GSpare2 = 9,
};

// Field f of column c.
inline int32_t& GridAt(int32_t column, int32_t field) { return Grid[column * GridFields + field]; }

// The current level string: cells of four characters (kind, speed, depth,
// angle). Empty at start; after a load at least 117 characters long.
extern std::string levdat;

// Length a stored level string keeps, and the padded length of a loaded one.
constexpr size_t LevelStoredLength = 101;
constexpr size_t LevelPaddedLength = 117;

// Overwrites the ten fields of one column. Nothing is checked.
int32_t AddObj(int32_t column, int32_t kind, int32_t speed, int32_t length, int32_t phase,
               int32_t style);

// Appends one space, then spaces up to LevelPaddedLength characters.
std::string PadLevel(const std::string& text);

// Resets the per-level state (bonus, ang, backdrop offsets, the sheep) and
// decodes the text into Grid. Reseeds the generator with `level` and leaves
// it exactly 104 steps on. Does not change levdat.
int32_t GetLevel(const std::string& text);

// Reads level L of the named pack ("../../Levels/<pack>.txt" from the game
// folder) into levdat, pads it and decodes it with GetLevel.
int32_t GetLev(const std::string& pack, int32_t L);
