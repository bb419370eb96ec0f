// The system clock: a wrapping 32-bit millisecond counter, a sleep and the
// local date and time. Tests switch to a fake clock whose sleep advances it.
#pragma once
#include <cstdint>
#include <string>

int32_t PlatMillisecs();
void PlatDelay(int ms);
// "05 Mar 2009" and "07:08:09".
std::string PlatCurrentDate();
std::string PlatCurrentTime();

// Fake clock for tests.
void PlatUseFakeClock(bool on);
bool PlatFakeClock();
void PlatFakeClockSet(int32_t ms);
void PlatFakeClockAdvance(int32_t ms);
void PlatFakeDateTime(const std::string& date, const std::string& time);
// Total milliseconds slept and number of sleeps since the fake clock was set.
int64_t PlatFakeSleptMs();
int64_t PlatFakeSleeps();
// Milliseconds the fake clock moves on after each reading (0, a still clock,
// whenever it is set), and the readings taken since it was set.
void PlatFakeClockTick(int32_t ms);
int64_t PlatFakeReadings();
// The fake clock's time in ms (unwrapped: 0 to 2^32 - 1), read without
// counting as a reading or moving it on.
int64_t PlatFakeClockPeek();
