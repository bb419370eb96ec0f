// The progress file: the start-up read with its clamp, and the write of the
// world-progress step.
#include <gtest/gtest.h>

#include <string>

#include "framework/state.h"
#include "game/progress.h"
#include "platform/files.h"
#include "support/testutil.h"

// The first four bytes hold the world, low byte first, as ProgressStep(2) writes 02 00 00 00.
// Later bytes are ignored; a value above 20 comes down to 20, while one below 1 or a file under
// four bytes gives 1.
TEST(Progress, ReadClampsAndDefaults) {
  ScopedTempDir dir;
  struct Case {
    std::string bytes;
    int32_t upto;
  } cases[] = {
      {std::string("\x05\x00\x00\x00", 4), 5},
      {std::string("\x05\x00\x00\x00\x09\x09\x09", 7), 5},
      {std::string("\x00\x00\x00\x02", 4), 20},
      {std::string("\xFF\xFF\xFF\xFF", 4), 1},
      {std::string("\x00\x00\x00\x80", 4), 1},
      {std::string("\x00\x00\x00\x00", 4), 1},
      {std::string("\x14\x00\x00\x00", 4), 20},
      {std::string("\x07\x00\x00", 3), 1},
      {"", 1},
  };
  for (const Case& c : cases) {
    WriteAll(ProgressFile, c.bytes);
    // Both start at 9 so that a read leaving either untouched fails; ReadProgress gives GameLevel
    // the same value as upto.
    upto = 9;
    GameLevel = 9;
    ReadProgress();
    EXPECT_EQ(upto, c.upto) << c.bytes.size();
    EXPECT_EQ(GameLevel, c.upto);
  }
  PlatDeleteFile(ProgressFile);
  ReadProgress();
  EXPECT_EQ(upto, 1);
  // A folder where the file should be reads like a missing file, so 4 drops to 1.
  PlatMakeDir(ProgressFile);
  upto = 4;
  ReadProgress();
  EXPECT_EQ(upto, 1);
}

TEST(Progress, WritesOnlyANewWorldInPlay) {
  ScopedTempDir dir;
  GameMode = 1;
  upto = 1;
  ProgressStep(1);
  EXPECT_EQ(PlatFileType(ProgressFile), 0);
  ProgressStep(2);
  EXPECT_EQ(ReadAll(ProgressFile), std::string("\x02\x00\x00\x00", 4));
  EXPECT_EQ(upto, 2);
  // A step to the world already reached leaves even a ten-byte file alone; the step to 20 then
  // rewrites it as exactly four bytes.
  WriteAll(ProgressFile, std::string("\x02\x00\x00\x00longer", 10));
  ProgressStep(2);
  EXPECT_EQ(ReadAll(ProgressFile).size(), 10u);
  ProgressStep(20);
  EXPECT_EQ(ReadAll(ProgressFile), std::string("\x14\x00\x00\x00", 4));

  // Outside GameMode 1 a step neither raises upto nor writes.
  GameMode = 0;
  upto = 3;
  PlatDeleteFile(ProgressFile);
  ProgressStep(18);
  EXPECT_EQ(upto, 3);
  EXPECT_EQ(PlatFileType(ProgressFile), 0);
  GameMode = 1;
}

TEST(Progress, FailedWriteStillRaisesTheWorld) {
  ScopedTempDir dir;
  PlatMakeDir(ProgressFile);  // nothing can replace a folder
  GameMode = 1;
  upto = 4;
  // The write fails against the folder, yet upto still rises to 5.
  ProgressStep(5);
  EXPECT_EQ(upto, 5);
  EXPECT_EQ(PlatFileType(ProgressFile), 2);
}
