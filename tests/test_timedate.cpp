/*
 * Tests the date and time helpers against a faked platform clock. Stamp packs calendar fields into
 * a seconds count in which every month has 31 days and a year has 12 such months. Timestamp
 * results are compared with that packing and read back through StampDate and StampTime.
 */
#include <gtest/gtest.h>

#include "framework/timedate.h"
#include "platform/clock.h"

static int64_t Stamp(int64_t Y, int64_t M, int64_t D, int64_t h, int64_t m, int64_t s) {
  // With fixed 31-day months, day 31 followed by day 1 of the next month is one day apart, e.g.
  // (2010*12+12)*31+31 equals (2011*12+1)*31+0.
  return ((((Y * 12 + M) * 31 + D) * 24 + h) * 60 + m) * 60 + s;
}

TEST(TimeDate, TimestampOfToday) {
  PlatFakeDateTime("05 Mar 2009", "07:08:09");
  int64_t st = Timestamp("");
  EXPECT_EQ(st, Stamp(2009, 3, 5, 7, 8, 9));
  EXPECT_EQ(StampDate(st), "05-03-2009");
  EXPECT_EQ(StampTime(st), "07:08:09");
}

TEST(TimeDate, GivenDates) {
  PlatFakeDateTime("01 Jan 2000", "23:59:59");
  struct Case { const char* date; const char* shown; } cases[] = {
      {"31 Dec 2010", "31-12-2010"}, {"31 Jan 2011", "31-01-2011"}, {"15 mar 2012", "15-03-2012"},
      {"15 MAR 2012", "15-03-2012"}, {"15 Xyz 2012", "15-12-2011"}, {"01 Dec 1999", "01-12-1999"}};
  // An unknown month such as Xyz counts as month 0, and 2012*12+0 equals 2011*12+12, so it shows
  // as December 2011.
  for (auto c : cases) EXPECT_EQ(StampDate(Timestamp(c.date)), c.shown) << c.date;
  // One digit day without its zero shifts the fields.
  EXPECT_EQ(Timestamp("5 Mar 2009"), Stamp(9, 0, 5, 23, 59, 59));
}

TEST(TimeDate, YearEndIsOneSecondApart) {
  PlatFakeDateTime("31 Dec 2010", "23:59:59");
  int64_t last = Timestamp("");
  PlatFakeDateTime("01 Jan 2011", "00:00:00");
  EXPECT_EQ(Timestamp("") - last, 1);
}

TEST(TimeDate, ZeroStamp) {
  EXPECT_EQ(StampDate(0), "00-00-0000");
  EXPECT_EQ(StampTime(0), "00:00:00");
}

TEST(TimeDate, MillstoTime) {
  // 3723000 ms is 3723 s, that is 1 h 2 min 3 s.
  EXPECT_EQ(MillstoTime(3723000, 1, 1, 1), "01:02:03");
  EXPECT_EQ(MillstoTime(3723000, 1, 1, 0), "02:03");
  EXPECT_EQ(MillstoTime(3723000, 1, 0, 0), "03");
  EXPECT_EQ(MillstoTime(3723000, 1, 0, 1), "0103");
  EXPECT_EQ(MillstoTime(3723000, 2, 2, 2), "");
}

TEST(TimeDate, Calendar) {
  // 1 Jan 2000 was a Saturday, so the expected 6 counts Sunday as 0.
  EXPECT_EQ(CalenderDay("01-01-2000"), 6);
  EXPECT_EQ(CalenderDay("01/03/1900"), 4);
  EXPECT_EQ(CalenderDay("25.12.2100"), 6);
  EXPECT_EQ(CalenderDays("01-02-2000"), 29);
  EXPECT_EQ(CalenderDays("01-02-1900"), 29);
  EXPECT_EQ(CalenderDays("01-02-2100"), 29);
  EXPECT_EQ(CalenderDays("01-02-2009"), 28);
  EXPECT_EQ(CalenderDays("01-06-2009"), 30);
  EXPECT_EQ(CalenderDays("01-00-2009"), 31);
  EXPECT_EQ(MonthName(5, 0), "May");
  EXPECT_EQ(MonthName(5, 1), "May");
  EXPECT_EQ(MonthName(9, 1), "September");
  EXPECT_EQ(MonthName(0, 0), "");
  EXPECT_EQ(MonthName(13, 1), "");
  EXPECT_EQ(MonthName(3, 2), "");
}
