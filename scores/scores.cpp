#include "scores/scores.h"

#include <algorithm>

#include "framework/textentry.h"
#include "scores/scorefile.h"

ScoreList Highscores;
ScoreList AltScores;
ScoreRef HighTable[50];
ScoreRef High;
ScoreRef ThisIsHigh;

int32_t Scores::Compare(const Scores* other) const {
  if (!other) return 1;
  // Done on unsigned values: the difference wraps instead of overflowing.
  uint64_t diff = static_cast<uint64_t>(other->Timestamp) - static_cast<uint64_t>(Timestamp);
  return static_cast<int32_t>(static_cast<uint32_t>(diff));
}

void SortScores(ScoreList& list) {
  const size_t n = list.size();
  if (n < 2) return;
  ScoreList merged(n);
  for (size_t run = 1; run < n; run *= 2) {
    for (size_t lo = 0; lo < n; lo += 2 * run) {
      const size_t mid = std::min(lo + run, n), hi = std::min(lo + 2 * run, n);
      size_t i = lo, j = mid, k = lo;
      while (i < mid && j < hi) {
        // The left element goes first unless it is strictly later in order:
        // that keeps equal time stamps in their previous order.
        if (list[i]->Compare(list[j].get()) <= 0)
          merged[k++] = list[i++];
        else
          merged[k++] = list[j++];
      }
      while (i < mid) merged[k++] = list[i++];
      while (j < hi) merged[k++] = list[j++];
    }
    list.swap(merged);
  }
}

bool RemoveScoreValue(ScoreList& list, const Scores& v) {
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it && (*it)->Compare(&v) == 0) {
      list.erase(it);
      return true;
    }
  }
  return false;
}

bool RemoveScoreRecord(ScoreList& list, const Scores* rec) {
  auto it = std::find_if(list.begin(), list.end(), [rec](const ScoreRef& e) { return e.get() == rec; });
  if (it == list.end()) return false;
  list.erase(it);
  return true;
}

std::string CleanScoreName(const std::string& name) {
  std::string out;
  for (char c : name.substr(0, ScoreNameMost))
    if (static_cast<unsigned char>(c) >= 32) out += c;
  // A name holding the record separator would split its line in the wrong
  // place; break every occurrence up at its first character.
  for (size_t at = out.find(RecordSeparator); at != std::string::npos; at = out.find(RecordSeparator, at))
    out[at] = '_';
  return out;
}

int32_t AddScoreRecord(const ScoreRef& rec) {
  if (!rec) return 0;
  rec->Name = CleanScoreName(rec->Name);
  High = rec;
  Highscores.push_back(rec);
  SortScores(Highscores);
  // Written at once, but only once the file's own records are in the list,
  // so an early write can never replace records that were not read yet.
  if (ScoresLoaded()) SaveScores();
  return 0;
}

const std::string DefaultPlayerName = "Player";

namespace {
ScoreRef heldRecord;
}

void HoldScoreRecord(const ScoreRef& rec) { heldRecord = rec; }

bool AddHeldScoreRecord() {
  if (!heldRecord) return false;
  ScoreRef rec = heldRecord;
  heldRecord.reset();
  rec->Name = MyName.empty() ? DefaultPlayerName : MyName;
  AddScoreRecord(rec);
  return true;
}
