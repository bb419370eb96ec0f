// The progress file "divuza.dat" in the game folder: four bytes, the highest
// world reached as a signed 32-bit little-endian integer.
#pragma once
#include <cstdint>
#include <string>

extern const std::string ProgressFile;

// Start-up read: sets upto (1 when there is no usable file, else the stored
// value clamped into 1..20) and GameLevel to it.
void ReadProgress();

// The world-progress step of a game frame: in play, a world above upto is
// written to the file (atomically) and becomes upto. A failed write still
// raises upto and is logged once per run.
void ProgressStep(int32_t world);
