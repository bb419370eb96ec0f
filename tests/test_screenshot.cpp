// Screenshots: the cleaned file name, the opaque picture of the frame as
// drawn, the log lines and the notice in the feed, and a failed write.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/debuglog.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/screenshot.h"
#include "framework/state.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {
const std::string kName = "Pelmora  (Screenshot_13 Dec 2024_070809).png";

class Screenshot : public ::testing::Test {
 protected:
  void SetUp() override {
    tmp = std::make_unique<ScopedTempDir>();
    ASSERT_TRUE(MakeGameFolders());
    gameFolder = PlatCurrentDir();
    DebugOpen("../Debug.txt");
    // An 800 x 600 window showing the 1280 x 960 virtual screen.
    ASSERT_TRUE(OpenTestScreen(800, 600));
    MyScrw = 800;
    MyScrh = 600;
    PlatFakeDateTime("13 Dec 2024", "07:08:09");
    comments.clear();
  }
  void TearDown() override {
    DebugClose();
    PlatCloseDisplay();
    comments.clear();
    tmp.reset();
  }

  // The frame as a screen loop drew it: blue, with a red block at the
  // top-left quarter of the virtual screen, drawn half transparent.
  static void DrawFrame() {
    PlatCls();
    ResetDraw();
    SetCol(0, 0, 255, 1);
    PlatDrawRect(0, 0, 1280, 960);
    SetCol(255, 0, 0, 0.5f);
    Blend(0);
    PlatDrawRect(0, 0, 640, 480);
    ResetDraw();
  }

  std::vector<std::string> LogTail(size_t n) {
    std::vector<std::string> lines = PlatSplitLines(ReadAll("../Debug.txt"));
    if (lines.size() > n) lines.erase(lines.begin(), lines.end() - static_cast<long>(n));
    return lines;
  }

  std::unique_ptr<ScopedTempDir> tmp;
  std::string gameFolder;
};
}  // namespace

TEST(ScreenshotName, UnsafeCharactersAreRemoved) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"Pelmora  (Screenshot_13 Dec 2024_07:08:09)", "Pelmora  (Screenshot_13 Dec 2024_070809)"},
      {"#a'b,c`d.e\\f/g:h|i*j?k\"l", "abcdefghijkl"},
      {"Mr. Sheep's Day: v1.2", "Mr Sheeps Day v12"},
      {"keep ( ) _ - + ! spaces", "keep ( ) _ - + ! spaces"},
      {"", ""},
      {"...", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SFW(c.in), c.out) << c.in;
}

TEST_F(Screenshot, SavesTheFrameAsDrawnOpaqueAtWindowSize) {
  DrawFrame();
  EXPECT_EQ(SaveScreenshot(), 0);
  EXPECT_EQ(PlatCurrentDir(), gameFolder);
  ASSERT_EQ(PlatFileType("../" + kName), 1);

  const int pm = PlatLoadPixmap("../" + kName);
  ASSERT_NE(pm, 0);
  ASSERT_EQ(PlatPixmapWidth(pm), 800);
  ASSERT_EQ(PlatPixmapHeight(pm), 600);
  int wrong = 0;
  for (int y = 0; y < 600; y++) {
    for (int x = 0; x < 800; x++) {
      const uint32_t expect = (x < 400 && y < 300) ? 0xFFFF0000u : 0xFF0000FFu;
      if (PlatReadPixel(pm, x, y) != expect) wrong++;
    }
  }
  PlatFreePixmap(pm);
  // Every pixel opaque, and none of the notice in the picture.
  EXPECT_EQ(wrong, 0);

  EXPECT_EQ(LogTail(6), (std::vector<std::string>{"", "\tScreenshot", "\tGrabbing Screenshot",
                                                   "\tSaving Screenshot : " + kName,
                                                   "\tSaved Screenshot 1", ""}));
  ASSERT_FALSE(comments.empty());
  EXPECT_EQ(comments.back().txt, "Saved Screenshot");
  EXPECT_EQ(comments.back().c, 1);
}

// Three shots in one second (F11 pressed three times) leave three files: a
// shot never replaces another, the later ones take a number. Something else
// under the name (a folder, a link to a file outside) is never written over
// either.
TEST_F(Screenshot, ShotsInTheSameSecondNeverReplaceOneAnother) {
  const std::string second = "Pelmora  (Screenshot_13 Dec 2024_070809_2).png";
  const std::string third = "Pelmora  (Screenshot_13 Dec 2024_070809_3).png";
  const std::string fourth = "Pelmora  (Screenshot_13 Dec 2024_070809_4).png";
  const uint32_t colours[] = {0xFF0000FFu, 0xFF000000u, 0xFF0000FFu, 0xFF000000u};
  DrawFrame();
  SaveScreenshot();
  PlatCls();
  SaveScreenshot();
  DrawFrame();
  SaveScreenshot();
  EXPECT_EQ(LogTail(3)[0], "\tName taken, saved as : " + third);
  // A link planted under the next name leads out of the folder.
  ScopedTempDir outside;
  WriteAll("mine.txt", "not a screenshot");
  PlatChangeDir(gameFolder);
  std::filesystem::create_symlink(outside.path() + "mine.txt", "../" + fourth);
  PlatCls();
  SaveScreenshot();
  EXPECT_EQ(ReadAll(outside.path() + "mine.txt"), "not a screenshot");
  const std::string fifth = "Pelmora  (Screenshot_13 Dec 2024_070809_5).png";
  const std::string names[] = {kName, second, third, fifth};
  for (size_t i = 0; i < 4; i++) {
    const int pm = PlatLoadPixmap("../" + names[i]);
    ASSERT_NE(pm, 0) << names[i];
    EXPECT_EQ(PlatReadPixel(pm, 700, 500), colours[i]) << names[i];
    PlatFreePixmap(pm);
  }
  EXPECT_EQ(FeedTexts(), std::vector<std::string>(4, "Saved Screenshot"));
}

TEST_F(Screenshot, AFailedWriteIsNotAnnouncedAsSaved) {
  // The disk is full.
  PlatInjectFileFault(PLAT_FAULT_DISK_FULL, kName);
  DrawFrame();
  EXPECT_EQ(SaveScreenshot(), 0);
  PlatInjectFileFault(PLAT_FAULT_NONE);
  EXPECT_EQ(PlatCurrentDir(), gameFolder);
  EXPECT_EQ(PlatFileType("../" + kName), 0);  // no part-written file left
  const std::vector<std::string> tail = LogTail(3);
  EXPECT_EQ(tail[0], "\tSaved Screenshot 0");
  EXPECT_EQ(tail[1].rfind("\tScreenshot not saved : ", 0), 0u) << tail[1];
  EXPECT_NE(tail[1].find(kName), std::string::npos) << tail[1];
  EXPECT_EQ(tail[2], "");
  ASSERT_FALSE(comments.empty());
  EXPECT_EQ(comments.back().txt, "Screenshot could not be saved");
}
