// Level packs: plain-text files in the Levels folder beside Files/, in which
// group lines ("(grp==" and a number) and level lines ("case " and the place
// within the group, the level string between the first two double quotes)
// are the only lines read. Every other line passes through untouched.
//
// Paths are relative to the game folder, which is current during a game.
// Every write goes through an atomic replace, and a source that cannot be
// read leaves every destination as it was. A failed save, whichever step
// failed (reading its source included), is logged and said in the message
// feed, once per file until one works again. The editor writes nothing into a
// pack whose lines run together (PackLinesApart), nor into its working copy.
#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// "../../Levels/" + pack + ".txt".
std::string PackPath(const std::string& pack);
// The same file as the player finds it in the run folder: "Levels/" + pack +
// ".txt".
std::string PackShownPath(const std::string& pack);
// Why a pack cannot be read, as the player is told it: its file as shown and
// "is missing" or "cannot be read" (there, but a folder, a dangling link or
// unreadable). The caller has found it unreadable.
std::string PackReadFault(const std::string& pack);
// The scratch copy PutLevel leaves beside the packs.
extern const std::string PackScratchPath;
// The player's pack and its template in the game folder.
extern const std::string PlayerPackName;   // "My Levels"
extern const std::string PackTemplatePath; // "blank.txt"
extern const std::string WorkingPackName;  // "WIP"
// The names of the files in Levels/ that the game saves: the player's pack,
// the working copy and the scratch copy.
std::vector<std::string> PacksSaved();

// Group number of a line holding "(grp==": read from the three characters
// after the marker (blanks, a sign, decimal digits; "$" hexadecimal, "%"
// binary). Returns false when the line holds no marker.
bool PackGroupLine(const std::string& line, int32_t& group);
// Whether the line is a level line of place K ("case " followed by K).
bool PackLevelLine(const std::string& line, int32_t K);
// Whether a level save can tell the pack's level lines from the lines around
// them. It cannot when a line that a save of some level 1 to 100 replaces (a
// line of world 1 to 20, after its own group test, holding the level marker
// of a place 1 to 5) holds another marker too (a group marker or a second
// level marker) or a CR among its bytes (CRs right before its line end are
// no matter). A save replaces such a line whole and would lose the levels or
// groups run into it: a pack whose lines end in CR alone reads as a single
// line holding all of them. Every other line (before the first group line,
// in a group no level belongs to, or with no level marker) is free: no save
// touches it, and whatever it holds stops none.
bool PackLinesApart(const std::string& bytes);

// The stored level string of level L in the pack's bytes (the last matching
// line wins), "" when there is none.
std::string ScanLevel(const std::string& packBytes, int32_t L);
// The same, telling whether the pack has a line for level L at all.
bool FindPackLevel(const std::string& packBytes, int32_t L, std::string& text);
// The same from the pack file; false when the file cannot be read.
bool ReadPackLevel(const std::string& pack, int32_t L, std::string& out);

// The line copy: every line of the source ending in CR LF (CR dropped, NUL
// and LF end a line, at least one line).
std::string CopyLines(const std::string& bytes);

// Copies the pack into the working copy "WIP".
int32_t Temporise(const std::string& pack);
// Whether the working copy was made from the pack, in full, by the last
// Temporise of this run. A working copy left by an earlier run, or by a
// copy that failed, is stale and belongs to no pack.
bool WorkingCopyOf(const std::string& pack);
// Copies the working copy back into the pack, only when it was made from
// that pack in this run (a stale one never replaces the player's levels) and
// the pack's lines do not run together: 0, or -1 when it did not (logged,
// and said in the message feed once, until a save of the pack works again or,
// for lines run together, until the working copy is made again; the pack is
// left as it was).
int32_t Rockerise(const std::string& pack);
// Replaces every level line of L in the pack with one built from the first
// 101 characters of levdat. Never adds a line: a level without one is
// reported in the log and the message feed, once per level until the working
// copy is made again. Writes nothing into a pack whose lines run together, or
// into the working copy of such a pack; the log and the feed name it, once
// until the working copy is made again. Returns "".
std::string PutLevel(const std::string& pack, int32_t L);
// Several level saves (level, text) in one rewrite: the pack ends as the same
// saves made one after another through PutLevel would leave it, but it is
// read once and written once. Returns "".
std::string PutLevels(const std::string& pack,
                      const std::vector<std::pair<int32_t, std::string>>& levels);

// The game start's pack preparation: the player's pack from the template
// when missing, then the working copy from the player's pack and, in play,
// from the built-in pack. "" when the working copy of the pack to be played
// was made, else why not, as the player is told it: the file at fault as
// shown and what went wrong ("Levels/My Levels.txt cannot be read",
// "Levels/WIP.txt cannot be written", or "Levels/My Levels.txt cannot be
// made" when it was missing and the template could not be copied). The
// failed saves behind a fault are logged, not said in the feed: the caller
// says the fault in one line.
std::string PrepareWorkingCopy(int32_t gameMode);
// Tests: a fresh run, with no working copy made yet.
void ForgetWorkingCopy();
