#include "platform/signals.h"

#include <signal.h>

namespace {
volatile sig_atomic_t stopSignalled = 0;

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Only notes the first signal. At a second one the signal's own action
// comes back, and the signal, raised again, takes it as soon as this
// handler returns.
void OnStopSignal(int sig) {
  if (!stopSignalled) {
    stopSignalled = 1;
    return;
  }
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

bool PlatStopSignalled() { return stopSignalled != 0; }
