// The level editor's steps until the editor lands: nothing to do.
#include "game/game.h"

__attribute__((weak)) void EditorWalkSteps() {}
__attribute__((weak)) void EditorPanelSteps() {}
