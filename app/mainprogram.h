#pragma once
#include <cstdint>

// Set by the first call of MainProgram and never cleared.
extern int32_t MainProgramEntered;

// Brings the program up in its fixed order, runs the title screen and leaves
// through the exit routine. A second call returns 0 at once.
int MainProgram();
