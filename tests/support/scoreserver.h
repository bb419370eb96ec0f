#pragma once
// A score server of our own for the online client's tests: it listens on
// 127.0.0.1 at a port the system picks, records every request byte for byte
// and answers in one of several ways, from the real protocol (log-in with
// registration, tables, uploads, all unscrambled with the game's own code)
// to the hostile ones (closing at once, never answering, a flood, an error
// page, a fixed stream of bytes). It serves on a thread of its own until it
// is destroyed, for a bounded number of connections and a bounded time.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TestScoreServer {
 public:
  enum class Mode { Serve, CloseAtOnce, Stall, Flood, Raw };
  explicit TestScoreServer(Mode mode = Mode::Serve, const std::string& raw = "");
  ~TestScoreServer();
  TestScoreServer(const TestScoreServer&) = delete;
  TestScoreServer& operator=(const TestScoreServer&) = delete;

  // "127.0.0.1:<port>", for ScoreHost.
  std::string Host() const;
  int Port() const { return port_; }

  // What the server saw and holds (each call takes a copy under the lock).
  std::vector<std::string> Requests();
  std::vector<std::string> Uploads();         // unscrambled record texts
  std::map<std::string, std::string> Accounts();

  void AddAccount(const std::string& name, const std::string& pass);
  void SetTable(const std::string& id, const std::string& text);
  void SetMotd(const std::string& motd);
  // Bytes sent by the flood before the client hung up.
  long long FloodSent();

  // The reply the protocol gives to one request (no connection needed).
  std::string Answer(const std::string& request);

 private:
  void Run();
  void Handle(int conn);
  Mode mode_;
  std::string raw_;
  int listener_ = 0, port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::mutex m_;
  std::vector<std::string> requests_, uploads_;
  std::map<std::string, std::string> accounts_, tables_;
  std::string motd_ = "Hello from the test server";
  long long floodSent_ = 0;
};
