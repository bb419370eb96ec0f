// Pelmora: the program's entry point. The game reads no command line and no
// environment; it runs from the folder that holds the executable.
#include "app/mainprogram.h"
#include "platform/files.h"

int main() {
  PlatChangeDir(PlatExeDir());
  return MainProgram();
}
