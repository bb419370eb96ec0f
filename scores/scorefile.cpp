#include "scores/scorefile.h"

#include <algorithm>
#include <climits>

#include "framework/debuglog.h"
#include "framework/helpers.h"
#include "framework/keptfiles.h"
#include "framework/textentry.h"
#include "platform/files.h"
#include "scores/scores.h"
#include "scores/scramble.h"

// The token is stored as single bytes: the fifth character is 0xA3.
const std::string RecordSeparator = "}:(+\xA3!Q38mV5%";

const std::string ScoreFileName = "nuscores.dat";

namespace {
bool loadedOnce = false;

// Field n of text split at "|"; a missing field reads as 0.
int64_t Field64(const std::string& text, int n) { return TextToLong(SplitText(text, "|", n, 0)); }

// The 32-bit value of a field, made non-negative.
int32_t AbsField(const std::string& text, int n) {
  const int32_t v = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(Field64(text, n))));
  if (v == INT32_MIN) return INT32_MAX;
  return v < 0 ? -v : v;
}

// A name may hold "|", which also separates a record's fields. In the file
// each "|" of a name stands as the byte 0x1C ("|" with its three high bits
// cleared), and reading turns every 0x1C of the name field back into "|".
// No name the game has written holds a byte below 32: the name entry never
// takes one, and every build has dropped them (CleanScoreName) before
// writing a record.
// So a name with "|" is written in a form that no other name takes; every
// file written before reads as it did, its names holding neither "|" (it
// would have split the field) nor 0x1C; and the form is as long as the name,
// so the cut to ScoreNameMost characters counts the name as typed whichever
// form it is taken on. The field is decoded before it is trimmed, so a "|" at
// either end of a name stays.
constexpr char kStoredBar = '\x1C';

std::string NameToStore(std::string name) {
  std::replace(name.begin(), name.end(), '|', kStoredBar);
  return name;
}

std::string NameFromStore(std::string field) {
  std::replace(field.begin(), field.end(), kStoredBar, '|');
  return field;
}

std::string RecordText(const Scores& r) {
  std::string t = std::to_string(r.Score) + "|" + NameToStore(CleanScoreName(r.Name)) + "|" +
                  std::to_string(r.Badges) + "|" + std::to_string(r.Timestamp) + "|" + std::to_string(r.Level) +
                  "|" + std::to_string(r.GameMode) + "|" + std::to_string(r.GameFlags) + "|" +
                  std::to_string(r.Quit) + RecordSeparator;
  for (int k = 1; k <= 30; k++) t += (k > 1 ? "|" : "") + std::to_string(r.Best[static_cast<size_t>(k)]);
  return t;
}

// The record of one unscrambled line, or null when the line holds none.
ScoreRef ParseRecord(const std::string& line) {
  const std::string text = Trim(line);
  std::string part1 = text, part2 = text;
  const size_t at = text.find(RecordSeparator);
  if (at != std::string::npos) {
    part1 = text.substr(0, at);
    part2 = text.substr(at + RecordSeparator.size());
  }
  if (part1.find('|') == std::string::npos) return nullptr;
  auto r = std::make_shared<Scores>();
  r->Score = Field64(part1, 1);
  r->Name = Left(Trim(NameFromStore(SplitText(part1, "|", 2, 0))), static_cast<int>(ScoreNameMost));
  r->Badges = AbsField(part1, 3);
  r->Timestamp = Field64(part1, 4);
  r->Level = AbsField(part1, 5);
  r->GameMode = AbsField(part1, 6);
  r->GameFlags = AbsField(part1, 7);
  r->Quit = AbsField(part1, 8);
  for (int k = 1; k <= 30; k++) r->Best[static_cast<size_t>(k)] = AbsField(part2, k);
  return r;
}

}  // namespace

bool ScoresLoaded() { return loadedOnce; }
void ForgetScoresLoaded() { loadedOnce = false; }

int32_t LoadScores() {
  if (loadedOnce) return 0;
  loadedOnce = true;
  std::string bytes;
  const PlatReadResult read = PlatReadOwnFile(ScoreFileName, bytes);
  if (read == PLAT_READ_FAILED) KeepFile(ScoreFileName, PlatLastFileError());
  if (read != PLAT_READ_OK) return 0;
  const std::vector<std::string> lines = PlatSplitLines(bytes);

  const std::string account = Trim(Unscramble(lines.empty() ? std::string() : lines[0], RegKey));
  RegName = SplitText(account, "|", 1, 0);
  RegPass = SplitText(account, "|", 2, 0);
  if (account == "XXX") Debug("Score file: the account line is damaged or from another build");

  Highscores.clear();
  int count = 0;
  for (size_t i = 1; i < lines.size(); i++) {
    if (lines[i].empty()) continue;
    ScoreRef r = ParseRecord(Unscramble(lines[i], ""));
    if (!r) {
      Debug("Score file: line " + std::to_string(i + 1) + " skipped (damaged or from another build)");
      continue;
    }
    if (++count == 1) MyName = r->Name;
    Highscores.push_back(r);
  }
  SortScores(Highscores);
  return 0;
}

int32_t SaveScores() {
  if (SaveSkipped(ScoreFileName)) return 0;
  std::string out;
  PlatAppendLine(out, Scramble(RegName + "|" + RegPass, RegKey));
  SortScores(Highscores);
  for (const ScoreRef& r : Highscores)
    if (r && r->GameMode >= 0) PlatAppendLine(out, Scramble(RecordText(*r), ""));
  const bool ok = PlatAtomicWrite(ScoreFileName, out, true);
  SaveReported(ScoreFileName, ok, "Score file could not be written: " + PlatLastFileError());
  return 0;
}
