#include "game/packs.h"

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

bool ReadSource(const std::string& path, std::string& bytes, const char* what) {
  if (PlatReadFile(path, bytes)) return true;
  Debug(std::string(what) + ": cannot read " + path + " (" + PlatLastFileError() + ")");
  return false;
}

// A failed write is logged; one of a pack (not of the scratch copy, which
// nothing reads) is said in the feed too.
bool WriteDest(const std::string& path, const std::string& bytes, const char* what) {
  const bool ok = PlatAtomicWrite(path, bytes);
  const std::string why = std::string(what) + ": cannot write " + path + " (" + PlatLastFileError() + ")";
  if (path != PackScratchPath) return SaveReported(path.substr(path.rfind('/') + 1), ok, why);
  if (!ok) Debug(why);
  return ok;
}

// Copies one file to another by lines; the destination is untouched unless
// the source was read in full.
bool CopyPack(const std::string& from, const std::string& to, const char* what) {
  std::string bytes;
  if (!ReadSource(from, bytes, what)) return false;
  return WriteDest(to, CopyLines(bytes), what);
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

int32_t GroupOf(int32_t L) { return (L + 4) / 5; }
int32_t PlaceOf(int32_t L) { return ((L - 1) % 5) + 1; }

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

bool FindPackLevel(const std::string& packBytes, int32_t L, std::string& text) {
  const int32_t G = GroupOf(L), K = PlaceOf(L);
  bool found = false;
  text.clear();
  int32_t group = 0;
  for (const std::string& line : PlatSplitLines(packBytes)) {
    PackGroupLine(line, group);
    if (group == G && PackLevelLine(line, K)) {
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
  if (!ReadSource(PackPath(pack), bytes, "Level load")) return false;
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
  workingCopyOf.clear();
  std::string bytes;
  const PlatReadResult read = PlatReadOwnFile(PackPath(pack), bytes);
  if (read != PLAT_READ_OK) {
    const std::string why = PlatLastFileError();
    Debug("Working copy: cannot read " + PackPath(pack) + " (" + why + ")");
    if (read == PLAT_READ_FAILED) KeepFile(pack + ".txt", why);
    workingCopyFault = PackReadFault(pack);
    return 0;
  }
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
  return CopyPack(PackPath(WorkingPackName), PackPath(pack), "Pack save") ? 0 : -1;
}

namespace {

// The pack's bytes after one level save: every level line of L replaced by
// one holding the first 101 characters of the text, every line ending in
// CR LF. A level without a line is reported.
std::string WithLevel(const std::string& bytes, const std::string& pack, int32_t L,
                      const std::string& text) {
  const int32_t G = GroupOf(L), K = PlaceOf(L);
  const std::string newLine = "                case " + std::to_string(K) + ": strcpy(LevDat,\"" +
                              text.substr(0, LevelStoredLength) + "\"); break;";
  std::vector<std::string> lines = PlatSplitLines(bytes);
  if (lines.empty()) lines.emplace_back();
  std::string out;
  int32_t group = 0;
  bool found = false;
  for (const std::string& line : lines) {
    PackGroupLine(line, group);
    const bool match = group == G && PackLevelLine(line, K);
    found = found || match;
    PlatAppendLine(out, match ? newLine : line);
  }
  if (!found) ReportMissingLine(pack, L);
  return out;
}

}  // namespace

std::string PutLevels(const std::string& pack, const std::vector<std::pair<int32_t, std::string>>& levels) {
  std::string bytes;
  if (!ReadSource(PackPath(pack), bytes, "Level save")) return "";
  for (const auto& l : levels) bytes = WithLevel(bytes, pack, l.first, l.second);
  WriteDest(PackScratchPath, bytes, "Level save");
  WriteDest(PackPath(pack), bytes, "Level save");
  return "";
}

std::string PutLevel(const std::string& pack, int32_t L) { return PutLevels(pack, {{L, levdat}}); }

std::string PrepareWorkingCopy(int32_t gameMode) {
  const std::string playerPack = PackPath(PlayerPackName);
  const bool there = PlatPathThere(playerPack) || CopyPack(PackTemplatePath, playerPack, "Player pack");
  Temporise(PlayerPackName);
  const std::string played = gameMode == 1 ? GameName1 : PlayerPackName;
  if (played != PlayerPackName) Temporise(played);
  if (WorkingCopyOf(played)) return "";
  if (!there && played == PlayerPackName) return PackShownPath(PlayerPackName) + " cannot be made";
  return workingCopyFault;
}

void ForgetWorkingCopy() { workingCopyOf.clear(); }
