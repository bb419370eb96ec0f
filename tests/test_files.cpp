#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>

#include "framework/debuglog.h"
#include "framework/wrap.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/workers.h"
#include "support/testutil.h"

TEST(Files, LineRules) {
  auto lines = PlatSplitLines(std::string("a\r\nb\nc\0d\r\n\ne", 12));
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "d", "", "e"}));
  EXPECT_TRUE(PlatSplitLines("").empty());
  EXPECT_EQ(PlatSplitLines("x\n"), (std::vector<std::string>{"x"}));
}

TEST(Files, StreamsReadWhatWasWritten) {
  ScopedTempDir tmp;
  int h = PlatOpenWrite("t.txt");
  ASSERT_NE(h, 0);
  PlatWriteLine(h, "hello");
  PlatWriteLine(h, std::string("\xA3\xFF", 2));
  PlatWriteInt(h, -2);
  PlatClose(h);
  EXPECT_EQ(ReadAll("t.txt"), std::string("hello\r\n\xA3\xFF\r\n\xFE\xFF\xFF\xFF", 15));

  WriteAll("i.dat", std::string("\x07\x00\x00\x00\x01", 5));
  h = PlatOpenRead("i.dat");
  EXPECT_EQ(PlatReadInt(h), 7);
  EXPECT_EQ(PlatReadInt(h), 0);  // short: ends the read
  EXPECT_TRUE(PlatEof(h));
  PlatClose(h);
  EXPECT_EQ(PlatOpenRead("missing.txt"), 0);
}

TEST(Files, TypesFoldersAndBackslashes) {
  ScopedTempDir tmp;
  EXPECT_EQ(PlatFileType("nothing"), 0);
  ASSERT_TRUE(PlatMakeDir("sub"));
  EXPECT_EQ(PlatFileType("sub"), 2);
  WriteAll("sub/f.txt", "x");
  EXPECT_EQ(PlatFileType("sub\\f.txt"), 1);
  ASSERT_TRUE(PlatChangeDir("sub\\"));
  EXPECT_EQ(PlatFileType("f.txt"), 1);
  ASSERT_TRUE(PlatChangeDir(".."));
  EXPECT_TRUE(PlatDeleteFile("sub/f.txt"));
  EXPECT_EQ(PlatFileType("sub/f.txt"), 0);
  std::string out = "junk";
  EXPECT_FALSE(PlatReadFile("sub", out));  // a folder is not a file
  EXPECT_TRUE(out.empty());
}

TEST(Files, AtomicReplace) {
  ScopedTempDir tmp;
  WriteAll("data.txt", "old");
  ASSERT_TRUE(PlatAtomicWrite("data.txt", "new contents", true));
  EXPECT_EQ(ReadAll("data.txt"), "new contents");
  auto perms = std::filesystem::status("data.txt").permissions();
  EXPECT_EQ(perms & std::filesystem::perms::group_read, std::filesystem::perms::none);
  // A failed replace leaves the destination as it was and no temporary behind.
  PlatMakeDir("ro");
  WriteAll("ro/keep.txt", "keep");
  std::filesystem::permissions("ro", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  bool wrote = PlatAtomicWrite("ro/keep.txt", "lost");
  std::filesystem::permissions("ro", std::filesystem::perms::owner_all);
  if (!wrote) {  // root may write anyway
    EXPECT_EQ(ReadAll("ro/keep.txt"), "keep");
    EXPECT_FALSE(PlatLastFileError().empty());
  }
  PlatMakeDir("adir");
  EXPECT_FALSE(PlatAtomicWrite("adir", "x"));
  int entries = 0;
  for (auto& e : std::filesystem::directory_iterator(tmp.path())) {
    (void)e;
    entries++;
  }
  EXPECT_EQ(entries, 3);  // data.txt, ro, adir
}

TEST(DebugLog, BytesAndRestart) {
  ScopedTempDir tmp;
  DebugOpen("Debug.txt");
  Debug("first run");
  DebugClose();
  DebugOpen("Debug.txt");
  Debug("Loading");
  Debug("\tDetail \xE9");
  Debug("");
  Debug("Play again, soon!!");
  DebugClose();
  EXPECT_EQ(ReadAll("Debug.txt"), "Loading\r\n\tDetail \xE9\r\n\r\nPlay again, soon!!\r\n");
  EXPECT_EQ(Debug("after close is dropped"), 0);
}

TEST(DebugLog, UnwritableLogIsSilentlyDropped) {
  ScopedTempDir tmp;
  PlatMakeDir("Debug.txt");  // a folder in the way
  DebugOpen("Debug.txt");
  EXPECT_EQ(DebugFile, 0);
  EXPECT_EQ(Debug("nowhere"), 0);
}

TEST(Clock, FakeClockSleepAdvancesAndWraps) {
  PlatFakeClockSet(INT32_MAX - 5);
  int32_t t0 = PlatMillisecs();
  PlatDelay(10);
  int32_t t1 = PlatMillisecs();
  EXPECT_EQ(MsSince(t1, t0), 10);
  EXPECT_LT(t1, 0);  // wrapped
  EXPECT_EQ(PlatFakeSleeps(), 1);
  EXPECT_EQ(PlatFakeSleptMs(), 10);
}

// Run by the file-size limit test (a shell with "ulimit -f" around this
// program): a save past the limit fails with an error, the program goes on
// and the old file stays.
TEST(Files, SaveBeyondTheFileSizeLimitFailsAndKeepsTheOldFile) {
  if (!std::getenv("PELMORA_FSIZE_LIMITED")) GTEST_SKIP() << "run only under a file-size limit";
  ScopedTempDir tmp;
  WriteAll("nuscores.dat", "old");
  EXPECT_FALSE(PlatAtomicWrite("nuscores.dat", std::string(1 << 20, 'x')));
  EXPECT_EQ(ReadAll("nuscores.dat"), "old");
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(tmp.path())) entries += e.is_regular_file();
  EXPECT_EQ(entries, 1);  // no temporary file left
}

// A link planted under the name of a file the game writes leads outside:
// no writer writes through it. The log and the marker (streams) and the
// appended line replace the link by a file of their own, the atomic replace
// renames over it, and a new file counts the name as taken.
TEST(Files, NoWriteThroughALink) {
  ScopedTempDir outside;
  WriteAll("theirs.txt", "their file\n");
  const std::string target = outside.path() + "theirs.txt";
  ScopedTempDir tmp;
  const struct {
    const char* what;
    std::function<bool()> write;
    const char* left;  // what the name holds afterwards, nullptr: the link
  } writers[] = {
      {"stream",
       [] {
         const int h = PlatOpenWrite("f.txt");
         PlatWriteLine(h, "log");
         PlatClose(h);
         return h != 0;
       },
       "log\r\n"},
      {"append", [] { return PlatAppendToFile("f.txt", "line\r\n"); }, "line\r\n"},
      {"atomic replace", [] { return PlatAtomicWrite("f.txt", "saved"); }, "saved"},
      {"new file", [] { return PlatWriteNewFile("f.txt", "new") == PLAT_NEW_WRITTEN; }, nullptr},
  };
  for (const auto& w : writers) {
    SCOPED_TRACE(w.what);
    std::filesystem::create_symlink(target, "f.txt");
    EXPECT_EQ(w.write(), w.left != nullptr);
    EXPECT_EQ(ReadAll(target), "their file\n");
    EXPECT_EQ(std::filesystem::is_symlink("f.txt"), w.left == nullptr);
    if (w.left) {
      EXPECT_EQ(ReadAll("f.txt"), w.left);
    }
    std::filesystem::remove("f.txt");
  }
}

// A new file never replaces another, and a failed write leaves no file.
TEST(Files, NewFileIsCreatedOnlyUnderAFreeName) {
  ScopedTempDir tmp;
  EXPECT_EQ(PlatWriteNewFile("a.png", "first"), PLAT_NEW_WRITTEN);
  EXPECT_EQ(PlatWriteNewFile("a.png", "second"), PLAT_NEW_TAKEN);
  EXPECT_EQ(ReadAll("a.png"), "first");
  for (PlatFileFault fault : {PLAT_FAULT_OPEN, PLAT_FAULT_DISK_FULL, PLAT_FAULT_SHORT_WRITE, PLAT_FAULT_FSYNC}) {
    PlatInjectFileFault(fault, "b.png");
    EXPECT_EQ(PlatWriteNewFile("b.png", "bytes"), PLAT_NEW_FAILED) << fault;
    PlatInjectFileFault(PLAT_FAULT_NONE);
    EXPECT_EQ(PlatFileType("b.png"), 0) << fault;
  }
  EXPECT_EQ(PlatWriteNewFile("none/b.png", "bytes"), PLAT_NEW_FAILED);
}

// Something is there when a link is, even one that leads nowhere (a file on
// a drive that is not plugged in): reading it fails, it is not missing.
TEST(Files, ALinkThatLeadsNowhereIsThereButUnreadable) {
  ScopedTempDir tmp;
  std::filesystem::create_symlink(tmp.path() + "unplugged/pack.txt", "pack.txt");
  EXPECT_TRUE(PlatPathThere("pack.txt"));
  EXPECT_EQ(PlatFileType("pack.txt"), 0);
  std::string bytes = "x";
  EXPECT_EQ(PlatReadOwnFile("pack.txt", bytes), PLAT_READ_FAILED);
  EXPECT_EQ(bytes, "");
  EXPECT_FALSE(PlatPathThere("missing.txt"));
  EXPECT_EQ(PlatReadOwnFile("missing.txt", bytes), PLAT_READ_MISSING);
}

// The lock is made where asked and can be taken again by the same process
// (which lets go of it first); a place where no file can be made fails.
// That a second process is refused, and that a killed one leaves no lock,
// the end-to-end test of the run folder shows with two real copies.
// A player short of space moves folders of the run folder to another drive
// and links them back. Moves between the folders, and paths read from them,
// go the way the player sees them: "../" from a linked folder leads back to
// the folder that holds the link, never towards the link's target.
TEST(Files, LinkedFoldersAreLeftTheWayTheyWereEntered) {
  ScopedTempDir tmp;
  const std::string run = tmp.path() + "run/", away = tmp.path() + "away/";
  for (const char* dir : {"run/Files", "away/deep/er/003", "away/deep/er/Common", "away/other/Levels"})
    std::filesystem::create_directories(tmp.path() + dir);
  std::filesystem::create_directory_symlink(away + "deep/er/003", run + "Files/003");
  std::filesystem::create_directory_symlink(away + "deep/er/Common", run + "Files/Common");
  std::filesystem::create_directory_symlink(away + "other/Levels", run + "Levels");
  WriteAll(away + "deep/er/Common/icons.png", "i");
  WriteAll(away + "other/Levels/pack.txt", "p");

  ASSERT_TRUE(PlatChangeDir(run + "Files/003/"));
  EXPECT_EQ(PlatCurrentDir(), run + "Files/003/");
  EXPECT_EQ(PlatFileType("../Common/icons.png"), 1);
  EXPECT_EQ(PlatFileType("../../Levels/pack.txt"), 1);
  EXPECT_TRUE(PlatAtomicWrite("../Setup.ini", "s"));
  EXPECT_TRUE(PlatAtomicWrite("../../Levels/mine.txt", "m"));
  EXPECT_TRUE(PlatAtomicWrite("scores.dat", "d"));
  ASSERT_TRUE(PlatChangeDir("../"));
  EXPECT_EQ(PlatCurrentDir(), run + "Files/");
  ASSERT_TRUE(PlatChangeDir("Common/"));
  EXPECT_EQ(PlatFileType("icons.png"), 1);
  ASSERT_TRUE(PlatChangeDir("..\\003\\"));
  EXPECT_EQ(PlatCurrentDir(), run + "Files/003/");
  PlatChangeDir(tmp.path());

  EXPECT_EQ(ReadAll(run + "Files/Setup.ini"), "s");
  EXPECT_EQ(ReadAll(away + "other/Levels/mine.txt"), "m");
  EXPECT_EQ(ReadAll(away + "deep/er/003/scores.dat"), "d");
  // Nothing landed beside the links' targets.
  for (const char* name : {"deep/Setup.ini", "deep/er/Setup.ini", "Levels", "deep/Levels"})
    EXPECT_FALSE(std::filesystem::exists(away + name)) << name;
}

// The game composes relative paths with "\" or "/" and moves by ".." by
// name; the folder it runs in is the system's, and its bytes are its name:
// a "\" or a ".." inside it is part of a folder's name, never a separator.
TEST(Files, TheCurrentFolderIsTakenByteForByte) {
  ScopedTempDir tmp;
  const struct {
    const char* here;  // the current folder, entered by its absolute path
    const char* path;
    const char* names;
  } cases[] = {
      {"/", "Files/", "/Files/"},
      {"/", "../../Setup.ini", "/Setup.ini"},
      {"/", "..", "/"},
      {"/", ".", "/"},
      {"/run/", "../Levels/WIP.txt", "/Levels/WIP.txt"},
      {"/run/", "../../..", "/"},
      {"/run/", ".", "/run/"},
      {"/run/", "./Files/./003/", "/run/Files/003/"},
      {"/run/", "Files/003", "/run/Files/003"},
      {"/run/", "Files//003//", "/run/Files/003/"},
      {"/run/Files/003/", "../../Levels/My Levels.txt", "/run/Levels/My Levels.txt"},
      {"/run/Files/003/", "..\\Common\\icons.png", "/run/Files/Common/icons.png"},
      {"/run/Files/", "003\\..\\Setup.ini", "/run/Files/Setup.ini"},
      {"/run/", "\\Files\\", "/Files/"},
      {"/g/mine\\..\\victim/", "Files/Setup.ini", "/g/mine\\..\\victim/Files/Setup.ini"},
      {"/g/mine\\..\\victim/Files/003/", "../../Levels/", "/g/mine\\..\\victim/Levels/"},
      {"/g/Games\\Pelmora/Files/", "../", "/g/Games\\Pelmora/"},
      {"/g/Games\\Pelmora/", "..", "/g/"},
      {"/g/a..b/.x/", "../y", "/g/a..b/y"},
      {"/run", "Files", "/run/Files"},  // the folder without its last "/"
      {"/run/", "/g/mine\\..\\victim/pelmora", "/g/mine\\..\\victim/pelmora"},
      {"/run/", "/a/./b/../c", "/a/./b/../c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.here) + " + " + c.path);
    PlatChangeDir(c.here);  // becomes current even where it cannot be entered
    EXPECT_EQ(PlatCurrentDir(), std::string(c.here) + (std::string(c.here).back() == '/' ? "" : "/"));
    EXPECT_EQ(PlatNormalisePath(c.path), c.names);
  }
  PlatChangeDir(tmp.path());
}

// A read that fails names its cause in the log's words: a folder or a loop
// of links where the file should be, a name too long for the system.
TEST(Files, AFailedReadNamesItsCause) {
  ScopedTempDir tmp;
  PlatMakeDir("folder");
  std::filesystem::create_symlink("loop2", "loop1");
  std::filesystem::create_symlink("loop1", "loop2");
  const struct {
    std::string name;
    const char* cause;
  } cases[] = {
      {"folder", "Is a directory"},
      {"loop1", "Too many levels of symbolic links"},
      {std::string(300, 'n') + ".dat", "File name too long"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cause);
    std::string bytes = "x";
    EXPECT_FALSE(PlatReadFile(c.name, bytes));
    EXPECT_EQ(PlatLastFileError(), "cannot read " + tmp.path() + c.name + ": " + c.cause);
    EXPECT_EQ(PlatOpenRead(c.name), 0);
    EXPECT_EQ(PlatReadOwnFile(c.name, bytes), PLAT_READ_FAILED);  // never written over
    EXPECT_EQ(PlatLastFileError(), "cannot read " + tmp.path() + c.name + ": " + c.cause);
    EXPECT_EQ(bytes, "");
  }
}

// A folder that cannot be entered (here: gone) still becomes the current
// one, so nothing is written in the folder the program was in before, and
// the next move goes where it is meant to once the folder is back.
TEST(Files, AFolderThatCannotBeEnteredTakesNoWrite) {
  ScopedTempDir tmp;
  std::filesystem::create_directories(tmp.path() + "a/b");
  ASSERT_TRUE(PlatChangeDir("a/b/"));
  std::filesystem::rename(tmp.path() + "a", tmp.path() + "moved");
  EXPECT_FALSE(PlatChangeDir("../"));
  EXPECT_EQ(PlatCurrentDir(), tmp.path() + "a/");
  EXPECT_NE(PlatLastFileError().find("cannot enter " + tmp.path() + "a/"), std::string::npos);
  EXPECT_FALSE(PlatAtomicWrite("f.txt", "x"));
  EXPECT_EQ(PlatOpenWrite("g.txt"), 0);
  EXPECT_EQ(PlatWriteNewFile("h.txt", "x"), PLAT_NEW_FAILED);
  EXPECT_EQ(PlatFileType("b"), 0);
  std::filesystem::rename(tmp.path() + "moved", tmp.path() + "a");
  EXPECT_TRUE(PlatChangeDir("b/"));
  EXPECT_EQ(PlatCurrentDir(), tmp.path() + "a/b/");
  PlatChangeDir(tmp.path());
  // Only the two folders: no file was written anywhere.
  EXPECT_EQ(std::distance(std::filesystem::recursive_directory_iterator(tmp.path()), {}), 2);
}

TEST(Files, LockFile) {
  ScopedTempDir tmp;
  EXPECT_EQ(PlatHoldLock("run.lock"), PLAT_LOCK_HELD);
  EXPECT_EQ(PlatFileType("run.lock"), 1);
  EXPECT_EQ(PlatHoldLock("run.lock"), PLAT_LOCK_HELD);
  EXPECT_EQ(PlatHoldLock("none/run.lock"), PLAT_LOCK_FAILED);
  EXPECT_EQ(PlatHoldLock("run.lock"), PLAT_LOCK_HELD);
}

// A folder is locked itself, as the system reaches it, and nothing is made
// in it. A second holder finds it busy: another process, or this one through
// a link to the folder (a second open file). A folder that is not there, or
// a file where it should be, cannot be locked.
TEST(Files, FolderLock) {
  ScopedTempDir tmp;
  std::filesystem::create_directories(tmp.path() + "drive/003");
  std::filesystem::create_directories(tmp.path() + "run");
  std::filesystem::create_directory_symlink(tmp.path() + "drive/003", tmp.path() + "run/003");
  WriteAll("file", "x");
  ASSERT_EQ(PlatHoldLock("drive/003/"), PLAT_LOCK_HELD);
  EXPECT_EQ(PlatHoldLock("drive/003/"), PLAT_LOCK_HELD);  // the same path again
  std::string other;
  EXPECT_TRUE(PlatRunInWorkers(
      1, 2, [](int) { return std::to_string(PlatHoldLock("drive/003/")); },
      [&](int, const std::string& result) { other = result; }));
  EXPECT_EQ(other, std::to_string(PLAT_LOCK_BUSY)) << "from another process";
  EXPECT_EQ(PlatHoldLock("run/003/"), PLAT_LOCK_BUSY);
  EXPECT_NE(PlatLastFileError().find("cannot lock " + tmp.path() + "run/003/"), std::string::npos)
      << PlatLastFileError();
  EXPECT_EQ(PlatHoldLock("none/"), PLAT_LOCK_FAILED);
  EXPECT_EQ(PlatHoldLock("file/"), PLAT_LOCK_FAILED);
  EXPECT_EQ(PlatFileType("file"), 1);
  EXPECT_TRUE(std::filesystem::is_empty(tmp.path() + "drive/003"));
}
