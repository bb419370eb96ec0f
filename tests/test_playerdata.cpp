// The player's files (settings, scores, progress, the player's level pack)
// under every failure the file layer can inject: each keeps its previous
// content, and the failure is logged and said once in the message feed.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "framework/state.h"
#include "app/startup.h"
#include "framework/debuglog.h"
#include "framework/feed.h"
#include "framework/keptfiles.h"
#include "game/game.h"
#include "game/packs.h"
#include "game/progress.h"
#include "platform/files.h"
#include "scores/scorefile.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "settings/inifile.h"
#include "framework/tables.h"
#include "framework/controls.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

// One of the player's files: where it lies (seen from the game folder), how
// a run reads it and saves it, and what a failed save logs.
struct PlayerFile {
  const char* name;
  std::string path;
  std::string old;
  std::function<void()> load, save;
  const char* failedSave;
};

std::string ProgressBytes(int32_t world) {
  std::string b;
  PlatAppendInt(b, world);
  return b;
}

const PlayerFile kPlayerFiles[] = {
    {"Setup.ini", "../Setup.ini", "[Audio]\r\nMaster = 75\r\n",
     [] {
       int32_t fp = 0;
       PlatChangeDir("../");
       ReadIni(PlatOpenRead("Setup.ini"), fp);
       PlatChangeDir("003/");
     },
     [] { SaveIni(); }, "Could not save Setup File"},
    {"nuscores.dat", "nuscores.dat", "old scores\r\n", [] { LoadScores(); },
     [] {
       auto rec = std::make_shared<Scores>();
       rec->Score = 10;
       rec->Name = "Bo";
       rec->GameMode = 1;
       AddScoreRecord(rec);
     },
     "Score file could not be written"},
    {"divuza.dat", "divuza.dat", ProgressBytes(7), [] { ReadProgress(); },
     [] {
       GameMode = 1;
       ProgressStep(upto + 1);
     },
     "Progress: cannot write"},
    {"My Levels.txt", "../../Levels/My Levels.txt", "my own levels\r\n", [] { PrepareWorkingCopy(0); },
     [] {
       WriteAll("../../Levels/WIP.txt", "edited\r\n");
       Rockerise(PlayerPackName);
     },
     "Pack save: cannot write"},
};

// A run folder of our own with the game folder current, nothing read yet.
class PlayerData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(MakeGameFolders());
    ASSERT_TRUE(PlatMakeDir("../../Levels"));
    WriteAll("blank.txt", "blank pack\r\n");
    WriteAll(PackPath(GameName1), "built-in pack\r\n");
    DebugOpen(tmp.path() + "log.txt");
    GetUniqueKey();
    SetControlAndSettingsDefaults();
    AuxDrivers = {"Null"};
    ForgetKeptFiles();
    ForgetScoresLoaded();
    ForgetWorkingCopy();
    Highscores.clear();
    comments.clear();
    GameMode = 1;
  }
  void TearDown() override {
    PlatInjectFileFault(PLAT_FAULT_NONE);
    DebugClose();
    ForgetKeptFiles();
    ForgetScoresLoaded();
    Highscores.clear();
    comments.clear();
  }
  std::string Log() {
    DebugClose();
    std::string log = ReadAll(tmp.path() + "log.txt");
    DebugOpen(tmp.path() + "log.txt");
    return log;
  }
  // Starts the next case as a fresh run.
  void FreshRun() {
    DebugClose();
    DebugOpen(tmp.path() + "log.txt");
    ForgetKeptFiles();
    ForgetScoresLoaded();
    ForgetWorkingCopy();
    Highscores.clear();
    comments.clear();
  }
  int FeedLines(const std::string& text) {
    return static_cast<int>(std::count_if(comments.begin(), comments.end(),
                                          [&](const ment& m) { return m.txt == text; }));
  }
  ScopedTempDir tmp;
};

}  // namespace

TEST_F(PlayerData, EveryFailedSaveKeepsTheOldFileAndIsLogged) {
  const struct {
    PlatFileFault fault;
    const char* what;
  } faults[] = {
      {PLAT_FAULT_OPEN, "failed open"},   {PLAT_FAULT_SHORT_WRITE, "short write"},
      {PLAT_FAULT_DISK_FULL, "full disk"}, {PLAT_FAULT_FSYNC, "failed fsync"},
      {PLAT_FAULT_RENAME, "failed rename"},
  };
  for (const PlayerFile& f : kPlayerFiles) {
    for (const auto& fault : faults) {
      SCOPED_TRACE(std::string(f.name) + ", " + fault.what);
      FreshRun();
      WriteAll(f.path, f.old);
      f.load();
      WriteAll(f.path, f.old);  // a load may mend the file; the save must not
      PlatInjectFileFault(fault.fault, f.name);
      f.save();
      PlatInjectFileFault(PLAT_FAULT_NONE);
      EXPECT_EQ(ReadAll(f.path), f.old);
      const std::string log = Log();
      EXPECT_NE(log.find(f.failedSave), std::string::npos) << log;
      // No temporary file is left behind.
      for (const std::string& name : FilesBelow(tmp.path()))
        EXPECT_EQ(name.find("/."), std::string::npos) << name;
      PlatDeleteFile(f.path);
    }
  }
}

// A failed save says so in the feed as well as the log: once, however often
// the save fails again (a save each frame), and again only after a save of
// that file worked in between.
TEST_F(PlayerData, AFailedSaveIsSaidInTheFeedOnceUntilOneWorks) {
  for (const PlayerFile& f : kPlayerFiles) {
    SCOPED_TRACE(f.name);
    FreshRun();
    WriteAll(f.path, f.old);
    f.load();
    const std::string note = std::string(f.name) + " could not be saved";
    const struct {
      PlatFileFault fault;
      int notes;  // feed lines after the save
    } steps[] = {
        {PLAT_FAULT_DISK_FULL, 1}, {PLAT_FAULT_DISK_FULL, 1}, {PLAT_FAULT_RENAME, 1},
        {PLAT_FAULT_NONE, 1},      {PLAT_FAULT_DISK_FULL, 2},
    };
    for (const auto& s : steps) {
      PlatInjectFileFault(s.fault, f.name);
      f.save();
      PlatInjectFileFault(PLAT_FAULT_NONE);
      EXPECT_EQ(FeedLines(note), s.notes);
    }
    EXPECT_NE(ReadAll(f.path), f.old);  // the save in between worked
    const std::string log = Log();
    size_t logged = 0;
    for (size_t at = log.find(f.failedSave); at != std::string::npos; at = log.find(f.failedSave, at + 1)) logged++;
    EXPECT_EQ(logged, 2u) << log;
    EXPECT_EQ(comments.size(), 2u);
    PlatDeleteFile(f.path);
  }
}

// A save killed between writing its temporary file and putting it in place
// leaves that hidden file beside the player's file, which stays as it was;
// the next start removes the leftover and keeps the file.
TEST_F(PlayerData, ASaveKilledBeforeItsRenameIsClearedAtTheNextStart) {
  auto hidden = [&] {
    std::vector<std::string> out;
    for (const std::string& name : FilesBelow(tmp.path()))
      if (name[0] == '.' || name.find("/.") != std::string::npos) out.push_back(tmp.path() + name);
    return out;
  };
  for (const PlayerFile& f : kPlayerFiles) {
    SCOPED_TRACE(f.name);
    FreshRun();
    WriteAll(f.path, f.old);
    f.load();
    WriteAll(f.path, f.old);
    PlatInjectFileFault(PLAT_FAULT_KILLED, f.name);
    EXPECT_EXIT(f.save(), ::testing::KilledBySignal(SIGKILL), "");
    PlatInjectFileFault(PLAT_FAULT_NONE);
    const std::string path = PlatNormalisePath(f.path);
    const std::string temp = path.substr(0, path.rfind('/') + 1) + "." + f.name + ".pelmora-tmp.";
    const std::vector<std::string> left = hidden();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].substr(0, temp.size()), temp);
    EXPECT_EQ(left[0].size(), temp.size() + 6);
    EXPECT_EQ(ReadAll(f.path), f.old);
    ASSERT_TRUE(PlatChangeDir(tmp.path()));
    EXPECT_TRUE(StartupRunFolder());
    ASSERT_TRUE(PlatChangeDir("Files/003/"));
    EXPECT_EQ(hidden(), std::vector<std::string>{});
    EXPECT_EQ(ReadAll(f.path), f.old);
  }
}

// A file that is there but cannot be read: the run goes on with defaults in
// memory and never writes over it; the first skipped save says so in the
// feed and the log, once. A link that leads nowhere (a file on a drive that
// is not plugged in) is such a file: it is neither saved over nor replaced
// by the blank template, and the link stays as it was.
TEST_F(PlayerData, AnUnreadableFileIsNeverOverwritten) {
  const std::string unplugged = tmp.path() + "unplugged/drive/";
  for (const PlayerFile& f : kPlayerFiles) {
    for (const bool link : {false, true}) {
      SCOPED_TRACE(std::string(f.name) + (link ? ", a link that leads nowhere" : ", unreadable"));
      FreshRun();
      if (link) std::filesystem::create_symlink(unplugged + f.name, f.path);
      else WriteAll(f.path, f.old);
      PlatInjectFileFault(link ? PLAT_FAULT_NONE : PLAT_FAULT_UNREADABLE, f.name);
      f.load();
      PlatInjectFileFault(PLAT_FAULT_NONE);
      f.save();
      f.save();
      if (link) {
        ASSERT_TRUE(std::filesystem::is_symlink(f.path));
        EXPECT_EQ(std::filesystem::read_symlink(f.path).string(), unplugged + f.name);
        EXPECT_FALSE(std::filesystem::exists(unplugged));
      } else {
        EXPECT_EQ(ReadAll(f.path), f.old);
      }
      const std::string log = Log();
      EXPECT_NE(log.find(std::string(f.name) + " could not be read ("), std::string::npos) << log;
      const std::string note = std::string(f.name) + " could not be read, so it is not saved";
      EXPECT_NE(log.find(note), std::string::npos) << log;
      EXPECT_EQ(FeedLines(note), 1);
      std::filesystem::remove(f.path);
    }
  }
  // Only a missing file is created.
  FreshRun();
  LoadScores();
  SaveScores();
  EXPECT_EQ(PlatFileType("nuscores.dat"), 1);
}

// The same with a real unreadable file, where the user is not allowed to
// read it (as root everything is readable, so the case is skipped there).
TEST_F(PlayerData, AScoreFileWithoutReadPermissionKeepsItsRecords) {
  WriteAll("nuscores.dat", "thirty records\r\n");
  std::filesystem::permissions("nuscores.dat", std::filesystem::perms::none);
  std::string probe;
  if (PlatReadFile("nuscores.dat", probe)) {
    std::filesystem::permissions("nuscores.dat", std::filesystem::perms::owner_all);
    GTEST_SKIP() << "this user reads every file";
  }
  LoadScores();
  auto rec = std::make_shared<Scores>();
  rec->GameMode = 1;
  AddScoreRecord(rec);
  SaveScores();
  std::filesystem::permissions("nuscores.dat", std::filesystem::perms::owner_all);
  EXPECT_EQ(ReadAll("nuscores.dat"), "thirty records\r\n");
}

// No game starts when the working copy cannot be made: not when WIP.txt
// cannot be written, not when the pack to be played cannot be read, and not
// in the editor when the player's pack cannot be made. The start says why in
// one line, the same in the feed and in the log, naming the file at fault. A
// stale working copy is neither played nor copied back.
TEST_F(PlayerData, NoGameStartsWithoutAFreshWorkingCopy) {
  const std::string noCopy = "Cannot start: the working copy cannot be made (";
  const std::string noPack = "Cannot start a game: the level pack ";
  const struct {
    int32_t mode;
    const char* gone;  // the file removed before the start ("" none)
    PlatFileFault fault;
    const char* path;
    std::string notice;
  } cases[] = {
      {1, "", PLAT_FAULT_RENAME, "WIP.txt", noCopy + "Levels/WIP.txt cannot be written)"},
      {1, "", PLAT_FAULT_DISK_FULL, "WIP.txt", noCopy + "Levels/WIP.txt cannot be written)"},
      {0, "", PLAT_FAULT_OPEN, "WIP.txt", noCopy + "Levels/WIP.txt cannot be written)"},
      {0, "", PLAT_FAULT_UNREADABLE, "My Levels.txt", noCopy + "Levels/My Levels.txt cannot be read)"},
      {0, "My Levels.txt", PLAT_FAULT_RENAME, "My Levels.txt", noCopy + "Levels/My Levels.txt cannot be made)"},
      {1, "", PLAT_FAULT_UNREADABLE, "Pelmora.txt", noPack + "Levels/Pelmora.txt cannot be read"},
      {1, "Pelmora.txt", PLAT_FAULT_NONE, "", noPack + "Levels/Pelmora.txt is missing"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    FreshRun();
    WriteAll(PackPath(GameName1), "built-in pack\r\n");
    WriteAll("../../Levels/My Levels.txt", "my own levels\r\n");
    WriteAll("../../Levels/WIP.txt", "stale copy of another pack\r\n");
    if (*c.gone) PlatDeleteFile("../../Levels/" + std::string(c.gone));
    GameMode = c.mode;
    PlatInjectFileFault(c.fault, c.path);
    EXPECT_EQ(GameSetup(), -1);
    PlatInjectFileFault(PLAT_FAULT_NONE);
    EXPECT_EQ(FeedLines(c.notice), 1);
    const std::vector<std::string> log = PlatSplitLines(Log());
    EXPECT_EQ(std::count(log.begin(), log.end(), c.notice), 1);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& l) { return l.find("Cannot start") != std::string::npos; }),
              1);
    Rockerise(PlayerPackName);
    if (std::string(c.gone) == "My Levels.txt")
      EXPECT_FALSE(PlatPathThere("../../Levels/My Levels.txt"));
    else
      EXPECT_EQ(ReadAll("../../Levels/My Levels.txt"), "my own levels\r\n");
  }
  // With nothing failing, the game starts on a fresh copy.
  FreshRun();
  WriteAll(PackPath(GameName1), "built-in pack\r\n");
  GameMode = 1;
  EXPECT_EQ(GameSetup(), 0);
  EXPECT_EQ(ReadAll("../../Levels/WIP.txt"), "built-in pack\r\n");
}

// A working copy left by an earlier run (the built-in pack of the last game,
// say) is not the player's pack: leaving the editor never copies it over.
TEST_F(PlayerData, AStaleWorkingCopyIsNeverCopiedBack) {
  WriteAll("../../Levels/My Levels.txt", "my own levels\r\n");
  WriteAll("../../Levels/WIP.txt", "built-in pack\r\n");
  Rockerise(PlayerPackName);
  EXPECT_EQ(ReadAll("../../Levels/My Levels.txt"), "my own levels\r\n");
  EXPECT_NE(Log().find("Pack save: the working copy was not made from My Levels"), std::string::npos);
  Temporise(GameName1);  // a game's copy is not the player's pack either
  Rockerise(PlayerPackName);
  EXPECT_EQ(ReadAll("../../Levels/My Levels.txt"), "my own levels\r\n");
}

// The run folder must hold Files/, Files/Common/ and the game folder: without
// one the start-up ends at once, says so on stderr (and in Files/Debug.txt
// when Files/ is there) and writes nothing else.
TEST(RunFolder, AMissingGameFolderStopsTheStartWithoutWriting) {
  const struct {
    std::vector<const char*> folders;
    bool logged;
  } cases[] = {
      {{}, false},
      {{"Files"}, true},
      {{"Files", "Files/Common"}, true},
      {{"Files", "Files/003"}, true},
  };
  for (const auto& c : cases) {
    ScopedTempDir tmp;
    for (const char* f : c.folders) ASSERT_TRUE(PlatMakeDir(f));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(StartupRunFolder());
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("is missing"), std::string::npos) << err;
    std::set<std::string> expected;
    if (c.logged) expected.insert("Files/Debug.txt");
    EXPECT_EQ(FilesBelow(tmp.path()), expected);
    if (c.logged) {
      EXPECT_NE(ReadAll("Files/Debug.txt").find("is missing"), std::string::npos);
    }
  }
}

// Temporary files of saves cut short (a kill, a crash) go at the next start:
// those of an atomic save of one of the game's own files in its own folder,
// which carry the save's mark. Every other file stays, the player's hidden
// files of a like shape among them, and so does a link under a temporary
// name (the save makes files, never links).
TEST(RunFolder, OnlyTheSavesOwnLeftoversGoAtTheNextStart) {
  ScopedTempDir tmp;
  ASSERT_TRUE(MakeGameFolders());
  PlatChangeDir(tmp.path());
  ASSERT_TRUE(PlatMakeDir("Levels"));
  const struct {
    const char* path;
    bool goes;
  } cases[] = {
      {"Files/.Setup.ini.pelmora-tmp.aB3dE9", true},
      {"Files/003/.nuscores.dat.pelmora-tmp.Zz0099", true},
      {"Files/003/.divuza.dat.pelmora-tmp.q1w2e3", true},
      {"Levels/.My Levels.txt.pelmora-tmp.000000", true},
      {"Levels/.WIP.txt.pelmora-tmp.abcdef", true},
      {"Levels/.WIPb.txt.pelmora-tmp.ZZZZZZ", true},
      // The player's own.
      {"Files/.mynotes.backup", false},
      {"Files/.Setup.ini.backup", false},
      {"Files/003/.settings.mine01", false},
      {"Files/003/.scores.2024ab", false},
      {"Levels/.My Levels.txt.before", false},
      {"Levels/.mynotes.backup", false},
      {"Files/003/.hidden", false},
      {"Files/003/.a.bc", false},
      {"Files/003/.x.abc-ef", false},
      {"Files/003/nuscores.dat", false},
      {"Levels/My Levels.txt", false},
      // Nearly the shape, but not a save's: no mark (an earlier version's
      // shape, which a player's file may have as well), a tail too short,
      // too long or not all letters and digits, another name or folder.
      {"Files/.Setup.ini.aB3dE9", false},
      {"Files/.Setup.ini.pelmora-tmp.aB3dE", false},
      {"Files/.Setup.ini.pelmora-tmp.aB3dE99", false},
      {"Files/.Setup.ini.pelmora-tmp.aB3-E9", false},
      {"Files/.Setup.ini.pelmora-tmp.aB3dE9.txt", false},
      {"Files/Setup.ini.pelmora-tmp.aB3dE9", false},
      {"Files/.notes.txt.pelmora-tmp.aB3dE9", false},
      {"Files/003/.Setup.ini.pelmora-tmp.aB3dE9", false},
      {"Levels/.nuscores.dat.pelmora-tmp.aB3dE9", false},
      {"Files/Common/.Setup.ini.pelmora-tmp.aB3dE9", false},
  };
  std::set<std::string> left = {RunFolderLock};  // the one file the start writes itself
  for (const auto& c : cases) {
    WriteAll(c.path, c.goes ? std::string(1000, 'x') : std::string(c.path));
    if (!c.goes) left.insert(c.path);
  }
  ScopedTempDir outside;
  WriteAll("theirs.txt", "theirs");
  PlatChangeDir(tmp.path());
  std::filesystem::create_symlink(outside.path() + "theirs.txt", "Files/.Setup.ini.pelmora-tmp.LiNk00");
  EXPECT_TRUE(StartupRunFolder());
  EXPECT_TRUE(std::filesystem::is_symlink("Files/.Setup.ini.pelmora-tmp.LiNk00"));
  std::filesystem::remove("Files/.Setup.ini.pelmora-tmp.LiNk00");
  EXPECT_EQ(FilesBelow(tmp.path()), left);
  for (const auto& c : cases) {
    if (!c.goes) {
      EXPECT_EQ(ReadAll(c.path), c.path);
    }
  }
  EXPECT_EQ(ReadAll(outside.path() + "theirs.txt"), "theirs");
}

// A game folder that is there but whose path is too long for the system is
// said to be so, not to be missing.
TEST(RunFolder, AFolderNameTooLongForTheSystemIsNotCalledMissing) {
  ScopedTempDir tmp;
  // A run folder whose path leaves room for "Files/" but not for
  // "Files/Common/" within the system's 4095 bytes.
  std::string deep = tmp.path();
  while (4086 - deep.size() > 201) deep += std::string(200, 'd') + "/";
  deep += std::string(4086 - deep.size() - 1, 'e') + "/";
  std::filesystem::create_directories(deep);
  ASSERT_TRUE(PlatChangeDir(deep));
  for (const char* f : {"Files/Common", "Files/003"}) std::filesystem::create_directories(f);  // from the folder
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(StartupRunFolder());
  const std::string err = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Files/Common/ cannot be used (File name too long)"), std::string::npos) << err;
  EXPECT_EQ(err.find("is missing"), std::string::npos) << err;
  std::filesystem::remove_all("Files");  // from the folder: too long a path from the root
  PlatChangeDir(tmp.path());
}
