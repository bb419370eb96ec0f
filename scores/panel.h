// The title screen's score panel: top-25 ranking, score-history graph, table
// rows and detail box, for the local list (Graph) or the online one (AltGraph).
#pragma once
#include <cstdint>
#include <string>

#include "scores/scores.h"

extern int32_t HoldMe;        // held selection: 0 none, n point n, 1000 + n row n
extern int32_t fscroll;       // graph scroll, 0 to 1000 in steps of 8
extern int32_t GetTheLastOne; // request to hold the newest record of the table
extern ScoreRef drawscore;    // record shown in the detail box this frame

// Ranks the table (mode, level, flags) of Highscores into HighTable; with draw
// set also draws the panel, answers the mouse and prunes old records.
// Returns the low 32 bits of the table's best score (0 when empty).
int32_t Graph(int32_t x, int32_t width, int32_t mode, int32_t level, int32_t flags, int32_t draw);
// The same panel over AltScores.
int32_t AltGraph(int32_t x, int32_t width, int32_t mode, int32_t level, int32_t flags, int32_t draw);
// The shared panel over any list.
int32_t ScorePanel(ScoreList& list, int32_t x, int32_t width, int32_t mode, int32_t level,
                   int32_t flags, int32_t draw);

// The ranking step on its own: fills HighTable entries 1 to 25 with the top
// 25 of the table (highest score first, newer first among equals) and
// returns the table maximum (the low 32 bits of the best score, at least 1).
int32_t RankTable(const ScoreList& list, int32_t mode, int32_t level, int32_t flags);
// Texts of a table row and of the detail box's time line.
std::string RowName(const std::string& name);      // first 24 characters
std::string RowScore(int64_t score);               // last 12 of 12 zeros + the score
std::string DetailStamp(int64_t stamp);            // "dd-mm-yyyy, hh:mm:ss"
// Height of a history point above the bottom line: score x 150 / tableMax,
// truncated, without overflow for any 64-bit score.
__int128 GraphHeight(int64_t score, int32_t tableMax);
