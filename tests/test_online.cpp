// The online score client against a score server of our own on 127.0.0.1:
// the bytes of every request, the reply framing and body cutting, the
// account checks, the refusal of anything but the defined payloads, the
// table reader and upload data, and the bounds that hold against hostile
// servers (no listener, a close, a stall, a flood, odd bytes).
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "app/title.h"
#include "framework/account.h"
#include "framework/helpers.h"
#include "framework/state.h"
#include "online/http.h"
#include "online/server.h"
#include "platform/net.h"
#include "scores/scorefile.h"
#include "scores/scores.h"
#include "scores/scramble.h"
#include "support/scoreserver.h"

namespace {

// A literal with NUL bytes in it, whole.
template <size_t N>
std::string Bytes(const char (&text)[N]) {
  return std::string(text, N - 1);
}

const std::string kHeadTail = " HTTP/1.0\nHost: ";
const std::string kAgent = "\nUser-Agent: VantorThttp/1.0\n\n\r\n";

// The request bytes the client must send for a path to a server.
std::string Expected(const TestScoreServer& s, const std::string& path) {
  return "GET /" + path + kHeadTail + s.Host() + kAgent;
}

ScoreRef Record(int64_t score, const std::string& name) {
  auto r = std::make_shared<Scores>();
  r->Score = score;
  r->Name = name;
  r->Timestamp = 61234567890;
  r->Level = 1;
  r->GameMode = 1;
  return r;
}

class Online : public ::testing::Test {
 protected:
  void SetUp() override {
    if (GameUniqueKey.empty()) GetUniqueKey();
    RegName = "shep";
    RegPass = "wool";
    HttpConnectMs = 1000;
    HttpDeadlineMs = 2000;
    HttpReplyCap = 1 << 20;
  }
  void TearDown() override {
    ScoreHost = PELMORA_SCORE_HOST;
    HttpConnectMs = 5000;
    HttpDeadlineMs = 10000;
    RegName = RegPass = "";
  }
};

TEST(OnlineDefaults, RealBoundsAndHostAreTheShippedOnes) {
  EXPECT_EQ(HttpConnectMs, 5000);
  EXPECT_EQ(HttpDeadlineMs, 10000);
  EXPECT_EQ(HttpReplyCap, 1 << 20);
  EXPECT_EQ(ScoreHost, PELMORA_SCORE_HOST);
  EXPECT_EQ(IsOnline, 0);
}

TEST_F(Online, LogInTableAndUploadReachOurServerByteForByte) {
  TestScoreServer server;
  ScoreHost = server.Host();
  server.SetTable("301", "900|Ewe|0|61234567000|3|1|0|0\n1|2|3\n");

  const std::string account = Scramble("shep|wool", RegKey);
  const std::string login = Scramble("shep|" + account, "");
  EXPECT_EQ(ServerSend2(login), "Welcome!|Hello from the test server");
  EXPECT_EQ(ServerSend2(login), "Password Correct|Hello from the test server");

  EXPECT_EQ(ServerGet("301"), "900|Ewe|0|61234567000|3|1|0|0\n1|2|3");
  EXPECT_NE(Upper(ServerGet("302")).find("<HEAD>"), std::string::npos);

  const ScoreRef rec = Record(1234, "Shep");
  const std::string upload = UploadData(*rec);
  EXPECT_EQ(ServerSend(upload), "Score received");

  const std::vector<std::string> seen = server.Requests();
  ASSERT_EQ(seen.size(), 5u);
  EXPECT_EQ(seen[0], Expected(server, "/tallyhub/login.php?week=3&input=" + login));
  EXPECT_EQ(seen[1], seen[0]);
  EXPECT_EQ(seen[2], Expected(server, "/tallyhub/tables/3/301.txt"));
  EXPECT_EQ(seen[3], Expected(server, "/tallyhub/tables/3/302.txt"));
  EXPECT_EQ(seen[4], Expected(server, "/tallyhub/scores.php?Week=3&Input=" + upload));
  ASSERT_EQ(server.Uploads().size(), 1u);
  EXPECT_EQ(server.Uploads()[0], UploadRecordText(*rec));
  EXPECT_EQ(server.Accounts().at("shep"), "wool");

  // A wrong password is the server's to refuse.
  RegPass = "wolf";
  EXPECT_EQ(ServerSend2(Scramble("shep|" + Scramble("shep|wolf", RegKey), "")), "WRONG PASSWORD");
}

TEST_F(Online, ShortAccountsAndForeignPayloadsNeverConnect) {
  TestScoreServer server;
  ScoreHost = server.Host();
  const int64_t made = PlatSocketsMade();
  RegName = "a-b";
  RegPass = "long enough";
  EXPECT_EQ(ServerSend2("0A"), "WRONG PASSWORD");
  EXPECT_EQ(ServerSend("0A"), "WRONG PASSWORD");
  EXPECT_EQ(RegName, "a_b");  // cleaned all the same
  RegName = "ab-c#d|e";
  RegPass = "four";
  EXPECT_EQ(StripLoginChars(RegName), "ab_c_d|e");
  // Only upper-case hexadecimal for the senders and a decimal number for the
  // table: nothing else may reach the request line.
  for (const std::string& bad : {std::string(""), std::string("0a"), std::string("AB CD"),
                                 std::string("AB\r\nX-Evil: 1"), std::string("../../etc")}) {
    EXPECT_EQ(ServerSend(bad), "") << bad;
    EXPECT_EQ(ServerSend2(bad), "") << bad;
  }
  for (const std::string& bad : {std::string(""), std::string("301.txt"), std::string("3 01"),
                                 std::string("-"), std::string("301\n"), std::string("123456789012")}) {
    EXPECT_EQ(ServerGet(bad), "") << bad;
  }
  EXPECT_EQ(PlatSocketsMade(), made);
  EXPECT_TRUE(server.Requests().empty());
  // A table request does not test the account.
  RegName = RegPass = "";
  ServerGet("-2");
  ASSERT_EQ(server.Requests().size(), 1u);
  EXPECT_EQ(server.Requests()[0], Expected(server, "/tallyhub/tables/3/-2.txt"));
}

TEST_F(Online, ClientFramesTheReplyAsLines) {
  struct Case {
    std::string raw, reply;
  } cases[] = {
      {"HTTP/1.0 200 OK\r\nA: b\r\n\r\nxyz", "HTTP/1.0 200 OK\nA: b\n\nxyz"},
      {"HTTP/1.0 200 OK\r\n\r\nlast\n", "HTTP/1.0 200 OK\n\nlast"},
      {Bytes("H\r\n\r\na\0b\r\rc\n\xE9"), "H\n\na\nbc\n\xE9"},
      {"", ""},
  };
  for (const Case& c : cases) {
    TestScoreServer server(TestScoreServer::Mode::Raw, c.raw);
    Thttp http;
    ASSERT_EQ(http.Open(server.Host(), 0), 1);
    EXPECT_EQ(http.host, server.Host());
    EXPECT_EQ(http.Get("/a/b.txt"), c.reply);
    http.Close();
    http.Close();
    EXPECT_EQ(server.Requests().at(0), Expected(server, "/a/b.txt"));
  }
  // Post: the form body and its length; no keys, no body.
  TestScoreServer server(TestScoreServer::Mode::Raw, "HTTP/1.0 200 OK\r\n\r\nok");
  Thttp post;
  ASSERT_EQ(post.Open(server.Host(), 1), 1);
  EXPECT_EQ(post.Post("/f", {"a", "b c"}, {"1", "x&y"}), "HTTP/1.0 200 OK\n\nok");
  Thttp empty;
  ASSERT_EQ(empty.Open(server.Host(), 1), 1);
  empty.Post("/f", {}, {});
  const std::string head = "POST //f HTTP/1.0\nHost: " + server.Host() + "\nUser-Agent: VantorThttp/1.0\nContent-Length: ";
  const std::string type = "\nContent-Type: application/x-www-form-urlencoded\n\n";
  EXPECT_EQ(server.Requests().at(0), head + "15" + type + "a=1&b%20c=x%26y\r\n");
  EXPECT_EQ(server.Requests().at(1), head + "0" + type + "\r\n");
}

TEST_F(Online, UnsafeTargetsAndHostsAreRefused) {
  TestScoreServer server(TestScoreServer::Mode::Raw, "HTTP/1.0 200 OK\r\n\r\nok");
  for (const std::string& url : {std::string("/a b"), std::string("/a\r\nX: y"), std::string("/\x01"),
                                 std::string("/\xE9")}) {
    Thttp http;
    ASSERT_EQ(http.Open(server.Host(), 0), 1);
    EXPECT_EQ(http.Get(url), "");
    http.Close();
  }
  Thttp again;
  ASSERT_EQ(again.Open(server.Host(), 0), 1);
  EXPECT_EQ(again.Get("/fine"), "HTTP/1.0 200 OK\n\nok");
  again.Close();
  for (const std::string& r : server.Requests()) EXPECT_TRUE(r.empty() || r.find("GET //fine") == 0) << r;
  // Host settings that are not a name with an optional port 1-65535.
  for (const std::string& host : {std::string(""), std::string("127.0.0.1:"), std::string("127.0.0.1:0"),
                                  std::string("127.0.0.1:65536"), std::string("127.0.0.1:8x"),
                                  std::string("bad host"), std::string("a\r\nb")}) {
    Thttp http;
    EXPECT_EQ(http.Open(host, 0), 0) << host;
    EXPECT_EQ(http.stream, 0);
    EXPECT_EQ(http.host, "");
    http.Close();
  }
  // A name looked up locally.
  Thttp named;
  EXPECT_EQ(named.Open("localhost:" + std::to_string(server.Port()), 0), 1);
  named.Close();
}

TEST_F(Online, UrlCoders) {
  EXPECT_EQ(Thttp::UrlEncode(""), "");
  EXPECT_EQ(Thttp::UrlEncode("a Z~+-._\xE9"), "a%20Z%7E+-._%E9");
  struct Case {
    std::string in, out;
  } cases[] = {
      {"", ""}, {"%41", "A"}, {"%4a", std::string(1, '\x3F')}, {"a+b", "a+b"},
      {"%", std::string(1, '\0')}, {"%4", std::string(1, '\x40')}, {"%%41", std::string("\xF4") + "1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Thttp::UrlDecode(c.in), c.out) << c.in;
}

TEST(ReplyBody, CaptureFlipsAtEveryPairOfLineFeeds) {
  struct Case {
    std::string reply, body;
  } cases[] = {
      {"HTTP/1.0 200 OK\nA: b\n\nX|Y", "X|Y"},
      {"S\n\nX\n\nY\n\nZ", "XZ"},
      {"S\n\n\nX", "\nX"},
      {"S\n\n\n\nX", "\n\nX"},
      {"S\n\n\n\n\nX", "\n"},
      {"S\n\nX|Y\n", "X|Y\n"},
      {"S\n\nX|Y\n\n", "X|Y"},
      {"\n\nabc", "abc"},
      {"HTTP/1.0 200 OK", ""},
      {"S\nH\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(ReplyBody(c.reply), c.body) << c.reply;
}

// Hostile servers: each exchange returns within its bounds and gives what a
// failed connection gives, or what arrived within the cap.
TEST_F(Online, HostileServersAreBounded) {
  HttpConnectMs = 300;
  HttpDeadlineMs = 600;
  struct Case {
    const char* what;
    TestScoreServer::Mode mode;
    std::string raw;
    std::string body;
  } cases[] = {
      {"accept then close", TestScoreServer::Mode::CloseAtOnce, "", ""},
      {"stall", TestScoreServer::Mode::Stall, "", ""},
      {"500 page", TestScoreServer::Mode::Raw,
       "HTTP/1.0 500 Internal Server Error\r\n\r\n<HTML><HEAD></HEAD>oops</HTML>\r\n", "<HTML><HEAD></HEAD>oops</HTML>"},
      {"NUL and CR", TestScoreServer::Mode::Raw, Bytes("HTTP/1.0 200 OK\r\n\r\nA\0B\rC\n"), "A\nBC"},
      {"no final LF", TestScoreServer::Mode::Raw, "HTTP/1.0 200 OK\r\n\r\nPassword Correct|hi", "Password Correct|hi"},
  };
  for (const Case& c : cases) {
    TestScoreServer server(c.mode, c.raw);
    ScoreHost = server.Host();
    const int64_t start = PlatNetClock();
    EXPECT_EQ(ServerGet("101"), c.body) << c.what;
    EXPECT_LT(PlatNetClock() - start, 1500) << c.what;
  }
  // Nobody listening: the port of a listener that is gone.
  int port = 0;
  {
    TestScoreServer gone;
    port = gone.Port();
  }
  ScoreHost = "127.0.0.1:" + std::to_string(port);
  EXPECT_EQ(ServerGet("101"), "");

  // A 100 MB reply: the first 1 MiB is read, the rest dropped and the
  // connection closed.
  HttpDeadlineMs = 5000;
  TestScoreServer flood(TestScoreServer::Mode::Flood);
  ScoreHost = flood.Host();
  Thttp http;
  ASSERT_EQ(http.Open(ScoreHost, 0), 1);
  const std::string reply = http.Get("/x");
  http.Close();
  EXPECT_LE(reply.size(), static_cast<size_t>(1 << 20));
  EXPECT_GT(reply.size(), static_cast<size_t>(1 << 19));
  EXPECT_EQ(reply.compare(0, 16, "HTTP/1.0 200 OK\n"), 0);
  // The server's sending stops once the client has hung up.
  for (int i = 0; i < 500 && flood.FloodSent() == 0; i++) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GT(flood.FloodSent(), 0);
  EXPECT_LT(flood.FloodSent(), 100LL * 1000 * 1000);
}

TEST(OnlineTable, ReadTableEntryFields) {
  ScoreRef r = ReadTableEntry(" 900 | Ewe Two |-5|-77|$1F|%1|4294967297|7|extra", "1|2|3");
  EXPECT_EQ(r->Score, 900);
  EXPECT_EQ(r->Name, "Ewe Two");
  EXPECT_EQ(r->Badges, 5);
  EXPECT_EQ(r->Timestamp, -77);
  EXPECT_EQ(r->Level, 31);
  EXPECT_EQ(r->GameMode, -2);
  EXPECT_EQ(r->GameFlags, 1);
  EXPECT_EQ(r->Quit, 7);
  EXPECT_EQ(r->Best[1], 1);
  EXPECT_EQ(r->Best[3], 3);
  EXPECT_EQ(r->Best[4], 0);
  ScoreRef bar = ReadTableEntry("|", "-+-");
  EXPECT_EQ(bar->Score, 0);
  EXPECT_EQ(bar->Name, "");
  EXPECT_EQ(bar->GameMode, -1);
  ScoreRef edge = ReadTableEntry("-$10|x|0|0|0|2147483648|0|0", "5");
  EXPECT_EQ(edge->Score, -16);
  EXPECT_EQ(edge->GameMode, 2147483647);  // |-2^31| stays -2^31; -(m + 1) wraps
  EXPECT_EQ(edge->Best[1], 5);
  EXPECT_EQ(edge->Best[2], 5);
  ScoreRef big = ReadTableEntry("100000000000000000000|x", "");
  EXPECT_EQ(big->Score, 7766279631452241920LL);  // 10^20 - 5 x 2^64
  ScoreRef longName = ReadTableEntry("5|" + std::string(100000, 'n') + "|0", "");
  EXPECT_EQ(longName->Name, std::string(ScoreNameMost, 'n'));
}

// A table reply is read in pairs of lines, record then results: a record
// line without "|" is skipped with its pair, and only the first 30 pairs count.
TEST(OnlineTable, ReadOnlineTableTakesRecordAndResultsPairs) {
  ScoreList rows = ReadOnlineTable("1|a\n7|8\nno bar\n9\n2|b\n\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->Name, "a");
  EXPECT_EQ(rows[0]->Best[2], 8);
  EXPECT_EQ(rows[1]->Score, 2);
  EXPECT_EQ(rows[1]->Best[1], 0);
  std::string many;
  for (int i = 1; i <= 40; i++) many += std::to_string(i) + "|n\n0\n";
  rows = ReadOnlineTable(many);
  ASSERT_EQ(rows.size(), 30u);
  EXPECT_EQ(rows.back()->Score, 30);
  EXPECT_TRUE(ReadOnlineTable("").empty());
}

TEST(OnlineTable, UploadRecordTextAndLengths) {
  RegName = "shep";
  RegPass = "wool";
  if (GameUniqueKey.empty()) GetUniqueKey();
  auto r = std::make_shared<Scores>();
  r->Score = 123;
  r->Name = "Shep";
  r->Timestamp = 61234567890;
  r->Level = 1;
  r->GameMode = 1;
  r->Best[0] = 99;  // never sent
  const std::string text = UploadRecordText(*r);
  EXPECT_EQ(text.size(), 108u);
  EXPECT_EQ(text.substr(0, 30), "123|Shep|0|61234567890|1|1|0|0");
  EXPECT_EQ(text.substr(30, 19), "|" + RecordSeparator.substr(0, 12) + " mod |");
  EXPECT_EQ(text.substr(49), "0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0|0");
  EXPECT_EQ(UploadData(*r).size(), 336u);
  r->Score = INT64_MIN;
  r->Name = "a|b";
  EXPECT_EQ(UploadRecordText(*r).substr(0, 25), "-9223372036854775808|a|b|");
  RegName = RegPass = "";
}

// The refresh's upload decision over whole replies from our server: one
// upload at most, made with the first row that scores at or below the
// player's best (an equal score counts), else after the rows when fewer than
// 30 were read, and after a page that is not a table.
TEST_F(Online, RefreshUploadsTheBestRecordOnlyWhenTheTableHasRoomForIt) {
  TestScoreServer server;
  ScoreHost = server.Host();
  server.AddAccount("shep", "wool");
  // A table of `n` rows scoring from the list, the last score repeated.
  auto table = [](int n, const std::vector<int64_t>& scores) {
    std::string t;
    for (int i = 0; i < n; i++) {
      const int64_t score = scores[std::min(static_cast<size_t>(i), scores.size() - 1)];
      t += std::to_string(score) + "|Row" + std::to_string(i) + "|0|61234567000|2|1|0|0\n1|2|3\n";
    }
    return t;
  };
  const std::string page = "<html><head><title>x</title></head>\n900|Ewe|0|1|2|1|0|0\n1\n</html>\n";
  struct Case {
    const char* what;
    std::string reply;  // empty: the server has no such table (its error page)
    bool best;          // a best local record is set
    size_t rows;        // rows added to the online list
    size_t uploads;
  } cases[] = {
      {"30 rows, the fifth equal to the best, the rest above", table(30, {900, 800, 700, 600, 500, 990}), true,
       30, 1},
      {"30 rows, the fifth equal, the rest below", table(30, {900, 800, 700, 600, 500, 400}), true, 30, 1},
      {"30 rows all above", table(30, {501}), true, 30, 0},
      {"29 rows all above", table(29, {501}), true, 29, 1},
      {"no rows", "no bar here\n", true, 0, 1},
      {"no table: the server's page", "", true, 0, 1},
      {"a page in lower case holding rows", page, true, 0, 1},
      {"29 rows above, no best record", table(29, {501}), false, 29, 0},
      {"no table, no best record", "", false, 0, 0},
  };
  auto best = Record(500, "Shep");
  best->Level = 2;
  const int32_t mode = GameMode, world = GameLevel;
  GameMode = 1;
  GameFlags = 0;
  int32_t level = 1;
  for (const Case& c : cases) {
    // A table id of its own for each case: level 1, 2, ...
    GameLevel = level++;
    const std::string id = std::to_string(GameMode + 100 * GameLevel);
    if (!c.reply.empty()) server.SetTable(id, c.reply);
    AltScores.clear();
    ThisIsHigh = c.best ? best : nullptr;
    uploads = 0;
    const size_t before = server.Uploads().size();
    RefreshOnlineTable();
    const std::vector<std::string> sent = server.Uploads();
    EXPECT_EQ(AltScores.size(), c.rows) << c.what;
    EXPECT_EQ(sent.size() - before, c.uploads) << c.what;
    EXPECT_EQ(uploads, static_cast<int32_t>(c.uploads)) << c.what;
    if (sent.size() > before) {
      EXPECT_EQ(sent.back(), UploadRecordText(*best)) << c.what;
    }
    EXPECT_EQ(scoreState, 3);
  }
  AltScores.clear();
  ThisIsHigh = nullptr;
  uploads = scoreState = 0;
  GameMode = mode;
  GameLevel = world;
}

TEST(OnlineMotd, ParseStopsAtTheFirstEmptyLineAndKeepsNineteen) {
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  } cases[] = {
      {"one", {"one"}},
      {"\n\n a \n b\n", {"a", "b"}},
      {"a\nb\n\nc", {"a", "b"}},
      {"a\n   \nc", {"a", "", "c"}},
      {"-+-", {}},
      {"", {}},
      {"a\n -+- ", {"a", "-+-"}},
  };
  for (const Case& c : cases) {
    motds = 0;
    ParseMOTD(c.text);
    ASSERT_EQ(motds, static_cast<int32_t>(c.lines.size())) << c.text;
    for (size_t i = 0; i < c.lines.size(); i++) EXPECT_EQ(MOTD[i + 1], c.lines[i]) << c.text;
  }
  std::string many;
  for (int i = 1; i <= 25; i++) many += "line " + std::to_string(i) + "\n";
  motds = 0;
  ParseMOTD(many);
  EXPECT_EQ(motds, 19);
  EXPECT_EQ(MOTD[19], "line 19");
  motds = 0;
}

}  // namespace

namespace {

// The message of the day is the reply's second "|" field; a reply without
// "|" carries none, and a one-line message is one line.
TEST_F(Online, LogInTakesTheMessageOfTheDayFromTheReply) {
  struct Case {
    std::string body;
    int32_t loggedIn;
    std::vector<std::string> lines;
  } cases[] = {
      {"Welcome!", 1, {}},
      {"Welcome!|", 1, {}},
      {"Password Correct|one", 1, {"one"}},
      {"Password Correct|a\nb|c", 1, {"a", "b"}},
      {" Welcome!|x", 0, {}},
      {"password correct|x", 0, {}},
  };
  for (const Case& c : cases) {
    TestScoreServer server(TestScoreServer::Mode::Raw, "HTTP/1.0 200 OK\r\n\r\n" + c.body);
    ScoreHost = server.Host();
    TitleResetState();
    motds = 0;
    LoginExchange();
    EXPECT_EQ(loggedIn, c.loggedIn) << c.body;
    EXPECT_EQ(scoreState, c.loggedIn) << c.body;
    ASSERT_EQ(motds, static_cast<int32_t>(c.lines.size())) << c.body;
    for (size_t i = 0; i < c.lines.size(); i++) EXPECT_EQ(MOTD[i + 1], c.lines[i]) << c.body;
  }
  TitleResetState();
}

}  // namespace
