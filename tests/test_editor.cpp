// The level editor, driven headless frame by frame with scripted keys and
// mouse buttons over a fixture pack: the cell operations, every edit's
// effect on levdat, the working copy and the decoded Grid, the latches, the
// hover zones on the three virtual screens, the comma copy, the level-step
// buttons, the test-walk wrap with its sounds and the save key.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/keptfiles.h"
#include "framework/sound.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "game/editor.h"
#include "game/game.h"
#include "game/level.h"
#include "game/packs.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/input.h"
#include "support/screen.h"
#include "support/testutil.h"

namespace {

constexpr int Keypad1 = 97, Keypad2 = 98, Keypad3 = 99, Keypad4 = 100, Keypad6 = 102,
              Keypad8 = 104, KeypadPlus = 107, KeypadMinus = 109;

// A level line as the pack writer builds it.
std::string LevelLine(int k, const std::string& text) {
  return "                case " + std::to_string(k) + ": strcpy(LevDat,\"" + text + "\"); break;";
}

// A pack of 20 worlds, empty levels unless given; `missing` levels have no
// line at all.
std::string MakePack(const std::map<int, std::string>& levels, const std::vector<int>& missing = {}) {
  std::string out = "My own levels\r\n";
  for (int g = 1; g <= 20; g++) {
    out += "        if (grp==" + std::to_string(g) + ") {\r\n";
    for (int k = 1; k <= 5; k++) {
      const int L = 5 * g - 5 + k;
      bool skip = false;
      for (int m : missing) skip = skip || m == L;
      if (skip) continue;
      auto it = levels.find(L);
      out += LevelLine(k, it == levels.end() ? "" : it->second) + "\r\n";
    }
    out += "        }\r\n";
  }
  return out;
}

// A level text of cells 0 to 24 from a map of cell -> four characters.
std::string Cells(const std::map<int, std::string>& cells) {
  std::string text(100, ' ');
  for (const auto& c : cells) text.replace(4 * c.first, 4, c.second);
  return text;
}

// The stored form of a text: its first 101 characters, filled with blanks.
std::string Stored(const std::string& text) {
  std::string s = text.substr(0, 101);
  s.resize(101, ' ');
  return s;
}

class Editor : public ::testing::Test {
 protected:
  void SetUp() override {
    SetControlAndSettingsDefaults();
    PlatInputReset();
    PlatFakeClockSet(100000);
    PlatAudioReset(PlatAudioSystem{});
    ASSERT_TRUE(PlatSetAudioDriver(PlatMixerName));
    LChan = 20;
    for (int32_t& c : Channel) c = 0;
    for (int32_t& s : sfx) s = 0;
    // Each sound its own length, so a render tells which one played.
    sfx[49] = Tone(1000);
    sfx[50] = Tone(3000);
    sfx[99] = Tone(2000);
    PlatMakeDir("Levels");
    ASSERT_TRUE(MakeGameFolders());
    WriteAll("blank.txt", MakePack({}));
    VScrw = 1280;
    VScrh = 960;
    DrawMax[1] = 1000;
    GameMode = 0;
    upto = 20;
    InGame = 1;
    comments.clear();
    ForgetKeptFiles();
    mx = my = 0;
  }
  void TearDown() override {
    PlatInputReset();
    PlatAudioReset(PlatAudioSystem{});
    InGame = 0;
    GameMode = 1;
  }
  static int Tone(int frames) {
    return PlatSoundFromPCM(std::vector<int16_t>(frames, 8000), 1, PLAT_MIX_RATE);
  }
  // Opens the editor on the player's pack at the first level of a world; the
  // first frame lets the starting mouse latch go.
  void Open(const std::string& pack, int32_t world = 1) {
    WriteAll(PlayerPack(), pack);
    GameLevel = world;
    ASSERT_EQ(GameSetup(), 0);
    Frame();
  }
  static std::string PlayerPack() { return "../../Levels/My Levels.txt"; }
  static std::string Working() { return ReadAll("../../Levels/WIP.txt"); }
  // The text the working copy stores for a level.
  static std::string WorkingLevel(int32_t L) { return ScanLevel(Working(), L); }
  // One editor frame up to the end-of-frame service, with the pointer where
  // that service would have left it.
  static void Frame() { GameFrameBody(); }
  static void Point(int x, int y) {
    mx = x;
    my = y;
  }
  static void PointAtCell(int n) { Point(CellX(n), 100); }
  // A key held through one frame and let go through the next.
  static void Press(int code) {
    PlatScriptKey(code, true);
    Frame();
    PlatScriptKey(code, false);
    Frame();
  }
  static void Click(int button) {
    PlatScriptMouseButton(button, true);
    Frame();
    PlatScriptMouseButton(button, false);
    Frame();
  }
  // Lets every sound end, runs the action and returns how many output frames
  // the sound it started played (0 when none).
  static int PlayedLength(const std::function<void()>& action) {
    MixRender(20000);
    action();
    return Audible(MixRender(20000));
  }
  ScopedTempDir dir;
};

}  // namespace

TEST(EditorCells, KindStepsRunThroughEveryKindWithItsStartingCell) {
  const std::vector<std::string> up = {
      "1340", "2340", "3340", "4340", "5340", "6340", "7340", "8340", "9207", "A308", "B200", "C300",
      "D306", "E306", "F300", "G160", "H160", "I300", "J340", "K340", "L340", "M308", "N000", "    "};
  levdat = std::string(117, ' ');
  levdat.replace(4, 4, "7777");
  for (const std::string& cell : up) {
    Shift(1, 1);
    EXPECT_EQ(levdat.substr(0, 4), cell);
  }
  levdat.replace(0, 4, "N000");
  for (auto it = up.rbegin() + 2; it != up.rend(); ++it) {
    Shift(1, -1);
    EXPECT_EQ(levdat.substr(0, 4), *it);
  }
  Shift(1, -1);
  EXPECT_EQ(levdat.substr(0, 4), "    ");
  EXPECT_EQ(levdat.size(), 117u);
  EXPECT_EQ(levdat.substr(4, 4), "7777");

  struct Case {
    std::string from;
    int step;
    std::string to;
  } cases[] = {{"0999", 1, "1340"}, {"0999", -1, "    "}, {"$999", 1, "    "},
               {" 999", -1, "    "}, {"Z999", -1, "    "}, {"J123", -1, "I300"}};
  for (const Case& c : cases) {
    levdat = c.from + std::string(113, ' ');
    Shift(1, c.step);
    EXPECT_EQ(levdat.substr(0, 4), c.to) << c.from << " " << c.step;
  }
}

TEST(EditorCells, ParameterStepsStayPrintable) {
  struct Case {
    char from;
    int step;
    char to;
  } cases[] = {{' ', 1, '0'}, {' ', -1, '0'}, {'0', -1, '0'}, {'0', 1, '1'},  {'9', 1, ':'},
               {':', -1, '9'}, {'}', 1, '~'}, {'~', 1, '~'},  {'~', -1, '}'}, {'\xC8', -1, '~'}};
  for (const Case& c : cases) {
    for (int pos : {2, 3, 4, 98, 99, 100}) {
      levdat = std::string(104, 'x');
      levdat[pos - 1] = c.from;
      Shift(pos, c.step);
      std::string want(104, 'x');
      want[pos - 1] = c.to;
      EXPECT_EQ(levdat, want) << "'" << c.from << "' " << c.step << " at " << pos;
    }
  }
  // Stepped up from any start, a character never becomes a double quote, a
  // line end or a byte above "~".
  levdat = std::string(104, ' ');
  for (int i = 0; i < 300; i++) Shift(2, 1);
  EXPECT_EQ(levdat[1], '~');
}

TEST(EditorCells, SwapExchangesTwoCellsAndWrapsAtTheEnds) {
  std::string text;
  for (int c = 0; c < 29; c++) text += std::string(1, static_cast<char>('A' + c % 26)) + "123";
  struct Case {
    int a, b, x, y;  // the call, and the cells it exchanges
  } cases[] = {{5, 4, 5, 4}, {5, 6, 5, 6}, {0, -1, 0, 24}, {24, 25, 24, 0}};
  for (const Case& c : cases) {
    levdat = text;
    Swap(c.a, c.b);
    std::string want = text.substr(0, 108);
    want.replace(4 * c.x, 4, text.substr(4 * c.y, 4));
    want.replace(4 * c.y, 4, text.substr(4 * c.x, 4));
    EXPECT_EQ(levdat, want) << c.a << " " << c.b;
    Swap(c.a, c.b);
    EXPECT_EQ(levdat, text.substr(0, 108));
  }
  levdat = std::string(104, ' ');
  levdat.replace(0, 4, "1340");
  Swap(0, 1);
  EXPECT_EQ(levdat, "    1340" + std::string(96, ' '));
  // A cell exchanged with itself leaves the text whole, its length included.
  levdat = text;
  Swap(3, 3);
  EXPECT_EQ(levdat, text);
  Swap(-1, 24);
  EXPECT_EQ(levdat, text);
}

TEST_F(Editor, KeypadEditsChangeTheHoveredCellStoreAndDecodeIt) {
  const std::string level1 = Cells({{4, "2345"}, {5, "3456"}, {6, "A123"}});
  struct Case {
    int key;
    std::string cells456;
  } cases[] = {{Keypad4, "34562345A123"}, {Keypad6, "2345A1233456"}, {Keypad8, "23453466A123"},
               {Keypad2, "23453446A123"}, {KeypadPlus, "23453556A123"},
               {KeypadMinus, "23453356A123"}, {Keypad3, "23453457A123"}, {Keypad1, "23453455A123"}};
  for (const Case& c : cases) {
    Open(MakePack({{1, level1}, {2, "9999"}}));
    PointAtCell(5);
    PlatScriptKey(c.key, true);
    Frame();
    const std::string want = level1.substr(0, 16) + c.cells456 + level1.substr(28);
    EXPECT_EQ(levdat.substr(0, 100), want) << c.key;
    EXPECT_EQ(WorkingLevel(1), Stored(want)) << c.key;
    EXPECT_EQ(WorkingLevel(2), "9999");
    EXPECT_EQ(ReadAll(PlayerPack()), MakePack({{1, level1}, {2, "9999"}})) << "only S saves";
    // Decoded: cell n lies in column n + 3.
    for (int n = 4; n <= 6; n++) {
      const std::string cell = want.substr(4 * n, 4);
      const int kind = cell[0] > 64 ? cell[0] - 55 : cell[0] - 48;
      EXPECT_EQ(GridAt(n + 3, GKind), kind) << c.key << " cell " << n;
      EXPECT_EQ(GridAt(n + 3, GSpeed), cell[1] - 48) << c.key << " cell " << n;
      EXPECT_EQ(GridAt(n + 3, GLength), 16 * (cell[2] - 48)) << c.key << " cell " << n;
      EXPECT_EQ(GridAt(n + 3, GPhase), (kind == 12 ? 6 : 45) * (cell[3] - 48)) << c.key;
    }
    PlatScriptKey(c.key, false);
    Frame();
  }
}

TEST_F(Editor, MouseStepsTheKindOnTheColumnAndEachRowOnItsBox) {
  Open(MakePack({{1, Cells({{2, "I300"}, {3, "3975"}})}}));
  struct Case {
    int cell, row, button;  // row -1: the column above the rows
    std::string cell2, cell3;
  } cases[] = {
      {2, -1, 2, "H160", "3975"}, {3, -1, 1, "H160", "4340"}, {3, 0, 2, "H160", "3340"},
      {3, 1, 1, "H160", "3440"},  {3, 2, 2, "H160", "3430"},  {3, 3, 1, "H160", "3431"},
      {3, 1, 2, "H160", "3331"},  {2, 0, 1, "I300", "3331"},
  };
  for (const Case& c : cases) {
    if (c.row < 0) {
      PointAtCell(c.cell);
    } else {
      Point(CellX(c.cell), RowY(c.row));
    }
    Click(c.button);
    const std::string want = Cells({{2, c.cell2}, {3, c.cell3}});
    EXPECT_EQ(levdat.substr(0, 100), want) << c.cell << " row " << c.row;
    EXPECT_EQ(WorkingLevel(1), Stored(want));
    EXPECT_EQ(GridAt(6, GKind), c.cell3[0] - 48);
    EXPECT_EQ(GridAt(6, GSpeed), c.cell3[1] - 48);
  }
  // An empty cell's value rows take a "0" and still show nothing.
  Point(CellX(7), RowY(2));
  Click(1);
  EXPECT_EQ(levdat.substr(28, 4), "  0 ");
  EXPECT_EQ(GridAt(10, GKind), 0);
}

TEST_F(Editor, EachPressActsOnceThroughTheLatches) {
  Open(MakePack({{1, Cells({{0, "1340"}})}}));
  PointAtCell(0);
  // Held for many frames: one step.
  PlatScriptKey(Keypad8, true);
  for (int i = 0; i < 10; i++) Frame();
  EXPECT_EQ(levdat[2], '5');
  // Another latched key pressed meanwhile does nothing; letting go of one
  // while the other stays down frees nothing.
  PlatScriptKey(Keypad3, true);
  Frame();
  PlatScriptKey(Keypad8, false);
  Frame();
  EXPECT_EQ(levdat.substr(0, 4), "1350");
  EXPECT_EQ(keylatch, 1);
  PlatScriptKey(Keypad3, false);
  Frame();
  EXPECT_EQ(keylatch, 0);
  Press(Keypad8);
  EXPECT_EQ(levdat[2], '6');
  // Two keys going down together: the first in the order acts alone.
  PlatScriptKey(KeypadPlus, true);
  PlatScriptKey(Keypad3, true);
  Frame();
  PlatScriptKey(KeypadPlus, false);
  PlatScriptKey(Keypad3, false);
  Frame();
  EXPECT_EQ(levdat.substr(0, 4), "1460");
  // A key held over no column acts once the pointer reaches one.
  Point(CellX(0) + 15, 100);
  PlatScriptKey(Keypad8, true);
  Frame();
  EXPECT_EQ(levdat[2], '6');
  EXPECT_EQ(keylatch, 0);
  PointAtCell(0);
  Frame();
  Frame();
  EXPECT_EQ(levdat[2], '7');
  PlatScriptKey(Keypad8, false);
  Frame();

  // A mouse button held steps once; the other button pressed meanwhile does
  // nothing, and letting go of one of them frees nothing.
  PlatScriptMouseButton(1, true);
  for (int i = 0; i < 5; i++) Frame();
  EXPECT_EQ(levdat.substr(0, 4), "2340");
  PlatScriptMouseButton(2, true);
  Frame();
  PlatScriptMouseButton(1, false);
  Frame();
  EXPECT_EQ(levdat.substr(0, 4), "2340");
  PlatScriptMouseButton(2, false);
  Frame();
  Click(2);
  EXPECT_EQ(levdat.substr(0, 4), "1340");
}

TEST_F(Editor, AButtonHeldWhenTheEditorOpensActsOnlyAfterRelease) {
  WriteAll(PlayerPack(), MakePack({}));
  GameLevel = 1;
  PlatScriptMouseButton(1, true);
  ASSERT_EQ(GameSetup(), 0);
  PointAtCell(0);
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(levdat.substr(0, 4), "    ");
  PlatScriptMouseButton(1, false);
  Frame();
  Click(1);
  EXPECT_EQ(levdat.substr(0, 4), "1340");
}

TEST_F(Editor, HoverZonesOnTheThreeVirtualScreens) {
  struct Screen {
    int w, h;
  } screens[] = {{1280, 960}, {1600, 900}, {1440, 900}};
  for (const Screen& s : screens) {
    VScrw = s.w;
    VScrh = s.h;
    const int half = s.w / 2, bottom = s.h / 2 + 253;
    struct Spot {
      int x, y, cell;  // -1: no cell
    } spots[] = {
        {half - 400, 100, -1},     {half - 399, 100, 0},      {half - 370, 100, 0},
        {half - 369, 100, -1},     {half - 368, 100, -1},     {half - 367, 100, 1},
        {half + 398, 100, 24},     {half + 399, 100, -1},     {half - 384, 0, -1},
        {half - 384, 1, 0},        {half - 384, bottom, 0},   {half - 384, bottom + 1, -1},
        {half + 384 - 14, 500, 24}, {half + 384 + 15, 500, -1},
    };
    for (const Spot& p : spots) {
      Open(MakePack({}));
      Point(p.x, p.y);
      Press(Keypad8);
      std::string want(100, ' ');
      if (p.cell >= 0) want[4 * p.cell + 2] = '0';
      EXPECT_EQ(levdat.substr(0, 100), want) << s.w << " at " << p.x << "," << p.y;
    }
    // The row boxes: 28 x 28 about each row's centre, edges excluded.
    const int x = CellX(10);
    for (int r = 0; r < 4; r++) {
      EXPECT_EQ(RowY(r), s.h / 2 + 270 + 32 * r);
      for (int dy : {-14, -13, 13, 14}) {
        for (int dx : {-14, -13, 13, 14}) {
          Open(MakePack({{1, Cells({{10, "1340"}})}}));
          Point(x + dx, RowY(r) + dy);
          Click(2);
          const bool inside = dx > -14 && dx < 14 && dy > -14 && dy < 14;
          const std::string want = !inside ? "1340" : r == 0 ? "    " : r == 1 ? "1240"
                                   : r == 2 ? "1330" : "1340";
          EXPECT_EQ(levdat.substr(40, 4), want) << s.w << " row " << r << " " << dx << "," << dy;
        }
      }
    }
  }
}

TEST_F(Editor, CommaCopiesThePreviousLevelOverTheCurrentOne) {
  const std::string long5 = std::string(101, '1') + "TAIL";
  Open(MakePack({{5, long5}, {6, "7777"}, {10, "2340"}}), 2);
  ASSERT_EQ(level, 6);
  PlatScriptKey(188, true);
  Frame();
  EXPECT_EQ(level, 6);
  EXPECT_EQ(WorkingLevel(6), long5.substr(0, 101));
  EXPECT_EQ(levdat.substr(0, 101), long5.substr(0, 101));
  EXPECT_EQ(reload, 0);
  // Held on, it stores the same again.
  for (int i = 0; i < 3; i++) Frame();
  PlatScriptKey(188, false);
  Frame();
  EXPECT_EQ(WorkingLevel(6), long5.substr(0, 101));
  EXPECT_EQ(GridAt(3, GKind), 1);
  // A short previous level is filled with blanks; at level 1 nothing copies.
  level = 11;
  reload = 1;
  Frame();
  Press(188);
  EXPECT_EQ(WorkingLevel(11), Stored("2340"));
  Open(MakePack({{1, "3340"}}));
  Press(188);
  EXPECT_EQ(WorkingLevel(1), "3340");
  EXPECT_EQ(ReadAll(PlayerPack()), MakePack({{1, "3340"}}));
}

TEST_F(Editor, LevelStepButtonsSaveStepAndHoldTheBounds) {
  struct Case {
    int x, y, from, to;  // to 0: the click misses every button
  } cases[] = {
      {110, 25, 12, 7},  {160, 25, 12, 11}, {110, 115, 12, 17}, {160, 115, 12, 13},
      {110, 25, 3, 1},   {160, 25, 1, 1},   {110, 115, 98, 100}, {160, 115, 100, 100},
      {91, 1, 12, 7},    {129, 49, 12, 7},  {141, 91, 12, 13},  {179, 139, 12, 13},
      {90, 25, 12, 0},   {130, 25, 12, 0},  {110, 0, 12, 0},    {110, 50, 12, 0},
      {135, 25, 12, 0},  {110, 70, 12, 0},  {140, 115, 12, 0},  {110, 140, 12, 0},
  };
  for (const Case& c : cases) {
    Open(MakePack({{c.from, "5340"}}), (c.from + 4) / 5);
    level = c.from;
    reload = 1;
    Frame();
    // The level left is stored as it stands, unsaved changes included.
    levdat.replace(0, 4, "6340");
    Point(c.x, c.y);
    const int played = PlayedLength([] { Click(1); });
    if (c.to == 0) {
      EXPECT_EQ(level, c.from) << c.x << "," << c.y;
      EXPECT_EQ(played, 0);
      EXPECT_EQ(WorkingLevel(c.from), "5340");
      continue;
    }
    EXPECT_EQ(level, c.to) << c.x << "," << c.y << " from " << c.from;
    EXPECT_EQ(played, 2000) << "the click sound";
    EXPECT_EQ(WorkingLevel(c.from), Stored("6340"));
    EXPECT_EQ(levdat.substr(0, 4), c.to == c.from ? "6340" : "    ");
    EXPECT_EQ(px, 472.0f);
  }
}

TEST_F(Editor, TestWalkWrapsAtTheLeftEdgeWithItsSound) {
  struct Case {
    int level;
    float x;
    int sound;  // frames of the sound played; 0 none
  } cases[] = {{1, 1.9f, 3000}, {5, 0.0f, 3000},   {95, -0.5f, 3000}, {10, 1.0f, 1000},
               {100, 1.9f, 1000}, {7, 2.0f, 0}};
  for (const Case& c : cases) {
    // Kind "0" makes no obstacle, so nothing hits the sheep.
    Open(MakePack({{c.level, "0340"}}), (c.level + 4) / 5);
    level = c.level;
    reload = 1;
    Frame();
    levdat.replace(0, 4, "0550");  // not stored: the restart reads the pack
    walklatch = 0;
    px = c.x;
    EXPECT_EQ(PlayedLength([] { Frame(); }), c.sound) << c.level;
    if (c.sound == 0) {
      EXPECT_EQ(px, c.x);
      EXPECT_EQ(walklatch, 0);
      continue;
    }
    EXPECT_EQ(px, 472.0f);
    EXPECT_EQ(walklatch, 1);
    EXPECT_EQ(reload, 0);
    EXPECT_EQ(levdat.substr(0, 4), "0340") << "the level restarts as stored";
    EXPECT_EQ(level, c.level);
  }
  // Walking from the start with the Left arrow held wraps after 189 steps,
  // and the walk then waits for the arrow to be let go.
  Open(MakePack({}));
  PlatScriptKey(37, true);
  int steps = 0;
  while (walklatch == 0 && steps < 400) {
    Frame();
    steps++;
  }
  EXPECT_EQ(steps, 189);
  Frame();
  EXPECT_EQ(px, 472.0f);
  PlatScriptKey(37, false);
  Frame();
  EXPECT_EQ(walklatch, 0);
}

TEST_F(Editor, SaveKeyWritesThePlayerPackByteForByte) {
  const std::string pack = MakePack({{1, "1340"}, {2, "2340"}});
  Open(pack);
  PointAtCell(1);
  Click(1);
  // A press of S while the same cell is edited again: the save stores the
  // level as it stood at the frame's start, the new edit reaches the working
  // copy at the frame's end.
  PlatScriptKeyTap(83);
  Press(KeypadPlus);
  const std::string saved = MakePack({{1, Stored("13401340")}, {2, "2340"}});
  EXPECT_EQ(ReadAll(PlayerPack()), saved);
  EXPECT_EQ(WorkingLevel(1), Stored("13401440"));
  // Held S saves once; a new press saves again.
  PlatScriptKey(83, true);
  for (int i = 0; i < 3; i++) Frame();
  PlatScriptKey(83, false);
  Frame();
  const std::string saved2 = MakePack({{1, Stored("13401440")}, {2, "2340"}});
  EXPECT_EQ(ReadAll(PlayerPack()), saved2);
  Press(KeypadPlus);
  for (int i = 0; i < 3; i++) Frame();
  EXPECT_EQ(ReadAll(PlayerPack()), saved2);
  PlatScriptKeyTap(83);
  Frame();
  EXPECT_EQ(ReadAll(PlayerPack()), MakePack({{1, Stored("13401540")}, {2, "2340"}}));

  // In play S changes no file, then or later.
  WriteAll("../../Levels/Pelmora.txt", pack);
  GameMode = 1;
  GameLevel = 1;
  ASSERT_EQ(GameSetup(), 0);
  PlatScriptKeyTap(83);
  Frame();
  EXPECT_EQ(ReadAll(PlayerPack()), MakePack({{1, Stored("13401540")}, {2, "2340"}}));
}

TEST_F(Editor, SpaceMakesOneRandomLevelPerPress) {
  Open(MakePack({{1, Cells({{0, "9999"}})}, {2, "2340"}}));
  PointAtCell(0);
  PlatScriptKey(32, true);
  Frame();
  // Stored, then stored again and decoded at the frame's end; shown as made.
  const std::string made = levdat;
  EXPECT_EQ(made.size(), 104u);
  EXPECT_NE(made.substr(0, 4), "9999");
  EXPECT_EQ(WorkingLevel(1), made.substr(0, 101));
  EXPECT_EQ(WorkingLevel(2), "2340");
  for (int n = 0; n <= 25; n++) {
    const unsigned char k = made[4 * n];
    EXPECT_EQ(GridAt(n + 3, GKind), k <= 36 ? 0 : k > 64 ? k - 55 : k - 48) << n;
  }
  // Held: nothing more; and the keypad keys of the hovered cell are latched.
  PlatScriptKey(Keypad8, true);
  for (int i = 0; i < 4; i++) Frame();
  EXPECT_EQ(levdat, made);
  PlatScriptKey(32, false);
  PlatScriptKey(Keypad8, false);
  Frame();
  // A new press makes a new level, even on a clock that stands still.
  Press(32);
  EXPECT_NE(levdat, made);
  EXPECT_EQ(WorkingLevel(1), levdat.substr(0, 101));
  EXPECT_EQ(ReadAll(PlayerPack()), MakePack({{1, Cells({{0, "9999"}})}, {2, "2340"}})) << "only S saves";
}

TEST_F(Editor, ChordsRemakeTheWorldOrThePackInEveryFrameHeld) {
  struct Case {
    std::vector<int> keys;
    int32_t world, first, last;
  } cases[] = {{{74, 80}, 3, 11, 15}, {{87, 71}, 12, 1, 100}, {{74, 80, 87, 71}, 20, 96, 100}};
  for (const Case& c : cases) {
    Open(MakePack({{2, "2340"}, {57, "7777"}, {99, "9999"}}), c.world);
    for (int k : c.keys) PlatScriptKey(k, true);
    Frame();
    const std::string once = Working();
    Frame();
    EXPECT_NE(Working(), once) << c.world << ": made again while held";
    for (int k : c.keys) PlatScriptKey(k, false);
    Frame();
    EXPECT_EQ(level, c.first);
    EXPECT_EQ(levdat.size(), 117u) << "the range's first level, read back from the pack";
    EXPECT_EQ(levdat.substr(0, 101), WorkingLevel(c.first));
    for (int L : {2, 57, 99}) {
      const bool made = L >= c.first && L <= c.last;
      EXPECT_EQ(WorkingLevel(L) == ScanLevel(MakePack({{2, "2340"}, {57, "7777"}, {99, "9999"}}), L), !made)
          << c.world << " level " << L;
    }
  }
}

TEST_F(Editor, RHeldRerollsTheHoveredCellInEveryFrame) {
  const std::string level1 = Cells({{4, "9999"}, {5, "9999"}, {6, "9999"}});
  Open(MakePack({{1, level1}}));
  PointAtCell(5);
  PlatScriptKey(RandomCellKey, true);
  std::vector<std::string> cells;
  for (int i = 0; i < 4; i++) {
    PlatFakeClockAdvance(1);
    Frame();
    cells.push_back(levdat.substr(20, 4));
    EXPECT_EQ(levdat.substr(16, 4), "9999");
    EXPECT_EQ(levdat.substr(24, 4), "9999");
    EXPECT_NE(cells.back(), "9999");
    EXPECT_EQ(WorkingLevel(1), Stored(levdat));
    EXPECT_EQ(keylatch, 0) << "R takes no latch";
  }
  EXPECT_NE(cells[0], cells[1]);
  PlatScriptKey(RandomCellKey, false);
  // Over no column R does nothing.
  Point(CellX(5) + 15, 100);
  const std::string before = levdat;
  PlatScriptKey(RandomCellKey, true);
  Frame();
  EXPECT_EQ(levdat, before);
}

// Edits saved into a working copy on a full disk (R held: a save in every
// frame) say so once in the feed, not in every frame; the edit stays on
// screen, and the first save after the disk has room again stores it.
TEST_F(Editor, EditsThatCannotBeSavedSaySoOnce) {
  Open(MakePack({{1, "9999"}}));
  PointAtCell(0);
  PlatInjectFileFault(PLAT_FAULT_DISK_FULL, "WIP");
  PlatScriptKey(RandomCellKey, true);
  for (int i = 0; i < 5; i++) {
    PlatFakeClockAdvance(1);
    Frame();
  }
  EXPECT_EQ(FeedTexts(), std::vector<std::string>{"WIP.txt could not be saved"});
  EXPECT_EQ(WorkingLevel(1), "9999");
  PlatInjectFileFault(PLAT_FAULT_NONE);
  PlatFakeClockAdvance(1);
  Frame();
  EXPECT_EQ(WorkingLevel(1), Stored(levdat));
  PlatScriptKey(RandomCellKey, false);
  EXPECT_EQ(FeedTexts().size(), 1u);
}

TEST_F(Editor, ALevelWithoutALineIsReportedNotDroppedSilently) {
  DebugOpen("../Debug.txt");
  Open(MakePack({}, {2}));
  Point(160, 115);
  Click(1);
  ASSERT_EQ(level, 2);
  PointAtCell(0);
  Click(1);
  Click(1);
  const std::vector<std::string> want = {"Level 2 has no line in WIP: not saved"};
  EXPECT_EQ(FeedTexts(), want);
  DebugClose();
  EXPECT_NE(ReadAll("../Debug.txt").find("Level 2 has no line in WIP"), std::string::npos);
  EXPECT_EQ(Working(), MakePack({{1, std::string(101, ' ')}}, {2}));
  // The next editor run reports it again.
  Open(MakePack({}, {1}));
  PointAtCell(0);
  Click(1);
  EXPECT_EQ(FeedTexts().size(), 2u);
}

TEST_F(Editor, PanelShowsHeaderLabelsValuesAndHover) {
  ASSERT_TRUE(OpenTestScreen(1280, 960));
  Open(MakePack({{1, Cells({{0, "3456"}})}}));
  auto count = [](int x0, int y0, int w, int h, const std::function<bool(Rgb)>& test) {
    const int pm = PlatGrabPixmap(x0, y0, w, h);
    int n = 0;
    for (int y = 0; y < h; y++) {
      for (int x = 0; x < w; x++) {
        const uint32_t c = PlatReadPixel(pm, x, y);
        n += test({static_cast<int>((c >> 16) & 255), static_cast<int>((c >> 8) & 255),
                   static_cast<int>(c & 255)}) ? 1 : 0;
      }
    }
    PlatFreePixmap(pm);
    return n;
  };
  auto white = [](Rgb c) { return c.r > 200 && c.g > 200 && c.b > 200; };
  auto hover = [](Rgb c) { return c.r > 80 && c.r < 120 && c.g > 160 && c.g < 200 && c.b > 235; };
  // The pointer on the "+1" button: its label in the hover colour, the others white.
  Point(160, 115);
  Frame();
  EXPECT_GT(count(150, 100, 30, 40, hover), 0);
  EXPECT_EQ(count(150, 100, 30, 40, white), 0);
  EXPECT_GT(count(100, 10, 30, 40, white), 0);
  EXPECT_GT(count(10, 50, 200, 30, white), 10) << "the header";
  EXPECT_GT(count(10, 735, 120, 125, white), 10) << "the row captions";
  // Cell 0's rows: white, and its speed value in the hover colour under the pointer.
  const int x = CellX(0);
  EXPECT_GT(count(x - 14, RowY(0) - 14, 28, 28, white), 0);
  Point(x, RowY(1));
  Frame();
  EXPECT_GT(count(x - 14, RowY(1) - 14, 28, 28, hover), 0);
  EXPECT_GT(count(x - 14, RowY(2) - 14, 28, 28, white), 0);
  EXPECT_EQ(count(x + 18, RowY(1) - 14, 28, 28, white), 0) << "cell 1 is empty";

  // Over the black field (no backdrop loaded): the guide lines, white at 0.1
  // with a black line beside them, the seven shaded strips, white at 0.05,
  // and the dark blue bar over the column under the pointer.
  PointAtCell(3);
  Frame();
  auto grey = [](Rgb c) { return c.r; };
  EXPECT_NEAR(grey(ScreenRgb(240, 100)), 25, 2);
  EXPECT_EQ(grey(ScreenRgb(241, 100)), 0);
  EXPECT_EQ(grey(ScreenRgb(250, 100)), 0);
  EXPECT_NEAR(grey(ScreenRgb(1040, 500)), 25, 2);
  EXPECT_EQ(grey(ScreenRgb(1050, 500)), 0);
  for (int strip : {2, 5, 8, 12, 16, 19, 22}) {
    EXPECT_NEAR(grey(ScreenRgb(250 + 32 * strip, 300)), 13, 2) << strip;
    EXPECT_EQ(grey(ScreenRgb(250 + 32 * (strip + 1), 300)), 0) << strip;
  }
  const Rgb bar = ScreenRgb(CellX(3), 100);
  EXPECT_EQ(bar.r + bar.g, 0);
  EXPECT_NEAR(bar.b, 8, 2);
  EXPECT_EQ(ScreenRgb(CellX(4), 100).b, 0);
  PlatCloseDisplay();
}

// A save of the player's pack that fails says so in the feed, whichever step
// failed, once per file however often S is pressed: something the save
// cannot replace stands where the pack goes (the edit stays in the working
// copy), or the working copy cannot be read, as when the drive it is on is
// gone (the edit's store into it fails first). The pack stays as it was.
TEST_F(Editor, AFailedSaveIsReportedAndThePackKept) {
  struct Case {
    const char* what;
    std::function<void()> fault;
    std::vector<std::string> feed;
    std::string working;  // level 1 in the working copy afterwards
  } cases[] = {
      {"the working copy unreadable", [] { PlatInjectFileFault(PLAT_FAULT_UNREADABLE, "WIP.txt"); },
       {"WIP.txt could not be saved", "My Levels.txt could not be saved"},
       "1340"},
      {"a folder in place of the pack",
       [] {
         PlatDeleteFile(PlayerPack());
         ASSERT_TRUE(PlatMakeDir(PlayerPack()));
       },
       {"My Levels.txt could not be saved"},
       Stored("13401340")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ForgetKeptFiles();
    Open(MakePack({{1, "1340"}}));
    c.fault();
    const int type = PlatFileType(PlayerPack());
    const std::string pack = ReadAll(PlayerPack());
    PointAtCell(1);
    Click(1);
    for (int i = 0; i < 2; i++) Press(SaveKey);
    EXPECT_EQ(FeedTexts(), c.feed);
    EXPECT_EQ(PlatFileType(PlayerPack()), type);
    EXPECT_EQ(ReadAll(PlayerPack()), pack);
    PlatInjectFileFault(PLAT_FAULT_NONE);
    EXPECT_EQ(WorkingLevel(1), c.working);
    comments.clear();
  }
}

// A pack whose lines end in CR alone reads as one line holding every level,
// which a level save would replace with one level's line. No way the editor
// writes (an edit and S, an edit and the exit's save, the generator's level,
// world and pack) changes it, its working copy or the scratch copy; the feed
// and the log say why once, naming it. The same pack with LF line ends takes
// every write, and so does one with CR LF ends whatever its free lines hold
// (lines no level save replaces: before the first group line, in a group no
// level belongs to, with no level marker 1 to 5); each write changes the
// lines of the levels it makes and no other byte.
TEST_F(Editor, APackWhoseLinesEndInCrAloneIsNeverWritten) {
  const std::map<int, std::string> levels = {{1, "1340"}, {2, "2340"}, {57, "7777"}};
  const std::string crlf = MakePack(levels);
  std::map<int, std::string> edited = levels;
  edited[1] = Stored("13401340");
  std::string crOnly = crlf, lf = crlf;
  for (size_t at; (at = crOnly.find("\r\n")) != std::string::npos;) crOnly.erase(at + 1, 1);
  for (size_t at; (at = lf.find("\r\n")) != std::string::npos;) lf.erase(at, 1);
  auto chord = [](const std::vector<int>& keys) {
    for (int k : keys) PlatScriptKey(k, true);
    Frame();
    for (int k : keys) PlatScriptKey(k, false);
    Frame();
  };
  auto edit = [] {
    PointAtCell(1);
    Click(1);
  };
  const struct {
    const char* what;
    std::function<void()> write;
    bool savesPack;  // whether the write reaches the player's pack
  } cases[] = {
      {"an edit and S", [&] { edit(); Press(SaveKey); }, true},
      {"an edit and the exit's save", [&] { edit(); Rockerise(PlayerPackName); }, true},
      {"Space", [] { Press(32); }, false},
      {"J with P", [&] { chord({74, 80}); }, false},
      {"W with G", [&] { chord({87, 71}); }, false},
  };
  // Free lines around the levels of a pack with CR LF ends, each holding
  // level markers.
  const struct {
    const char* what;
    std::string head, tail;
  } freeLines[] = {
      {"before the first group line",
       "My notes: case 1 is easy, case 5 is hard\r\n" + LevelLine(1, "mine") + LevelLine(2, "") + "\r\n", ""},
      {"in a group past 20", "",
       "        if (grp==21) {\r\n" + LevelLine(1, "x") + LevelLine(2, "y") + "\r\n" + LevelLine(3, "z") +
           "\r\n        }\r\n"},
      {"in group 0 after a line that sets it", "",
       "(grp==0)\r\n" + LevelLine(1, "") + " and case 2, case 3\r\n(grp==-1) case 4 case 5\r\n"},
      {"\"case \" followed by no digit 1 to 5", "",
       "        if (grp==1) {\r\n// case x, case 0, case 6 to case 9, case (grp==1)\r\n"},
  };
  const std::string scratch = "../../Levels/WIPb.txt";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    PlatDeleteFile(scratch);
    DebugOpen("../Debug.txt");
    comments.clear();
    Open(crOnly);
    const std::string working = Working();
    ASSERT_NE(working.find("7777"), std::string::npos);
    c.write();
    EXPECT_EQ(ReadAll(PlayerPack()), crOnly);
    EXPECT_EQ(Working(), working);
    EXPECT_EQ(PlatFileType(scratch), 0);
    EXPECT_EQ(FeedTexts(), std::vector<std::string>{"Levels/My Levels.txt not saved: its lines run together"});
    DebugClose();
    EXPECT_EQ(LinesWith("../Debug.txt", "My Levels.txt holds a level line run together"), 1);

    comments.clear();
    Open(lf);
    c.write();
    EXPECT_EQ(FeedTexts(), std::vector<std::string>{});
    EXPECT_NE(Working(), crlf) << "the write reaches the working copy";
    EXPECT_EQ(ReadAll(PlayerPack()), c.savesPack ? Working() : lf);

    for (const auto& f : freeLines) {
      SCOPED_TRACE(f.what);
      comments.clear();
      const std::string pack = f.head + crlf + f.tail;
      Open(pack);
      c.write();
      EXPECT_EQ(FeedTexts(), std::vector<std::string>{});
      // Every level line stands where it stood; the edits change level 1's
      // alone.
      std::map<int, std::string> made;
      for (int L = 1; L <= 100; L++) made[L] = WorkingLevel(L);
      EXPECT_NE(Working(), pack) << "the write reaches the working copy";
      EXPECT_EQ(Working(), f.head + MakePack(c.savesPack ? edited : made) + f.tail);
      EXPECT_EQ(ReadAll(PlayerPack()), c.savesPack ? Working() : pack);
    }
  }
}

// The frame's tail reloads before it commits: an edit made in a frame that
// also asks for a reload is dropped, and the level reloaded is stored again
// as it stood. Committing first would write the edit into the pack.
TEST_F(Editor, AReloadInTheSameFrameDropsTheEdit) {
  const std::string level5 = Cells({{0, "1340"}}), level6 = Cells({{0, "7777"}, {5, "2345"}});
  struct Case {
    const char* what;
    int32_t level;
    std::function<void()> reload;  // what asks for the reload in the frame
    int cell;                      // the cell edited (depth + 1) in the same frame
    std::string stored;            // level `level` in the working copy afterwards
  } cases[] = {
      // The sheep reaches the left edge: the same level restarts as stored.
      {"walk wrap", 6, [] { px = 1.0f; }, 5, Stored(level6)},
      // Comma copies level 5 over level 6 and asks for a reload of 6.
      {"comma copy", 6, [] { PlatScriptKey(CopyKey, true); }, 0, Stored(level5)},
  };
  for (const Case& c : cases) {
    Open(MakePack({{5, level5}, {6, level6}}), 2);
    ASSERT_EQ(level, c.level);
    walklatch = 0;
    PointAtCell(c.cell);
    c.reload();
    PlatScriptKey(Keypad8, true);
    Frame();
    PlatScriptKey(Keypad8, false);
    PlatScriptKey(CopyKey, false);
    EXPECT_EQ(WorkingLevel(c.level), c.stored) << c.what;
    EXPECT_EQ(levdat.substr(0, 101), c.stored) << c.what;
    EXPECT_EQ(WorkingLevel(5), level5) << c.what;
    EXPECT_EQ(reload, 0);
    EXPECT_EQ(edited, 0);
    EXPECT_EQ(px, 472.0f);
  }
}

// The header names the level by its world and letter: "World ", the world
// and " -", the letter, at x 10, 100 and 150 on the line at y 50.
TEST_F(Editor, HeaderNamesWorldAndLetter) {
  ASSERT_TRUE(OpenTestScreen(1280, 960));
  struct Case {
    int32_t level;
    std::string world, letter;
  } cases[] = {{1, "1 -", "A"}, {5, "1 -", "E"}, {6, "2 -", "A"}, {96, "20 -", "A"}, {100, "20 -", "E"}};
  for (const Case& c : cases) {
    Open(MakePack({}), (c.level + 4) / 5);
    level = c.level;
    reload = 1;
    Frame();
    RecordTexts(true);
    Frame();
    std::vector<std::string> header;
    std::vector<float> lefts;
    for (const DrawnText& t : DrawnTexts()) {
      const bool white = t.r == 255 && t.g == 255 && t.b == 255;
      if (!white || t.y0 < 45 || t.y0 > 90 || t.x0 > 200) continue;
      header.push_back(t.txt);
      lefts.push_back(t.x0);
    }
    RecordTexts(false);
    const std::vector<std::string> want = {"World ", c.world, c.letter};
    EXPECT_EQ(header, want) << c.level;
    ASSERT_EQ(lefts.size(), 3u);
    for (int i = 0; i < 3; i++) {
      const float x = std::vector<float>{10, 100, 150}[static_cast<size_t>(i)];
      EXPECT_GE(lefts[static_cast<size_t>(i)], x) << c.level << " " << want[static_cast<size_t>(i)];
      EXPECT_LT(lefts[static_cast<size_t>(i)], x + 8) << c.level << " " << want[static_cast<size_t>(i)];
    }
  }
  PlatCloseDisplay();
}
