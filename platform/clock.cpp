/*
 * Serves a wrapping millisecond counter, a sleep and the local date and time, each from the system
 * or from a fake clock kept in this file's globals. While fake, each PlatMillisecs reading returns
 * fakeNow and then moves it on by fakeTick, and PlatDelay advances fakeNow instead of sleeping,
 * counting the milliseconds and the sleeps. PlatFakeClockSet restarts the fake clock: it sets the
 * time, stills the tick and zeroes all three counters. The fake date and time strings are returned
 * exactly as they were set.
 */
#include "platform/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {
bool fake = false;
uint32_t fakeNow = 0;
uint32_t fakeTick = 0;
int64_t fakeReadings = 0;
int64_t fakeSlept = 0, fakeSleeps = 0;
std::string fakeDate = "05 Mar 2009", fakeTime = "07:08:09";
// Taken at static initialisation; the real counter measures from here.
const auto origin = std::chrono::steady_clock::now();
const char* const kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}
}  // namespace

int32_t PlatMillisecs() {
  if (fake) {
    // The value before the tick is returned. Example: after Set(100) and Tick(5), readings give
    // 100, 105, 110.
    const uint32_t now = fakeNow;
    fakeNow += fakeTick;
    fakeReadings++;
    return static_cast<int32_t>(now);
  }
  auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - origin).count();
  // Starts at an arbitrary point and wraps every 2^32 ms, as the game expects.
  return static_cast<int32_t>(static_cast<uint32_t>(ms + 1000));
}

void PlatDelay(int ms) {
  // Negative delays count as zero, so neither the fake clock nor its sleep total runs backwards.
  if (ms < 0) ms = 0;
  if (fake) {
    fakeNow += static_cast<uint32_t>(ms);
    fakeSlept += ms;
    fakeSleeps++;
    return;
  }
  std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

std::string PlatCurrentDate() {
  if (fake) return fakeDate;
  std::tm tm = LocalNow();
  char buf[32];
  // tm_mon runs 0 to 11 and indexes kMonths; tm_year counts years since 1900.
  std::snprintf(buf, sizeof(buf), "%02d %s %04d", tm.tm_mday, kMonths[tm.tm_mon], tm.tm_year + 1900);
  return buf;
}

std::string PlatCurrentTime() {
  if (fake) return fakeTime;
  std::tm tm = LocalNow();
  char buf[16];
  std::snprintf(buf, sizeof(buf), "%02d:%02d:%02d", tm.tm_hour, tm.tm_min, tm.tm_sec);
  return buf;
}

void PlatUseFakeClock(bool on) { fake = on; }
bool PlatFakeClock() { return fake; }
void PlatFakeClockSet(int32_t ms) {
  fakeNow = static_cast<uint32_t>(ms);
  fakeTick = 0;
  fakeSlept = fakeSleeps = fakeReadings = 0;
}
void PlatFakeClockAdvance(int32_t ms) { fakeNow += static_cast<uint32_t>(ms); }
void PlatFakeDateTime(const std::string& date, const std::string& time) {
  fakeDate = date;
  fakeTime = time;
}
int64_t PlatFakeSleptMs() { return fakeSlept; }
int64_t PlatFakeSleeps() { return fakeSleeps; }
void PlatFakeClockTick(int32_t ms) { fakeTick = static_cast<uint32_t>(ms); }
int64_t PlatFakeReadings() { return fakeReadings; }
int64_t PlatFakeClockPeek() { return fakeNow; }
