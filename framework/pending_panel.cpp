#include "framework/pending_panel.h"

// Until the settings panel lands: nothing to slide or draw.
__attribute__((weak)) int32_t Option() { return 0; }
