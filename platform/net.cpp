/*
 * Wraps non-blocking IPv4 TCP sockets behind integer handles (descriptor plus one), and makes
 * every wait end at a millisecond deadline on PlatNetClock. Each blocking step retries on EINTR
 * and otherwise sleeps in WaitFor, which polls in slices of at most 60 s. A name lookup runs on a
 * detached thread that shares a Lookup record with the caller, and the caller stops waiting at the
 * deadline.
 */
#include "platform/net.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

// Counts only descriptors made by PlatTcpSocket; the listener and accepted sockets leave it alone.
std::atomic<int64_t> socketsMade{0};

// Handles are descriptor + 1, so 0 stays "none".
int Fd(int handle) { return handle - 1; }

// Time left until the deadline, clamped to 0..60000 ms; e.g. 90 s left gives 60000, and WaitFor
// polls again for the rest.
int RemainingMs(int64_t deadline) {
  const int64_t left = deadline - PlatNetClock();
  if (left <= 0) return 0;
  return left > 60000 ? 60000 : static_cast<int>(left);
}

// Waits until the descriptor is ready for `events`; false on the deadline.
bool WaitFor(int fd, short events, int64_t deadline) {
  for (;;) {
    pollfd p{fd, events, 0};
    const int ms = RemainingMs(deadline);
    const int n = poll(&p, 1, ms);
    if (n > 0) return true;
    if (n < 0 && errno == EINTR) continue;
    if (n == 0 && ms > 0) continue;  // a wait capped at 60 s ran out early
    // A passed deadline (n == 0 with ms == 0) or a poll error other than EINTR ends the wait.
    return false;
  }
}

// Turns a descriptor into a handle; on failure it closes the descriptor itself and returns 0, so
// the caller has nothing to clean up.
int NonBlocking(int fd) {
  const int flags = fcntl(fd, F_GETFL, 0);
  if (flags < 0 || fcntl(fd, F_SETFL, flags | O_NONBLOCK) < 0) {
    close(fd);
    return 0;
  }
  return fd + 1;
}

// A host-name lookup runs on a helper thread of its own, so that a resolver
// that never answers cannot hold the caller past its deadline; the helper
// finishes on its own and drops its result when nobody waits any more.
struct Lookup {
  std::mutex m;
  std::condition_variable done;
  // Set under m by the helper; the waiter's predicate reads it, so a spurious wakeup is told apart
  // from a result.
  bool finished = false;
  uint32_t ip = 0;
};

// Returns the first AF_INET address in host byte order, or 0 when getaddrinfo fails or lists none.
uint32_t ResolveName(const std::string& host) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* res = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &res) != 0 || res == nullptr) return 0;
  uint32_t ip = 0;
  for (addrinfo* a = res; a != nullptr && ip == 0; a = a->ai_next)
    if (a->ai_family == AF_INET) ip = ntohl(reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr.s_addr);
  freeaddrinfo(res);
  return ip;
}

}  // namespace

int64_t PlatNetClock() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch()).count();
}

int PlatTcpSocket() {
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  socketsMade++;
  return NonBlocking(fd);
}

int64_t PlatSocketsMade() { return socketsMade.load(); }

uint32_t PlatHostIp(const std::string& host, int64_t deadline) {
  // An embedded NUL would cut the name short at c_str, so such hosts are refused.
  if (host.empty() || host.find('\0') != std::string::npos) return 0;
  in_addr numeric{};
  if (inet_pton(AF_INET, host.c_str(), &numeric) == 1) return ntohl(numeric.s_addr);
  auto lookup = std::make_shared<Lookup>();
  // The helper holds its own copies of the shared record and the name, so both outlive this call
  // when the helper finishes late.
  std::thread([lookup, host] {
    const uint32_t ip = ResolveName(host);
    std::lock_guard<std::mutex> lock(lookup->m);
    lookup->ip = ip;
    lookup->finished = true;
    lookup->done.notify_all();
  }).detach();
  std::unique_lock<std::mutex> lock(lookup->m);
  // Waits at most what RemainingMs allows, so never more than 60 s.
  lookup->done.wait_for(lock, std::chrono::milliseconds(RemainingMs(deadline)),
                        [&] { return lookup->finished; });
  return lookup->finished ? lookup->ip : 0;
}

bool PlatTcpConnect(int sock, uint32_t ip, int port, int64_t deadline) {
  if (sock <= 0 || ip == 0 || port <= 0 || port > 65535) return false;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(static_cast<uint16_t>(port));
  addr.sin_addr.s_addr = htonl(ip);
  const int fd = Fd(sock);
  if (connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) == 0) return true;
  // A non-blocking connect normally reports EINPROGRESS; EINTR also leaves the attempt running, so
  // both go on to wait for writability.
  if (errno != EINPROGRESS && errno != EINTR) return false;
  if (!WaitFor(fd, POLLOUT, deadline)) return false;
  int err = 0;
  socklen_t len = sizeof(err);
  // Writability only says the attempt ended; SO_ERROR tells whether it succeeded.
  return getsockopt(fd, SOL_SOCKET, SO_ERROR, &err, &len) == 0 && err == 0;
}

bool PlatTcpSend(int sock, const std::string& bytes, int64_t deadline) {
  if (sock <= 0) return false;
  size_t sent = 0;
  while (sent < bytes.size()) {
    // MSG_NOSIGNAL makes a closed peer return an error here instead of raising SIGPIPE; a partial
    // write advances sent and loops.
    const ssize_t n = send(Fd(sock), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      sent += static_cast<size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && WaitFor(Fd(sock), POLLOUT, deadline)) continue;
    return false;
  }
  return true;
}

int PlatTcpRecv(int sock, char* buf, int size, int64_t deadline) {
  if (sock <= 0 || size <= 0) return -1;
  for (;;) {
    const ssize_t n = recv(Fd(sock), buf, static_cast<size_t>(size), 0);
    if (n >= 0) return static_cast<int>(n);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return -1;
    if (!WaitFor(Fd(sock), POLLIN, deadline)) return -2;
  }
}

void PlatTcpClose(int sock) {
  if (sock > 0) close(Fd(sock));
}

int PlatTcpListenLoopback(int& port) {
  // Reset first so that every failure leaves port at 0.
  port = 0;
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return 0;
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  // Port 0 lets the system choose; getsockname below reads back the port it bound.
  addr.sin_port = 0;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t len = sizeof(addr);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)) != 0 || listen(fd, 8) != 0 ||
      getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
    close(fd);
    return 0;
  }
  port = ntohs(addr.sin_port);
  return NonBlocking(fd);
}

int PlatTcpAccept(int listener, int64_t deadline) {
  if (listener <= 0) return 0;
  for (;;) {
    const int fd = accept4(Fd(listener), nullptr, nullptr, SOCK_CLOEXEC);
    // Accepted sockets go through NonBlocking like the other handles.
    if (fd >= 0) return NonBlocking(fd);
    if (errno == EINTR) continue;
    if (errno != EAGAIN && errno != EWOULDBLOCK) return 0;
    if (!WaitFor(Fd(listener), POLLIN, deadline)) return 0;
  }
}
