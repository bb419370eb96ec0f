// The plain-text log Debug.txt: one line per call, CR LF, one byte per
// character, flushed line by line so it is useful after an abnormal end.
#pragma once
#include <string>

extern int DebugFile;  // stream handle, 0 when the log could not be opened

// Opens (creates or empties) the log at path; lines are dropped when it fails.
void DebugOpen(const std::string& path);
void DebugClose();
int Debug(const std::string& txt);
