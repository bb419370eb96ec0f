// The settings file: the reader's key table, the writer's exact bytes and the
// round trip between them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "framework/keptfiles.h"
#include "framework/debuglog.h"
#include "framework/feed.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "platform/files.h"
#include "settings/inifile.h"
#include "support/testutil.h"

namespace {

// A temporary Files/ with the game folder below it, the log open in Files/,
// default tables and the given driver list.
class IniTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ForgetKeptFiles();
    // Both tables are zeroed before the defaults go in, so every test starts from the same values,
    // such as Width 800 and KeyV[0] 38 checked later.
    for (int32_t& v : Options) v = 0;
    for (int32_t& v : KeyV) v = 0;
    SetControlAndSettingsDefaults();
    // Beta and beta differ only in case, so the driver cases can show that names are matched
    // exactly.
    AuxDrivers = {"Alpha", "Beta", "beta"};
    // SaveIni runs from inside this game folder, and the tests find Setup.ini in its parent,
    // Files/.
    PlatMakeDir("003");
    DebugOpen("Debug.txt");
  }
  void TearDown() override { DebugClose(); }

  // Reads the given bytes as Setup.ini; returns the driver-named flag.
  int32_t Read(const std::string& bytes) {
    WriteAll("Setup.ini", bytes);
    int32_t fp = 0;
    // ReadIni takes the opened file and sets fp to 1 when an AudioDriver line is seen, even if its
    // name matches no driver.
    ReadIni(PlatOpenRead("Setup.ini"), fp);
    return fp;
  }
  std::string Log() {
    // Closing before the read and reopening after lets a test look at the log part way through and
    // keep logging.
    DebugClose();
    std::string log = ReadAll("Debug.txt");
    DebugOpen("Debug.txt");
    return log;
  }

  ScopedTempDir tmp_;
};

struct DriverCase {
  const char* file;
  int32_t fp;
  // Expected Options[14], the position of the matched name in AuxDrivers.
  int32_t index;
};

// The key matches in any case, but the name must match exactly. A later matching line wins (Beta
// then Alpha gives 0) and an unknown name changes nothing. Text after a second '=' is dropped, but
// a "; comment" stays part of the name. A lone CR does not split the line, since Audio\rDriver
// still names the key.
TEST_F(IniTest, AudioDriverIsMatchedByExactName) {
  const DriverCase cases[] = {
      {"AudioDriver = Beta", 1, 1},
      {"audiodriver=beta", 1, 2},
      {"AUDIODRIVER = BETA", 1, 0},
      {"AudioDriver = Gamma", 1, 0},
      {"AudioDriver = ", 1, 0},
      {"AudioDriver", 1, 0},
      {"AudioDriver == Beta", 1, 0},
      {"AudioDriver = Beta ; my choice", 1, 0},
      {"AudioDriver = Beta = x", 1, 1},
      {"\tAudioDriver\t=\tBeta\t", 1, 1},
      {"Audio Driver = Beta", 0, 0},
      {"; AudioDriver = Beta", 0, 0},
      {"[Audio]", 0, 0},
      {"AudioDriver = Beta\r\nAudioDriver = Gamma\r\n", 1, 1},
      {"AudioDriver = Beta\r\nAudioDriver = Alpha\r\n", 1, 0},
      {"Audio\rDriver = Beta", 1, 1},
  };
  for (const DriverCase& c : cases) {
    // Reset per case, because Read does not go through SetUp here.
    Options[14] = 0;
    EXPECT_EQ(Read(c.file), c.fp) << c.file;
    EXPECT_EQ(Options[14], c.index) << c.file;
  }
}

struct OptionCase {
  const char* file;
  int entry;
  int32_t value;
  int logLines;  // tab-indented lines the file writes to the log
};

// Fullscreen takes on or true in any case, and GFX Engine takes dx9 or DX7. Other words leave the
// entry alone, and a later False or OpenGL leaves an earlier choice standing. Numbers follow the
// TextToInt rule with the sign dropped: -640 gives 640, and 0x400 stops at the x. Values wrap to
// 32 bits, so 4294967936 gives 640, while both 2147483648 and -2147483648 stay INT32_MIN.
TEST_F(IniTest, SettingsTakeTheirValues) {
  const OptionCase cases[] = {
      {"fullscreen = on", 1, 1, 1},
      {"FullScreen=True", 1, 1, 1},
      {"Fullscreen = TRUE = x", 1, 1, 1},
      {"Fullscreen = False", 1, 0, 0},
      {"Fullscreen = Off", 1, 0, 0},
      {"Fullscreen = 1", 1, 0, 0},
      {"Fullscreen =", 1, 0, 0},
      {"Fullscreen = True\r\nFullscreen = False\r\n", 1, 1, 1},
      {"Fullscreen = T rue", 1, 0, 0},
      {"Fullscreen = True ; note", 1, 0, 0},
      {"Fullscreen == True", 1, 0, 0},
      {"GFX Engine = dx9", 3, 1, 1},
      {"GFXEngine = DX7", 3, 2, 1},
      {"GFX Engine = DX9\r\nGFX Engine = OpenGL\r\n", 3, 1, 1},
      {"GFX Engine = DirectX 9", 3, 0, 0},
      {"GFX Engine = 9", 3, 0, 0},
      {"Width=1024", 5, 1024, 0},
      {"width = 1024", 5, 1024, 0},
      {"Width=-640", 5, 640, 0},
      {"Width=$280", 5, 640, 0},
      {"Width=%1111", 5, 15, 0},
      {"Width=1024x768", 5, 1024, 0},
      {"Width=0x400", 5, 0, 0},
      {"Width=abc", 5, 0, 0},
      {"Width=", 5, 0, 0},
      {"Width", 5, 0, 0},
      {"Width=+ 5", 5, 0, 0},
      {"Width=4294967936", 5, 640, 0},
      {"Width=2147483648", 5, INT32_MIN, 0},
      {"Width=-2147483648", 5, INT32_MIN, 0},
      {"Height=480\r\nHeight=600\r\n", 6, 600, 0},
      {"ESS=1 ; any comment", 7, 1, 1},
      {"ESS=0", 7, 1, 1},
      {"ESS=", 7, 1, 1},
      {"Ess", 7, 1, 1},
      {"Master = 150", 11, 150, 0},
      {"Sound = -20", 12, 20, 0},
      {"Music = loud", 13, 0, 0},
      {"Music =", 13, 0, 0},
      {"Master = 7.9", 11, 7, 0},
      {"Master = 75%", 11, 75, 0},
      {"Master = $64", 11, 100, 0},
      {"Master = +30", 11, 30, 0},
      {"Master = 30 = 40", 11, 30, 0},
      {"[Controls]\r\nSound = 40\r\n", 12, 40, 0},
      {"Master = 30\rSound = 20\r", 11, 30, 0},
      {"Master = 30\rSound = 20\r", 12, 50, 0},
  };
  for (const OptionCase& c : cases) {
    // SetUp runs again for each case so the defaults return. Entries 1, 3, 5 and 7 are then
    // cleared, so a line that sets nothing leaves 0.
    SetUp();
    Options[1] = 0;
    Options[3] = 0;
    Options[5] = 0;
    Options[7] = 0;
    Read(c.file);
    EXPECT_EQ(Options[c.entry], c.value) << c.file;
    std::string log = Log();
    // Only lines starting with a tab are counted. Fullscreen on, a GFX choice and any ESS line
    // each log one, and ESS sets entry 7 to 1 whatever its value.
    int tabbed = 0;
    for (const std::string& l : PlatSplitLines(log))
      if (!l.empty() && l[0] == '\t') tabbed++;
    EXPECT_EQ(tabbed, c.logLines) << c.file << " logged: " << log;
  }
}

TEST_F(IniTest, LogLinesAreTheSpecifiedTexts) {
  // GFXEngine without the blank is accepted too, and a bare ESS line logs the slow-system text.
  Read("Fullscreen = On\r\nGFX Engine = DX9\r\nGFXEngine = dx7\r\nESS\r\n");
  EXPECT_EQ(Log(),
            "\tSetting to Fullscreen\r\n\tDirectX 9 Mode\r\n\tDirectX 7 Mode\r\n"
            "\tAssuming Emergency Slow System values.\r\n");
}

struct KeyCase {
  const char* file;
  int slot;
  int32_t code;
};

// Slot and code are each made positive. With no comma, field 2 is the whole value, so Key=12 binds
// slot 12 to code 12. An empty or unreadable part reads as 0, and codes above 255 are kept.
TEST_F(IniTest, BindingsGoToTheirSlots) {
  const KeyCase cases[] = {
      {"Key=10,90", 10, 90},   {"Key=10, 90", 10, 90},  {"Key=10 ,90", 10, 90},
      {"Key=10,90,5", 10, 90}, {"Key=0,87", 0, 87},     {"Key=99,5", 99, 5},
      {"Key=-10,90", 10, 90},  {"Key=20,-38", 20, 38},  {"Key=12", 12, 12},
      {"Key=12,", 12, 0},      {"Key=,40", 0, 40},      {"Key=abc,40", 0, 40},
      {"Key=", 0, 0},          {"Key", 0, 0},           {"Key=10,600", 10, 600},
  };
  for (const KeyCase& c : cases) {
    // Filling with 1 makes a stored 0 visible.
    for (int32_t& v : KeyV) v = 1;
    Read(c.file);
    EXPECT_EQ(KeyV[c.slot], c.code) << c.file;
  }
}

TEST_F(IniTest, SlotsOutsideTheTableChangeNothing) {
  // 2147483648 wraps to INT32_MIN, whose sign cannot be dropped, and -100 becomes 100. All three
  // are therefore out of range and only logged.
  for (const char* file : {"Key=100,5", "Key=2147483648,5", "Key=-100,5"}) {
    // KeyV has 101 entries, so index 100 exists, but no Key line may reach it.
    std::vector<int32_t> before(KeyV, KeyV + 101);
    Read(file);
    EXPECT_EQ(std::vector<int32_t>(KeyV, KeyV + 101), before) << file;
  }
  EXPECT_NE(Log().find("\tSkipped binding for slot 100\r\n"), std::string::npos);
}

TEST_F(IniTest, NumbersFollowTheTextRule) {
  // Whitespace covers all six C space bytes, and the sign comes before the $ prefix. Binary
  // reading stops at the first digit other than 0 or 1, so %102 gives 2. A doubled sign, a bare
  // prefix or a leading high byte gives 0, and 4294967297 wraps to 1.
  EXPECT_EQ(IniNumber(" \t\n\v\f\r42"), 42);
  EXPECT_EQ(IniNumber("-$ff"), -255);
  EXPECT_EQ(IniNumber("$FFFFFFFF"), -1);
  EXPECT_EQ(IniNumber("%102"), 2);
  EXPECT_EQ(IniNumber("--5"), 0);
  EXPECT_EQ(IniNumber("$"), 0);
  EXPECT_EQ(IniNumber("\xA0" "5"), 0);
  EXPECT_EQ(IniNumber("4294967297"), 1);
}

TEST_F(IniTest, LineBreaksNulAndMarks) {
  // A NUL ends a line; the rest is the next line.
  Read(std::string("Width=1024\0Height=700\r\n", 23));
  EXPECT_EQ(Options[5], 1024);
  EXPECT_EQ(Options[6], 700);
  // A byte-order mark stays part of the first key.
  SetUp();
  Read("\xEF\xBB\xBFWidth=1024\r\nHeight=700\r\n");
  // The mark makes the first key unknown, so Width keeps its default 800.
  EXPECT_EQ(Options[5], 800);
  EXPECT_EQ(Options[6], 700);
  // A line of any length is read whole.
  SetUp();
  Read("Master = " + std::string(100000, ' ') + "77");
  EXPECT_EQ(Options[11], 77);
}

TEST_F(IniTest, EmptyFilesChangeNothing) {
  for (const char* file : {"", "\r\n", "\n"}) {
    // Copies are taken per file, so each empty form is checked against the state just before it.
    std::vector<int32_t> options(Options, Options + 100), keys(KeyV, KeyV + 101);
    EXPECT_EQ(Read(file), 0);
    EXPECT_EQ(std::vector<int32_t>(Options, Options + 100), options);
    EXPECT_EQ(std::vector<int32_t>(KeyV, KeyV + 101), keys);
  }
  // Blank lines are not logged as skipped.
  EXPECT_EQ(Log(), "");
}

TEST_F(IniTest, UnreadableFileKeepsDefaultsAndIsLogged) {
  // A folder under the file's name makes the read fail.
  PlatMakeDir("Setup.ini");
  int32_t fp = 0;
  ReadIni(PlatOpenRead("Setup.ini"), fp);
  EXPECT_EQ(fp, 0);
  EXPECT_EQ(Options[5], 800);
  EXPECT_EQ(KeyV[0], 38);
  // rfind at position 0 checks that the log starts with this text.
  EXPECT_EQ(Log().rfind("\tSetup File could not be read, defaults kept", 0), 0u);
}

TEST_F(IniTest, StrangeLinesAreLoggedNotApplied) {
  Read("[Graphics]\r\n; comment\r\n\r\nMaster Volume = 75\r\nwhatever\r\n");
  // Master stays at 50. Section headers, comments and blank lines pass silently, while an unknown
  // key or a line without '=' is logged whole.
  EXPECT_EQ(Options[11], 50);
  EXPECT_EQ(Log(), "\tSkipped setting line: Master Volume = 75\r\n\tSkipped setting line: whatever\r\n");
}

// Damaged lines go into the log quoted: control and high bytes and the
// backslash as "\xNN", each cut at 200 characters, however long the line.
TEST_F(IniTest, DamagedLinesAreLoggedQuotedAndCut) {
  // The second line is 1 MiB of letters, far past the cut.
  Read(std::string("bad \x1b[2J\x07" "bell \xA3\xFF\\ \x7F", 19) + "\r\n" + std::string(1 << 20, 'w') + "\r\n");
  const std::string log = Log();
  const std::string prefix = "\tSkipped setting line: ";
  EXPECT_EQ(log, prefix + "bad \\x1B[2J\\x07bell \\xA3\\xFF\\x5C \\x7F\r\n" + prefix +
                     std::string(LogQuoteMost - 3, 'w') + "...\r\n");
  EXPECT_EQ(LogQuote(std::string(LogQuoteMost, 'a')), std::string(LogQuoteMost, 'a'));
  // With LogQuoteMost at 200, 199 letters and one control byte quote to 203 characters. The text
  // is cut to 197 letters plus "...", which is exactly 200, while a plain line of exactly 200 is
  // left whole.
  EXPECT_EQ(LogQuote(std::string(LogQuoteMost - 1, 'a') + "\x01"), std::string(LogQuoteMost - 3, 'a') + "...");
}

// The file SaveIni writes with the defaults, a driver list of three and a
// binding of player 2.
const char kDefaultFile[] =
    "[Graphics]\r\n"
    "Fullscreen = False\r\n"
    "GFX Engine = OpenGL\r\n"
    "Width=800\r\n"
    "Height=600\r\n"
    "\r\n"
    "[Audio]\r\n"
    "Master = 50\r\n"
    "Sound = 50\r\n"
    "Music = 50\r\n"
    "AudioDriver = Beta\r\n"
    "; AudioDriver = Alpha\r\n"
    "; AudioDriver = Beta\r\n"
    "; AudioDriver = beta\r\n"
    "\r\n"
    "[Controls]\r\n"
    "Key=0,38\r\n"
    "Key=3,37\r\n"
    "Key=5,39\r\n"
    "Key=8,40\r\n"
    "Key=10,90\r\n"
    "Key=11,88\r\n"
    "Key=12,67\r\n"
    "Key=13,86\r\n"
    "Key=20,301\r\n";

TEST_F(IniTest, SaveIniWritesTheExactFile) {
  // Index 1 picks Beta. The chosen name is written as the live line, and each driver follows as a
  // commented line.
  Options[14] = 1;
  KeyV[20] = 301;
  KeyV[21] = -5;  // never written: only codes above 0
  // SaveIni is called from inside the game folder. The file lands one level up, and the game
  // folder is current again afterwards.
  ASSERT_TRUE(PlatChangeDir("003/"));
  SaveIni();
  EXPECT_EQ(PlatCurrentDir(), tmp_.path() + "003/");
  PlatChangeDir("../");
  EXPECT_EQ(ReadAll("Setup.ini"), kDefaultFile);
}

TEST_F(IniTest, SaveIniWritesOptionalLines) {
  Options[1] = 1;
  Options[3] = 2;
  Options[7] = 1;
  // A width of -1 is written unchanged, with no sign dropped on the way out.
  Options[5] = -1;
  AuxDrivers = {"Null"};
  for (int32_t& v : KeyV) v = 0;
  KeyV[99] = 7;
  KeyV[100] = 9;  // outside the saved slots
  PlatChangeDir("003/");
  SaveIni();
  PlatChangeDir("../");
  EXPECT_EQ(ReadAll("Setup.ini"),
            "[Graphics]\r\nFullscreen = True\r\nGFX Engine = DX7\r\nWidth=-1\r\nHeight=600\r\n"
            "ESS=1 ; This is a slow system, and things must run a wee bit slower for it.  Awww..\r\n"
            "\r\n[Audio]\r\nMaster = 50\r\nSound = 50\r\nMusic = 50\r\nAudioDriver = Null\r\n"
            "; AudioDriver = Null\r\n\r\n[Controls]\r\nKey=99,7\r\n");
  // Values outside the known choices leave their lines out, and a driver index past the list
  // writes an empty name.
  Options[1] = 2;
  Options[3] = 5;
  Options[14] = 4;  // no such driver
  PlatChangeDir("003/");
  SaveIni();
  PlatChangeDir("../");
  std::string text = ReadAll("Setup.ini");
  EXPECT_EQ(text.find("Fullscreen"), std::string::npos);
  EXPECT_EQ(text.find("GFX Engine"), std::string::npos);
  EXPECT_NE(text.find("\r\nAudioDriver = \r\n"), std::string::npos);
}

TEST_F(IniTest, SavedFileReadsBackToTheSameTables) {
  Options[1] = 1;
  Options[3] = 1;
  Options[5] = 1600;
  Options[6] = 900;
  Options[7] = 1;
  Options[11] = 150;
  Options[12] = 0;
  Options[13] = 94;
  // Index 2 is the lower-case beta, which comes back only because names match exactly.
  Options[14] = 2;
  KeyV[0] = 87;
  KeyV[47] = 455;
  KeyV[99] = 255;
  std::vector<int32_t> options(Options, Options + 100), keys(KeyV, KeyV + 101);
  PlatChangeDir("003/");
  SaveIni();
  PlatChangeDir("../");

  for (int32_t& v : Options) v = 0;
  for (int32_t& v : KeyV) v = 0;
  // The tables are reset to defaults, as at startup, before the saved file is read back.
  SetControlAndSettingsDefaults();
  int32_t fp = 0;
  ReadIni(PlatOpenRead("Setup.ini"), fp);
  // fp is 1 because the saved file has an AudioDriver line.
  EXPECT_EQ(fp, 1);
  EXPECT_EQ(std::vector<int32_t>(Options, Options + 100), options);
  EXPECT_EQ(std::vector<int32_t>(KeyV, KeyV + 101), keys);
}

TEST_F(IniTest, AFailedSaveIsLoggedAndReturnsToTheGameFolder) {
  PlatMakeDir("Setup.ini");  // a folder cannot be replaced by a file
  PlatChangeDir("003/");
  SaveIni();
  EXPECT_EQ(PlatCurrentDir(), tmp_.path() + "003/");
  PlatChangeDir("../");
  EXPECT_EQ(PlatFileType("Setup.ini"), 2);
  EXPECT_NE(Log().find("\tCould not save Setup File: "), std::string::npos);
}

// Files/ gone from under the game folder (a drive unplugged, a folder moved
// away): the step up fails, so the settings go nowhere else — not into the
// folder Files/ was moved to — and the failure is said. Once Files/ is back,
// the next save lands and the game folder is current again.
TEST_F(IniTest, AFolderThatCannotBeEnteredTakesNoSave) {
  const std::string files = tmp_.path();
  // tmp_.path() ends in '/', so its last character is dropped before -moved/ is added, naming a
  // sibling folder.
  const std::string moved = files.substr(0, files.size() - 1) + "-moved/";
  ASSERT_TRUE(PlatChangeDir("003/"));
  std::filesystem::rename(files, moved);
  // comments is cleared so that the one message counted below comes from this save.
  comments.clear();
  SaveIni();
  std::filesystem::rename(moved, files);
  EXPECT_EQ(PlatFileType(files + "Setup.ini"), 0);
  EXPECT_EQ(PlatFileType(moved + "Setup.ini"), 0);
  EXPECT_EQ(PlatFileType(files + "003/Setup.ini"), 0);
  ASSERT_EQ(comments.size(), 1u);
  EXPECT_EQ(comments.front().txt, "Setup.ini could not be saved");

  // With Files/ back, the same call succeeds, so a failed step up leaves nothing that blocks the
  // next save.
  SaveIni();
  EXPECT_EQ(PlatCurrentDir(), files + "003/");
  EXPECT_EQ(ReadAll(files + "Setup.ini").substr(0, 12), "[Graphics]\r\n");
  PlatChangeDir("../");
  EXPECT_NE(Log().find("\tCould not save Setup File: cannot enter " + files), std::string::npos);
}

}  // namespace
