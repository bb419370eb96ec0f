// Typing text: one frame's edit of a caller's text, and the modal name entry
// at the end of a game. The name entry takes every character 32-255; the
// shared edit, which the log-in fields use, takes them all but "|" (the
// separator of the stored log-in and of the requests to the score server).
#pragma once
#include <cstdint>
#include <string>

// The player's name; "Player" at start, then the newest score's name.
extern std::string MyName;

// One frame's edit: appends at most one typed character (32-255, not "|"),
// then removes the last character when Backspace was pressed since the last
// reading.
std::string Inputter(const std::string& text);
// The "Enter Your Name" screen editing MyName a frame at a time as Inputter
// does, "|" taken too, until Return, Escape or a left click. Reseeds the
// random generator from the clock. Returns 0.
int32_t GetPlayerName();
