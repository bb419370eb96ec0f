// Temporary: the player's name until the name entry declares it.
#pragma once
#include <string>

extern std::string MyName;
