#include "app/startup.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/about.h"
#include "app/audiodriver.h"
#include "app/joysticks.h"
#include "app/title.h"
#include "framework/controls.h"
#include "framework/debuglog.h"
#include "framework/display.h"
#include "framework/feed.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/hooks.h"
#include "framework/keptfiles.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "framework/wrap.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "game/packs.h"
#include "game/progress.h"
#include "music/qrvm.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/sdlinit.h"
#include "platform/video.h"
#include "scores/badges.h"
#include "scores/popups.h"
#include "scores/scorefile.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "settings/inifile.h"
#include "settings/panel.h"

namespace {

// The shortest time from just before the first display set-up to the first
// title frame, in milliseconds.
const int32_t kLoadingMinimum = 2500;

const std::string kBannerRule(28, '-');

std::string FolderInUseNote(const std::string& folder) {
  return "Another copy of the game is already using the folder " + folder +
         "; this copy ends without saving anything.";
}

// A table as it is when created: every entry 0 or empty.
template <typename T, size_t N>
void Fresh(T (&table)[N]) {
  std::fill(table, table + N, T());
}

}  // namespace

const std::string RunFolderLock = "Files/run.lock";
const std::string AlreadyRunningNote =
    "Another copy of the game is already running in this folder; this copy ends without saving anything.";

bool HoldRunFolder() {
  // The run folder, then each folder the game writes, each locked as it is
  // reached from here: a folder linked into two run folders is one folder
  // with one lock. The lock file in Files/, which copies of earlier builds
  // take, comes last, so a copy turned away makes no file. The order is the
  // same for every copy, so of two copies starting at once one gets them all.
  const std::string game = "Files/" + GameFolder();
  const struct {
    std::string lock;
    std::string folder;  // named when another copy holds the lock; "" the run folder
  } holds[] = {
      {"./", ""}, {"Files/", "Files/"}, {game, game}, {"Levels/", "Levels/"}, {RunFolderLock, "Files/"},
  };
  for (const auto& hold : holds) {
    const PlatLockResult lock = PlatHoldLock(hold.lock);
    // A lock that cannot be taken at all (no rights, a file system that
    // keeps no locks) stops nothing: the run goes on, as it did before
    // there were locks. A folder that is not there, or is no folder, has
    // nothing to lock; the start-up's check of the folder says so plainly.
    const bool noFolder = hold.lock.back() == '/' && PlatFileType(hold.lock) != 2;
    if (lock == PLAT_LOCK_FAILED && !noFolder) std::fprintf(stderr, "Pelmora: %s\n", PlatLastFileError().c_str());
    if (lock != PLAT_LOCK_BUSY) continue;
    const bool runFolder = hold.folder.empty();
    const std::string note = runFolder ? AlreadyRunningNote : FolderInUseNote(PlatNormalisePath(hold.folder));
    // On stderr the run folder's note names the folder too.
    const std::string said = runFolder ? note + " (" + PlatCurrentDir() + ")" : note;
    std::fprintf(stderr, "Pelmora: %s\n", said.c_str());
    // The log may be the running copy's: it is only added to, never started
    // afresh.
    std::string line;
    PlatAppendLine(line, note);
    PlatAppendToFile("Files/Debug.txt", line);
    return false;
  }
  return true;
}

void StartupHooks() {
  Hooks.LoadScores = [] { LoadScores(); };
  Hooks.LoadGame = [] { LoadGame(); };
  Hooks.DrawScorePopups = [] { DrawScores(); };
  Hooks.SaveSettings = [] { SaveIni(); };
  Hooks.SettingsPanel = [] { Option(); };
  Hooks.PlayMusic = [] { QRVM_Play(); };
  Hooks.SaveEditedPack = [] { Rockerise(PlayerPackName); };
  // A record held through the name entry is added before the exit saves.
  Hooks.SaveScores = [] {
    AddHeldScoreRecord();
    SaveScores();
  };
}

bool StartupRunFolder() {
  // Every file the game writes lies below the run folder: without the
  // game's folders nothing is written at all (the log only into Files/).
  const std::string folders[] = {"Files/", "Files/Common/", "Files/" + GameFolder()};
  for (const std::string& folder : folders) {
    const std::string fault = FolderFault(folder, "The game folder " + PlatCurrentDir() + folder);
    if (fault.empty()) continue;
    const std::string note = fault + "; the game cannot run without it, and nothing was saved.";
    std::fprintf(stderr, "Pelmora: %s\n", note.c_str());
    if (PlatFileType("Files/") == 2) {
      DebugOpen("Files/Debug.txt");
      Debug(note);
      DebugClose();
    }
    return false;
  }
  if (!HoldRunFolder()) return false;
  // Saves cut short by a crash or a kill leave their temporary files; they
  // go now, before anything is saved again. Only those of the files the game
  // saves in each folder: every other file there is the player's.
  PlatCleanTempFiles("Files/", {SetupFile});
  PlatCleanTempFiles("Files/" + GameFolder(), {ScoreFileName, ProgressFile});
  PlatCleanTempFiles("Levels/", PacksSaved());
  return true;
}

void StartPlatform() {
  // Each part of SDL also starts on first use; starting the common ones here
  // only puts their start before the first stage. No result is looked at.
  PlatSdlInit(PLAT_SDL_VIDEO | PLAT_SDL_EVENTS | PLAT_SDL_JOYSTICK);
  // The four record types need no registration: they are plain C++ types.
}

void StartupGameName() {
  GameName = "#" + std::to_string(GameWeek) + " : " + GameName1 + " " + GameName2;
  PlatSetAppTitle(GameName);
}

void StartupFirstTables() {
  Fresh(Grid);
  Fresh(topg);
  Fresh(botg);
  GradR = 0.2f;
  GradG = 0.0f;
  GradB = 1.0f;
  AimGradR = 0.2f;
  AimGradG = 0.0f;
  AimGradB = 1.0f;
  Fresh(MOTD);
  Fresh(Credit);
}

void StartupAbout() {
  WriteAboutText();
  Fresh(QRVM_inst);
}

void StartupTables() {
  Fresh(QRVM_Pattern);
  Fresh(QRVM_PatternUse);
  Fresh(QRVM_PatternHave);
  Fresh(QRVM_Mute);
  Fresh(QRVM_MuteAhead);
  Fresh(QRVM_MuteAheadGo);
  Fresh(QRVM_Set);
  Fresh(QRVM_Many);
  Fresh(QRVM_Stretch);
  // Hidden for the whole run; only the exit routine shows it again.
  PlatHidePointer();
  // Everything from here to the engine test's first frame counts as one
  // long first frame.
  LastFrame = MMillisecs();
  Fresh(DrawMax);
  Fresh(DrawCount);
  Fresh(Options);
  Fresh(ResolutionW);
  Fresh(ResolutionH);
  Fresh(Font);
  Fresh(Fontb);
  Fresh(Stick);
  Fresh(StickBut);
}

void StartupScoreTables() {
  Fresh(BadgeT);
  Fresh(HighTable);
  Highscores.clear();
  AltScores.clear();
  // Storage is released as soon as its last holder lets go; there is no
  // collector to switch to on-request mode.
  comments.clear();
  scoreget.clear();
}

void StartupDefaults() {
  Fresh(KeyV);
  SetControlAndSettingsDefaults();
}

static void StartupSoundTables() {
  Fresh(Channel);
  Fresh(ChannelVol);
  Fresh(sfx);
}

void StartupLog() {
  GetUniqueKey();
  // Without Files/ there is no log: nothing is written where the game did
  // not mean to write it.
  PlatChangeDir("Files/");
  DebugOpen("Debug.txt");
  Debug("Tolvern's Ferrowind Engine");
  Debug(kBannerRule);
  Debug("Week #" + std::to_string(GameWeek));
  Debug(kBannerRule);
  Debug(GameName);
  Debug(kBannerRule);
  Debug("");
  Debug("Loading");
}

void StartupLevelsFolder() {
  // Every level pack lies in Levels/, the game's own and the player's: the
  // rest of the game runs without it, and the player is told what does not.
  const std::string folder = "../Levels/";  // from Files/
  const std::string fault = FolderFault(folder, "The level folder " + PlatNormalisePath(folder));
  if (fault.empty()) return;
  const std::string note = fault + "; without it no game can start and the level editor cannot open.";
  std::fprintf(stderr, "Pelmora: %s\n", note.c_str());
  Debug(note);
}

int32_t StartupSettings() {
  AuxDrivers = PlatAudioDrivers();
  int32_t fp = 0;
  if (PlatPathThere("Setup.ini")) {
    int file = PlatOpenRead("Setup.ini");
    Debug("\tReading Setup File");
    ReadIni(file, fp);
  }
  return fp;
}

int32_t SetupStarted = 0;

void StartupClose() {
  Debug("");
  Debug("\tRequested Resolution : " + std::to_string(Options[5]) + "x" + std::to_string(Options[6]));
  Debug("\tSetup Loaded");
  Debug("");
  Debug("Grabbing Previous Scores");
  Debug("");
  PlatChangeDir(GameFolder());
  const int32_t started = MMillisecs();
  SetupStarted = started;
  ChangeRes();
  MouseInput = 0;
  AvailablePlayers = 4;
  GameBadges = 16;
  InGame = 0;
  Fresh(MyBest);
  Debug("Finished Loading");
  // What the title's first frame needs is made while the wait runs anyway.
  TitlePrepare();
  WaitForLoading(started);
}

// The loading screen stays up meanwhile: nothing is drawn or polled. The
// difference of two readings also holds across a wrap of the clock.
void WaitForLoading(int32_t started) {
  while (MsSince(MMillisecs(), started) < kLoadingMinimum) PlatDelay(1);
}

bool RunStartup() {
  if (!StartupRunFolder()) return false;
  StartupHooks();
  StartPlatform();
  StartupGameName();
  StartupFirstTables();
  StartupAbout();
  StartupTables();
  FindJoysticks();
  StartupScoreTables();
  StartupDefaults();
  StartupSoundTables();
  StartupLog();
  StartupLevelsFolder();
  int32_t fp = StartupSettings();
  ChooseAudioDriver(fp);
  ActivateAudioDriver();
  StartupClose();
  return true;
}
