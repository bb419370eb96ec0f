// Temporary: the name entry until framework/textentry.h exists.
#pragma once
#include <cstdint>
#include <string>

extern std::string MyName;
int32_t GetPlayerName();
