// The score record of one finished game (or one row of the online table) and
// the lists that hold records. Records are shared: a list, the top-25 table
// and the panel's references may all hold the same record, and a record lives
// while anything refers to it.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct Scores {
  int64_t Score = 0;
  int64_t Timestamp = 0;   // pseudo-seconds (see Timestamp() in framework/timedate.h)
  int32_t Badges = 0;      // bit k - 1 set: badge k earned
  std::string Name;
  std::array<int32_t, 31> Best{};  // entries 1 to 30; Best[30] == 1 marks a completed game
  int32_t Level = 0;       // start world
  int32_t GameMode = 0;    // 1 play, 0 level editor; online rows hold -(mode + 1)
  int32_t GameFlags = 0;
  int32_t Quit = 0;        // 1 when the game ended through the pause screen's Quit

  // Ordering, newest first: the low 32 bits of other.Timestamp - Timestamp,
  // as a signed value; 1 when there is no other record.
  int32_t Compare(const Scores* other) const;
};

using ScoreRef = std::shared_ptr<Scores>;
using ScoreList = std::vector<ScoreRef>;

extern ScoreList Highscores;   // local records, newest first after every sort
extern ScoreList AltScores;    // rows of the online tables
extern ScoreRef HighTable[50]; // entries 1 to 25: top 25 of the table the panel shows
extern ScoreRef High;          // the score routines' record in hand
extern ScoreRef ThisIsHigh;    // best local record of the table shown last

// Stable bottom-up merge sort ascending by Compare (newest first; equal time
// stamps keep their order).
void SortScores(ScoreList& list);
// Removal by value: unlinks the first element whose Compare with v is 0 (the
// newest record sharing v's time stamp, not necessarily v). True if removed.
bool RemoveScoreValue(ScoreList& list, const Scores& v);
// Removal by identity: unlinks exactly this record. True if it was there.
bool RemoveScoreRecord(ScoreList& list, const Scores* rec);

// A name as it may be stored: cut to its first ScoreNameMost characters (a
// hand-made file's megabyte name would otherwise be measured and drawn on
// every frame of the score panel), characters below 32 dropped and the score
// file's record separator broken up. "|" stays: the score file keeps it.
constexpr size_t ScoreNameMost = 255;
std::string CleanScoreName(const std::string& name);

// The game loop's entry at the end of every game: cleans the record's name,
// makes it `High`, appends it to Highscores, sorts the list and writes the
// score file at once (when the file has been read this run), so a crash never
// loses a finished game. Returns 0.
int32_t AddScoreRecord(const ScoreRef& rec);
// A finished game's record while its player types a name: a close request
// during the name entry ends the program, and the exit adds the held record
// with the name typed so far (DefaultPlayerName when none) before it saves.
void HoldScoreRecord(const ScoreRef& rec);
// Adds the held record under MyName (see above); false when none is held.
bool AddHeldScoreRecord();
extern const std::string DefaultPlayerName;  // "Player"
