/*
 * Implements Thttp's single exchange. Open validates the host, resolves and connects within the
 * connect bound, and fixes one deadline for the whole exchange. Get and Post build an LF-framed
 * HTTP/1.0 request and pass it to Exchange, which sends it, reads until the server closes, the cap
 * is reached or time runs out, then closes the socket. The state shared across these calls is
 * sock, stream, closed_ and deadline_. Open must succeed first, and after one exchange closed_ is
 * true, so any further Get or Post returns "".
 */
#include "online/http.h"

#include "framework/debuglog.h"
#include "platform/files.h"
#include "platform/net.h"

int32_t HttpConnectMs = 5000;
int32_t HttpDeadlineMs = 10000;
int64_t HttpReplyCap = 1 << 20;

namespace {

// Splits "name" or "name:port" (port 1-65535, 80 when none). Names hold
// letters, digits, ".", "-" and "_" only; false for anything else.
bool SplitHost(const std::string& hostArg, std::string& name, int& port) {
  name = hostArg;
  port = 80;
  // Only the first colon splits. In "a:1:2" the digits are "1:2", which fail the digit test.
  const size_t colon = hostArg.find(':');
  if (colon != std::string::npos) {
    name = hostArg.substr(0, colon);
    const std::string digits = hostArg.substr(colon + 1);
    // Five digits at most keeps port below 100000 before the range check, so the sum cannot
    // overflow. For example, "h:8080" gives port 8080, while "h:" and "h:0" are refused.
    if (digits.empty() || digits.size() > 5) return false;
    port = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') return false;
      port = port * 10 + (c - '0');
    }
    if (port < 1 || port > 65535) return false;
  }
  if (name.empty()) return false;
  for (char c : name) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}

// A request target may hold printable characters other than the blank only:
// no blank, CR, LF or NUL can end the request line early or add a header.
bool SafeUrl(const std::string& url) {
  for (unsigned char c : url)
    if (c <= 32 || c >= 127) return false;
  return true;
}

const char kHex[] = "0123456789ABCDEF";

}  // namespace

std::string HttpReplyText(const std::string& bytes) {
  const std::vector<std::string> lines = PlatSplitLines(bytes);
  std::string out;
  for (size_t i = 0; i < lines.size(); i++) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

int32_t Thttp::Open(const std::string& hostArg, int32_t autoCloseArg) {
  const int64_t start = PlatNetClock();
  // The deadline covers lookup, connect, send and receive. connectBy is clipped to it: with 5000
  // and 3000, connecting must finish by start+3000.
  deadline_ = start + HttpDeadlineMs;
  int64_t connectBy = start + HttpConnectMs;
  if (connectBy > deadline_) connectBy = deadline_;
  sock = PlatTcpSocket();
  // stream is set only on success, so on a fresh object a failed Open leaves stream 0 and Exchange
  // returns "".
  closed_ = false;
  if (sock == 0) return 0;
  std::string name;
  int port = 80;
  if (!SplitHost(hostArg, name, port)) {
    Debug("Score server: the host setting is not a host name");
    return 0;
  }
  const uint32_t ip = PlatHostIp(name, connectBy);
  if (ip == 0) {
    Debug("Score server: host not found");
    return 0;
  }
  if (!PlatTcpConnect(sock, ip, port, connectBy)) {
    Debug("Score server: no connection");
    return 0;
  }
  host = hostArg;
  stream = sock;
  autoClose = autoCloseArg;
  return 1;
}

std::string Thttp::Exchange(const std::string& url, const std::string& request) {
  if (stream == 0 || closed_) return "";
  if (!SafeUrl(url)) {
    Debug("Score server: request refused, its path holds unsafe characters");
    return "";
  }
  // The send result is not checked; a failed send shows up as an empty or short read.
  PlatTcpSend(stream, request + "\r\n", deadline_);
  std::string bytes;
  char buf[16384];
  bool timedOut = false;
  for (;;) {
    // Each read asks for at most the room left, so bytes never exceed the cap. With a cap of 20000
    // and 16384 bytes already held, the next read asks for 3616.
    const int64_t room = HttpReplyCap - static_cast<int64_t>(bytes.size());
    if (room <= 0) {
      Debug("Score server: reply longer than " + std::to_string(HttpReplyCap) + " bytes, the rest dropped");
      break;
    }
    const int n = PlatTcpRecv(stream, buf, room < static_cast<int64_t>(sizeof(buf)) ? static_cast<int>(room)
                                                                                     : static_cast<int>(sizeof(buf)),
                              deadline_);
    if (n > 0) {
      bytes.append(buf, static_cast<size_t>(n));
      continue;
    }
    // Only -2 is treated as a timeout. Any other n of 0 or below ends the loop and keeps what was
    // read.
    if (n == -2) {
      Debug("Score server: no complete reply in time");
      timedOut = true;
    }
    break;
  }
  // The reply has been read to its end (or given up on): the connection goes.
  PlatTcpClose(stream);
  closed_ = true;
  // closed_ is already true here, so Close does not close sock a second time.
  if (autoClose != 0) Close();
  if (timedOut) return "";
  return HttpReplyText(bytes);
}

std::string Thttp::Get(const std::string& url) {
  return Exchange(url, "GET /" + url + " HTTP/1.0\nHost: " + host + "\nUser-Agent: " + agent + "\n\n");
}

std::string Thttp::Post(const std::string& url, const std::vector<std::string>& keys,
                        const std::vector<std::string>& values) {
  std::string body;
  for (size_t i = 0; i < keys.size(); i++)
    body += UrlEncode(keys[i]) + "=" + UrlEncode(i < values.size() ? values[i] : "") + "&";
  if (!body.empty()) body.pop_back();
  return Exchange(url, "POST /" + url + " HTTP/1.0\nHost: " + host + "\nUser-Agent: " + agent +
                           "\nContent-Length: " + std::to_string(body.size()) +
                           "\nContent-Type: application/x-www-form-urlencoded\n\n" + body);
}

int32_t Thttp::Close() {
  if (!closed_ && sock != 0) PlatTcpClose(sock);
  closed_ = true;
  return 0;
}

std::string Thttp::UrlEncode(const std::string& text) {
  std::string out;
  for (unsigned char c : text) {
    // "+" passes through unencoded and a space becomes "%20", so a literal plus sign reaches the
    // server as is.
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                       c == '-' || c == '.' || c == '_';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::string Thttp::UrlDecode(const std::string& text) {
  const std::string digits = kHex;
  // A digit's value, -1 for a character that is none, 0 past the end.
  auto value = [&](size_t at) -> int {
    if (at >= text.size()) return 0;
    const size_t v = digits.find(text[at]);
    return v == std::string::npos ? -1 : static_cast<int>(v);
  };
  std::string out;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // Codes wrap as 16-bit values; a character keeps its low byte.
    const int code = (16 * value(i + 1) + value(i + 2)) & 0xFFFF;
    out += static_cast<char>(code & 0xFF);
    i += 2;
  }
  return out;
}
