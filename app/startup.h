// The program's start-up, in named stages so tests can run them headless.
// RunStartup() runs them all in their fixed order; MainProgram then enters
// the title screen.
#pragma once
#include <cstdint>
#include <string>

// Fills the framework's hook table with the game's services (the score file,
// the game's media, the score pop-ups, the settings file and panel, the music
// player, the editor's save at exit).
void StartupHooks();
// Checks that the current folder (the run folder, beside the executable)
// holds Files/, Files/Common/ and the game's own folder. When one is missing
// it says so on stderr and, when Files/ is there, in Files/Debug.txt, and
// returns false; nothing else is written. Otherwise it takes the run folder
// (HoldRunFolder; false when another copy has it) and removes the temporary
// files that interrupted saves left in Files/, the game folder and Levels/.
bool StartupRunFolder();
// One copy of the game per run folder, and per folder it writes: locks on
// the run folder, on RunFolderLock and on Files/, the game folder and
// Levels/ themselves (as reached through any links), held for the rest of
// the process's life. When another running copy holds the run folder, says
// AlreadyRunningNote on stderr and adds it as one line to Files/Debug.txt;
// when it holds one of the other folders (a folder linked into both run
// folders), says the same way that the folder, named by its path, is in use.
// Either way writes nothing else and returns false. A lock that cannot be
// taken for another reason is said on stderr, and the run goes on.
extern const std::string RunFolderLock;       // "Files/run.lock"
extern const std::string AlreadyRunningNote;
bool HoldRunFolder();
// Brings up the platform layer (nothing in it is tested).
void StartPlatform();
// Builds GameName and makes it the title of every window opened from now on.
void StartupGameName();
// The obstacle and backdrop tables, the message-of-the-day and About tables
// and the backdrop's starting colours.
void StartupFirstTables();
// The About text and the music generator's instrument table.
void StartupAbout();
// The music generator's working tables, the hidden pointer, the frame clock,
// the draw budgets, the settings table, the display-size list, the font
// tables and the joystick name and button tables.
void StartupTables();
// The score, badge, message and pop-up tables.
void StartupScoreTables();
// The control table with player 1's keys, then the settings defaults.
void StartupDefaults();
// The run-time scrambling key; Files/ made current; Debug.txt started with
// its banner.
void StartupLog();
// With Files/ current: a Levels/ folder that is missing or not a folder is
// said on stderr and in the log, with what cannot work without it (no game
// starts, the level editor does not open); the run goes on.
void StartupLevelsFolder();
// The audio-driver list, then Setup.ini when it exists. Returns 1 when the
// file named the audio driver, else 0.
int32_t StartupSettings();
// The settings summary, the game folder, the display set-up and the start-up
// state, then the wait until 2.5 seconds have passed since the display
// set-up began; the title's first frame's pictures and fonts are made ready
// at the start of that wait.
void StartupClose();
// The clock when the display set-up began (0 before it).
extern int32_t SetupStarted;
// Sleeps until at least 2500 ms have passed since the clock read `started`.
void WaitForLoading(int32_t started);

// Every stage above, in order, with the joystick survey, the sound tables
// and the audio-driver choice in their places. False (and nothing else
// done) when the run folder check fails or another copy has the folder.
bool RunStartup();
