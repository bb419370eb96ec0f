// Pelmora: the program's entry point. The game reads no command line and no
// environment; it runs from the folder that holds the executable.
#include "app/mainprogram.h"
#include "platform/files.h"
#include "platform/signals.h"

#include <cstdio>

int main() {
  // From here on a stop signal ends the game as closing its window does.
  PlatCatchStopSignals();
  // The run folder is the executable's own, found once, here.
  const std::string runFolder = PlatExeDir();
  if (runFolder.empty() || !PlatChangeDir(runFolder)) {
    std::fprintf(stderr, "Pelmora: cannot find or enter the program's own folder\n");
    return 1;
  }
  return MainProgram();
}
