// F11: the frame on screen saved as an opaque PNG in Files/, named after the
// game, the date and the time.
#pragma once
#include <cstdint>
#include <string>

// Grabs the back buffer, shows a notice while the file is written, logs the
// outcome and posts it in the message feed. Expects the game folder current
// and leaves it current. Returns 0.
int32_t SaveScreenshot();
// The text with every # ' , ` . \ / : | * ? and " removed.
std::string SFW(const std::string& txt);
