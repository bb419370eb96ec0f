// The local score file nuscores.dat in the game's folder: the stored log-in of
// the online account, then one scrambled line per local record.
#pragma once
#include <cstdint>
#include <string>

#include "framework/account.h"  // RegName, RegPass: the stored log-in

// Reads the file once per run (later calls return at once). Returns 0.
int32_t LoadScores();
// Writes the whole file afresh (atomically, owner-only) from the stored
// log-in and Highscores, sorting the list on the way. Returns 0.
int32_t SaveScores();
// Whether LoadScores has read (or tried to read) the file in this run.
bool ScoresLoaded();

// "nuscores.dat".
extern const std::string ScoreFileName;

// The 13 characters between a record's fields and its 30 result values.
extern const std::string RecordSeparator;

// Tests: forget that the file was read, so the next LoadScores reads it again.
void ForgetScoresLoaded();
