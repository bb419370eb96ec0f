// The settings table and the control table, indexed directly everywhere.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern int32_t Options[100];  // see the index list in framework/tables.cpp
extern int32_t KeyV[101];     // (player - 1) * 20 + control -> control code

// Audio output driver names in the platform's order, from index 0.
extern std::vector<std::string> AuxDrivers;
// Display-mode list, indexed from 1 to MostResses.
extern int32_t ResolutionW[2500];
extern int32_t ResolutionH[2500];
extern int32_t MostResses;

// Player 1's default bindings, then the default settings, in that order.
void SetControlAndSettingsDefaults();
