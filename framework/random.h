// The one process-wide seeded generator (Lehmer, multiplier 48271, modulus
// 2^31 - 1, stepped by Schrage's method). Level backdrops and generated tunes
// depend on its exact sequence.
#pragma once
#include <cstdint>

extern int32_t RandomState;  // 4660 at start

void SeedRandom(int32_t seed);
double RandomUnit();
int32_t RandomInt(int32_t lo, int32_t hi);
double RandomFloat(double lo, double hi);
