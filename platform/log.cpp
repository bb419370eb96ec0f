/*
 * Sends each log line to the one installed sink, or drops it.
 */
#include "platform/log.h"

namespace {
PlatLogSink gSink = nullptr;
}

void PlatSetLogSink(PlatLogSink sink) { gSink = sink; }

void PlatLog(const std::string& line) {
  if (gSink) gSink(line);
}
