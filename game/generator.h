// The level editor's random level generator: random cells, the level fill,
// and the three commands that make a level (Space), the current world (J
// with P) or the whole pack (W with G) and store them in the pack in use.
//
// Every draw comes from the shared seeded generator, restarted from the
// millisecond clock before each level and before each random cell.
#pragma once
#include <cstdint>
#include <string>

// The clock reading a reseed uses: the millisecond clock, except that a
// reading not after the previous reseed's value (the clock has not moved on
// since) is taken as that value plus 1, so every reseed starts a sequence of
// its own and every placement can differ.
int32_t SeedClock();
// Forgets the previous reseed's value, so the next reseed takes the clock as
// it reads (a fresh start for fake-clock tests).
void ResetSeedClock();

// Restarts the generator from SeedClock and makes 101 draws Rand(p, 1),
// p = 0 to 100, that nothing reads.
void ClockReseed();

// 26 blank cells (104 spaces): where a fresh level starts.
std::string BlankLevel();

// Puts a freshly drawn random cell (an obstacle, now and then a blank cell)
// into cell a of levdat. Reseeds from the clock first; how many draws it
// makes depends on that reading alone, not on a or levdat. levdat becomes its
// cells 0 to 26 with cell a replaced (an index outside 0 to 26 replaces
// nothing). Returns 0.
int32_t RandomObj(int32_t a);
// Copies cell a of levdat onto cell b, levdat becoming its cells 0 to 26 with
// cell b replaced. No draw. Returns 0.
int32_t CloneObj(int32_t a, int32_t b);

// Fills levdat with random placements in layout `mode` (0 single obstacles in
// cells 1 to 24, 1 to 3 pairs mirrored about cell 12): a fresh fill makes
// 6 to 12 singles or 3 to 6 pairs, one added to the previous level of a world
// 1 to 3 or 1 to 2. Returns the number of placements made.
int32_t RandomLevel(int32_t mode, bool added);

// One-level generation: blank level, reseed, layout, fresh fill, PutLevel;
// sets edited and keylatch.
void GenerateLevel();
// World and pack generation over levels first to last (first a world's first
// level): at each world's first level a new layout and a blank level, at the
// others the previous level's cells; a reseed and a fill per level, every
// level stored in thispack. Leaves level at first and sets reload and
// keylatch.
void GenerateLevels(int32_t first, int32_t last);

// The editor frame's generator step: J with P makes the current world, W with
// G the whole pack, Space the current level; each only while keylatch is 0.
void GeneratorKeys();
