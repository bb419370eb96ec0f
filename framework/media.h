// The media every screen shares: fonts, the icon sheet, the logos and the
// start-up jingle from Files/Common/, then the badge images and the numbered
// sound effects from the game folder. Loaded anew at every display set-up.
#pragma once
#include <cstdint>
#include <string>

extern int32_t CommonIconsF;  // icons.png, 64 frames of 16 x 16, masked and filtered
extern int32_t CommonIcons;   // icons.png, 64 frames of 16 x 16, masked
extern int32_t logo;          // the maker's logo
extern int32_t KelLogo;       // the community-site logo
extern int32_t BadgeIcons;    // badges.png, 16 frames of 64 x 64
extern int32_t BadgeGet;      // open.ogg: the start-up jingle and badge sound

// File stems of font families 1 and 2 (".ttf" is appended).
extern std::string MainFont;  // "SVBasicManual", "November" above 800 wide
extern std::string SubFont;   // "Blue Highway"
// Font-size factors A and B, chosen from the window width.
extern float faf, fbf;

// Loads the shared media for the display just opened; at the first set-up
// of the run it also shows the start-up backdrop, starts the jingle and
// reads the score file. Expects the game folder current and leaves it
// current. Returns 0.
int32_t LoadCommon();

// Stores a freshly loaded handle into its slot and frees what the slot held
// before (nothing else may hold the replaced handle).
void ReplaceImage(int32_t& slot, int32_t image);
void ReplaceFont(int32_t& slot, int32_t font);
void ReplaceSound(int32_t& slot, int32_t sound);
