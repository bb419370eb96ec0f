// Program state every screen reads, and the running game's state that the
// score pop-ups and badges read too.
#pragma once
#include <cstdint>
#include <string>

extern const std::string GameName1;  // "Pelmora"
extern const std::string GameName2;  // ""
extern const int32_t GameWeek;       // 3: the game folder is Files/003/
extern std::string GameName;         // "#3 : Pelmora ", built at start-up
extern int32_t InGame;               // 0 title, 1 in a game, 2 paused
extern int32_t GameMode;             // 1 play, 0 level editor
extern int32_t GameLevel;            // start world chosen on the title screen, 1 to upto
extern int32_t upto;                 // highest world reached, 1 to 20
extern int32_t GameFlags;            // table-variant flags, always 0
extern int32_t GameStart;            // clock value when the game began
extern int32_t LastFrame;            // clock value at the end of the last frame
extern int32_t AvailablePlayers;     // 4
extern int32_t MouseInput;           // 0
extern int32_t MyBest[31];           // the running game's 30 result values, 1 to 30
extern int32_t score;                // the running game's score
// Badge bits of the current game; cleared at every game start and copied
// into its score record (as is MyBest).
extern int32_t Mybadges;
extern float scrx;                   // virtual-screen x of play-field x 0
extern float scry;                   // vertical offset of the score pop-ups, always 0
// The online tab's message of the day, lines 1 to motds (stays empty here).
extern std::string MOTD[20];
extern int32_t motds;
// Backdrop colour and the colour it eases towards.
extern float GradR, GradG, GradB, AimGradR, AimGradG, AimGradB;

// "003/": the game folder relative to Files/.
std::string GameFolder();
