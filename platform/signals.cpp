#include "platform/signals.h"

#include <signal.h>
#include <time.h>

#include <atomic>
#include <cstdint>

namespace {
// The monotonic clock's reading at the first stop signal, in ms; -1 before.
std::atomic<int64_t> firstSignalMs{-1};
static_assert(std::atomic<int64_t>::is_always_lock_free, "the handler may only use a lock-free atomic");

// Long enough for every save to be done; a signal after that finds the exit
// stuck.
constexpr int64_t kStuckAfterMs = 3000;

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

int64_t MonotonicMs() {
  struct timespec now {};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Notes the first signal's time. Signals soon after it (a closing terminal
// sends two at once, a log-out SIGTERM and then SIGHUP) change nothing: the
// exit is under way. One that comes long after finds the exit stuck: the
// signal's own action comes back, and the signal, raised again, takes it as
// soon as this handler returns. Only async-signal-safe calls here.
void OnStopSignal(int sig) {
  const int64_t now = MonotonicMs();
  int64_t first = -1;
  if (firstSignalMs.compare_exchange_strong(first, now) || now - first < kStuckAfterMs) return;
  signal(sig, SIG_DFL);
  raise(sig);
}
}  // namespace

void PlatCatchStopSignals() {
  struct sigaction action {};
  action.sa_handler = OnStopSignal;
  // A save under way is not cut short: calls the signal interrupts go on.
  action.sa_flags = SA_RESTART;
  sigemptyset(&action.sa_mask);
  for (int sig : kStopSignals) sigaddset(&action.sa_mask, sig);
  for (int sig : kStopSignals) {
    struct sigaction before {};
    if (sigaction(sig, nullptr, &before) == 0 && before.sa_handler != SIG_IGN) sigaction(sig, &action, nullptr);
  }
}

bool PlatStopSignalled() { return firstSignalMs.load() >= 0; }
