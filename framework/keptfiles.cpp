#include "framework/keptfiles.h"

#include <map>
#include <set>

#include "framework/debuglog.h"
#include "framework/feed.h"

namespace {
// Kept files by name; true once the skipped save was reported.
std::map<std::string, bool> kept;
// Files whose last save failed, and was reported.
std::set<std::string> failing;
}  // namespace

void KeepFile(const std::string& name, const std::string& why) {
  kept.emplace(name, false);
  // `why` names the cause: a name too long, say, is not known to be there.
  Debug(name + " could not be read (" + why + "); it is left as it is for this run");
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

bool SaveReported(const std::string& name, bool ok, const std::string& logLine) {
  if (ok) {
    failing.erase(name);
    return true;
  }
  if (!failing.insert(name).second) return false;
  Debug(logLine);
  AddComment(name + " could not be saved", 1);
  return false;
}

void ForgetKeptFiles() {
  kept.clear();
  failing.clear();
}
