/*
 * Tests the display set-up that ChangeRes runs: which modes enter the resolution list, which
 * display and virtual screen a wanted size opens, the fallbacks to a window or to 800x600, the
 * crash marker, media and font loading, and the start-up jingle. The Display fixture builds a
 * temporary run folder, opens the log at ../Debug.txt, resets the options and display globals,
 * hooks in counters for frames and score loads, and supplies a headless mode list. Each test then
 * calls ChangeRes one or more times and checks globals, the opened display and the log lines.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/debuglog.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/enginetest.h"
#include "framework/feed.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/hooks.h"
#include "framework/media.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "platform/audio.h"
#include "platform/files.h"
#include "platform/video.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {
// A short mono 16-bit WAV.
std::string TinyWav() {
  // Encodes v as its low n bytes, least significant first: le(16, 4) gives 0x10 0 0 0.
  auto le = [](uint32_t v, int n) {
    std::string s;
    for (int i = 0; i < n; i++) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
  };
  // 200 zero bytes are 100 silent 16-bit mono samples.
  const std::string samples(200, '\0');
  // The RIFF size is 36 plus the data size, the bytes after that field; then PCM format 1, one
  // channel, 22050 Hz, byte rate 44100 (22050 x 2), block align 2 and 16 bits.
  return "RIFF" + le(36 + samples.size(), 4) + "WAVEfmt " + le(16, 4) + le(1, 2) + le(1, 2) +
         le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2) + "data" + le(samples.size(), 4) +
         samples;
}

void WritePng(const std::string& path, int w, int h) {
  // Every pixel is opaque mid grey, so the image is never blank.
  const int pm = PlatCreatePixmap(w, h);
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) PlatWritePixel(pm, x, y, 0xFF808080u);
  // A failing ASSERT in a void helper returns only from the helper; the test itself goes on.
  ASSERT_EQ(PlatSavePixmapPNG(pm, path), 1);
  PlatFreePixmap(pm);
}

// The log path is relative to the current folder, Files/003/, the same path SetUp opens.
std::vector<std::string> LogLines() { return PlatSplitLines(ReadAll("../Debug.txt")); }

// Matches whole lines exactly, leading tab included, so a line that only contains the text does
// not count.
bool Logged(const std::string& line) {
  for (const std::string& l : LogLines())
    if (l == line) return true;
  return false;
}

int32_t crashMarkerSeen = 0;  // frames run while crash.dat existed
int32_t scoreLoads = 0;       // calls of the score file's load hook

// A run folder of our own: Files/Common/ and Files/003/, the latter current,
// the log open, the start-up state of the display globals.
class Display : public ::testing::Test {
 protected:
  // The temporary folder must exist before the game folders are made in it and before the log
  // opens there; FirstRun is cleared so a test can see the set-up raise it.
  void SetUp() override {
    tmp = std::make_unique<ScopedTempDir>();
    ASSERT_TRUE(MakeGameFolders());
    DebugOpen("../Debug.txt");
    SetControlAndSettingsDefaults();
    Options[5] = 800;
    Options[6] = 600;
    MyScrw = 800;
    MyScrh = 600;
    FirstRun = 0;
    comments.clear();
    crashMarkerSeen = 0;
    // Counts a frame only while crash.dat is a regular file (type 1).
    FrameObserver = [] {
      if (PlatFileType("crash.dat") == 1) crashMarkerSeen++;
    };
    // The game's media load starts with the engine test, whose frames the
    // crash marker must outlast.
    scoreLoads = 0;
    // Hooks are emptied first so no hook from an earlier test survives.
    Hooks = {};
    Hooks.LoadScores = [] { scoreLoads++; };
    Hooks.LoadGame = [] { AimFor(60, 2); };
    PlatSetHeadlessModes(kModes);
  }
  // Observer and hooks are dropped and the log and display closed before the temporary folder is
  // removed.
  void TearDown() override {
    FrameObserver = nullptr;
    Hooks = {};
    DebugClose();
    PlatCloseDisplay();
    tmp.reset();
  }

  // Options[5] and Options[6] are the wanted size, Options[1] the full-screen request.
  void Want(int w, int h, int full = 0) {
    Options[5] = w;
    Options[6] = h;
    Options[1] = full;
  }

  std::unique_ptr<ScopedTempDir> tmp;
  // Sizes at several depths and rates, shapes that are not listed, and one
  // size offered only at 16 bits.
  const std::vector<PlatMode> kModes = {
      {640, 480, 32, 60},   {800, 600, 16, 60},   {800, 600, 32, 60},  {800, 600, 32, 75},
      {1024, 768, 32, 60},  {1280, 960, 32, 60},  {1280, 1024, 32, 60}, {1366, 768, 32, 60},
      {1360, 768, 32, 60},  {1600, 900, 32, 60},  {1440, 900, 32, 60}, {1280, 800, 32, 60},
      {1152, 864, 16, 60},  {1024, 600, 32, 60}};
};
}  // namespace

TEST_F(Display, ModeListKeepsUsableShapesOnceInPlatformOrder) {
  // Of the 14 offered modes, 800x600 appears once although offered three times, 1280x1024,
  // 1360x768 and 1024x600 are left out, and first-seen order is kept; the list starts at index 1.
  ChangeRes();
  const std::vector<std::pair<int, int>> expect = {
      {640, 480},  {800, 600},  {1024, 768}, {1280, 960}, {1366, 768},
      {1600, 900}, {1440, 900}, {1280, 800}, {1152, 864}};
  ASSERT_EQ(MostResses, static_cast<int32_t>(expect.size()));
  for (size_t i = 0; i < expect.size(); i++) {
    EXPECT_EQ(ResolutionW[i + 1], expect[i].first) << i + 1;
    EXPECT_EQ(ResolutionH[i + 1], expect[i].second) << i + 1;
  }
  EXPECT_EQ(ResolutionW[0], 0);
  // 800x600, the wanted size, is entry 2 of the list.
  EXPECT_EQ(Options[4], 2);
  EXPECT_EQ(Options[3], 0);
  EXPECT_EQ(FirstRun, 1);
}

TEST_F(Display, SizeChoosesTheVirtualScreen) {
  struct Case {
    int wantW, wantH;           // Options[5] x Options[6]
    int openW, openH;           // the display that opens
    int vw, vh, wide, index;    // virtual screen, Options[2], Options[4]
    const char* line;           // widescreen log line, "" for none
  } cases[] = {
      {1280, 960, 1280, 960, 1280, 960, 0, 4, ""},
      {1600, 900, 1600, 900, 1600, 900, 1, 6, "\tWidescreen mode!"},
      {1440, 900, 1440, 900, 1440, 900, 1, 7, "\tWidescreen mode B (10:16)!"},
      {1366, 768, 1366, 768, 1600, 900, 1, 5, "\tWidescreen mode!"},
      {1280, 800, 1280, 800, 1440, 900, 1, 8, "\tWidescreen mode B (10:16)!"},
      // Not offered (5:4, and a size whose shape misses every test after
      // truncation): the previous display stays, and so does the index.
      {1280, 1024, 1280, 800, 1440, 900, 1, 8, "\tWidescreen mode B (10:16)!"},
      {1360, 768, 1280, 800, 1440, 900, 1, 8, "\tWidescreen mode B (10:16)!"},
      {1024, 768, 1024, 768, 1280, 960, 0, 3, ""},
      {800, 600, 800, 600, 1280, 960, 0, 2, ""},
  };
  // Cases run in order on one display, so each starts from the previous one's result: the two
  // unlisted sizes leave 1280x800 open, its 1440x900 virtual screen and index 8.
  for (const Case& c : cases) {
    // Only the lines this ChangeRes appends are checked.
    const size_t before = LogLines().size();
    Want(c.wantW, c.wantH);
    ChangeRes();
    const std::string what = std::to_string(c.wantW) + "x" + std::to_string(c.wantH);
    EXPECT_EQ(MyScrw, c.openW) << what;
    EXPECT_EQ(MyScrh, c.openH) << what;
    EXPECT_EQ(PlatDisplayWidth(), c.openW) << what;
    EXPECT_EQ(Options[5], c.openW) << what;
    EXPECT_EQ(Options[6], c.openH) << what;
    EXPECT_EQ(VScrw, c.vw) << what;
    EXPECT_EQ(VScrh, c.vh) << what;
    EXPECT_EQ(PlatVirtualWidth(), c.vw) << what;
    EXPECT_EQ(Options[2], c.wide) << what;
    EXPECT_EQ(Options[4], c.index) << what;
    const std::vector<std::string> lines = LogLines();
    std::vector<std::string> block(lines.begin() + before, lines.end());
    ASSERT_GE(block.size(), 6u);
    EXPECT_EQ(block[0], "");
    EXPECT_EQ(block[1], "-=-=-=-=-=-=-=-=-=-=-=-=-=-");
    EXPECT_EQ(block[2], "Applying Graphical Settings");
    // The first set-up names the driver; later ones log the in-game change, which moves the
    // resolution line one down.
    EXPECT_EQ(block[3], before == 0 ? "\tUsing OpenGL Driver" : "\tChanged Graphics Mode ingame.");
    // A window logs depth 0.
    const std::string res =
        "\tResolution : " + std::to_string(c.openW) + "x" + std::to_string(c.openH) + ",0";
    size_t at = 4 + (before == 0 ? 0 : 1);
    EXPECT_EQ(block[at], res) << what;
    // Sizes that are not wide log an empty line here.
    EXPECT_EQ(block[at + 1], std::string(c.line).empty() ? "" : c.line) << what;
    EXPECT_EQ(block.back(), "-=-=-=-=-=-=-=-=-=-=-=-=-=-");
  }
}

TEST_F(Display, FullScreenTakesTheDeepestDepthOrFallsBackToAWindow) {
  // A size offered only at 16 bits still opens full screen, at 16, with no comment.
  Want(1152, 864, 1);  // offered at 16 bits only
  ChangeRes();
  EXPECT_TRUE(Logged("\tResolution : 1152x864,16"));
  EXPECT_TRUE(comments.empty());

  Want(1280, 960, 1);
  ChangeRes();
  EXPECT_TRUE(Logged("\tResolution : 1280x960,32"));

  // Asked-for full screen at a size no mode has at 32, 24 or 16 bits.
  PlatSetHeadlessModes({{1024, 768, 8, 60}, {1280, 960, 32, 60}});
  Want(1024, 768, 1);
  ChangeRes();
  EXPECT_TRUE(Logged("\tResolution : 1024x768,0"));
  ASSERT_EQ(comments.size(), 1u);
  EXPECT_EQ(comments.front().txt, "Can't set to fullscreen in this resolution.");
  EXPECT_EQ(comments.front().c, 1);
  EXPECT_EQ(Options[1], 1);  // the next set-up tries full screen again
}

TEST_F(Display, FirstStartWithoutTheWantedSizeOpensAn800x600Window) {
  // Options[4] 0 marks a first start; with 800x600 not offered it still opens an 800x600 window,
  // and the virtual screen stays 1280 wide.
  PlatSetHeadlessModes({{1024, 768, 32, 60}, {1280, 960, 32, 60}});
  Options[4] = 0;
  Want(800, 600);
  ChangeRes();
  EXPECT_EQ(PlatDisplayWidth(), 800);
  EXPECT_EQ(PlatDisplayHeight(), 600);
  EXPECT_EQ(Options[4], 0);
  EXPECT_EQ(VScrw, 1280);
  EXPECT_TRUE(Logged("\tResolution : 800x600,0"));
}

TEST_F(Display, ASizeThatCannotOpenFallsBackTo800x600) {
  // The 0x0 mode is listed but cannot open, so both the display and the options are set to
  // 800x600.
  PlatSetHeadlessModes({{0, 0, 32, 60}, {1280, 960, 32, 60}});
  Want(0, 0);
  ChangeRes();
  EXPECT_EQ(PlatDisplayWidth(), 800);
  EXPECT_EQ(MyScrw, 800);
  EXPECT_EQ(Options[5], 800);
  EXPECT_EQ(Options[6], 600);
}

TEST_F(Display, CrashMarkerExistsOnlyWhileTheSetUpRuns) {
  // The marker is written again by each set-up and removed at its end, so the counter sees it in
  // the engine test's frames both times.
  WriteAll("crash.dat", "left from a run that was cut off");
  ChangeRes();
  EXPECT_GE(crashMarkerSeen, 46);  // every frame of the engine test
  EXPECT_EQ(PlatFileType("crash.dat"), 0);
  crashMarkerSeen = 0;
  ChangeRes();
  EXPECT_GE(crashMarkerSeen, 46);
  EXPECT_EQ(PlatFileType("crash.dat"), 0);
}

TEST_F(Display, LaterSetUpsReloadMediaButKeepScoresAndOldEffects) {
  // The effect and logo sit in the current folder, the icons in ../Common/.
  WriteAll("007.wav", TinyWav());
  WritePng("../Common/icons.png", 128, 128);
  WritePng("logo.png", 64, 32);
  ChangeRes();
  // Only effect numbers with a file are loaded and logged; slot 50 stays 0.
  EXPECT_TRUE(Logged("\tSFX(7)"));
  EXPECT_FALSE(Logged("\tSFX(50)"));
  EXPECT_NE(sfx[7], 0);
  EXPECT_EQ(sfx[50], 0);
  EXPECT_NE(CommonIcons, 0);
  EXPECT_NE(CommonIconsF, 0);
  EXPECT_EQ(PlatCurrentDir(), tmp->path() + "Files/003/");

  EXPECT_EQ(scoreLoads, 1);
  // Taken after the first set-up, so two more set-ups must free whatever they replace to come back
  // to it.
  const int64_t memory = PlatMemoryInUse();
  const int32_t oldEffect = sfx[7];
  ASSERT_TRUE(PlatDeleteFile("007.wav"));
  ChangeRes();
  ChangeRes();
  EXPECT_EQ(sfx[7], oldEffect);  // its file is gone: the loaded sound stays
  EXPECT_NE(CommonIcons, 0);
  EXPECT_EQ(PlatMemoryInUse(), memory);  // replaced images and fonts were freed
  EXPECT_EQ(scoreLoads, 1);  // the score file is read at the first set-up only
}

namespace {
// Whether the loaded font measures like the file loaded at px pixels.
bool FontIs(int32_t font, const std::string& file, int px) {
  // Measures height and width of one sample string in the given font, then in a freshly loaded
  // copy of the file; a failed load (0) counts as different.
  const std::string sample = "Sheep jump 0123 WM";
  PlatSetFont(font);
  const int h = PlatFontHeight(), w = PlatTextWidth(sample);
  const int direct = PlatLoadFont(file, px);
  PlatSetFont(direct);
  const bool same = direct != 0 && h == PlatFontHeight() && w == PlatTextWidth(sample);
  PlatFreeFont(direct);
  return same;
}
}  // namespace

TEST_F(Display, JinglePlaysAtTheFirstSetUpOnlyEvenAtVolumeZero) {
  // Skipped when the run folder ships no jingle; otherwise it is copied into ../Common/.
  const std::string jingle = RunDir() + "Files/Common/open.ogg";
  if (PlatFileType(jingle) != 1) GTEST_SKIP() << "no open.ogg in the run folder";
  std::filesystem::copy_file(jingle, "../Common/open.ogg");
  // Cleared so a non-zero channel afterwards shows the jingle started.
  Channel[256] = 0;
  Options[12] = 0;  // sound effects at 0: the jingle still starts
  ChangeRes();
  const int32_t first = Channel[256];
  ASSERT_NE(BadgeGet, 0);
  ASSERT_NE(first, 0);
  EXPECT_TRUE(PlatChannelPlaying(first));
  ChangeRes();
  EXPECT_EQ(Channel[256], first);  // no second jingle
}

TEST_F(Display, FontFamilyFactorsAndSizesFollowTheWindowWidth) {
  // Without shipped fonts only the family names and factors are checked.
  const std::string shipped = RunDir() + "Files/Common/";
  const bool haveFonts = PlatFileType(shipped + "November.ttf") == 1;
  for (const char* f : {"SVBasicManual.ttf", "November.ttf", "Blue Highway.ttf",
                        "Acknowledge TT QTM.ttf"}) {
    if (haveFonts) std::filesystem::copy_file(shipped + f, std::string("../Common/") + f);
  }
  // Four widths: 599 and 800 choose SVBasicManual, 850 and 900 November; the factors are 1.5/2.0,
  // 1.2/1.4, 1.2/1.4 and 1.0/1.0.
  PlatSetHeadlessModes({{599, 449, 32, 60}, {800, 600, 32, 60}, {850, 637, 32, 60},
                        {900, 675, 32, 60}});
  struct Size {
    // Read through the pointer after ChangeRes, since set-up fills the slot.
    const int32_t* slot;
    int family;  // 1 main, 2 second, 3 third
    int px;
  };
  struct Case {
    int w, h;
    const char* family;
    float a, b;
    std::vector<Size> sizes;
  } cases[] = {
      {800, 600, "SVBasicManual", 1.2f, 1.4f,
       {{&Font[1], 1, 28}, {&Font[2], 1, 22}, {&Font[5], 2, 115}, {&Fontb[0], 1, 9},
        {&Font[10], 3, 112}, {&Fontb[28], 3, 115}}},
      {850, 637, "November", 1.2f, 1.4f, {{&Font[1], 1, 28}, {&Font[13], 3, 20}}},
      {900, 675, "November", 1.0f, 1.0f,
       {{&Font[1], 1, 24}, {&Font[2], 1, 16}, {&Fontb[14], 2, 32}, {&Font[11], 3, 96}}},
      {599, 449, "SVBasicManual", 1.5f, 2.0f,
       {{&Font[2], 1, 32}, {&Font[9], 1, 21}, {&Font[12], 3, 32}, {&Fontb[8], 1, 144}}},
  };
  for (const Case& c : cases) {
    Want(c.w, c.h);
    ChangeRes();
    EXPECT_EQ(MainFont, c.family) << c.w;
    EXPECT_EQ(SubFont, "Blue Highway");
    EXPECT_EQ(faf, c.a) << c.w;
    EXPECT_EQ(fbf, c.b) << c.w;
    if (!haveFonts) continue;
    for (const Size& s : c.sizes) {
      // The main family's file is found in ../Common/ by MainFont's name; the other two files are
      // fixed.
      const std::string file = s.family == 1   ? MainFont + ".ttf"
                               : s.family == 2 ? "../Common/Blue Highway.ttf"
                                               : "../Common/Acknowledge TT QTM.ttf";
      EXPECT_TRUE(FontIs(*s.slot, s.family == 1 ? "../Common/" + file : file, s.px))
          << c.w << " wide: font slot of " << s.px << " px";
    }
  }
  // These slots stay 0 after the last case.
  EXPECT_EQ(Fontb[9], 0);
  EXPECT_EQ(Fontb[29], 0);
  // Skipping at the end lets the checks above run first; a failure already recorded still fails
  // the test.
  if (!haveFonts) GTEST_SKIP() << "no fonts in the run folder: sizes not checked";
}
