/*
 * Turns today's date and clock time into a single comparable stamp and formats stamps, millisecond
 * counts, weekdays, month lengths and month names. Timestamp reads dates as day at characters 1-2,
 * month abbreviation at 4-6 and year at 8-11. StampTime and StampDate take the stamp apart in the
 * same radix Timestamp builds it in.
 */
#include "framework/timedate.h"

#include <cmath>
#include <cstdlib>

#include "framework/helpers.h"
#include "platform/clock.h"

static const char* const kMonthShort[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                            "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
static const char* const kMonthLong[12] = {"January", "February", "March",     "April",
                                           "May",     "June",     "July",      "August",
                                           "September", "October", "November", "December"};

// Keeps only the last two digits, so 123 gives "23" and 7 gives "07".
static std::string Pad2(int64_t v) { return Right("00" + std::to_string(v), 2); }
static std::string Pad4(int64_t v) { return Right("0000" + std::to_string(v), 4); }

// Widened before negating, so the lowest int32_t value has a positive result too.
static int64_t Abs(int32_t v) { return std::llabs(static_cast<long long>(v)); }

// The time of day always comes from the clock, even when a date is given; an unknown month
// abbreviation leaves M at 0.
int64_t Timestamp(const std::string& date) {
  std::string d = PlatCurrentDate();
  if (!date.empty()) d = date;
  d = Upper(d);
  int64_t Y = Abs(TextToInt(Mid(d, 8, 4)));
  std::string mon = Mid(d, 4, 3);
  int64_t M = 0;
  for (int i = 0; i < 12; i++)
    if (mon == Upper(kMonthShort[i])) M = i + 1;
  int64_t D = Abs(TextToInt(Mid(d, 1, 2)));
  std::string t = PlatCurrentTime();
  int64_t h = Abs(TextToInt(Mid(t, 1, 2)));
  int64_t m = Abs(TextToInt(Mid(t, 4, 2)));
  int64_t s = Abs(TextToInt(Mid(t, 7, 2)));
  return ((((Y * 12 + M) * 31 + D) * 24 + h) * 60 + m) * 60 + s;
}

std::string StampTime(int64_t stamp) {
  int64_t secs = stamp % 60;
  stamp /= 60;
  int64_t mins = stamp % 60;
  stamp /= 60;
  int64_t hours = stamp % 24;
  return Pad2(hours) + ":" + Pad2(mins) + ":" + Pad2(secs);
}

std::string StampDate(int64_t stamp) {
  int64_t days = stamp / 86400;
  // Undoes the +1 offsets of M and D: days = Y*372 + M*31 + D, so for 5 Mar 2024, n = 2024*372 +
  // 2*31 + 4, giving day 5, month 3, year 2024.
  int64_t n = days - 32;
  int64_t day = n % 31 + 1;
  int64_t month = (n / 31) % 12 + 1;
  int64_t year = n / 372;
  return Pad2(day) + "-" + Pad2(month) + "-" + Pad4(year);
}

std::string MillstoTime(int32_t ms, int secs, int mins, int hours) {
  std::string text;
  int32_t t = ms / 1000;
  if (secs == 1) text += Pad2(t % 60);
  t /= 60;
  // A colon goes only between two adjacent shown parts: 3723000 ms with all flags 1 gives
  // "01:02:03".
  if (secs == 1 && mins == 1) text = ":" + text;
  if (mins == 1) text = Pad2(t % 60) + text;
  t /= 60;
  if (mins == 1 && hours == 1) text = ":" + text;
  if (hours == 1) text = Pad2(t % 24) + text;
  return text;
}

int CalenderDay(const std::string& date) {
  int32_t d = TextToInt(Mid(date, 1, 2));
  int32_t mo = TextToInt(Mid(date, 4, 2));
  int32_t y = TextToInt(Mid(date, 7, 4));
  // March becomes month 1, and January and February count as months 11 and 12 of the year before.
  mo -= 2;
  if (mo < 1) {
    mo += 12;
    y -= 1;
  }
  int32_t yy = y % 100;
  int32_t c = (y - yy) / 100;
  int32_t w = d + static_cast<int32_t>(std::floor((13.0 * mo - 1.0) / 5.0)) + yy + yy / 4 + c / 4 - 2 * c;
  int32_t r = w % 7;
  // C++ % keeps the sign of a negative w, so it is moved into 0..6; 01-01-2000 gives w = 118, r =
  // 6.
  if (r < 0) r += 7;
  return r;
}

int CalenderDays(const std::string& date) {
  int32_t mo = TextToInt(Mid(date, 4, 2));
  int32_t y = TextToInt(Mid(date, 7, 4));
  if (mo == 4 || mo == 6 || mo == 9 || mo == 11) return 30;
  if (mo == 2) return y % 4 == 0 ? 29 : 28;
  return 31;
}

std::string MonthName(int month, int style) {
  if (month < 1 || month > 12) return "";
  if (style == 0) return kMonthShort[month - 1];
  if (style == 1) return kMonthLong[month - 1];
  return "";
}
