// The engine test: measures how many sprites the display manages per frame
// at the target rate and sets the draw budgets DrawMax[1..3] from it.
#pragma once
#include <cstdint>

// The rate the screen loops pass to fps (which paces at 30 whatever it is).
extern int32_t UseFPS;

// Runs the test with sprites drawn at `scale`; `rate` is not used. Leaves
// DrawMax[1..3] at the measured budgets (at least 1000, 500 and 250),
// UseFPS at 60 and the diagnostics overlay off. Returns 0.
int32_t AimFor(int32_t rate, int32_t scale);
