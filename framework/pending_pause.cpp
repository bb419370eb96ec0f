#include "framework/pending_pause.h"

// Until the pause screen lands: continue at once.
__attribute__((weak)) int32_t PauseMe() { return 1; }
