/*
 * Tables start zeroed; only layers 1 and 2 begin with 50000-draw budgets.
 */
#include "framework/globals.h"

int32_t Font[20] = {};
int32_t Fontb[100] = {};
int32_t Channel[260] = {};
float ChannelVol[260] = {};
int32_t sfx[201] = {};
int32_t DrawCount[20] = {};
int32_t DrawMax[20] = {0, 50000, 50000};
