// The plain-text log Debug.txt: one line per call, CR LF, one byte per
// character, flushed line by line so it is useful after an abnormal end.
#pragma once
#include <cstddef>
#include <string>

extern int DebugFile;  // stream handle, 0 when the log could not be opened

// Opens (creates or empties) the log at path; lines are dropped when it fails.
void DebugOpen(const std::string& path);
void DebugClose();
int Debug(const std::string& txt);

// Outside input (a damaged file's line) as it may go into the log: control
// bytes, DEL, bytes above 127 and the backslash written as "\xNN", the whole
// cut to at most LogQuoteMost characters ("..." marks a cut).
constexpr size_t LogQuoteMost = 200;
std::string LogQuote(const std::string& raw);
