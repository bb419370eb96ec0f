#include "online/server.h"

#include "framework/account.h"
#include "framework/state.h"
#include "online/http.h"

std::string ScoreHost = PELMORA_SCORE_HOST;

namespace {

// The characters the score server refuses in an account field, in the order
// they are replaced.
const std::string kLoginStrip = "*\"'-+&?{}[]~#\\/:;";

bool IsHexPayload(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'))) return false;
  return true;
}

bool IsDecimalPayload(const std::string& s) {
  const size_t first = !s.empty() && s[0] == '-' ? 1 : 0;
  if (s.size() <= first || s.size() > 11) return false;
  for (size_t i = first; i < s.size(); i++)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

// Steps 1 of every request: the stored account is cleaned in place.
void CleanAccount() {
  RegName = StripLoginChars(RegName);
  RegPass = StripLoginChars(RegPass);
}

// Open, Get only when Open succeeded, Close in both cases, then the body.
std::string Request(const std::string& path) {
  Thttp http;
  std::string reply;
  if (http.Open(ScoreHost, 0) != 0) reply = http.Get(path);
  http.Close();
  return ReplyBody(reply);
}

// The two senders: the account test, then the page with the week and the
// payload under their query keys.
std::string Send(const char* page, const char* inputKey, const std::string& data) {
  CleanAccount();
  if (RegName.size() < 4 || RegPass.size() < 4) return "WRONG PASSWORD";
  if (!IsHexPayload(data)) return "";
  return Request(page + std::to_string(GameWeek) + inputKey + data);
}

}  // namespace

std::string StripLoginChars(const std::string& field) {
  std::string out = field;
  for (char& c : out)
    if (kLoginStrip.find(c) != std::string::npos) c = '_';
  return out;
}

std::string ServerSend(const std::string& data) { return Send("/tallyhub/scores.php?Week=", "&Input=", data); }

std::string ServerSend2(const std::string& data) { return Send("/tallyhub/login.php?week=", "&input=", data); }

std::string ServerGet(const std::string& table) {
  CleanAccount();
  if (!IsDecimalPayload(table)) return "";
  return Request("/tallyhub/tables/" + std::to_string(GameWeek) + "/" + table + ".txt");
}

std::string ReplyBody(const std::string& reply) {
  std::string out;
  bool capture = false;
  const size_t L = reply.size();
  for (size_t p = 0; p < L; p++) {
    if (p + 1 < L && reply[p] == '\n' && reply[p + 1] == '\n') {
      capture = !capture;
      p += 2;
    }
    if (capture && p < L) out += reply[p];
  }
  return out;
}
