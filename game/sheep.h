// The sheep's steps of a game frame, in frame order: after the obstacle
// sweep the walking step is chosen and a running hit plays out (a life lost
// in its 29th frame, the level restarted in its 30th); the world number; the
// height (jump arc and hit bounce); the sprite with its start marker;
// walking with its release; the jump; the hit sound; and the wind of worlds
// 7 and 8. All of them work on the state in game/game.h and act the same in
// play and in the level editor, except the loss of lives (play only).
#pragma once
#include <cstdint>

// Player 1's controls the sheep reads.
constexpr int32_t WalkControl = 3;    // left
constexpr int32_t JumpControl = 0;    // up
constexpr int32_t JumpControl2 = 10;  // button 1

// Ground line and start position, play-field units.
constexpr float GroundY = 249.0f;
constexpr float StartX = 472.0f;

void HitSequenceStep();  // ResetDraw, walkStep, sheephit, lives, restart
void WorldStep();        // world := (level + 4) / 5
void SheepHeight();      // rotation 7 x sheephit, py, jump pose, jump advance
void DrawSheep();        // sprite and blinking start marker
void WalkSheep();        // walk step and walk release
void JumpStep();         // jump test and start, jump-latch release
void HitSound();         // sound 7 in the frame of a hit
void WindStep();         // worlds 7 and 8: drift 1.5 while the walk control is up
