// Linked into the tests of the game and the main program: they run with the
// framework's hooks filled as the program fills them at start-up.
#include "app/startup.h"

namespace {
const bool kHooksFilled = (StartupHooks(), true);
}  // namespace
