#include "game/packs.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <vector>

#include "framework/debuglog.h"
#include "framework/feed.h"
#include "framework/helpers.h"
#include "framework/keptfiles.h"
#include "framework/state.h"
#include "game/level.h"
#include "platform/files.h"

const std::string PackScratchPath = "../../Levels/WIPb.txt";
const std::string PlayerPackName = "My Levels";
const std::string PackTemplatePath = "blank.txt";
const std::string WorkingPackName = "WIP";

std::string PackPath(const std::string& pack) { return "../../Levels/" + pack + ".txt"; }
std::string PackShownPath(const std::string& pack) { return "Levels/" + pack + ".txt"; }

std::vector<std::string> PacksSaved() {
  return {PlayerPackName + ".txt", WorkingPackName + ".txt", PackScratchPath.substr(PackScratchPath.rfind('/') + 1)};
}

std::string PackReadFault(const std::string& pack) {
  return PackShownPath(pack) + (PlatPathThere(PackPath(pack)) ? " cannot be read" : " is missing");
}

namespace {

const std::string GroupMarker = "(grp==";

int32_t DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return 99;
}

// The text-to-number rule of group lines, over at most three characters.
int32_t GroupNumber(const std::string& t) {
  size_t i = 0;
  while (i < t.size() && (t[i] == ' ' || t[i] == '\t' || t[i] == '\v' || t[i] == '\f')) i++;
  bool neg = false;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) neg = t[i++] == '-';
  int32_t base = 10;
  if (i < t.size() && (t[i] == '$' || t[i] == '%')) base = t[i++] == '$' ? 16 : 2;
  int32_t v = 0;
  for (; i < t.size() && DigitValue(t[i]) < base; i++) v = v * base + DigitValue(t[i]);
  return neg ? -v : v;
}

std::string ReadFault(const char* what, const std::string& path) {
  return std::string(what) + ": cannot read " + path + " (" + PlatLastFileError() + ")";
}

// Failed saves that the game start's pack preparation holds back, (file
// name, log line): a start that cannot go ahead says why in a line of its
// own, and they go to the log alone.
std::vector<std::pair<std::string, std::string>>* heldFailures = nullptr;

// How a save of the file at `path` went. A failure is logged; one of a pack
// (not of the scratch copy, which nothing reads) is said in the feed too.
bool Reported(const std::string& path, bool ok, const std::string& why) {
  if (path == PackScratchPath) {
    if (!ok) Debug(why);
    return ok;
  }
  const std::string name = path.substr(path.rfind('/') + 1);
  if (ok || heldFailures == nullptr) return SaveReported(name, ok, why);
  heldFailures->emplace_back(name, why);
  return false;
}

bool WriteDest(const std::string& path, const std::string& bytes, const char* what) {
  const bool ok = PlatAtomicWrite(path, bytes);
  return Reported(path, ok, std::string(what) + ": cannot write " + path + " (" + PlatLastFileError() + ")");
}

// The source of a save into `to`; one that cannot be read fails that save.
bool ReadForSave(const std::string& from, const std::string& to, std::string& bytes, const char* what) {
  return PlatReadFile(from, bytes) || Reported(to, false, ReadFault(what, from));
}

// Copies one file to another by lines; the destination is untouched unless
// the source was read in full.
bool CopyPack(const std::string& from, const std::string& to, const char* what) {
  std::string bytes;
  return ReadForSave(from, to, bytes, what) && WriteDest(to, CopyLines(bytes), what);
}

// Levels of the working copy found without a line by a save since the copy
// was last made; each is reported once.
std::set<int32_t> unsavedLevels;

void ReportMissingLine(const std::string& pack, int32_t L) {
  if (!unsavedLevels.insert(L).second) return;
  const std::string what = "Level " + std::to_string(L) + " has no line in " + pack;
  Debug("Level save: " + what + " (" + PackPath(pack) + "); the edit is not stored");
  AddComment(what + ": not saved", 1);
}

// The pack the working copy was made from in this run; "" when none was
// made, or the last attempt failed (the file on disk may then be stale).
std::string workingCopyOf;
// Why the last Temporise made no working copy, as the player is told it.
std::string workingCopyFault;
// Whether the lines of the pack the working copy was made from run together
// (PackLinesApart), so that neither that pack nor the copy takes a save.
bool workingCopyRunTogether = false;
// Packs whose saves were refused for lines run together since the working
// copy was last made; each is reported once.
std::set<std::string> runTogetherSaid;

// A save into a pack whose lines run together is refused, and said once.
void RefuseRunTogether(const std::string& pack, const char* what) {
  if (!runTogetherSaid.insert(pack).second) return;
  Debug(std::string(what) + ": " + PackPath(pack) +
        " holds a level line run together with other lines (line ends of CR alone?), which a save would"
        " overwrite; it is left as it is, and so is its working copy");
  AddComment(PackShownPath(pack) + " not saved: its lines run together", 1);
}

int32_t GroupOf(int32_t L) { return (L + 4) / 5; }
int32_t PlaceOf(int32_t L) { return ((L - 1) % 5) + 1; }

// The levels a pack holds lines for: 20 worlds of 5.
constexpr int32_t PackLevels = 100;

}  // namespace

bool PackGroupLine(const std::string& line, int32_t& group) {
  size_t at = line.find(GroupMarker);
  if (at == std::string::npos) return false;
  group = GroupNumber(line.substr(at + GroupMarker.size(), 3));
  return true;
}

bool PackLevelLine(const std::string& line, int32_t K) {
  return line.find("case " + std::to_string(K)) != std::string::npos;
}

namespace {

// Whether the line is one of level L's, the lines its scan reads and its
// save replaces; `group` is where the line stands after its own group test.
bool LineOfLevel(const std::string& line, int32_t group, int32_t L) {
  return group == GroupOf(L) && PackLevelLine(line, PlaceOf(L));
}

// Whether a save of some level replaces the line. No save touches any other
// line, whatever it holds.
bool SavedLine(const std::string& line, int32_t group) {
  for (int32_t L = 1; L <= PackLevels; L++)
    if (LineOfLevel(line, group, L)) return true;
  return false;
}

// How often the text holds `marker`; with `digits`, only where one of them
// follows it.
size_t Markers(const std::string& text, const std::string& marker, const char* digits = nullptr) {
  size_t n = 0;
  for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
    const size_t next = at + marker.size();
    if (digits == nullptr || (next < text.size() && std::strchr(digits, text[next]) != nullptr)) n++;
  }
  return n;
}

}  // namespace

bool PackLinesApart(const std::string& bytes) {
  int32_t group = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find_first_of(std::string("\n\0", 2), start);
    if (end == std::string::npos) end = bytes.size();
    std::string raw = bytes.substr(start, end - start);
    raw.erase(raw.find_last_not_of('\r') + 1);  // CRs right before the line end are no matter
    std::string line = raw;
    line.erase(std::remove(line.begin(), line.end(), '\r'), line.end());
    PackGroupLine(line, group);
    if (SavedLine(line, group) &&
        (Markers(line, "case ", "12345") + Markers(line, GroupMarker) > 1 || line.size() != raw.size()))
      return false;
    start = end + 1;
  }
  return true;
}

bool FindPackLevel(const std::string& packBytes, int32_t L, std::string& text) {
  bool found = false;
  text.clear();
  int32_t group = 0;
  for (const std::string& line : PlatSplitLines(packBytes)) {
    PackGroupLine(line, group);
    if (LineOfLevel(line, group, L)) {
      text = SplitText(line, "\"", 2, 0);
      found = true;
    }
  }
  return found;
}

std::string ScanLevel(const std::string& packBytes, int32_t L) {
  std::string text;
  FindPackLevel(packBytes, L, text);
  return text;
}

bool ReadPackLevel(const std::string& pack, int32_t L, std::string& out) {
  out.clear();
  std::string bytes;
  if (!PlatReadFile(PackPath(pack), bytes)) {
    Debug(ReadFault("Level load", PackPath(pack)));
    return false;
  }
  out = ScanLevel(bytes, L);
  return true;
}

std::string CopyLines(const std::string& bytes) {
  std::vector<std::string> lines = PlatSplitLines(bytes);
  if (lines.empty()) lines.emplace_back();
  std::string out;
  for (const std::string& line : lines) PlatAppendLine(out, line);
  return out;
}

int32_t Temporise(const std::string& pack) {
  unsavedLevels.clear();
  runTogetherSaid.clear();
  workingCopyOf.clear();
  std::string bytes;
  const PlatReadResult read = PlatReadOwnFile(PackPath(pack), bytes);
  if (read != PLAT_READ_OK) {
    const std::string why = PlatLastFileError();
    Debug(ReadFault("Working copy", PackPath(pack)));
    if (read == PLAT_READ_FAILED) KeepFile(pack + ".txt", why);
    workingCopyFault = PackReadFault(pack);
    return 0;
  }
  workingCopyRunTogether = !PackLinesApart(bytes);
  if (WriteDest(PackPath(WorkingPackName), CopyLines(bytes), "Working copy"))
    workingCopyOf = pack;
  else
    workingCopyFault = PackShownPath(WorkingPackName) + " cannot be written";
  return 0;
}

bool WorkingCopyOf(const std::string& pack) { return !workingCopyOf.empty() && workingCopyOf == pack; }

int32_t Rockerise(const std::string& pack) {
  if (SaveSkipped(pack + ".txt")) return -1;
  if (!WorkingCopyOf(pack)) {
    SaveReported(pack + ".txt", false,
                 "Pack save: the working copy was not made from " + pack + " in this run; " + PackPath(pack) +
                     " is left as it is");
    return -1;
  }
  if (workingCopyRunTogether) {
    RefuseRunTogether(pack, "Pack save");
    return -1;
  }
  return CopyPack(PackPath(WorkingPackName), PackPath(pack), "Pack save") ? 0 : -1;
}

namespace {

// The pack's bytes after one level save: every level line of L replaced by
// one holding the first 101 characters of the text, every line ending in
// CR LF. A level without a line is reported.
std::string WithLevel(const std::string& bytes, const std::string& pack, int32_t L,
                      const std::string& text) {
  const std::string newLine = "                case " + std::to_string(PlaceOf(L)) + ": strcpy(LevDat,\"" +
                              text.substr(0, LevelStoredLength) + "\"); break;";
  std::vector<std::string> lines = PlatSplitLines(bytes);
  if (lines.empty()) lines.emplace_back();
  std::string out;
  int32_t group = 0;
  bool found = false;
  for (const std::string& line : lines) {
    PackGroupLine(line, group);
    const bool match = LineOfLevel(line, group, L);
    found = found || match;
    PlatAppendLine(out, match ? newLine : line);
  }
  if (!found) ReportMissingLine(pack, L);
  return out;
}

// The pack whose lines run together and forbid a save into `pack` (read as
// `bytes`), "" when the save may go ahead: the working copy stands for the
// pack it was made from.
std::string RunTogether(const std::string& pack, const std::string& bytes) {
  if (pack == WorkingPackName && !workingCopyOf.empty() && workingCopyRunTogether) return workingCopyOf;
  return PackLinesApart(bytes) ? "" : pack;
}

}  // namespace

std::string PutLevels(const std::string& pack, const std::vector<std::pair<int32_t, std::string>>& levels) {
  std::string bytes;
  if (!ReadForSave(PackPath(pack), PackPath(pack), bytes, "Level save")) return "";
  // Saved one after another, a save that left a line run together would
  // stop the ones after it; so does this.
  size_t saved = 0;
  for (const auto& l : levels) {
    const std::string runTogether = RunTogether(pack, bytes);
    if (!runTogether.empty()) {
      RefuseRunTogether(runTogether, "Level save");
      break;
    }
    bytes = WithLevel(bytes, pack, l.first, l.second);
    saved++;
  }
  if (saved == 0) return "";
  WriteDest(PackScratchPath, bytes, "Level save");
  WriteDest(PackPath(pack), bytes, "Level save");
  return "";
}

std::string PutLevel(const std::string& pack, int32_t L) { return PutLevels(pack, {{L, levdat}}); }

namespace {

std::string PreparedCopyFault(int32_t gameMode) {
  const std::string playerPack = PackPath(PlayerPackName);
  const bool there = PlatPathThere(playerPack) || CopyPack(PackTemplatePath, playerPack, "Player pack");
  Temporise(PlayerPackName);
  const std::string played = gameMode == 1 ? GameName1 : PlayerPackName;
  if (played != PlayerPackName) Temporise(played);
  if (WorkingCopyOf(played)) return "";
  if (!there && played == PlayerPackName) return PackShownPath(PlayerPackName) + " cannot be made";
  return workingCopyFault;
}

}  // namespace

std::string PrepareWorkingCopy(int32_t gameMode) {
  // The failed saves on the way are said as usual when the game starts; a
  // start that cannot go ahead says why in one line (the caller's), and
  // they go to the log alone.
  std::vector<std::pair<std::string, std::string>> held;
  heldFailures = &held;
  const std::string fault = PreparedCopyFault(gameMode);
  heldFailures = nullptr;
  for (const auto& f : held) {
    if (fault.empty()) {
      SaveReported(f.first, false, f.second);
    } else {
      Debug(f.second);
    }
  }
  return fault;
}

void ForgetWorkingCopy() {
  workingCopyOf.clear();
  runTogetherSaid.clear();
}
