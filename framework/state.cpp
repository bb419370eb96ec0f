/*
 * Defines the shared program and game state with its start values, and builds the game folder's
 * name from GameWeek.
 */
#include "framework/state.h"

#include "framework/helpers.h"

const std::string GameName1 = "Pelmora";
const std::string GameName2 = "";
const int32_t GameWeek = 3;
std::string GameName;  // built at start-up
int32_t InGame = 0;
int32_t GameMode = 1;
int32_t GameLevel = 1;
int32_t upto = 1;
int32_t GameFlags = 0;
int32_t GameStart = 0;
int32_t LastFrame = 0;
int32_t AvailablePlayers = 4;
int32_t MouseInput = 0;
int32_t MyBest[31] = {};
int32_t score = 0;
int32_t Mybadges = 0;
float scrx = 160.0f;
float scry = 0.0f;
std::string MOTD[20];
int32_t motds = 0;
float GradR = 0.2f, GradG = 0.0f, GradB = 1.0f;
float AimGradR = 0.2f, AimGradG = 0.0f, AimGradB = 1.0f;

// Pads with zeros and keeps the last three digits: GameWeek 3 gives "0003", then "003", then
// "003/".
std::string GameFolder() { return Right("000" + std::to_string(GameWeek), 3) + "/"; }
