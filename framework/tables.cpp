#include "framework/tables.h"

// Options: 1 full screen, 2 widescreen flag, 3 graphics engine, 4 display
// mode (1-based into ResolutionW/H), 5 width, 6 height, 7 frame skip,
// 11 master, 12 sound-effect and 13 music volume (percent), 14 audio driver.
int32_t Options[100] = {};
int32_t KeyV[101] = {};
std::vector<std::string> AuxDrivers;
int32_t ResolutionW[2500] = {};
int32_t ResolutionH[2500] = {};
int32_t MostResses = 0;

void SetControlAndSettingsDefaults() {
  KeyV[0] = 38;   // up
  KeyV[8] = 40;   // down
  KeyV[3] = 37;   // left
  KeyV[5] = 39;   // right
  KeyV[10] = 90;  // Z
  KeyV[11] = 88;  // X
  KeyV[12] = 67;  // C
  KeyV[13] = 86;  // V
  Options[5] = 800;
  Options[6] = 600;
  Options[1] = 0;
  Options[7] = 0;
  Options[11] = 50;
  Options[12] = 50;
  Options[13] = 50;
}
