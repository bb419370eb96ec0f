// The About tab's lines, written once at start-up and only read afterwards.
#pragma once
#include <cstdint>
#include <string>

extern std::string Credit[100];  // line n of the About text in slot n
extern int32_t credits;          // next free slot: 1 at load, 32 after start-up

// Stores one line in slot `credits` and moves `credits` on.
void AddCredit(const std::string& line);
// Appends the whole About text, the opening lines and the credits.
void WriteAboutText();
