// Temporary declaration until app/title.h exists.
#pragma once
#include <cstdint>

// The title screen: reads the progress file, runs the title loop until the
// player quits and returns.
int32_t TitleScreen();
