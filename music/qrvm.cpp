#include "music/qrvm.h"

int32_t QRVM_inst[50] = {};
float QRVM_Pattern[1300] = {};
int32_t QRVM_PatternUse[5] = {};
int32_t QRVM_PatternHave[5] = {};
int32_t QRVM_Mute[20] = {};
int32_t QRVM_MuteAhead[20] = {};
int32_t QRVM_MuteAheadGo[20] = {};
std::string QRVM_Set[5000];
int32_t QRVM_Many[5] = {};
int32_t QRVM_Stretch[5] = {};
int32_t QRVM_Playing = 0;

// No song is ever started in this game, so there is nothing to load yet.
int32_t QRVM_Load() { return 0; }

// Nothing starts a song in this game (QRVM_Playing stays 0), so a tick has
// nothing to advance.
int32_t QRVM_Play() { return 0; }
