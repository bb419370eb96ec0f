// Every text of every screen fits its box and keeps clear of its neighbours at
// each window size the game is played in, starting with the default 800 x 600:
// the title (score tab with a full table and its detail box, a 30-character
// name whole in that box, About tab, the feed's notices of starts that
// cannot go ahead), the settings panel (with each row hovered in turn), the
// pause screen, the name entry with a 24-character name, the closing screen,
// a frame of play in every world and the level editor over a full level,
// with the shipped fonts and art. The status lines of play, as drawn, must
// read against every world's backdrop.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app/about.h"
#include "app/title.h"
#include "framework/controls.h"
#include "framework/debuglog.h"
#include "framework/display.h"
#include "framework/draw.h"
#include "framework/feed.h"
#include "framework/finish.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/helpers.h"
#include "framework/gradient.h"
#include "framework/pause.h"
#include "framework/state.h"
#include "framework/tables.h"
#include "framework/textentry.h"
#include "game/game.h"
#include "game/packs.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/audio.h"
#include "platform/input.h"
#include "platform/video.h"
#include "scores/panel.h"
#include "scores/scores.h"
#include "settings/panel.h"
#include "support/testutil.h"

namespace fs = std::filesystem;

namespace {

struct Size {
  int w, h;
};
void PrintTo(const Size& s, std::ostream* os) { *os << s.w << " x " << s.h; }
const Size kSizes[] = {{800, 600}, {1024, 768}, {1280, 960}, {1280, 720}, {1440, 900}, {1600, 900}};

// A rectangle of the virtual screen.
struct Box {
  float x0, y0, x1, y1;
};

std::string Describe(const DrawnText& t) {
  std::ostringstream s;
  s << '"' << t.txt << "\" [" << t.x0 << ", " << t.y0 << " - " << t.x1 << ", " << t.y1 << "]";
  return s.str();
}

// Two texts overlap, or come closer than clear units.
bool Overlap(const DrawnText& a, const DrawnText& b, float clear = 0) {
  return a.x0 < b.x1 + clear && b.x0 < a.x1 + clear && a.y0 < b.y1 + clear && b.y0 < a.y1 + clear;
}
bool Inside(const DrawnText& t, const Box& b) {
  return t.x0 >= b.x0 && t.y0 >= b.y0 && t.x1 <= b.x1 && t.y1 <= b.y1;
}

// Pairs of texts drawn on top of each other on purpose, each with its reason.
struct Allowed {
  const char* reason;
  std::function<bool(const DrawnText&, const DrawnText&)> pair;
};
const std::vector<Allowed>& AllowedPairs() {
  static const std::vector<Allowed> list = {
      {"a shadow or glow: copies of one text a few units apart, drawn as one",
       [](const DrawnText& a, const DrawnText& b) {
         return a.txt == b.txt && std::fabs(a.x0 - b.x0) <= 3 && std::fabs(a.y0 - b.y0) <= 3;
       }},
      {"the pause screen's copies of the game name, scattered and turning over and under "
       "everything as its decoration",
       [](const DrawnText& a, const DrawnText& b) { return a.txt == GameName || b.txt == GameName; }},
  };
  return list;
}

// Texts that may leave the screen: the pause screen's scattered name copies.
bool MayLeaveScreen(const DrawnText& t) { return t.txt == GameName; }

// The texts of one frame, visible ones only.
std::vector<DrawnText> Visible(const std::vector<DrawnText>& all) {
  std::vector<DrawnText> out;
  for (const DrawnText& t : all)
    if (t.alpha > 0.0f) out.push_back(t);
  return out;
}

// With PELMORA_TEXTFIT_SHOTS naming a folder, the frame on screen is saved
// there for a look, as <what>-<width>x<height>.png.
void SaveShot(const std::string& what) {
  const char* dir = std::getenv("PELMORA_TEXTFIT_SHOTS");
  if (!dir || !*dir) return;
  const int pm = PlatGrabPixmap(0, 0, PlatDisplayWidth(), PlatDisplayHeight());
  PlatSavePixmapPNG(pm, std::string(dir) + "/" + what + "-" + std::to_string(PlatDisplayWidth()) + "x" +
                            std::to_string(PlatDisplayHeight()) + ".png");
  PlatFreePixmap(pm);
}

// Every text inside the screen and, when it touches a panel, inside one of
// the panels it touches; no two texts overlap, or come closer than clear
// units, unless the pair is allowed.
void CheckFrame(const std::string& what, const std::vector<DrawnText>& all,
                const std::vector<Box>& panels = {}, float clear = 0) {
  SCOPED_TRACE(what);
  SaveShot(what);
  const std::vector<DrawnText> texts = Visible(all);
  EXPECT_FALSE(texts.empty()) << "no text drawn";
  const Box screen{0, 0, static_cast<float>(VScrw), static_cast<float>(VScrh)};
  for (const DrawnText& t : texts) {
    if (MayLeaveScreen(t)) continue;
    if (!Inside(t, screen)) ADD_FAILURE() << Describe(t) << " leaves the " << VScrw << " x " << VScrh << " screen";
    bool touches = false, inside = false;
    for (const Box& p : panels) {
      const bool touching = t.x0 < p.x1 && p.x0 < t.x1 && t.y0 < p.y1 && p.y0 < t.y1;
      touches = touches || touching;
      inside = inside || (touching && Inside(t, p));
    }
    if (touches && !inside) ADD_FAILURE() << Describe(t) << " sticks out of its panel";
  }
  for (size_t i = 0; i < texts.size(); i++) {
    for (size_t j = i + 1; j < texts.size(); j++) {
      if (!Overlap(texts[i], texts[j], clear)) continue;
      bool allowed = false;
      for (const Allowed& a : AllowedPairs()) allowed = allowed || a.pair(texts[i], texts[j]);
      if (!allowed) ADD_FAILURE() << Describe(texts[i]) << (clear > 0 ? " touches " : " overlaps ") << Describe(texts[j]);
    }
  }
}

// WCAG relative luminance and contrast ratio of two colours.
double Luminance(double r, double g, double b) {
  auto lin = [](double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}
double Contrast(double l1, double l2) {
  if (l1 < l2) std::swap(l1, l2);
  return (l1 + 0.05) / (l2 + 0.05);
}

// The mean colour of the window pixels under a virtual-screen box.
void MeanUnder(const DrawnText& t, double& r, double& g, double& b) {
  float wx0, wy0, wx1, wy1;
  PlatVirtualToWindow(t.x0, t.y0, wx0, wy0);
  PlatVirtualToWindow(t.x1, t.y1, wx1, wy1);
  const int x = static_cast<int>(wx0), y = static_cast<int>(wy0);
  const int w = static_cast<int>(wx1) - x, h = static_cast<int>(wy1) - y;
  const int pm = PlatGrabPixmap(x, y, w, h);
  r = g = b = 0;
  for (int yy = 0; yy < h; yy++) {
    for (int xx = 0; xx < w; xx++) {
      const uint32_t c = PlatReadPixel(pm, xx, yy);
      r += (c >> 16) & 255;
      g += (c >> 8) & 255;
      b += c & 255;
    }
  }
  PlatFreePixmap(pm);
  const double n = std::max(1, w * h);
  r /= n;
  g /= n;
  b /= n;
}

// A run folder of our own whose files are links to the laid-out one, so the
// display set-up, the settings and the log write nowhere a player's game does.
void LinkRunFolder() {
  const std::string run = RunDir();
  for (const char* dir : {"Files/Common", "Files/003", "Levels"}) {
    fs::create_directories(dir);
    for (const fs::directory_entry& e : fs::directory_iterator(run + "/" + dir))
      fs::create_symlink(e.path(), fs::path(dir) / e.path().filename());
  }
}

// A 24-character name as wide as the fonts make one.
const std::string kLongName = "WMWMWMWMWMWMWMWMWMWMWMWM";

class TextFit : public ::testing::TestWithParam<Size> {
 protected:
  void SetUp() override {
    tmp = std::make_unique<ScopedTempDir>();
    LinkRunFolder();
    ASSERT_TRUE(PlatChangeDir("Files/003/"));
    DebugOpen("../Debug.txt");
    SetControlAndSettingsDefaults();
    PlatInputReset();
    PlatFakeClockSet(100000);
    std::vector<PlatMode> modes;
    for (const Size& s : kSizes) modes.push_back({s.w, s.h, 32, 60});
    PlatSetHeadlessModes(modes);
    GameName = "#3 : Pelmora ";
    Options[5] = GetParam().w;
    Options[6] = GetParam().h;
    MyScrw = 800;
    MyScrh = 600;
    FirstRun = 0;
    ChangeRes();
    ASSERT_EQ(MyScrw, GetParam().w);
    ASSERT_EQ(MyScrh, GetParam().h);
    comments.clear();
    DebugMode = 0;
    OptionScreen = 0;
    optin = -300;
    RecordTexts(true);
    FrameObserver = KeepFrame;
  }
  void TearDown() override {
    FrameObserver = nullptr;
    RecordTexts(false);
    PlatInputReset();
    InGame = 0;
    Highscores.clear();
    DebugClose();
    PlatCloseDisplay();
    tmp.reset();
  }

  // The texts of the frame that just ended; the next frame starts afresh.
  static std::vector<DrawnText> lastFrame;
  static std::function<void()> afterFrame;
  static void KeepFrame() {
    lastFrame = DrawnTexts();
    DrawnTexts().clear();
    if (afterFrame) afterFrame();
  }

  // A full table for start world 1: 30 games of 24-character names and
  // 12-digit scores, the best of them shown in the detail box.
  static void FullTable() {
    Highscores.clear();
    for (int n = 0; n < 30; n++) {
      auto r = std::make_shared<Scores>();
      r->Score = 999999999999LL - n;
      r->Timestamp = 1000000 + n;
      r->Name = kLongName;
      r->Best[30] = 1;
      r->Badges = 0xFFFF;
      r->Level = 10;
      r->GameMode = 1;
      Highscores.push_back(r);
    }
    HoldMe = 1001;
  }

  void TitleFrames(int tab) {
    if (credits == 1) WriteAboutText();
    TitleResetState();
    TitleEnter();
    upto = 20;
    GameLevel = 10;
    panelTab = tab;
    for (int i = 0; i < 20; i++) TitleFrame();
  }

  // The settings panel, open: two joysticks with long device names, and
  // bindings with long key names.
  void OpenPanelWithLongNames() {
    StickCount = 2;
    Stick[1] = "Generic USB Twin Shock Controller Pro Edition";
    Stick[2] = "Pad";
    KeyV[13] = 174;       // "Volume Down" on player 1's button 4
    KeyV[3 + 20] = 34;    // "Page Down" on player 2's left
    OptionScreen = 1;
    optin = -300;
    for (int i = 0; i < 12; i++) {
      CLS3d(1);
      Option();
      KeepFrame();
    }
  }

  std::unique_ptr<ScopedTempDir> tmp;
};
std::vector<DrawnText> TextFit::lastFrame;
std::function<void()> TextFit::afterFrame;

// The title's side panel, and the score table: its backing, which reaches 9
// units past the panel's right edge (to the screen's edge and beyond), from
// its first row's top.
Box TitlePanelBox() {
  return {static_cast<float>(panelX), 5, static_cast<float>(panelX + panelW), static_cast<float>(VScrh - 5)};
}
Box ScoreTableBox() {
  return {static_cast<float>(panelX + 7), static_cast<float>(VScrh - 589),
          static_cast<float>(std::min(panelX + panelW + 9, VScrw)), static_cast<float>(VScrh - 10)};
}

TEST_P(TextFit, TitleScoreTabWithAFullTable) {
  FullTable();
  KeyV[10] = 174;  // the start prompt names a long key
  TitleFrames(0);
  CheckFrame("score tab", lastFrame, {TitlePanelBox(), ScoreTableBox()});
}

// The detail box shows the shown record's whole name, all 30 characters of
// the widest letter, shrunk into the box short of the score beside it; the
// table row keeps its cut.
TEST_P(TextFit, DetailBoxShowsAThirtyCharacterNameWhole) {
  FullTable();
  const std::string thirty(30, 'W');
  Highscores[0]->Name = thirty;
  TitleFrames(0);
  CheckFrame("detail box", lastFrame, {TitlePanelBox(), ScoreTableBox()});
  const Box box{static_cast<float>(panelX + 3), static_cast<float>(VScrh - 729),
                static_cast<float>(std::min(panelX + 3 + panelW, VScrw)), static_cast<float>(VScrh - 589)};
  int whole = 0, rows = 0;
  for (const DrawnText& t : lastFrame) {
    if (t.txt == thirty) {
      whole++;
      EXPECT_TRUE(Inside(t, box)) << Describe(t) << " leaves the detail box";
    } else if (t.txt.rfind("WWWW", 0) == 0) {
      rows++;
    }
  }
  EXPECT_EQ(whole, 1) << "the detail box does not show the whole name";
  EXPECT_EQ(rows, 1) << "the table row does not show the name cut";
}

TEST_P(TextFit, TitleAboutTab) {
  TitleFrames(2);
  bool credited = false;
  for (const DrawnText& t : lastFrame) credited = credited || t.txt.rfind("Font : ", 0) == 0;
  EXPECT_TRUE(credited) << "no font credits on the About tab";
  CheckFrame("About tab", lastFrame, {TitlePanelBox()});
}

// The notices of starts that cannot go ahead (the player's pack a folder, the
// working copy unwritable, the built-in pack gone) and of an editor's save
// refused (the player's pack with line ends of CR alone), in the feed at the
// foot of the title screen: each names the file at fault and fits the screen
// whole.
TEST_P(TextFit, PackNoticesFitTheScreen) {
  fs::remove("../../Levels/My Levels.txt");
  fs::create_directory("../../Levels/My Levels.txt");
  GameMode = 0;
  EXPECT_EQ(GameSetup(), -1);
  GameMode = 1;
  PlatInjectFileFault(PLAT_FAULT_RENAME, "WIP.txt");
  EXPECT_EQ(GameSetup(), -1);
  PlatInjectFileFault(PLAT_FAULT_NONE);
  fs::remove("../../Levels/Pelmora.txt");
  EXPECT_EQ(GameSetup(), -1);
  fs::remove("../../Levels/My Levels.txt");
  WriteAll("../../Levels/My Levels.txt", "(grp==1)\r  case 1: \"1340\"\r");
  GameMode = 0;
  ASSERT_EQ(GameSetup(), 0);
  PutLevel(thispack, level);
  GameMode = 1;
  TitleFrames(0);
  SaveShot("pack notices");
  const Box screen{0, 0, static_cast<float>(VScrw), static_cast<float>(VScrh)};
  int notices = 0;
  for (const DrawnText& t : Visible(lastFrame)) {
    if (t.txt.rfind("Cannot start", 0) != 0 && t.txt.find(" not saved: ") == std::string::npos) continue;
    notices++;
    EXPECT_NE(t.txt.find("Levels/"), std::string::npos) << Describe(t) << " names no file";
    EXPECT_TRUE(Inside(t, screen)) << Describe(t) << " leaves the " << VScrw << " x " << VScrh << " screen";
  }
  EXPECT_EQ(notices, 4);
  comments.clear();
}

// The settings panel's area, down to its lower edge.
Box PanelBox() { return {0, 0, static_cast<float>(VScrw), 318}; }
// The panel's texts keep this far apart, so that none runs into another.
constexpr float kPanelClear = 2;

TEST_P(TextFit, SettingsPanelWithLongNames) {
  OpenPanelWithLongNames();
  ASSERT_EQ(optin, 20);
  CheckFrame("settings panel", lastFrame, {PanelBox()}, kPanelClear);
  StickCount = 0;
}

// The panel with the pointer on each of its rows in turn (and on none), in
// every state of its texts: each resolution hint, both window and frame-skip
// labels and every audio driver's name, the platform's and a long device's.
TEST_P(TextFit, SettingsPanelWithEachRowHovered) {
  const std::vector<std::string> drivers = AuxDrivers;
  AuxDrivers = PlatAudioDrivers();
  AuxDrivers.insert(AuxDrivers.begin(), "OpenAL Built-in Audio Analog Stereo");
  OpenPanelWithLongNames();
  ASSERT_EQ(optin, 20);
  const int ax = VScrw - 280, top = optin;
  const struct {
    const char* row;
    int x, y;
  } points[] = {
      {"none", VScrw / 2, 600},
      {"window", 30, top + 30 + 16},
      {"resolution", 30, top + 70 + 16},
      {"resolution hint", 100, top + 128 + 8},
      {"frame skip", 30, top + 146 + 16},
      {"apply", 25, top + 260 + 8},
      {"binding", 250 + 50 + 24, top + 10 + 24},
      {"audio driver", ax + 10, top + 20 + 16},
      {"volume", ax + 40, top + 70 + 5},
      {"joystick", ax + 5, top + 230 + 7},
  };
  const int heights[] = {600, 900, 1080};
  const int states = static_cast<int>(std::max<size_t>(6, AuxDrivers.size()));
  for (const auto& p : points) {
    for (int k = 0; k < states; k++) {
      Options[1] = k % 2;
      Options[6] = heights[k % 3];
      Options[7] = (k / 2) % 2;
      Options[14] = k % static_cast<int>(AuxDrivers.size());
      mx = p.x;
      my = p.y;
      CLS3d(1);
      Option();
      KeepFrame();
      CheckFrame(std::string("settings panel, pointer on ") + p.row + ", state " + std::to_string(k),
                 lastFrame, {PanelBox()}, kPanelClear);
    }
  }
  mx = my = 0;
  AuxDrivers = drivers;
  StickCount = 0;
}

TEST_P(TextFit, PauseScreen) {
  InGame = 2;
  int frame = 0;
  afterFrame = [&frame] {
    if (++frame == 2) PlatScriptKey(32, true);  // Continue
  };
  PauseMe();
  afterFrame = nullptr;
  PlatScriptKey(32, false);
  CheckFrame("pause screen", lastFrame);
  int menu = 0;
  for (const DrawnText& t : lastFrame) menu += t.txt == "Continue" || t.txt == "Quit";
  EXPECT_EQ(menu, 2);
}

TEST_P(TextFit, NameEntryWithA24CharacterName) {
  MyName = kLongName;
  afterFrame = [] { PlatScriptKeyTap(13); };
  GetPlayerName();
  afterFrame = nullptr;
  CheckFrame("name entry", lastFrame);
  bool shown = false;
  for (const DrawnText& t : lastFrame) shown = shown || t.txt.rfind(kLongName, 0) == 0;
  EXPECT_TRUE(shown) << "the name is not shown whole";
}

TEST_P(TextFit, ClosingScreen) {
  DrawClosingScreen();
  CheckFrame("closing screen", DrawnTexts());
}

// The most a black status line can read at: the play field's lower band
// turns even pure white art into (153, 153, 153) (each channel x 0.48, plus
// 0.12 of full), and black at half alpha over that is 76.5, which is just
// under 3:1. The art is to come close to it.
double BlackLineCeiling() {
  const double band = 0.48 * 255 + 0.12 * 255, drawn = 0.5 * band;
  return Contrast(Luminance(drawn, drawn, drawn), Luminance(band, band, band));
}

// A frame of play at the start of every world: its texts fit, and each status
// line, as drawn (its colour blended at its alpha over the backdrop), has a
// contrast with the mean of the pixels behind it (the frame drawn again
// without its texts) of at least 3:1 for the white level line, and within 3%
// of the ceiling above for the black lines. One line shares its rows: on 16:9
// and 16:10 windows (a 900-unit-high virtual screen) the black lives line lies
// on the picture rows that the white level line lies on in 4:3 windows, where
// no colour lets both reach 3:1; the art keeps the level line at 3:1 there
// and the lives line at 1.9:1 or more.
TEST_P(TextFit, PlayInEveryWorldReadsAgainstItsBackdrop) {
  InGame = 1;
  GameMode = 1;
  upto = 20;
  const double blackFloor = 0.97 * BlackLineCeiling();
  std::map<std::string, std::pair<double, int>> lowest;  // by line: ratio, world
  for (int w = 1; w <= 20; w++) {
    SCOPED_TRACE("world " + std::to_string(w));
    GameLevel = w;
    ASSERT_EQ(GameSetup(), 0);
    comments.clear();
    for (int i = 0; i < 3; i++) GameFrame();
    CheckFrame("world " + std::to_string(w), lastFrame);
    RecordTexts(true, false);
    CLS3d(1);
    GameFrameBody();
    std::vector<DrawnText> status;
    for (const DrawnText& t : DrawnTexts()) status.push_back(t);
    RecordTexts(true);
    ASSERT_EQ(status.size(), 4u);
    for (const DrawnText& t : status) {
      double r, g, b;
      MeanUnder(t, r, g, b);
      // The line as drawn: its colour blended at its alpha over the backdrop.
      const double a = t.alpha;
      const double dr = a * t.r + (1 - a) * r, dg = a * t.g + (1 - a) * g, db = a * t.b + (1 - a) * b;
      const double ratio = Contrast(Luminance(dr, dg, db), Luminance(r, g, b));
      const std::string label = t.txt.substr(0, t.txt.find(' '));
      if (!lowest.count(label) || ratio < lowest[label].first) lowest[label] = {ratio, w};
      const bool white = t.r == 255;
      const bool sharedRows = !white && label == "Lives" && VScrh == 900;
      EXPECT_GE(ratio, white ? 3.0 : sharedRows ? 1.9 : blackFloor)
          << "world " << w << ": " << Describe(t) << " drawn as (" << dr << ", " << dg << ", " << db
          << ") over a mean of (" << r << ", " << g << ", " << b << ")";
    }
  }
  for (const auto& l : lowest)
    std::cout << "lowest contrast of " << l.first << ": " << l.second.first << " (world " << l.second.second << ")\n";
}

// The level editor over a level with every cell taken, values of two digits
// among them, the pointer on a level-step button and then on a value row:
// the header, the button labels, the 100 value rows and their captions fit
// and keep clear of each other in every world.
TEST_P(TextFit, EditorWithAFullLevel) {
  InGame = 1;
  GameMode = 0;
  std::string full;
  const char* const cells[] = {"1340", "9207", "A308", "N999", "I:::", "5~0~", "H160"};
  for (int n = 0; n < 25; n++) full += cells[n % 7];
  std::string pack;
  for (int g = 1; g <= 20; g++) {
    pack += "if (grp==" + std::to_string(g) + ") {\r\n";
    for (int k = 1; k <= 5; k++) pack += "case " + std::to_string(k) + ": strcpy(LevDat,\"" + full + "\");\r\n";
    pack += "}\r\n";
  }
  fs::remove("../../Levels/My Levels.txt");
  WriteAll("../../Levels/My Levels.txt", pack);
  for (int w : {1, 7, 10, 20}) {
    SCOPED_TRACE("world " + std::to_string(w));
    GameLevel = w;
    ASSERT_EQ(GameSetup(), 0);
    comments.clear();
    PlatScriptMouseMove(160, 115);  // the "+1" button
    for (int i = 0; i < 3; i++) GameFrame();
    CheckFrame("editor world " + std::to_string(w), lastFrame);
    PlatScriptMouseMove(VScrw / 2 - 384 + 32 * 4, VScrh / 2 + 302);  // a speed row
    for (int i = 0; i < 2; i++) GameFrame();
    CheckFrame("editor row world " + std::to_string(w), lastFrame);
    // Each value stays within its cell's 28-unit row box.
    int values = 0;
    for (const DrawnText& t : lastFrame) {
      if (t.y0 < VScrh / 2 + 200 || t.x0 < VScrw / 2 - 400) continue;
      values++;
      EXPECT_LE(t.x1 - t.x0, 28.0f) << Describe(t);
    }
    EXPECT_EQ(values, 100);
  }
  GameMode = 1;
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextFit, ::testing::ValuesIn(kSizes),
                         [](const ::testing::TestParamInfo<Size>& i) {
                           return std::to_string(i.param.w) + "x" + std::to_string(i.param.h);
                         });

}  // namespace
