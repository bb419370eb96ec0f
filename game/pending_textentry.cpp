// Temporary weak stand-in until the name entry lands (MyName's stand-in is
// the score folder's).
#include "game/pending_textentry.h"

__attribute__((weak)) int32_t GetPlayerName() { return 0; }
