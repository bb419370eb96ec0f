// The procedural music generator: five tracks (0 drum kit A, 1 drum kit B,
// 2 bass, 3 lead, 4 accompaniment) play 64-row patterns whose lines are drawn
// by seeded random choice from the sections of a song file (0 drums, 1 chords,
// 2 bass, 3 melody, 4 accompaniment); a chord line transposes the three
// melodic tracks. The samples load at every display set-up and the player is
// ticked once per frame, but this game never starts a song, so it stays
// silent.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

// ---- State (created at start-up, see app/startup.cpp) ----------------------
extern int32_t QRVM_inst[50];          // sample handles: slot 10 x kind + n, n = 1..8
extern float QRVM_Pattern[1300];       // row table: track t, row r at t x 70 + r
extern int32_t QRVM_PatternUse[5];     // [1..3] sample number of the current chord cycle
extern int32_t QRVM_PatternHave[5];    // [1..3] highest sample number found
extern int32_t QRVM_Mute[20];          // 1 = track muted for this chord cycle
extern int32_t QRVM_MuteAhead[20];     // the mutes drawn for the next cycle
extern int32_t QRVM_MuteAheadGo[20];   // lead-in of the next cycle: 1 or 2
extern std::string QRVM_Set[5000];     // song lines, section x 1000 + line (1..998)
extern int32_t QRVM_Many[5];           // lines stored per section
extern int32_t QRVM_Stretch[5];        // stretch mode per section

extern int32_t QRVM_Playing;           // 1 while a song plays
extern int32_t QRVM_SongSeed;
extern int32_t QRVM_Tempo;             // row time in milliseconds
extern int32_t QRVM_BeatAt;            // clock time after which the next row is due
extern int32_t QRVM_RowAt;             // row being played, -1 before the first
extern int32_t QRVM_PatternAt;         // pattern within its chord cycle, from 1
extern int32_t QRVM_SongAt;            // patterns begun in this song, less one
extern float QRVM_StereoSeperation;    // pan magnitude of the panned tracks
extern std::string QRVM_Chord;         // current chord line, one letter per 16 rows
extern std::string QRVM_DrumloopA, QRVM_DrumloopB;
extern std::string QRVM_BassBeat, QRVM_MelodyBeat, QRVM_MelodyBeatB;

// ---- Samples and song files --------------------------------------------------
// Loads the instrument samples from music/ below the current folder (the
// game's folder during a display set-up). Returns 0.
int32_t QRVM_Load();

// Stretch modes of a section.
enum : int32_t {
  QRVM_StretchNone = -1,   // no STRETCH line: always once
  QRVM_StretchFalse = 0,
  QRVM_StretchRandom = 1,
  QRVM_StretchRandomPlus = 2,
  QRVM_StretchDouble = -2,
};
enum { QRVM_MaxLines = 998 };  // pattern lines kept per section

// A song file's contents: the pattern lines of each section (at most 998)
// and each section's stretch mode.
struct QRVM_Song {
  std::vector<std::string> lines[5];
  int32_t stretch[5] = {QRVM_StretchNone, QRVM_StretchNone, QRVM_StretchNone, QRVM_StretchNone,
                        QRVM_StretchNone};
};
// Reads the bytes of a song file. Never fails: what it cannot use it skips.
QRVM_Song QRVM_ParseSong(const std::string& bytes);
// Empties the sections, then reads music/<name>.ini into them. False when the
// file is not there or the name is not a plain file name (which is logged).
bool QRVM_ReadSong(const std::string& name);

// ---- Note letters -------------------------------------------------------------
// Playback-rate multiplier of one note character ("q" = 1, the sample's own
// pitch); 0 for anything that is not exactly one key of the note table.
float QRVM_NoteVal(const std::string& c);

// ---- Pattern generation -------------------------------------------------------
// Prepares the next 64-row pattern, starting a new chord cycle when the
// current one is over.
void QRVM_NextPattern();
// The line pickers: each reseeds the shared generator from the song seed, the
// counters and its offset, discards draws, picks a line of its section and
// (all but the chords) stretches it.
std::string QRVM_DrumLoop(int32_t o);
std::string QRVM_Chords(int32_t o);
std::string QRVM_BassRhythm(int32_t o);
std::string QRVM_MelodyTune(int32_t o, int32_t x);
std::string QRVM_AccompanyTune(int32_t o);
// A space after every character.
std::string QRVM_StretchLine(const std::string& line);

// ---- Song control and the player ----------------------------------------------
// Starts music/<name>.ini from a seed (-1: the clock) and a tempo (twice the
// row time in milliseconds).
void QRVM_NewSong(const std::string& name, int32_t seed, int32_t tempo);
void QRVM_Stop();
void QRVM_Pan(float separation);
// One tick of the player, once per frame: plays the next row once it is due.
// Returns 0.
int32_t QRVM_Play();

// The channel operations the player and QRVM_Stop use: the platform's unless
// a test records them.
struct QRVM_ChannelOps {
  int (*alloc)();
  void (*release)(int channel);
  int (*cue)(int sound, int channel);
  bool (*playing)(int channel);
  void (*stop)(int channel);
  void (*pan)(int channel, float pan);
  void (*rate)(int channel, float rate);
  void (*volume)(int channel, float volume);
  void (*resume)(int channel);
};
extern QRVM_ChannelOps QRVM_Channels;
extern const QRVM_ChannelOps QRVM_PlatformChannels;
