#include "framework/pending_screenshot.h"

// Until screenshots land: nothing is taken.
__attribute__((weak)) int32_t SaveScreenshot() { return 0; }
