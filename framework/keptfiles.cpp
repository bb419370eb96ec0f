#include "framework/keptfiles.h"

#include <map>
#include <set>

#include "framework/debuglog.h"
#include "framework/feed.h"
#include "platform/files.h"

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

std::string FolderFault(const std::string& path, const std::string& named) {
  bool missing = false;
  const std::string why = PlatTypeFault(path, 2, &missing);
  if (why.empty()) return "";
  if (missing) return named + " is missing";
  // Asked with its final "/", a file's type is asked of a folder.
  const bool file = PlatFileType(path.back() == '/' ? path.substr(0, path.size() - 1) : path) == 1;
  if (file) return named.substr(0, named.size() - 1) + " is a file, not a folder";
  return named + " cannot be used (" + why + ")";
}
