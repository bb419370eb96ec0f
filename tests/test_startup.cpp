// Start-up run headless: the log it writes, the tables it leaves, the
// loading wait and the run-once guard.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/about.h"
#include "app/mainprogram.h"
#include "app/startup.h"
#include "framework/controls.h"
#include "framework/keptfiles.h"
#include "framework/debuglog.h"
#include "framework/feed.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "game/level.h"
#include "game/loadgame.h"
#include "music/qrvm.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/video.h"
#include "scores/badges.h"
#include "scores/popups.h"
#include "scores/scores.h"
#include "support/testutil.h"

namespace {

const std::string kRule28(28, '-');
const std::string kSetupRule = "-=-=-=-=-=-=-=-=-=-=-=-=-=-";

// The log's first eight lines and the audio-driver lines, byte for byte.
const std::string kBanner =
    "Tolvern's Ferrowind Engine\r\n" + kRule28 + "\r\nWeek #3\r\n" + kRule28 +
    "\r\n#3 : Pelmora \r\n" + kRule28 + "\r\n\r\nLoading\r\n";

// Every slot of a table equals the value given.
template <typename T, size_t N>
void ExpectAll(const T (&table)[N], const T& value, const char* name) {
  for (size_t i = 0; i < N; i++) EXPECT_EQ(table[i], value) << name << "[" << i << "]";
}

// A run folder of our own: Files/ with the game folder below it, and Levels/.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetKeptFiles();
    PlatMakeDir("Files");
    PlatMakeDir("Files/003");
    PlatMakeDir("Files/Common");
    PlatMakeDir("Levels");
    credits = 1;
  }
  void TearDown() override { DebugClose(); }

  std::string Log() {
    DebugClose();
    return ReadAll(tmp_.path() + "Files/Debug.txt");
  }

  ScopedTempDir tmp_;
};

// Lines of a log, split at CR LF only, so a stray CR or LF shows as a
// difference.
std::vector<std::string> Lines(const std::string& log) {
  std::vector<std::string> out;
  size_t at = 0;
  while (at < log.size()) {
    size_t end = log.find("\r\n", at);
    if (end == std::string::npos) {
      out.push_back(log.substr(at) + "<no CR LF>");
      break;
    }
    out.push_back(log.substr(at, end - at));
    at = end + 2;
  }
  return out;
}

// One whole start-up without a settings file: the log, the current folder
// and the state handed to the title screen.
TEST_F(StartupTest, WithoutSettingsFile) {
  MyBest[4] = 7;
  InGame = 2;
  RunStartup();
  std::string log = Log();
  ASSERT_EQ(log.substr(0, kBanner.size()), kBanner);
  std::vector<std::string> lines = Lines(log.substr(kBanner.size()));
  const std::vector<std::string> next = {
      "Setting Audio Driver", "Set Audio Driver", "", "\tRequested Resolution : 800x600",
      "\tSetup Loaded", "", "Grabbing Previous Scores", "", "", kSetupRule,
  };
  ASSERT_GE(lines.size(), next.size() + 2);
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + next.size()), next);
  EXPECT_EQ(lines[lines.size() - 2], kSetupRule);
  EXPECT_EQ(lines.back(), "Finished Loading");
  EXPECT_EQ(PlatCurrentDir(), tmp_.path() + "Files/003/");

  EXPECT_EQ(MouseInput, 0);
  EXPECT_EQ(AvailablePlayers, 4);
  EXPECT_EQ(GameBadges, 16);
  EXPECT_EQ(InGame, 0);
  ExpectAll(MyBest, 0, "MyBest");
  EXPECT_EQ(credits, 32);
  // The automatic choice names a listed driver: the last software-mixer one.
  ASSERT_FALSE(AuxDrivers.empty());
  EXPECT_EQ(AuxDrivers.back(), "Null");
  ASSERT_GE(Options[14], 0);
  ASSERT_LT(Options[14], static_cast<int32_t>(AuxDrivers.size()));
  EXPECT_EQ(Upper(AuxDrivers[Options[14]].substr(0, 4)), PlatMixerPrefix);
}

// A settings file that asks for a size no display mode has: the log shows
// the request, the display set-up keeps 800 x 600.
TEST_F(StartupTest, WithSettingsFile) {
  WriteAll("Files/Setup.ini",
           "[Graphics]\r\nFullscreen = False\r\nWidth=1234\r\nHeight=777\r\nFullscreen = Off\r\n"
           "[Audio]\r\nAudioDriver = Null\r\n");
  RunStartup();
  std::string log = Log();
  ASSERT_EQ(log.substr(0, kBanner.size()), kBanner);
  std::vector<std::string> lines = Lines(log.substr(kBanner.size()));
  const std::vector<std::string> next = {
      "\tReading Setup File", "Setting Audio Driver",
      "Set Audio Driver", "", "\tRequested Resolution : 1234x777", "\tSetup Loaded", "",
      "Grabbing Previous Scores", "",
  };
  ASSERT_GE(lines.size(), next.size());
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + next.size()), next);
  EXPECT_EQ(lines.back(), "Finished Loading");
  EXPECT_EQ(Options[5], 800);
  EXPECT_EQ(Options[6], 600);
  EXPECT_EQ(AuxDrivers[Options[14]], "Null");
}

// The stages that only fill tables and defaults.
void StartupToDefaults() {
  StartupGameName();
  StartupFirstTables();
  StartupAbout();
  StartupTables();
  StartupScoreTables();
  StartupDefaults();
}

// The stages up to the settings file, without the display set-up.
void StartupToSettings() {
  StartupToDefaults();
  StartupLog();
  StartupSettings();
}

TEST_F(StartupTest, SettingsFolderInsteadOfFile) {
  PlatMakeDir("Files/Setup.ini");
  StartupToSettings();
  std::vector<std::string> lines = Lines(Log().substr(kBanner.size()));
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[0], "\tReading Setup File");
  EXPECT_EQ(lines[1].rfind("\tSetup File could not be read, defaults kept", 0), 0u);
  EXPECT_NE(lines[1].find(": Is a directory"), std::string::npos) << lines[1];
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].rfind("Setup.ini could not be read (", 0), 0u);
  EXPECT_EQ(Options[11], 50);
  EXPECT_EQ(KeyV[10], 90);
}

TEST_F(StartupTest, EarlierLogIsReplaced) {
  WriteAll("Files/Debug.txt", std::string(5000, 'x'));
  StartupGameName();
  StartupLog();
  EXPECT_EQ(Log(), kBanner);
}

// Links planted in the run folder where the game writes its log and its
// set-up marker lead to files of someone else's, outside: a whole start-up
// leaves those files as they were and writes a log of its own.
TEST_F(StartupTest, APlantedLinkIsNeverWrittenThrough) {
  ScopedTempDir outside;  // made current; the run folder is entered again
  WriteAll("diary.txt", "my diary\n");
  WriteAll("letter.txt", "my letter\n");
  PlatChangeDir(tmp_.path());
  std::filesystem::create_symlink(outside.path() + "diary.txt", "Files/Debug.txt");
  std::filesystem::create_symlink(outside.path() + "letter.txt", "Files/003/crash.dat");
  // While the display set-up runs (its engine test's frames), the marker is
  // a file of the game's own in the link's place.
  static bool markerReplaced;
  markerReplaced = false;
  FrameObserver = [] {
    markerReplaced = markerReplaced || (PlatFileType("crash.dat") == 1 && !std::filesystem::is_symlink("crash.dat"));
  };
  ASSERT_TRUE(RunStartup());
  FrameObserver = nullptr;
  EXPECT_EQ(ReadAll(outside.path() + "diary.txt"), "my diary\n");
  EXPECT_EQ(ReadAll(outside.path() + "letter.txt"), "my letter\n");
  EXPECT_FALSE(std::filesystem::is_symlink(tmp_.path() + "Files/Debug.txt"));
  EXPECT_EQ(Log().substr(0, kBanner.size()), kBanner);
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::symlink_status(tmp_.path() + "Files/003/crash.dat")));
  EXPECT_TRUE(markerReplaced);
}

// The log goes into Files/ or nowhere: never into the folder the program
// happened to be in when Files/ could not be entered.
TEST_F(StartupTest, NoLogWithoutFilesFolder) {
  PlatChangeDir("Files/003");
  PlatMakeDir("app");
  PlatChangeDir("app");
  StartupGameName();
  StartupLog();
  DebugClose();
  EXPECT_EQ(PlatFileType(tmp_.path() + "Files/003/app/Debug.txt"), 0);
  EXPECT_EQ(PlatCurrentDir(), tmp_.path() + "Files/003/app/Files/");
}

TEST_F(StartupTest, GameNameAndTitle) {
  StartupGameName();
  EXPECT_EQ(GameName, "#3 : Pelmora ");
  EXPECT_EQ(PlatAppTitle(), "#3 : Pelmora ");
  EXPECT_EQ(GameFolder(), "003/");
}

TEST_F(StartupTest, TablesBeforeTheDisplaySetUp) {
  // Leave garbage everywhere, as an earlier run in this process would.
  Grid[5] = topg[3] = botg[24] = QRVM_inst[7] = QRVM_Many[2] = DrawMax[1] = 9;
  Options[14] = ResolutionW[2] = Font[1] = Fontb[28] = StickBut[1] = 9;
  QRVM_Pattern[343] = 1.5f;
  MOTD[3] = Credit[40] = QRVM_Set[4998] = Stick[2] = BadgeT[15] = "x";
  GradR = AimGradB = 0.7f;
  Highscores.push_back(std::make_shared<Scores>());
  comments.push_back(ment());
  scoreget.push_back(ore());

  StartupToDefaults();

  static_assert(sizeof(Grid) / sizeof(Grid[0]) == 360, "Grid");
  static_assert(sizeof(topg) / sizeof(topg[0]) == 25 && sizeof(botg) / sizeof(botg[0]) == 25, "topg");
  static_assert(sizeof(MOTD) / sizeof(MOTD[0]) == 20 && sizeof(Credit) / sizeof(Credit[0]) == 100, "text");
  static_assert(sizeof(QRVM_inst) / sizeof(QRVM_inst[0]) == 50, "QRVM_inst");
  static_assert(sizeof(QRVM_Pattern) / sizeof(QRVM_Pattern[0]) == 1300, "QRVM_Pattern");
  static_assert(sizeof(QRVM_Set) / sizeof(QRVM_Set[0]) == 5000, "QRVM_Set");
  static_assert(sizeof(QRVM_Mute) / sizeof(QRVM_Mute[0]) == 20, "QRVM_Mute");
  static_assert(sizeof(QRVM_Many) / sizeof(QRVM_Many[0]) == 5, "QRVM_Many");
  static_assert(sizeof(DrawMax) / sizeof(DrawMax[0]) == 20 && sizeof(DrawCount) / sizeof(DrawCount[0]) == 20, "draw");
  static_assert(sizeof(Options) / sizeof(Options[0]) == 100 && sizeof(KeyV) / sizeof(KeyV[0]) == 101, "settings");
  static_assert(sizeof(ResolutionW) / sizeof(ResolutionW[0]) == 2500, "ResolutionW");
  static_assert(sizeof(ResolutionH) / sizeof(ResolutionH[0]) == 2500, "ResolutionH");
  static_assert(sizeof(Font) / sizeof(Font[0]) == 20 && sizeof(Fontb) / sizeof(Fontb[0]) == 100, "fonts");
  static_assert(sizeof(Stick) / sizeof(Stick[0]) == 5 && sizeof(StickBut) / sizeof(StickBut[0]) == 5, "sticks");
  static_assert(sizeof(BadgeT) / sizeof(BadgeT[0]) == 16 && sizeof(HighTable) / sizeof(HighTable[0]) == 50, "scores");
  static_assert(sizeof(Channel) / sizeof(Channel[0]) == 260 && sizeof(sfx) / sizeof(sfx[0]) == 201, "sound");
  static_assert(sizeof(MyBest) / sizeof(MyBest[0]) == 31, "MyBest");

  ExpectAll(Grid, 0, "Grid");
  ExpectAll(topg, 0, "topg");
  ExpectAll(botg, 0, "botg");
  ExpectAll(MOTD, std::string(), "MOTD");
  EXPECT_EQ(motds, 0);
  ExpectAll(QRVM_inst, 0, "QRVM_inst");
  ExpectAll(QRVM_Pattern, 0.0f, "QRVM_Pattern");
  ExpectAll(QRVM_Set, std::string(), "QRVM_Set");
  ExpectAll(QRVM_Many, 0, "QRVM_Many");
  ExpectAll(DrawMax, 0, "DrawMax");
  ExpectAll(ResolutionW, 0, "ResolutionW");
  ExpectAll(Font, 0, "Font");
  ExpectAll(Fontb, 0, "Fontb");
  ExpectAll(Stick, std::string(), "Stick");
  ExpectAll(StickBut, 0, "StickBut");
  ExpectAll(BadgeT, std::string(), "BadgeT");
  for (const ScoreRef& r : HighTable) EXPECT_EQ(r, nullptr);
  EXPECT_TRUE(Highscores.empty());
  EXPECT_TRUE(AltScores.empty());
  EXPECT_TRUE(comments.empty());
  EXPECT_TRUE(scoreget.empty());

  // Backdrop colours: current and target equal at the start-up values.
  EXPECT_EQ(GradR, 0.2f);
  EXPECT_EQ(GradG, 0.0f);
  EXPECT_EQ(GradB, 1.0f);
  EXPECT_EQ(AimGradR, 0.2f);
  EXPECT_EQ(AimGradG, 0.0f);
  EXPECT_EQ(AimGradB, 1.0f);

  // Defaults: player 1's keys, the settings, nothing else.
  for (int i = 0; i < 101; i++) {
    int32_t expected = 0;
    const int defaults[][2] = {{0, 38}, {3, 37}, {5, 39}, {8, 40}, {10, 90}, {11, 88}, {12, 67}, {13, 86}};
    for (const auto& d : defaults)
      if (d[0] == i) expected = d[1];
    EXPECT_EQ(KeyV[i], expected) << "KeyV[" << i << "]";
  }
  for (int i = 0; i < 100; i++) {
    int32_t expected = i == 5 ? 800 : i == 6 ? 600 : (i >= 11 && i <= 13) ? 50 : 0;
    EXPECT_EQ(Options[i], expected) << "Options[" << i << "]";
  }
}

TEST_F(StartupTest, AboutText) {
  StartupFirstTables();
  StartupAbout();
  const std::string sep = "-=-=--=-=-=-=-=-=-=-=-";
  ASSERT_EQ(sep.size(), 22u);
  const std::vector<std::string> fixed = {
      "",  // slot 0 is never written
      "A Game by Tolvern", Credit[2], "", sep, "Instructions", "", "Look at the sheep.",
      "Look at him stroll.", "He moves to the left.", "That how it goes.", sep, "", "Credits", "",
      "Game", "Made with C++", "using Tolvern's Framework", "", "Graphics", Credit[20], Credit[21],
      Credit[22], Credit[23], "All other graphics by Tolvern", "", "Music/SFX by Tolvern", "",
      "Additional Sound Effects", "created using", Credit[30], Credit[31],
  };
  for (size_t i = 0; i < fixed.size(); i++) EXPECT_EQ(Credit[i], fixed[i]) << "row " << i;
  for (int i = 32; i < 100; i++) EXPECT_EQ(Credit[i], "") << "row " << i;
  EXPECT_EQ(credits, 32);
  // The rows we word ourselves: plain ASCII, no blanks at either end, one
  // row each.
  const char* const fontRows[] = {"Font : ", "Font : ", "Font : ", "Font : "};
  for (int row = 20; row <= 23; row++) EXPECT_EQ(Credit[row].rfind(fontRows[row - 20], 0), 0u) << row;
  for (int row : {2, 20, 21, 22, 23, 30, 31}) {
    EXPECT_FALSE(Credit[row].empty()) << row;
    EXPECT_NE(Credit[row].front(), ' ') << row;
    EXPECT_NE(Credit[row].back(), ' ') << row;
    EXPECT_LE(Credit[row].size(), 40u) << row;
    for (char c : Credit[row]) EXPECT_TRUE(c >= 32 && c < 127) << row;
  }
}

TEST(LoadingWait, WaitsOutTheRestAcrossAWrap) {
  struct Case {
    int32_t start;      // clock at the reading before the display set-up
    int32_t loading;    // time the display set-up took
    int32_t elapsed;    // total time from that reading to the end of the wait
  };
  const Case cases[] = {
      {1000, 900, 2500}, {1000, 0, 2500}, {1000, 2500, 2500}, {1000, 4000, 4000},
      {-2000, 900, 2500},             // the counter crosses zero
      {2147483000, 900, 2500},        // the signed counter wraps
      {static_cast<int32_t>(0xFFFFFF00u), 100, 2500},
  };
  for (const Case& c : cases) {
    PlatFakeClockSet(c.start);
    PlatFakeClockAdvance(c.loading);
    WaitForLoading(c.start);
    EXPECT_EQ(static_cast<int32_t>(static_cast<uint32_t>(PlatMillisecs()) - static_cast<uint32_t>(c.start)),
              c.elapsed)
        << c.start << " " << c.loading;
    // It sleeps between readings instead of spinning.
    if (c.loading < 2500) EXPECT_GT(PlatFakeSleeps(), 0);
    else EXPECT_EQ(PlatFakeSleeps(), 0);
  }
}

// Two run folders that share a folder the game writes, linked into both (the
// game folder on a drive of its own, say): while one copy holds its run
// folder, a copy in the other ends at once. It names the shared folder as its
// own run folder reaches it, on stderr and in one line of its Files/Debug.txt
// (the running copy's log when Files/ itself is shared), and makes no other
// file, not even its lock file.
TEST(SharedFolders, AFolderSharedThroughALinkIsHeldByTheRunningCopy) {
  const struct {
    std::string shared;
    std::set<std::string> files;  // below the temporary folder afterwards
  } cases[] = {
      {"Files/003/", {"one/Files/run.lock", "two/Files/Debug.txt"}},
      {"Levels/", {"one/Files/run.lock", "two/Files/Debug.txt"}},
      {"Files/", {"drive/run.lock", "drive/Debug.txt"}},
  };
  for (const auto& c : cases) {
    ScopedTempDir tmp;
    for (const char* run : {"one/", "two/"})
      for (const char* folder : {"Files/Common", "Files/003", "Levels"})
        std::filesystem::create_directories(tmp.path() + run + folder);
    std::filesystem::rename(tmp.path() + "one/" + c.shared, tmp.path() + "drive");
    std::filesystem::remove_all(tmp.path() + "two/" + c.shared);
    for (const char* run : {"one/", "two/"}) {
      const std::string link = tmp.path() + run + c.shared;
      std::filesystem::create_directory_symlink(tmp.path() + "drive", link.substr(0, link.size() - 1));
    }
    ASSERT_TRUE(PlatChangeDir("one/"));
    EXPECT_TRUE(HoldRunFolder()) << c.shared;
    ASSERT_TRUE(PlatChangeDir("../two/"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(HoldRunFolder()) << c.shared;
    const std::string note = "Another copy of the game is already using the folder " + tmp.path() + "two/" +
                             c.shared + "; this copy ends without saving anything.";
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Pelmora: " + note + "\n");
    EXPECT_EQ(ReadAll("Files/Debug.txt"), note + "\r\n");
    EXPECT_EQ(FilesBelow(tmp.path()), c.files) << c.shared;
  }
}

// A lock that cannot be taken at all (here: a folder in place of the lock
// file) is said on stderr, and the run goes on.
TEST(SharedFolders, AFolderThatCannotBeLockedStopsNothing) {
  ScopedTempDir tmp;
  for (const char* folder : {"Files/Common", "Files/003", "Levels", "Files/run.lock"})
    std::filesystem::create_directories(tmp.path() + folder);
  ::testing::internal::CaptureStderr();
  EXPECT_TRUE(HoldRunFolder());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "Pelmora: cannot create the lock file " + tmp.path() + "Files/run.lock: Is a directory\n");
  EXPECT_EQ(FilesBelow(tmp.path()), std::set<std::string>{});
}

// A folder of the run folder that is missing, or a plain file in its place,
// is named at start in plain words, on stderr and in Files/Debug.txt, with
// what cannot work without it: without the game folder the start ends, and
// without Levels/ the game runs on, but no game starts and the editor does
// not open. Nothing else is said of it (no lock that could not be taken).
TEST(RunFolderNotes, AFolderMissingOrAFileIsNamedAtStart) {
  const std::string noLevels = "; without it no game can start and the level editor cannot open.";
  const struct {
    const char* folder;  // made a plain file, or left out
    bool file;
    bool runs;
    std::string said;  // after the run folder's path
  } cases[] = {
      {"Levels", false, true, "The level folder <run>Levels/ is missing" + noLevels},
      {"Levels", true, true, "The level folder <run>Levels is a file, not a folder" + noLevels},
      {"Files/003", true, false,
       "The game folder <run>Files/003 is a file, not a folder; the game cannot run without it, and nothing was "
       "saved."},
  };
  for (const auto& c : cases) {
    ScopedTempDir tmp;
    SCOPED_TRACE(c.folder);
    for (const char* folder : {"Files/Common", "Files/003", "Levels"})
      if (folder != std::string(c.folder)) std::filesystem::create_directories(tmp.path() + folder);
    if (c.file) WriteAll(c.folder, "a file");
    std::string note = c.said;
    note.replace(note.find("<run>"), 5, tmp.path());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(StartupRunFolder(), c.runs);
    if (c.runs) {
      StartupGameName();
      StartupLog();
      StartupLevelsFolder();
      DebugClose();
    }
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Pelmora: " + note + "\n");
    const std::vector<std::string> log = Lines(ReadAll(tmp.path() + "Files/Debug.txt"));
    EXPECT_EQ(std::count(log.begin(), log.end(), note), 1);
    if (c.file) EXPECT_EQ(ReadAll(tmp.path() + c.folder), "a file");
    else EXPECT_EQ(PlatFileType(tmp.path() + c.folder), 0);
  }
}

TEST(MainProgramGuard, SecondCallReturnsAtOnce) {
  ScopedTempDir tmp;
  PlatMakeDir("Files");
  MainProgramEntered = 1;
  EXPECT_EQ(MainProgram(), 0);
  EXPECT_EQ(PlatFileType("Files/Debug.txt"), 0);
  EXPECT_EQ(PlatCurrentDir(), tmp.path());
}

}  // namespace
