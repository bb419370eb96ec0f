// Temporary: screenshots until framework/screenshot.h exists.
#pragma once
#include <cstdint>

int32_t SaveScreenshot();
