// TCP byte streams for the online score client, and a loopback listener for
// its tests. Sockets are integer handles (0 = none). Every call that could
// block takes a deadline on PlatNetClock and gives up when it has passed, so
// a silent peer never holds the caller for longer than the caller allows.
#pragma once
#include <cstdint>
#include <string>

// Monotonic real milliseconds (not the fake clock: sockets wait in real time).
int64_t PlatNetClock();

// A new, unconnected IPv4 TCP socket; 0 when the system cannot make one.
int PlatTcpSocket();
// Sockets made since the program started (tests prove the switched-off
// client never makes one).
int64_t PlatSocketsMade();

// The first IPv4 address of a host name or dotted address, in host byte
// order; 0 when the lookup gives none or does not finish by the deadline.
uint32_t PlatHostIp(const std::string& host, int64_t deadline);

// Connects to ip:port; false on refusal, failure or the deadline.
bool PlatTcpConnect(int sock, uint32_t ip, int port, int64_t deadline);
// Writes all the bytes; false when the peer or the deadline stops it.
bool PlatTcpSend(int sock, const std::string& bytes, int64_t deadline);
// Reads what has arrived, up to `size` bytes: the count read, 0 once the peer
// has closed, -1 on a failed connection, -2 when the deadline passed first.
int PlatTcpRecv(int sock, char* buf, int size, int64_t deadline);
// Closes the socket; a handle that is not open is ignored.
void PlatTcpClose(int sock);

// Tests only: a listener on 127.0.0.1 at a port the system picks (returned
// in `port`), and the next connection it accepts by the deadline (0 none).
int PlatTcpListenLoopback(int& port);
int PlatTcpAccept(int listener, int64_t deadline);
