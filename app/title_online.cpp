// The title screen's Online tab: the log-in form, the log-in exchange and its
// message of the day, the "Refresh Scores" button, the table fetch with the
// upload of the best local record, and the online score panel.
#include <string>

#include "app/title.h"
#include "framework/account.h"
#include "framework/draw.h"
#include "framework/helpers.h"
#include "framework/sound.h"
#include "framework/state.h"
#include "framework/textentry.h"
#include "online/server.h"
#include "platform/input.h"
#include "scores/panel.h"
#include "scores/scorefile.h"
#include "scores/scores.h"
#include "scores/scramble.h"

namespace {

enum : int { kKeyTab = 9, kKeyReturn = 13, kKeyUp = 38, kKeyDown = 40 };

// The reply of the last exchange, read only within its own frame.
std::string serverReply;

// The hints above the log-in fields: text, indent and colour. An empty line
// follows the third and the fifth.
struct Hint {
  const char* text;
  int32_t indent;
  int r, g, b;
  bool gapAfter;
};
const Hint kHints[] = {
    {"If you're new..", 10, 255, 255, 255, false},
    {"Use a new name,", 30, 255, 255, 255, false},
    {"and you'll be registered.", 30, 255, 255, 255, true},
    {"If you're returning..", 10, 255, 255, 180, false},
    {"Simply log back in.", 30, 255, 255, 180, true},
    {"Use a password that's", 10, 180, 255, 255, false},
    {"easy to remember!!", 30, 180, 255, 255, false},
};

// A log-in field: its label, where label and box stand above the bottom of
// the screen, its focus number and the clock phases in which its cursor
// shows (unfocused over 750 ms, focused over 500 ms).
struct LoginField {
  const char* label;
  int32_t labelUp, boxUp;
  int32_t focus;
  int32_t idleFrom, idleTo, focusFrom, focusTo;
  std::string* text;
};

bool InPhase(int32_t period, int32_t from, int32_t to) {
  const int32_t t = MMillisecs() % period;
  return t >= from && t <= to;
}

// Typing into a log-in field: the shared one-frame edit, which already keeps
// out codes below 32 and "|", and here also the control codes 127-159.
std::string LoginInputter(const std::string& field) {
  std::string out = Inputter(field);
  if (out.size() > field.size()) {
    const unsigned char c = static_cast<unsigned char>(out.back());
    if (c >= 127 && c <= 159) out.pop_back();
  }
  return out;
}

void RunLoginField(LoginField& f, const std::string& shown) {
  UseFont(1, 2);
  SetCol(0, 180, 255, 1);
  Text(panelX + 10, VScrh - f.labelUp, f.label, 0, 0);
  UseFont(1, 3);
  SetCol(255, 255, 0, 1);
  std::string mark = InPhase(750, f.idleFrom, f.idleTo) ? "_" : "";
  if (intextedit == f.focus) {
    SetCol(100, 255, 100, 1);
    mark = InPhase(500, f.focusFrom, f.focusTo) ? "_" : "";
  }
  const int32_t boxX = panelX + 20, boxY = VScrh - f.boxUp;
  if (Mousein(boxX, boxY, 200, 30)) {
    SetCol(100, 255, 255, 1);
    if (PlatMouseDown(1)) {
      intextedit = f.focus;
      PlatFlushKeys();
    }
  }
  Text(boxX, boxY, shown + mark, 0, 0);
  if (intextedit != f.focus) return;
  *f.text = LoginInputter(*f.text);
  if (!Mousein(boxX, boxY, 200, 30) && PlatMouseDown(1)) intextedit = 0;
}

void LoginHints() {
  UseFont(1, 3);
  int32_t y = VScrh - 542;
  for (const Hint& h : kHints) {
    SetCol(static_cast<float>(h.r), static_cast<float>(h.g), static_cast<float>(h.b), 1);
    Text(panelX + h.indent, y, h.text, 0, 0);
    y += h.gapAfter ? 60 : 30;
  }
  if (loginFailed != 1) return;
  SetCol(255, 0, 0, 1);
  Text(panelX + 10, y + 30, LoginFailText(), 0, 0);
}

// The "Login" caption at the bottom of the panel; a press on it runs one
// exchange, and holding the button down runs no further one.
void LoginButton() {
  const bool down = PlatMouseDown(1) != 0;
  UseFont(1, 2);
  SetCol(255, 180, 0, 1);
  if (Mousein(panelX + 50, VScrh - 30, 200, 30)) {
    SetCol(0, 255, 255, 1);
    if (down && loginHeld == 0) {
      loginHeld = 1;
      LoginExchange();
    }
  }
  if (!down) loginHeld = 0;
  Text(panelX + 70, VScrh - 30, "Login", 0, 0);
}

// Down or Tab from the name to the password, Up or Tab back; each count is
// read only when the one before it had no press.
void FocusKeys() {
  if (intextedit == 1 && (PlatKeyHit(kKeyDown) > 0 || PlatKeyHit(kKeyTab) > 0)) intextedit = 2;
  if (intextedit == 2 && (PlatKeyHit(kKeyUp) > 0 || PlatKeyHit(kKeyTab) > 0)) intextedit = 1;
}

void LoginForm() {
  LoginHints();
  if (intextedit != lastEdit) {
    lastEdit = intextedit;
    PlaySFX(99, 1, 1, 0);
  }
  LoginField name{"Username", 150, 120, 1, 325, 749, 250, 499, &RegName};
  RunLoginField(name, RegName);
  LoginField pass{"Password", 90, 60, 2, 0, 324, 0, 249, &RegPass};
  RunLoginField(pass, std::string(RegPass.size(), '*'));
  LoginButton();
  if (intextedit != 0 && PlatKeyHit(kKeyReturn) > 0) intextedit = 0;
  FocusKeys();
}

void RefreshButtonAndMessages() {
  UseFont(1, 4);
  SetCol(255, 255, 255, 1);
  if (Mousein(panelX, 120, panelW, 50)) {
    SetCol(0, 255, 255, 1);
    if (PlatMouseDown(1) && scoreState == 0) scoreState = 1;
  }
  Text(panelX + panelW / 2, 120, "Refresh Scores", 1, 0);
  SetCol(180, 180, 180, 1);
  UseFont(1, 2);
  int32_t y = 150;
  for (int32_t n = 1; n <= motds; n++) {
    y += 20;
    if (n < 20 && !MOTD[n].empty()) Text(panelX + 10, y, MOTD[n], 0, 0);
  }
}

bool StartsWith(const std::string& s, const std::string& head) { return s.compare(0, head.size(), head) == 0; }

// A 32-bit value made non-negative the way the table reader does it: the
// most negative value stays as it is.
int32_t Abs32(int32_t v) { return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v; }
int32_t Field32(const std::string& line, int n) { return Abs32(TextToInt(SplitText(line, "|", n, 0))); }

// One upload of the best local record during a refresh.
void UploadBest() {
  uploads++;
  ServerSend(UploadData(*ThisIsHigh));
}

}  // namespace

std::string LoginFailText() {
  if (RegName.size() < 4) return "USERNAME TOO SHORT";
  if (RegPass.size() < 4) return "PASSWORD TOO SHORT";
  return "WRONG PASSWORD";
}

void LoginExchange() {
  const std::string account = Scramble(RegName + "|" + RegPass, RegKey);
  serverReply = ServerSend2(Scramble(RegName + "|" + account, ""));
  loginFailed = 1;
  scoreState = 0;
  if (!StartsWith(serverReply, "Password Correct") && !StartsWith(serverReply, "Welcome!")) return;
  loggedIn = 1;
  loginFailed = 0;
  scoreState = 1;
  ReadLoginMessage(serverReply);
}

void ReadLoginMessage(const std::string& reply) {
  // The message is the reply's second "|" field. The splitter gives a text
  // without the separator whole as its second field too; a reply without
  // "|" carries no message.
  motds = 0;
  ParseMOTD(reply.find('|') == std::string::npos ? "" : SplitText(reply, "|", 2, 0));
}

void ParseMOTD(const std::string& text) {
  // A message without a line feed is one line (the splitter would give it
  // again as line 2). Lines after the nineteenth are only tested for the end
  // of the message, which changes nothing, so the parse stops there.
  const bool oneLine = Trim(text).find('\n') == std::string::npos;
  for (int k = 1; motds < 19 && (k == 1 || !oneLine); k++) {
    const std::string line = SplitText(text, "\n", k, 0);
    if (line.empty() || line == "-+-") return;
    motds++;
    MOTD[motds] = Trim(line);
  }
}

ScoreRef ReadTableEntry(const std::string& recordLine, const std::string& resultsLine) {
  auto r = std::make_shared<Scores>();
  r->Score = TextToLong(SplitText(recordLine, "|", 1, 0));
  // Cut like a name read from the score file: the panel measures it each frame.
  r->Name = Left(Trim(SplitText(recordLine, "|", 2, 0)), static_cast<int>(ScoreNameMost));
  r->Badges = Field32(recordLine, 3);
  r->Timestamp = TextToLong(SplitText(recordLine, "|", 4, 0));
  r->Level = Field32(recordLine, 5);
  // -(m + 1), wrapping: the bitwise complement.
  r->GameMode = static_cast<int32_t>(~static_cast<uint32_t>(Field32(recordLine, 6)));
  r->GameFlags = Field32(recordLine, 7);
  r->Quit = Field32(recordLine, 8);
  for (int k = 1; k <= 30; k++) r->Best[static_cast<size_t>(k)] = Field32(resultsLine, k);
  return r;
}

ScoreList ReadOnlineTable(const std::string& reply) {
  ScoreList rows;
  for (int n = 1; n <= 30; n++) {
    const std::string recordLine = SplitText(reply, "\n", 2 * n - 1, 0);
    if (recordLine.find('|') == std::string::npos) continue;
    rows.push_back(ReadTableEntry(recordLine, SplitText(reply, "\n", 2 * n, 0)));
  }
  return rows;
}

std::string UploadRecordText(const Scores& r) {
  std::string t = std::to_string(r.Score) + "|" + r.Name + "|" + std::to_string(r.Badges) + "|" +
                  std::to_string(r.Timestamp) + "|" + std::to_string(r.Level) + "|" + std::to_string(r.GameMode) +
                  "|" + std::to_string(r.GameFlags) + "|" + std::to_string(r.Quit);
  // The score file's record token between the fields and the results.
  t += "|" + RecordSeparator.substr(0, 12) + " mod |";
  for (int k = 1; k <= 30; k++) t += (k > 1 ? "|" : "") + std::to_string(r.Best[static_cast<size_t>(k)]);
  return t;
}

std::string UploadData(const Scores& r) {
  const std::string account = Scramble(RegName + "|" + RegPass, RegKey);
  return Scramble(RegName + "|" + account + "|" + UploadRecordText(r), "");
}

void RefreshOnlineTable() {
  PlaySFX(99, 0.5f, 1, 0);
  const uint32_t id = static_cast<uint32_t>(GameMode) + static_cast<uint32_t>(GameLevel) * 100u +
                      static_cast<uint32_t>(GameFlags) * 1000u;
  const std::string reply = ServerGet(std::to_string(static_cast<int32_t>(id)));
  if (Upper(reply).find("<HEAD>") != std::string::npos) {
    // A web page: the server has no such table yet.
    if (ThisIsHigh) UploadBest();
  } else {
    const ScoreList rows = ReadOnlineTable(reply);
    for (const ScoreRef& row : rows) {
      AltScores.push_back(row);
      if (ThisIsHigh && uploads == 0 && ThisIsHigh->Score >= row->Score) UploadBest();
    }
    if (rows.size() < 30 && uploads == 0 && ThisIsHigh) UploadBest();
    SortScores(Highscores);
    SortScores(AltScores);
  }
  PlaySFX(99, 1, 1, 0);
  scoreState = 3;
}

void TitleOnlineTab() {
  if (panelTab != 1) return;
  AimGradR = 0;
  AimGradG = 1;
  AimGradB = 0.2f;
  Text(panelX + panelW / 2, 50, "Online", 1, 0);
  if (loggedIn == 1)
    RefreshButtonAndMessages();
  else
    LoginForm();
  if (scoreState == 2) RefreshOnlineTable();
  if (scoreState == 3 && !PlatMouseDown(1)) {
    scoreState = 0;
    uploads = 0;
  }
}

void TitleOnlineScores() {
  if (loggedIn == 1) AltGraph(panelX, panelW, -(GameMode + 1), GameLevel, GameFlags, panelTab == 1 ? 1 : 0);
  if (scoreState != 1) return;
  if (!AltScores.empty()) High = AltScores.back();
  const int32_t mode = -(GameMode + 1);
  for (size_t i = 0; i < AltScores.size();) {
    const Scores& row = *AltScores[i];
    if (row.GameMode == mode && row.Level == GameLevel && row.GameFlags == GameFlags)
      AltScores.erase(AltScores.begin() + static_cast<std::ptrdiff_t>(i));
    else
      i++;
  }
  scoreState = 2;
}
