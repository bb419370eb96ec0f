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
// Tests: a fresh run, with no file kept.
void ForgetKeptFiles();
