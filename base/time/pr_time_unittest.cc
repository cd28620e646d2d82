/*
 * Checks the date parser and the normaliser, mostly against values that the C library's timegm and
 * mktime compute independently. Two tables drive the accepted and the rejected texts; the other
 * tests cover the token limit, the default zone and carries across a year boundary. The tables
 * parse with default_to_gmt set, so their outcome does not depend on the machine's zone.
 */
#include "base/time/pr_time.h"

#include <time.h>

#include <string>

#include "gtest/gtest.h"

namespace {

const PRTime kMicrosecondsPerSecond = 1000000;

// Microseconds since the epoch of a UTC date; |month| is 1-based.
PRTime Utc(int year, int month, int day, int hour = 0, int min = 0, int sec = 0,
           int usec = 0) {
  struct tm t = {};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = min;
  t.tm_sec = sec;
  // timegm reads the fields as UTC, where mktime would apply the local zone. Widening before the
  // multiplication keeps the microsecond count in 64 bits.
  return static_cast<PRTime>(timegm(&t)) * kMicrosecondsPerSecond + usec;
}

const PRTime kMinute = 60 * kMicrosecondsPerSecond;
const PRTime kHour = 60 * kMinute;

}  // namespace

TEST(PRTimeTest, ParsesToUtc) {
  // Shared by the rows that spell this instant in different ways. An offset is subtracted to reach
  // UTC, so -0130 expects 90 minutes more; EST+0100 expects five hours more because an offset is
  // ignored once a zone other than GMT is known.
  const PRTime k1994 = Utc(1994, 11, 15, 8, 12, 31);
  const struct {
    const char* text;
    PRTime expected;
  } kCases[] = {
      {"Tue, 15 Nov 1994 08:12:31 GMT", k1994},
      {"1994-11-15T08:12:31Z", k1994},
      {"2012-11-10T12:34:56.987654Z", Utc(2012, 11, 10, 12, 34, 56, 987654)},
      {"Tuesday, 15-Nov-94 08:12:31 GMT", k1994},
      {"Tue Nov 15 08:12:31 1994 GMT", k1994},
      {"Sun, 06 Nov 1994 08:49:37 UT", Utc(1994, 11, 6, 8, 49, 37)},
      // Numeric offsets; only a missing or GMT zone takes one.
      {"15 Nov 1994 08:12:31 -0130", k1994 + 90 * kMinute},
      {"15 Nov 1994 08:12:31 +01:00", k1994 - kHour},
      {"15 Nov 1994 08:12:31 +1", k1994 - kHour},
      {"15 Nov 1994 08:12:31 GMT+0100", k1994 - kHour},
      {"15 Nov 1994 08:12:31 EST+0100", k1994 + 5 * kHour},
      {"15 Nov 1994 08:12:31 +013", k1994},  // three digits set nothing
      {"15 Nov 1994 08:12:31 PST", k1994 + 8 * kHour},
      {"15 Nov 1994 08:12:31 PDT", k1994 + 7 * kHour},
      {"15 Nov 1994 08:12:31 NST", k1994 + 210 * kMinute},
      {"15 Nov 1994 08:12:31 JST", k1994 - 9 * kHour},
      {"15 Nov 1994 08:12:31 BST", k1994 - kHour},
      // Numeric dates.
      {"11/15/94", Utc(1994, 11, 15)},
      {"15/11/94", Utc(1994, 11, 15)},
      {"94/11/15", Utc(1994, 11, 15)},
      {"1994-11-15", Utc(1994, 11, 15)},
      {"11-15/1994", Utc(1994, 11, 15)},
      {"Nov 15 1994 11/16/94", Utc(1994, 11, 15)},  // a month is already known
      // Clock forms.
      {"15 Nov 1994 12:30 am", Utc(1994, 11, 15, 0, 30)},
      {"15 Nov 1994 12:30 pm", Utc(1994, 11, 15, 12, 30)},
      {"15 Nov 1994 1:30 PM", Utc(1994, 11, 15, 13, 30)},
      {"15 Nov 1994 1:30PM", Utc(1994, 11, 15, 13, 30)},
      {"15 Nov 1994 13:30 pm", Utc(1994, 11, 15, 13, 30)},
      {"15 Nov 1994 10:00:00.5", Utc(1994, 11, 15, 10, 0, 0, 500000)},
      {"15 Nov 1994 10:00:00.1234567", Utc(1994, 11, 15, 10, 0, 0, 123456)},
      {"15 Nov 1994 10:00 11:00", Utc(1994, 11, 15, 10)},  // first time wins
      {"15 Nov 1994 100:00", Utc(1994, 11, 15)},           // not a time
      // Words by their first three letters.
      {"30-AUG-1966", Utc(1966, 8, 30)},
      {"Monday Nov 15 1994", Utc(1994, 11, 15)},
      {"Monkey Nov 15 1994", Utc(1994, 11, 15)},
      {"15 Nov 69", Utc(2069, 11, 15)},
      {"15 Nov 70", Utc(1970, 11, 15)},
      // Out-of-range days and months are carried.
      {"2008-06-00", Utc(2008, 5, 31)},
      {"2008-00-10", Utc(2007, 12, 10)},
      {"Feb 29 2001", Utc(2001, 3, 1)},
      {"Dec 31 32767", Utc(32767, 12, 31)},
  };
  for (const auto& c : kCases) {
    PRTime result = 0;
    EXPECT_EQ(PR_SUCCESS, PR_ParseTimeString(c.text, 1, &result)) << c.text;
    EXPECT_EQ(c.expected, result) << c.text;
  }
}

// A text fails when day, month or year stays unset or the year is too large. 12/32/32767 passes
// the first year check, but normalising carries it into January 32768, which wraps to a negative
// year and is caught afterwards.
TEST(PRTimeTest, Failures) {
  const char* const kCases[] = {
      "",
      "   ",
      "Nov 1994",
      "15 1994",
      "13/13/94",
      "Jan 1 32768",
      "12/32/32767",  // carried past the largest year
      "garbage",
      "12:34:56",
      "-- ::",
      "2012-11- 12:34:56",
      "2012--10 12:34:56",
      "-11-10 12:34:56",
      "2012-11 12:34:56",
      "ABCD-11-10 12:34:56",
      "2012-EF-10 12:34:56",
      "2012-11-GH 12:34:56",
      "2012-11-1012:34:56",
  };
  for (const char* text : kCases) {
    // A marker that must survive, since a failed parse leaves the result untouched.
    PRTime result = 42;
    EXPECT_EQ(PR_FAILURE, PR_ParseTimeString(text, 1, &result)) << text;
    EXPECT_EQ(42, result) << text;
  }
}

// Each x costs the parser one pass of its main loop, which gives up after about 1000 passes, so
// the date behind 1100 words is not reached.
TEST(PRTimeTest, TokenLimit) {
  std::string text;
  for (int i = 0; i < 1100; ++i)
    text += "x ";
  text += "15 Nov 1994";
  PRTime result;
  EXPECT_EQ(PR_FAILURE, PR_ParseTimeString(text.c_str(), 1, &result));
  // Skipping 1000 characters drops 500 two-character words; the remaining 600 plus three date
  // tokens fit the limit.
  EXPECT_EQ(PR_SUCCESS, PR_ParseTimeString(text.c_str() + 1000, 1, &result));
}

TEST(PRTimeTest, DefaultZoneIsLocalUnlessAskedForUtc) {
  // "UTC" is not a zone name, so this text follows the default.
  const char kText[] = "1994-11-15 08:12:31 UTC";
  PRTime utc, local;
  EXPECT_EQ(PR_SUCCESS, PR_ParseTimeString(kText, 1, &utc));
  EXPECT_EQ(Utc(1994, 11, 15, 8, 12, 31), utc);

  struct tm t = {};
  t.tm_year = 94;
  t.tm_mon = 10;
  t.tm_mday = 15;
  t.tm_hour = 8;
  t.tm_min = 12;
  t.tm_sec = 31;
  t.tm_isdst = -1;
  EXPECT_EQ(PR_SUCCESS, PR_ParseTimeString(kText, 0, &local));
  EXPECT_EQ(static_cast<PRTime>(mktime(&t)) * kMicrosecondsPerSecond, local);

  // A zone in the text ignores the default.
  PRTime gmt;
  // GMT fixes the offset at 0, so the local-time branch is skipped although the default asks for
  // it.
  EXPECT_EQ(PR_SUCCESS, PR_ParseTimeString("Tue, 15 Nov 1994 08:12:31 GMT", 0, &gmt));
  EXPECT_EQ(utc, gmt);
}

namespace {

PRTimeParameters PlusOneHour(const PRExplodedTime*) {
  PRTimeParameters params = {3600, 0};
  return params;
}

}  // namespace

TEST(PRTimeTest, NormalizeCarriesAndAppliesZone) {
  // 2000-01-01 00:30 UTC written as 1999-12-31 24:30 with a -30 minute carry.
  PRExplodedTime t = {};
  t.tm_year = 1999;
  t.tm_month = 11;
  t.tm_mday = 31;
  t.tm_hour = 25;
  // Minute -30 becomes 30 and borrows an hour, 25 becomes 24 and then 0 with a day carried, and 31
  // December rolls over to 1 January.
  t.tm_min = -30;
  PR_NormalizeTime(&t, PR_GMTParameters);
  EXPECT_EQ(2000, t.tm_year);
  EXPECT_EQ(0, t.tm_month);
  EXPECT_EQ(1, t.tm_mday);
  EXPECT_EQ(0, t.tm_hour);
  EXPECT_EQ(30, t.tm_min);
  EXPECT_EQ(0, t.tm_yday);
  EXPECT_EQ(6, t.tm_wday);  // a Saturday

  // Moving into UTC+1 and back crosses the year both ways.
  t.tm_hour = 23;
  t.tm_mday = 31;
  t.tm_month = 11;
  t.tm_year = 1999;
  // The minute is still 30 and the stored offsets are still 0 from the first call, so 23:30 UTC
  // plus 3600 seconds is 00:30 on the next day.
  PR_NormalizeTime(&t, PlusOneHour);
  EXPECT_EQ(2000, t.tm_year);
  EXPECT_EQ(0, t.tm_hour);
  EXPECT_EQ(3600, t.tm_params.tp_gmt_offset);
  // The 3600 seconds stored in tm_params are taken off first, which leads back to 23:30 on 31
  // December.
  PR_NormalizeTime(&t, PR_GMTParameters);
  EXPECT_EQ(1999, t.tm_year);
  EXPECT_EQ(11, t.tm_month);
  EXPECT_EQ(31, t.tm_mday);
  EXPECT_EQ(23, t.tm_hour);
  EXPECT_EQ(364, t.tm_yday);
  EXPECT_EQ(5, t.tm_wday);  // a Friday
}
