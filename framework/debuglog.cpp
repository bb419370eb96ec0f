/*
 * Keeps at most one log stream open, writes and flushes one line per Debug call, sends the
 * platform layer's failure reports into the same log, and escapes outside text byte by byte so it
 * can be logged.
 */
#include "framework/debuglog.h"

#include "platform/files.h"
#include "platform/log.h"

int DebugFile = 0;

namespace {
// The platform layer's failure reports go into the same log.
void LogPlatformLine(const std::string& line) { Debug(line); }
}  // namespace

void DebugOpen(const std::string& path) {
  // Reopening closes the previous stream first, so repeated opens never leave a stray handle.
  if (DebugFile) PlatClose(DebugFile);
  DebugFile = PlatOpenWrite(path);
  // The sink is installed even when the open failed; Debug then drops the platform's lines as
  // well.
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

std::string LogQuote(const std::string& raw) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  size_t fits = 0;  // length of the pieces that leave room for "..."
  for (char c : raw) {
    const unsigned char b = static_cast<unsigned char>(c);
    if (b < 32 || b >= 127 || c == '\\')
      out += std::string("\\x") + kHex[b >> 4] + kHex[b & 15];
    else
      out += c;
    // Past the limit the result is the longest prefix that still left room for the dots: 250 plain
    // bytes give 197 characters plus "...", 200 in all.
    if (out.size() > LogQuoteMost) return out.substr(0, fits) + "...";
    // A four-character escape can jump over the 197 mark, so fits only moves at piece boundaries
    // and an escape is never split.
    if (out.size() <= LogQuoteMost - 3) fits = out.size();
  }
  return out;
}
