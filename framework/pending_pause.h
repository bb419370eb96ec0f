// Temporary: the pause screen's entry until framework/pause.h exists.
#pragma once
#include <cstdint>

int32_t PauseMe();
