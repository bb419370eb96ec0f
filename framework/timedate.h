// Time and date helpers. A stamp counts pseudo-seconds in a radix where every
// month has 31 days: ((((Y*12+M)*31+D)*24+h)*60+m)*60+s.
#pragma once
#include <cstdint>
#include <string>

int64_t Timestamp(const std::string& date);  // empty = today
std::string StampTime(int64_t stamp);        // "hh:mm:ss"
std::string StampDate(int64_t stamp);        // "dd-mm-yyyy"
std::string MillstoTime(int32_t ms, int secs, int mins, int hours);
int CalenderDay(const std::string& date);    // "dd?mm?yyyy" -> 0 Sunday .. 6
int CalenderDays(const std::string& date);
std::string MonthName(int month, int style);
