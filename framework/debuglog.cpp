#include "framework/debuglog.h"

#include "platform/files.h"
#include "platform/log.h"

int DebugFile = 0;

namespace {
// The platform layer's failure reports go into the same log.
void LogPlatformLine(const std::string& line) { Debug(line); }
}  // namespace

void DebugOpen(const std::string& path) {
  if (DebugFile) PlatClose(DebugFile);
  DebugFile = PlatOpenWrite(path);
  PlatSetLogSink(LogPlatformLine);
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
