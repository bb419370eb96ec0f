// The game loop and the game state it shares with the obstacles, the head-up
// display and the score pop-ups.
#pragma once
#include <cstdint>
#include <string>

#include "framework/state.h"  // score, Mybadges, scrx, scry

// Game state.
extern int32_t level;         // current level, 1 to 100 (101 only in the last frame)
extern std::string thispack;  // pack every level load uses: "WIP"
extern int32_t bonus;         // level bonus, 999 at every load
extern float px, py;          // the sheep, play-field units (472, 249 at a load)
extern float pjsin;           // jump angle in degrees, 0 on the ground
extern int32_t pshow;         // walk animation counter, 0 to 7
extern int32_t sheephit;      // 0 unhurt, else frames since the hit
extern float ang;             // frame counter, 0 to 3599, 0 at every load
extern int32_t topx, botx;    // backdrop band offsets, 0 to 512

// The loop's own state (one game; reset by the set-up).
extern int32_t lives;       // spare lives
extern int32_t endcode;     // 0 playing, 1 out of lives or past level 100, 99 quit
extern int32_t endwait;     // level-end pause counter; hits and walking need it 0
extern int32_t world;       // (level + 4) / 5 as of the last world step (0 at start)
extern int32_t walklatch;   // walk control must be released before walking
extern int32_t jumplatch;   // jump controls must be released before a new jump
extern int32_t reload;      // reload the current level at the end of the frame
extern int32_t edited;      // the editor changed levdat this frame
extern int32_t keylatch;    // editor keyboard latch
extern int32_t mouselatch;  // editor mouse latch
extern int32_t genmode;     // editor level generator's pattern
extern float walkStep;      // this frame's walking step (2.5, or 1.4 in worlds 19, 20)

// The game loop: set-up, frames until endcode is set, "Game Over", name
// entry and a new score record. Returns 0, or -1 when the game could not
// start (the set-up said why).
int32_t PlayGame();

// The same loop in pieces, so a test can step it frame by frame.
// GameSetup returns 0 when the game can start, -1 when it cannot (the
// built-in pack cannot be read, or the working copy cannot be made): it then
// says why in the feed and the log, one line naming the file at fault.
// GameFrame runs one whole pass and returns endcode. GameEnd runs the
// closing steps after the last frame.
// GameFrameBody is a pass up to (not including) the end-of-frame service;
// GameOverScreen the "Game Over" text over the last frame of play, which
// GameEnd shows first.
int32_t GameSetup();
int32_t GameFrame();
void GameFrameBody();
void GameOverScreen();
int32_t GameEnd();
