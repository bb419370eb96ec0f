/*
 * Implements the test score server. The constructor opens a loopback listener and starts Run on a
 * thread of its own. Run accepts connections one at a time and passes each to Handle, which reads
 * one request, records it and replies as the mode dictates. In Serve mode the reply comes from
 * Answer, which routes on the request target and applies the log-in, upload and table rules to the
 * server's state. That state, the request log and the flood count are all guarded by m_, so tests
 * can read them from their own thread while the server runs; the atomic stop_ is checked by the
 * accept, stall and flood loops.
 */
#include "support/scoreserver.h"

#include "framework/helpers.h"
#include "platform/net.h"
#include "scores/scramble.h"

namespace {

// Run stops after 500 accepted connections or two minutes, whichever comes first, even when the
// test never destroys the server.
constexpr int kMaxConnections = 500;
constexpr int64_t kLifetimeMs = 120000;

// The reply carries no length header; the body ends where Run closes the connection after Handle
// returns.
std::string Reply(const std::string& status, const std::string& type, const std::string& body) {
  return "HTTP/1.0 " + status + "\r\nContent-Type: " + type + "\r\nServer: pelmora-test\r\n\r\n" + body;
}

std::string NotFound() {
  return Reply("404 Not Found", "text/html",
               "<html><head><title>404 Not Found</title></head><body>No such page</body></html>\n");
}

// The request target of the first line: "GET <target> HTTP/1.0".
std::string Target(const std::string& request) {
  // Takes the text between the first and second spaces, so "GET /a?b HTTP/1.0" gives "/a?b". With
  // fewer than two spaces the target is empty, and an empty target matches no route.
  const size_t a = request.find(' ');
  const size_t b = a == std::string::npos ? a : request.find(' ', a + 1);
  if (b == std::string::npos) return "";
  return request.substr(a + 1, b - a - 1);
}

bool TakePrefix(const std::string& s, const std::string& prefix, std::string& rest) {
  // When s is shorter than the prefix the comparison is unequal, so substr only runs on a string
  // long enough for it.
  if (s.compare(0, prefix.size(), prefix) != 0) return false;
  rest = s.substr(prefix.size());
  return true;
}

// "name|account": the account line unscrambled with the account key.
bool Account(const std::string& name, const std::string& accountLine, std::string& pass) {
  // The account field is scrambled again with RegKey, and it must unscramble to the same name, a
  // bar, and then the password; a result of "XXX" counts as failure.
  const std::string inner = Unscramble(accountLine, RegKey);
  if (inner == "XXX") return false;
  const size_t bar = inner.find('|');
  if (bar == std::string::npos || inner.substr(0, bar) != name) return false;
  pass = inner.substr(bar + 1);
  return true;
}

}  // namespace

TestScoreServer::TestScoreServer(Mode mode, const std::string& raw) : mode_(mode), raw_(raw) {
  // When listening fails, listener_ stays 0 and no serving thread is started.
  listener_ = PlatTcpListenLoopback(port_);
  if (listener_ != 0) thread_ = std::thread([this] { Run(); });
}

TestScoreServer::~TestScoreServer() {
  // Set before the join so the polling loops notice it within about 50 ms; the request read in
  // Handle is bounded by its own two seconds instead.
  stop_ = true;
  if (thread_.joinable()) thread_.join();
  PlatTcpClose(listener_);
}

std::string TestScoreServer::Host() const { return "127.0.0.1:" + std::to_string(port_); }

std::vector<std::string> TestScoreServer::Requests() {
  std::lock_guard<std::mutex> lock(m_);
  return requests_;
}
std::vector<std::string> TestScoreServer::Uploads() {
  std::lock_guard<std::mutex> lock(m_);
  return uploads_;
}
std::map<std::string, std::string> TestScoreServer::Accounts() {
  std::lock_guard<std::mutex> lock(m_);
  return accounts_;
}
void TestScoreServer::AddAccount(const std::string& name, const std::string& pass) {
  std::lock_guard<std::mutex> lock(m_);
  accounts_[name] = pass;
}
void TestScoreServer::SetTable(const std::string& id, const std::string& text) {
  std::lock_guard<std::mutex> lock(m_);
  tables_[id] = text;
}
void TestScoreServer::SetMotd(const std::string& motd) {
  std::lock_guard<std::mutex> lock(m_);
  motd_ = motd;
}
long long TestScoreServer::FloodSent() {
  std::lock_guard<std::mutex> lock(m_);
  return floodSent_;
}

void TestScoreServer::Run() {
  const int64_t end = PlatNetClock() + kLifetimeMs;
  // served counts only accepted connections; an accept that times out after 50 ms returns 0 and
  // just re-checks the stop flag and the deadline.
  for (int served = 0; served < kMaxConnections && !stop_ && PlatNetClock() < end;) {
    const int conn = PlatTcpAccept(listener_, PlatNetClock() + 50);
    if (conn == 0) continue;
    served++;
    Handle(conn);
    PlatTcpClose(conn);
  }
}

void TestScoreServer::Handle(int conn) {
  // Nothing is read or sent, and Run closes the connection right after this return.
  if (mode_ == Mode::CloseAtOnce) return;
  // The request: up to the CR LF the client's line writer puts at its end
  // (the only CR it sends), within two seconds.
  std::string request;
  char buf[4096];
  const int64_t readBy = PlatNetClock() + 2000;
  // Reads until the data ends in CR LF, 64 KiB have arrived, or a receive returns zero or less;
  // whatever arrived is recorded, even when incomplete.
  while ((request.size() < 2 || request.compare(request.size() - 2, 2, "\r\n") != 0) && request.size() < 65536) {
    const int n = PlatTcpRecv(conn, buf, sizeof(buf), readBy);
    if (n <= 0) break;
    request.append(buf, static_cast<size_t>(n));
  }
  {
    std::lock_guard<std::mutex> lock(m_);
    requests_.push_back(request);
  }
  switch (mode_) {
    // Polls in 50 ms slices for as long as a receive returns -2; data, a close or any other result
    // ends the wait.
    case Mode::Stall: {
      // Never answers; waits for the client to give up (or the test to end).
      while (!stop_ && PlatTcpRecv(conn, buf, sizeof(buf), PlatNetClock() + 50) == -2) {
      }
      return;
    }
    case Mode::Flood: {
      // 100 MB of table-like lines, until the client hangs up.
      std::string chunk;
      while (chunk.size() < 65536) chunk += "1|flood|0|0|1|1|0|0\n";
      // Each chunk is 3277 lines of 20 bytes, 65540 bytes in all, and sent counts whole chunks, so
      // a flood that is never cut off stops after 1526 chunks, at 100014040 bytes.
      const long long total = 100LL * 1000 * 1000;
      // The header goes first with an empty body, so every chunk that follows is body.
      PlatTcpSend(conn, Reply("200 OK", "text/plain", ""), PlatNetClock() + 2000);
      long long sent = 0;
      // One deadline covers the whole flood, not each chunk, so a reader that stops draining ends
      // it within 30 seconds.
      const int64_t sendBy = PlatNetClock() + 30000;
      while (sent < total && !stop_ && PlatTcpSend(conn, chunk, sendBy)) sent += static_cast<long long>(chunk.size());
      std::lock_guard<std::mutex> lock(m_);
      // Written only when the flood ends, so FloodSent reads 0 until then.
      floodSent_ = sent;
      return;
    }
    case Mode::Raw:
      // The fixed bytes go out as they are, with no header added.
      PlatTcpSend(conn, raw_, PlatNetClock() + 2000);
      return;
    default:
      // Only Serve mode reaches here, since CloseAtOnce returned at the top.
      PlatTcpSend(conn, Answer(request), PlatNetClock() + 2000);
  }
}

std::string TestScoreServer::Answer(const std::string& request) {
  // The lock is held for the whole answer, so registering and checking an account cannot
  // interleave with AddAccount or with the readers.
  std::lock_guard<std::mutex> lock(m_);
  const std::string target = Target(request);
  std::string rest;
  // Log-in: the query unscrambles to "name|account". An unknown name is registered with its
  // password and welcomed; a known one must bring the same password.
  if (TakePrefix(target, "//tallyhub/login.php?week=3&input=", rest)) {
    const std::string data = Unscramble(rest, "");
    const size_t bar = data.find('|');
    std::string pass;
    if (data == "XXX" || bar == std::string::npos || !Account(data.substr(0, bar), data.substr(bar + 1), pass))
      return Reply("200 OK", "text/plain", "WRONG PASSWORD\n");
    const std::string name = data.substr(0, bar);
    auto known = accounts_.find(name);
    if (known == accounts_.end()) {
      accounts_[name] = pass;
      return Reply("200 OK", "text/plain", "Welcome!|" + motd_ + "\n");
    }
    if (known->second != pass) return Reply("200 OK", "text/plain", "WRONG PASSWORD\n");
    return Reply("200 OK", "text/plain", "Password Correct|" + motd_ + "\n");
  }
  // Upload: the query unscrambles to "name|account|record". bar2 stays npos when either bar is
  // missing, and the record is kept only for a name already registered with the same password.
  if (TakePrefix(target, "//tallyhub/scores.php?Week=3&Input=", rest)) {
    const std::string data = Unscramble(rest, "");
    const size_t bar1 = data.find('|');
    const size_t bar2 = bar1 == std::string::npos ? bar1 : data.find('|', bar1 + 1);
    std::string pass;
    if (data == "XXX" || bar2 == std::string::npos ||
        !Account(data.substr(0, bar1), data.substr(bar1 + 1, bar2 - bar1 - 1), pass) ||
        accounts_[data.substr(0, bar1)] != pass)
      return Reply("200 OK", "text/plain", "WRONG PASSWORD\n");
    // Everything after the second bar, including any further bars, is kept as one record text.
    uploads_.push_back(data.substr(bar2 + 1));
    return Reply("200 OK", "text/plain", "Score received\n");
  }
  // Table: "//tallyhub/tables/3/<id>.txt" serves tables_[id]. The length check rules out an empty
  // id, and an unknown id falls through to the 404 page.
  if (TakePrefix(target, "//tallyhub/tables/3/", rest) && rest.size() > 4 &&
      rest.compare(rest.size() - 4, 4, ".txt") == 0) {
    auto table = tables_.find(rest.substr(0, rest.size() - 4));
    if (table != tables_.end()) return Reply("200 OK", "text/plain", table->second);
  }
  return NotFound();
}
