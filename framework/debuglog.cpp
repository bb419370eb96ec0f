#include "framework/debuglog.h"

#include "platform/files.h"

int DebugFile = 0;

void DebugOpen(const std::string& path) {
  if (DebugFile) PlatClose(DebugFile);
  DebugFile = PlatOpenWrite(path);
}

void DebugClose() {
  if (DebugFile) PlatClose(DebugFile);
  DebugFile = 0;
}

int Debug(const std::string& txt) {
  if (!DebugFile) return 0;
  PlatWriteLine(DebugFile, txt);
  PlatFlush(DebugFile);
  return 0;
}
