// Media and budget tables the framework shares with every screen. Handles are
// integers into the platform layer; 0 means none.
#pragma once
#include <cstdint>

extern int32_t Font[20];       // image fonts by role
extern int32_t Fontb[100];
extern int32_t Channel[260];   // 0-19 music, 20-255 effects, 256 jingle
extern float ChannelVol[260];  // volume factor an effect was started with
extern int32_t sfx[201];       // numbered sound effects
extern int32_t DrawCount[20];  // draws made this frame, per layer
extern int32_t DrawMax[20];    // draw budgets, per layer
