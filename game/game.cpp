#include "game/game.h"

int32_t score = 0;
int32_t level = 1;
std::string thispack = "WIP";
int32_t bonus = 999;
float px = 472.0f, py = 249.0f;
float pjsin = 0.0f;
int32_t pshow = 0;
int32_t sheephit = 0;
float ang = 0.0f;
int32_t topx = 0, botx = 0;
float scrx = 160.0f;
float scry = 0.0f;

int32_t lives = 3;
int32_t endcode = 0;
int32_t endwait = 0;
int32_t world = 0;
int32_t walklatch = 0;
int32_t jumplatch = 0;
int32_t reload = 0;
int32_t edited = 0;
int32_t keylatch = 0;
int32_t mouselatch = 1;
int32_t genmode = 0;
float walkstep = 2.5f;
