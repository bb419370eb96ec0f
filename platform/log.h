// Where the platform layer reports what went wrong (a missing file, a display
// that would not open). The layer above installs a sink at start-up; until it
// does, lines are dropped.
#pragma once
#include <string>

using PlatLogSink = void (*)(const std::string& line);

void PlatSetLogSink(PlatLogSink sink);
void PlatLog(const std::string& line);
