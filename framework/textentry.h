// Typing text: one frame's edit of a caller's text, and the modal name entry
// at the end of a game. Only characters 32-255 other than "|" (the score
// file's field separator) are taken.
#pragma once
#include <cstdint>
#include <string>

// The player's name; "Player" at start, then the newest score's name.
extern std::string MyName;

// One frame's edit: appends at most one typed character, then removes the
// last character when Backspace was pressed since the last reading.
std::string Inputter(const std::string& text);
// The "Enter Your Name" screen editing MyName until Return, Escape or a left
// click. Reseeds the random generator from the clock. Returns 0.
int32_t GetPlayerName();
