// Temporary: the end-of-frame service until framework/frame.h exists.
#pragma once
#include <cstdint>

extern int32_t UseFPS;
int32_t fps(int32_t rate, int32_t second, int32_t pointer);
