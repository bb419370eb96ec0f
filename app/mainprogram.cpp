#include "app/mainprogram.h"

#include "framework/debuglog.h"
#include "platform/files.h"

int MainProgram() {
  PlatChangeDir("Files/");
  DebugOpen("Debug.txt");
  Debug("Pelmora");
  DebugClose();
  return 0;
}
