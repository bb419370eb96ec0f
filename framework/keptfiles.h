// Player files (settings, scores, progress, the player's level pack) that are
// there but could not be read: the run works with defaults in memory and
// never writes over them, so whatever they hold survives until the player
// mends the fault. Only a missing file is ever created.
#pragma once
#include <string>

// Notes that `name` could not be read (`why` is the file layer's error) and
// logs it. Its saves are skipped for the rest of the run.
void KeepFile(const std::string& name, const std::string& why);
bool FileKept(const std::string& name);
// For a save of `name`: true when it must be skipped. The first skipped
// save of each file says so in the feed and the log.
bool SaveSkipped(const std::string& name);
// After a save of `name` that went as `ok` says; returns ok. A failed save
// is logged (`logLine`) and said in the feed as "<name> could not be saved",
// once: later failures of the same file stay quiet (a save each frame says
// it once) until a save of it works again.
bool SaveReported(const std::string& name, bool ok, const std::string& logLine);
// Tests: a fresh run, with no file kept and no failed save.
void ForgetKeptFiles();

// Why the folder at `path` cannot be used, as the player is told it, with the
// folder named as `named` (ending in "/"): "<named> is missing", "<named
// without its last /> is a file, not a folder", or "<named> cannot be used
// (<the system's words>)"; "" when it is a folder.
std::string FolderFault(const std::string& path, const std::string& named);
