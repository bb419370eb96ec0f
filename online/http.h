// A minimal blocking HTTP/1.0 client: one object per request. It connects,
// sends one GET (or form POST), reads the whole reply until the server closes
// and returns it as lines joined by LF (CR dropped, a NUL ends a line like
// LF, no LF after the last line). It interprets nothing of the reply.
//
// Every exchange is bounded: the connection attempt by HttpConnectMs, the
// whole exchange from Open to the end of the reply by HttpDeadlineMs, and the
// reply by HttpReplyCap bytes (the rest is dropped and the connection
// closed). A request that runs out of time gives what a failed connection
// gives: Open returns 0, or the reply is empty.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

extern int32_t HttpConnectMs;   // 5000
extern int32_t HttpDeadlineMs;  // 10000
extern int64_t HttpReplyCap;    // 1 MiB

// The reply text Get and Post give for the bytes a server sent (the framing
// described above).
std::string HttpReplyText(const std::string& bytes);

struct Thttp {
  int sock = 0;    // the connection's socket; replaced by every Open
  int stream = 0;  // the same connection once Open has succeeded
  std::string host;
  std::string agent = "VantorThttp/1.0";
  int32_t autoClose = 0;

  // host is a name or dotted address, optionally followed by ":port" (80
  // when none). 1 connected, 0 not.
  int32_t Open(const std::string& hostArg, int32_t autoCloseArg);
  // url is sent after "GET /" unchanged; a url holding anything but
  // printable characters without blanks is refused (empty reply, nothing
  // sent), so no header can be slipped into the request.
  std::string Get(const std::string& url);
  // keys and values are paired by index; a missing value counts as empty.
  std::string Post(const std::string& url, const std::vector<std::string>& keys,
                   const std::vector<std::string>& values);
  int32_t Close();

  static std::string UrlEncode(const std::string& text);
  static std::string UrlDecode(const std::string& text);

 private:
  int64_t deadline_ = 0;  // end of the whole exchange, on PlatNetClock
  bool closed_ = false;
  std::string Exchange(const std::string& url, const std::string& request);
};
