// The procedural music generator's tables and the two routines the rest of
// the game calls. This game never starts a song: the player's tick returns at
// once while QRVM_Playing is 0, and the sample loader loads nothing yet.
#pragma once
#include <cstdint>
#include <string>

extern int32_t QRVM_inst[50];          // instrument samples (sound handles)
extern float QRVM_Pattern[1300];       // track t, row r at t * 70 + r
extern int32_t QRVM_PatternUse[5];     // sample number per melodic kind 1..3
extern int32_t QRVM_PatternHave[5];    // highest sample found per melodic kind
extern int32_t QRVM_Mute[20];
extern int32_t QRVM_MuteAhead[20];
extern int32_t QRVM_MuteAheadGo[20];
extern std::string QRVM_Set[5000];     // song lines, section * 1000 + line
extern int32_t QRVM_Many[5];           // lines stored per section
extern int32_t QRVM_Stretch[5];        // stretch mode per section
extern int32_t QRVM_Playing;           // 1 while a song plays

// Loads the instrument samples from music/ in the game folder. Returns 0.
int32_t QRVM_Load();
// One tick of the player, once per frame. Returns 0.
int32_t QRVM_Play();
