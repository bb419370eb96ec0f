// The title screen's Online tab, stepped frame by frame with scripted input
// against our own score server on 127.0.0.1: with the switch on, typing the
// account, logging in, the refresh with its upload, the message of the day
// and the online table; one log-in per press; the failure line after hostile
// servers; nothing secret in the log. With the switch off (as shipped), a
// title run never makes a socket.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/title.h"
#include "framework/account.h"
#include "framework/debuglog.h"
#include "framework/draw.h"
#include "framework/frame.h"
#include "framework/globals.h"
#include "framework/state.h"
#include "online/http.h"
#include "online/server.h"
#include "platform/input.h"
#include "platform/net.h"
#include "platform/video.h"
#include "scores/panel.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "settings/panel.h"
#include "support/scoreserver.h"
#include "support/screen.h"
#include "support/testutil.h"
#include "support/title.h"

namespace {

enum : int { kTab = 9, kReturn = 13, kTwo = 50, kE = 69, kF2 = 113 };

int games = 0;
int32_t CountGame() {
  games++;
  return 0;
}

// Pixels of the frame just presented, in a rectangle, of one colour.
int CountColour(int x0, int y0, int w, int h, int r, int g, int b) {
  const int pm = PlatGrabPixmap(x0, y0, w, h);
  int n = 0;
  for (int y = 0; y < h; y++)
    for (int x = 0; x < w; x++) n += (PlatReadPixel(pm, x, y) & 0xFFFFFF) == static_cast<uint32_t>((r << 16) | (g << 8) | b);
  PlatFreePixmap(pm);
  return n;
}

std::string LoginRequest(const TestScoreServer& s, const std::string& name, const std::string& pass) {
  return "GET //tallyhub/login.php?week=3&input=" + Scramble(name + "|" + Scramble(name + "|" + pass, RegKey), "") +
         " HTTP/1.0\nHost: " + s.Host() + "\nUser-Agent: VantorThttp/1.0\n\n\r\n";
}

class TitleOnline : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_TRUE(OpenTestScreen()); }
  void SetUp() override {
    if (GameUniqueKey.empty()) GetUniqueKey();
    ASSERT_NO_FATAL_FAILURE(EnterTestTitle(CountGame));
    AltScores.clear();
    ThisIsHigh = nullptr;
    motds = 0;
    games = 0;
    IsOnline = 1;
    HttpConnectMs = 300;
    HttpDeadlineMs = 600;
    Frames(16);  // slid in
  }
  void TearDown() override {
    IsOnline = 0;
    ScoreHost = PELMORA_SCORE_HOST;
    HttpConnectMs = 5000;
    HttpDeadlineMs = 10000;
    RegName = RegPass = "";
    LeaveTestTitle();
  }

  static void Frame() { TitleFrame(); }
  static void Frames(int n) {
    for (int i = 0; i < n; i++) Frame();
  }
  // A press and release within one frame (what press counts see).
  static void Tap(int code) {
    PlatScriptKeyTap(code);
    Frame();
  }
  // A key held for a frame (what held-key tests see).
  static void HoldFor(int code) {
    PlatScriptKey(code, true);
    Frame();
    PlatScriptKey(code, false);
    Frame();
  }
  // The pointer is read by the end of a frame, so it moves a frame ahead.
  static void MoveTo(int x, int y) {
    PlatScriptMouseMove(x, y);
    Frame();
  }
  static void Press() {
    PlatScriptMouseButton(1, true);
    Frame();
  }
  static void Release() {
    PlatScriptMouseButton(1, false);
    Frame();
  }
  static void Click(int x, int y) {
    MoveTo(x, y);
    Press();
    Release();
  }
  static void Type(const std::string& text) {
    PlatScriptText(text);
    Frames(static_cast<int>(text.size()) + 1);
  }
  static void OpenOnlineTab() {
    HoldFor(kTwo);
    ASSERT_EQ(panelTab, 1);
  }
  // Points inside the two fields, the Login caption and the refresh button.
  static int NameX() { return panelX + 60; }
  static int NameY() { return VScrh - 105; }
  static int PassY() { return VScrh - 45; }
  static int LoginX() { return panelX + 100; }
  static int LoginY() { return VScrh - 15; }
  static void PressLogin() {
    MoveTo(LoginX(), LoginY());
    Press();
  }

  ScopedTempDir dir;
};

TEST_F(TitleOnline, SwitchedOnItLogsInRefreshesAndShowsTableAndMessage) {
  TestScoreServer server;
  ScoreHost = server.Host();
  server.SetMotd("Welcome to the fold\n  Mind the fences  ");
  server.SetTable("101", "900|Ewe|0|61234567000|1|1|0|0\n0|0|0\n"
                         "400|Ram|0|61234567001|1|1|0|0\n0|0|0\n"
                         "100|Lamb|0|61234567002|1|1|0|0\n0|0|0\n");
  auto mine = std::make_shared<Scores>();
  mine->Score = 500;
  mine->Name = "Shep";
  mine->Timestamp = 61234560000;
  mine->Level = 1;
  mine->GameMode = 1;
  Highscores.push_back(mine);

  OpenOnlineTab();
  Frame();
  EXPECT_FLOAT_EQ(AimGradG, 1);
  EXPECT_GT(CountColour(panelX, 418, 300, 30, 255, 255, 255), 0);  // first hint

  // The name field: a click gives it the focus; "|" and control codes are
  // never taken; E is a letter here, not the level editor.
  Click(NameX(), NameY());
  EXPECT_EQ(intextedit, 1);
  PlatScriptKey(kE, true);
  Type(std::string("sh|\x7F\x85") + "ep");
  PlatScriptKey(kE, false);
  EXPECT_EQ(RegName, "shep");
  EXPECT_EQ(games, 0);
  // Tab moves the focus without opening the settings panel; Enter ends it.
  Tap(kTab);
  EXPECT_EQ(intextedit, 2);
  EXPECT_EQ(OptionScreen, 0);
  Type("wool");
  EXPECT_EQ(RegPass, "wool");
  Tap(kReturn);
  EXPECT_EQ(intextedit, 0);
  EXPECT_EQ(games, 0);

  // Log-in: registered, then the table fetch and one upload follow.
  PressLogin();
  EXPECT_EQ(loggedIn, 1);
  EXPECT_EQ(scoreState, 2);
  Frame();
  EXPECT_EQ(scoreState, 3);  // the button is still down
  Release();
  EXPECT_EQ(scoreState, 0);
  EXPECT_EQ(uploads, 0);

  const std::vector<std::string> seen = server.Requests();
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_EQ(seen[0], LoginRequest(server, "shep", "wool"));
  EXPECT_EQ(seen[1], "GET //tallyhub/tables/3/101.txt HTTP/1.0\nHost: " + server.Host() +
                         "\nUser-Agent: VantorThttp/1.0\n\n\r\n");
  EXPECT_EQ(seen[2].substr(0, 36), "GET //tallyhub/scores.php?Week=3&Inp");
  ASSERT_EQ(server.Uploads().size(), 1u);
  EXPECT_EQ(server.Uploads()[0], UploadRecordText(*mine));

  // The message of the day and the online table, newest first.
  ASSERT_EQ(motds, 2);
  EXPECT_EQ(MOTD[1], "Welcome to the fold");
  EXPECT_EQ(MOTD[2], "Mind the fences");
  ASSERT_EQ(AltScores.size(), 3u);
  EXPECT_EQ(AltScores[0]->Name, "Lamb");
  EXPECT_EQ(AltScores[2]->GameMode, -2);
  EXPECT_EQ(HighTable[1]->Name, "Ewe");
  EXPECT_EQ(ThisIsHigh, mine);
  EXPECT_GT(CountColour(panelX + 10, 170, 300, 40, 180, 180, 180), 0);

  // Refresh Scores held over several frames fetches once; the table's old
  // rows make way for the new ones.
  MoveTo(panelX + panelW / 2, 145);
  Press();
  Frames(3);
  Release();
  EXPECT_EQ(server.Requests().size(), 5u);  // one fetch, and an upload again
  EXPECT_EQ(AltScores.size(), 3u);
}

// The focus keys: Down or Tab from the name to the password, Up or Tab back;
// a Tab they read never reaches the settings panel.
TEST_F(TitleOnline, FocusKeysMoveBetweenTheFields) {
  enum : int { kUpKey = 38, kDownKey = 40 };
  struct Case {
    int32_t before;
    std::vector<int> keys;
    int32_t after;
    bool panelToggles;
  } cases[] = {
      {1, {kTab}, 2, false},           {1, {kDownKey}, 2, false},
      {1, {kDownKey, kTab}, 1, false}, {1, {kTab, kUpKey}, 1, false},
      {1, {kDownKey, kUpKey, kTab}, 1, true}, {1, {kUpKey}, 1, false},
      {2, {kTab}, 1, false},           {2, {kUpKey, kTab}, 1, true},
      {2, {kDownKey}, 2, false},       {0, {kTab}, 0, true},
  };
  OpenOnlineTab();
  MoveTo(0, 0);
  for (const Case& c : cases) {
    PlatInputReset();
    OptionScreen = 0;
    optin = -300;
    intextedit = lastEdit = c.before;
    for (int key : c.keys) PlatScriptKeyTap(key);
    Frame();
    EXPECT_EQ(intextedit, c.after) << c.before << " " << c.keys.size();
    EXPECT_EQ(OptionScreen, c.panelToggles ? 1 : 0) << c.before << " " << c.keys.size();
  }
  OptionScreen = 0;
  intextedit = lastEdit = 0;
}

TEST_F(TitleOnline, OneLogInPerPressAndTheFailureLineNamesTheField) {
  TestScoreServer server;
  ScoreHost = server.Host();
  server.AddAccount("shep", "other");
  RegName = "shep";
  RegPass = "wool";
  OpenOnlineTab();
  PressLogin();
  Frames(4);
  EXPECT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(loginFailed, 1);
  EXPECT_EQ(loggedIn, 0);
  EXPECT_EQ(LoginFailText(), "WRONG PASSWORD");
  EXPECT_GT(CountColour(panelX + 10, VScrh - 242, 250, 30, 255, 0, 0), 0);
  Release();
  Press();
  Release();
  EXPECT_EQ(server.Requests().size(), 2u);
  // Short fields: no request at all, and the line names the short one.
  RegPass = "abc";
  Press();
  Release();
  EXPECT_EQ(server.Requests().size(), 2u);
  EXPECT_EQ(LoginFailText(), "PASSWORD TOO SHORT");
  RegName = "abc";
  EXPECT_EQ(LoginFailText(), "USERNAME TOO SHORT");
}

// A server that misbehaves costs one bounded frame and shows the failure line.
TEST_F(TitleOnline, HostileServersEndInTheFailureLine) {
  struct Case {
    const char* what;
    TestScoreServer::Mode mode;
    std::string raw;
  } cases[] = {
      {"accept then close", TestScoreServer::Mode::CloseAtOnce, ""},
      {"stall", TestScoreServer::Mode::Stall, ""},
      {"100 MB", TestScoreServer::Mode::Flood, ""},
      {"500 page", TestScoreServer::Mode::Raw, "HTTP/1.0 500 Internal Server Error\r\n\r\n<HTML><HEAD></HEAD></HTML>"},
      {"NUL and CR", TestScoreServer::Mode::Raw, std::string("HTTP/1.0 200 OK\r\n\r\nPass\0word\r Correct|x", 39)},
      {"no listener", TestScoreServer::Mode::Raw, ""},
  };
  RegName = "shep";
  RegPass = "wool";
  OpenOnlineTab();
  for (const Case& c : cases) {
    HttpDeadlineMs = c.mode == TestScoreServer::Mode::Flood ? 5000 : 600;
    auto server = std::make_unique<TestScoreServer>(c.mode, c.raw);
    ScoreHost = server->Host();
    if (std::string(c.what) == "no listener") server.reset();  // its port is closed now
    const int64_t start = PlatNetClock();
    PressLogin();
    EXPECT_LT(PlatNetClock() - start, HttpDeadlineMs + 1000) << c.what;
    Release();
    EXPECT_EQ(loginFailed, 1) << c.what;
    EXPECT_EQ(loggedIn, 0) << c.what;
    EXPECT_GT(CountColour(panelX + 10, VScrh - 242, 250, 30, 255, 0, 0), 0) << c.what;
  }
  // A reply without its final LF is whole: this one logs in.
  TestScoreServer last(TestScoreServer::Mode::Raw, "HTTP/1.0 200 OK\r\n\r\nPassword Correct|Hi");
  ScoreHost = last.Host();
  PressLogin();
  Release();
  EXPECT_EQ(loggedIn, 1);
  ASSERT_EQ(motds, 1);
  EXPECT_EQ(MOTD[1], "Hi");
}

TEST_F(TitleOnline, PasswordAndKeysNeverReachTheLog) {
  DebugOpen("Debug.txt");
  TestScoreServer server;
  server.AddAccount("shep", "s3cretpw");
  ScoreHost = server.Host();
  RegName = "shep";
  RegPass = "wrongpw1";
  OpenOnlineTab();
  PressLogin();
  Release();
  RegPass = "s3cretpw";
  PressLogin();
  Release();
  EXPECT_EQ(loggedIn, 1);
  TestScoreServer stall(TestScoreServer::Mode::Stall);
  ScoreHost = stall.Host();
  scoreState = 1;
  Frames(2);
  DebugClose();
  const std::string log = ReadAll("Debug.txt");
  EXPECT_NE(log.find("Score server"), std::string::npos);  // the stall is noted
  for (const std::string& secret : {std::string("s3cretpw"), std::string("wrongpw1"), RegKey, GameUniqueKey,
                                    Scramble("shep|s3cretpw", RegKey)})
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

TEST_F(TitleOnline, SwitchedOffTheTitleNeverMakesASocket) {
  IsOnline = 0;
  TestScoreServer server;
  ScoreHost = server.Host();
  RegName = "shep";
  RegPass = "wool";
  const int64_t made = PlatSocketsMade();
  HoldFor(kTwo);
  HoldFor(kF2);
  Click(panelX + panelW / 2, 20);  // where the Online caption would be
  EXPECT_NE(panelTab, 1);
  Click(NameX(), NameY());
  Click(LoginX(), LoginY());
  Click(panelX + panelW / 2, 145);
  Type("abc");
  Frames(30);
  EXPECT_EQ(intextedit, 0);
  EXPECT_EQ(loggedIn, 0);
  EXPECT_EQ(RegName, "shep");
  EXPECT_EQ(PlatSocketsMade(), made);
  EXPECT_TRUE(server.Requests().empty());
}

}  // namespace
