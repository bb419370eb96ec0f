#include "framework/keptfiles.h"

#include <map>

#include "framework/debuglog.h"
#include "framework/feed.h"

namespace {
// Kept files by name; true once the skipped save was reported.
std::map<std::string, bool> kept;
}  // namespace

void KeepFile(const std::string& name, const std::string& why) {
  kept.emplace(name, false);
  Debug(name + " is there but could not be read (" + why + "); it is left as it is for this run");
}

bool FileKept(const std::string& name) { return kept.count(name) != 0; }

bool SaveSkipped(const std::string& name) {
  auto it = kept.find(name);
  if (it == kept.end()) return false;
  if (!it->second) {
    it->second = true;
    const std::string note = name + " could not be read, so it is not saved";
    Debug(note);
    AddComment(note, 1);
  }
  return true;
}

void ForgetKeptFiles() { kept.clear(); }
