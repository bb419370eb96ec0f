// Temporary stand-in until the title screen exists: no title loop, the
// program goes straight on to the exit routine.
#include "app/pending_title.h"

__attribute__((weak)) int32_t TitleScreen() { return 0; }
