/*
 * Exercises durations, time points, calendar conversion, parsing, printing and clock reads, mostly
 * at the edges where a 64-bit count would overflow or a conversion would lose digits. Table rows
 * pair an input or an already computed result with its expected outcome, and a loop compares them,
 * mainly as raw microsecond counts so that no second conversion can mask an error. Calendar tests
 * run in both directions, from fields to a time and back to fields. The round-trip test changes
 * the process-wide TZ variable and puts it back at its end, while the parsing test works in
 * whatever zone the process has.
 */
#include "base/time/time.h"

#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <limits>
#include <sstream>
#include <string>

#include "base/macros.h"
#include "base/time/default_tick_clock.h"
#include "gtest/gtest.h"

namespace base {
namespace {

constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
// Equals kMin + 1, so a clamped negative result differs from the smallest count by just one
// microsecond.
constexpr int64_t kSaturatedMin = -kMax;
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The inputs sit on either side of the limit that FromProduct() checks before multiplying. For
// seconds, kMax / 1000000 is 9223372036854: that many seconds still multiply exactly, while one
// more is replaced by the maximum. FromMicroseconds() has nothing to multiply and does not clamp,
// so kMin passes through unchanged.
TEST(TimeDeltaTest, IntegerFactoriesSaturate) {
  struct Case {
    TimeDelta delta;
    int64_t expected_us;
  } cases[] = {
      {TimeDelta::FromSeconds(9223372036854), 9223372036854000000},
      {TimeDelta::FromSeconds(9223372036855), kMax},
      {TimeDelta::FromSeconds(-9223372036855), kSaturatedMin},
      {TimeDelta::FromMilliseconds(9223372036854775), 9223372036854775000},
      {TimeDelta::FromMilliseconds(9223372036854776), kMax},
      {TimeDelta::FromMilliseconds(-9223372036854776), kSaturatedMin},
      {TimeDelta::FromMinutes(2), 120000000},
      {TimeDelta::FromHours(-1), -3600000000},
      {TimeDelta::FromDays(1), 86400000000},
      {TimeDelta::FromDays(kMax), kMax},
      {TimeDelta::FromMicroseconds(kMin), kMin},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected_us, c.delta.InMicroseconds());
}

// Truncation happens on the microsecond count, not on the seconds: -1.0000019 s is -1000001.9 us
// and becomes -1000001, and 0.0000009 s is 0.9 us and becomes 0.
TEST(TimeDeltaTest, DoubleFactoriesTruncateAndSaturate) {
  struct Case {
    double seconds;
    int64_t expected_us;
  } cases[] = {
      {1.5, 1500000},
      {-1.0000019, -1000001},  // Toward zero.
      {0.0000009, 0},
      {1e300, kMax},
      {kInf, kMax},
      {-1e300, kSaturatedMin},
      {-kInf, kSaturatedMin},
      // NaN would be undefined to convert; it has a defined result.
      {std::nan(""), 0},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected_us, TimeDelta::FromSecondsD(c.seconds).InMicroseconds()) << c.seconds;
  EXPECT_EQ(2500, TimeDelta::FromMillisecondsD(2.5).InMicroseconds());
  EXPECT_EQ(3, TimeDelta::FromMicrosecondsD(3.9).InMicroseconds());
  EXPECT_EQ(0, TimeDelta::FromMillisecondsD(std::nan("")).InMicroseconds());
}

TEST(TimeDeltaTest, ConversionsTruncateAndKeepTheMaximum) {
  TimeDelta max = TimeDelta::Max();
  EXPECT_EQ(kMax, max.InSeconds());
  EXPECT_EQ(kMax, max.InMilliseconds());
  EXPECT_EQ(kMax, max.InMillisecondsRoundedUp());
  EXPECT_EQ(kInf, max.InSecondsF());
  EXPECT_EQ(kInf, max.InMillisecondsF());
  EXPECT_EQ(kInf, max.InMicrosecondsF());
  // The infinite duration has to be recognised before dividing. Its plain quotient, 106751991
  // days, would fit an int and look like an ordinary result.
  EXPECT_EQ(std::numeric_limits<int>::max(), max.InDays());
  EXPECT_EQ(std::numeric_limits<int>::max(), max.InHours());
  EXPECT_EQ(std::numeric_limits<int>::max(), max.InMinutes());

  TimeDelta minus_1500ms = TimeDelta::FromMilliseconds(-1500);
  EXPECT_EQ(-1, minus_1500ms.InSeconds());
  EXPECT_EQ(-1.5, minus_1500ms.InSecondsF());
  // Rounding up means toward positive infinity, not away from zero. Whole milliseconds stay as
  // they are, 1001 us gives 2 ms, and -1999 us gives -1 ms.
  EXPECT_EQ(-1500, minus_1500ms.InMillisecondsRoundedUp());
  EXPECT_EQ(2, TimeDelta::FromMicroseconds(1001).InMillisecondsRoundedUp());
  EXPECT_EQ(-1, TimeDelta::FromMicroseconds(-1999).InMillisecondsRoundedUp());
  EXPECT_EQ(1.001, TimeDelta::FromMicroseconds(1001).InMillisecondsF());
  // A partial unit is dropped for either sign: 47 hours is one whole day, and -2879 minutes, just
  // short of -48 hours, gives -47.
  EXPECT_EQ(1, TimeDelta::FromHours(47).InDays());
  EXPECT_EQ(-47, TimeDelta::FromMinutes(-2879).InHours());
}

// Clamping applies only when the exact result does not fit. Thus one - max is exactly -kMax + 1,
// while Min() - one overflows and lands on kSaturatedMin, which is above the value it started
// from. For max * 0.5, kMax first rounds to 2^63 as a double, so half of it is 2^62, one more than
// the integer kMax / 2.
TEST(TimeDeltaTest, SaturatedArithmetic) {
  const TimeDelta max = TimeDelta::Max();
  const TimeDelta low = TimeDelta::FromMicroseconds(kSaturatedMin);
  const TimeDelta one = TimeDelta::FromMicroseconds(1);
  const TimeDelta ten = TimeDelta::FromMicroseconds(10);
  struct Case {
    TimeDelta result;
    int64_t expected_us;
  } cases[] = {
      {max + one, kMax},
      {low - ten, kSaturatedMin},
      {low + (-ten), kSaturatedMin},
      {max - (-one), kMax},
      {one - max, kSaturatedMin + 1},
      {TimeDelta::Min() - one, kSaturatedMin},
      {TimeDelta::Min() - (-one), kMin + 1},
      {-TimeDelta::Min(), kMax},
      {max * 2, kMax},
      {max * -2, kSaturatedMin},
      {low * 3, kSaturatedMin},
      {ten * 3, 30},
      {3 * ten, 30},
      {ten / 3, 3},
      {ten * 1.55, 15},
      {ten * -1.55, -15},
      {ten / 4.0, 2},
      {ten / 0.0, kMax},
      {max * 0.5, kMax / 2 + 1},  // Rounded in double arithmetic.
      {ten * std::nan(""), 0},
      {TimeDelta::Min() / -1, kMax},
      {ten / 0, kMax},
      {-ten / 0, kSaturatedMin},
      {TimeDelta::FromMicroseconds(7) % TimeDelta::FromMicroseconds(3), 1},
      {TimeDelta::Min() % TimeDelta::FromMicroseconds(-1), 0},
      {TimeDelta::Min().magnitude(), kMax},
      {(-ten).magnitude(), 10},
  };
  // The rows hold only finished results, so the index is what identifies a failing case.
  for (size_t i = 0; i < arraysize(cases); ++i)
    EXPECT_EQ(cases[i].expected_us, cases[i].result.InMicroseconds()) << "case " << i;

  EXPECT_EQ(kMax, time_internal::SaturatedAdd(max, 1));
  EXPECT_EQ(kSaturatedMin, time_internal::SaturatedAdd(low, -10));
  EXPECT_EQ(kMax, time_internal::SaturatedSub(max, -1));
  // Since -kMax - 1 is representable, it is returned as it is, even though it equals the "no
  // value" marker. Subtracting 2 overflows and is clamped, which gives a larger count than
  // subtracting 1.
  EXPECT_EQ(kMin, time_internal::SaturatedSub(low, 1));  // Exact, no overflow.
  EXPECT_EQ(kSaturatedMin, time_internal::SaturatedSub(low, 2));
  // With a TimeDelta divisor the non-template overload is chosen, and it returns a plain count
  // rather than a duration.
  EXPECT_EQ(3, TimeDelta::FromMicroseconds(10) / TimeDelta::FromMicroseconds(3));
}

// Seconds are truncated toward zero and the remainder keeps its sign, so -5 us is 0 s and -5000 ns
// rather than -1 s with a positive remainder. The infinite duration maps to the largest time_t
// with no nanoseconds instead of being divided.
TEST(TimeDeltaTest, ToTimeSpec) {
  struct Case {
    int64_t us;
    time_t sec;
    long nsec;
  } cases[] = {
      {0, 0, 0},
      {1500000, 1, 500000000},
      {999999, 0, 999999000},
      {-5, 0, -5000},
      {kMax, std::numeric_limits<time_t>::max(), 0},
  };
  for (const Case& c : cases) {
    timespec ts = TimeDelta::FromMicroseconds(c.us).ToTimeSpec();
    EXPECT_EQ(c.sec, ts.tv_sec) << c.us;
    EXPECT_EQ(c.nsec, ts.tv_nsec) << c.us;
  }
}

TEST(TimeDeltaTest, StreamsSeconds) {
  std::ostringstream os;
  os << TimeDelta::FromMilliseconds(1500) << "|" << TimeDelta::Max();
  EXPECT_EQ("1.5 s|inf s", os.str());
}

TEST(TimeTest, TimeTAndDoubleConversions) {
  // Zero maps to the null time and not to 1970, so the Unix epoch cannot be expressed through
  // FromTimeT() or FromDoubleT(). A value of 1 is shifted normally: 11644473600000000 + 1000000
  // us.
  EXPECT_TRUE(Time::FromTimeT(0).is_null());
  EXPECT_EQ(11644473601000000, Time::FromTimeT(1).ToInternalValue());
  EXPECT_TRUE(Time::FromTimeT(std::numeric_limits<time_t>::max()).is_max());
  EXPECT_EQ(1, Time::FromTimeT(1).ToTimeT());
  EXPECT_EQ(0, Time().ToTimeT());
  EXPECT_EQ(std::numeric_limits<time_t>::max(), Time::Max().ToTimeT());

  EXPECT_TRUE(Time::FromDoubleT(0).is_null());
  EXPECT_TRUE(Time::FromDoubleT(std::nan("")).is_null());
  EXPECT_TRUE(Time::FromDoubleT(1e300).is_max());
  EXPECT_EQ(11644473601500000, Time::FromDoubleT(1.5).ToInternalValue());
  EXPECT_EQ(1.5, Time::FromDoubleT(1.5).ToDoubleT());
  EXPECT_EQ(0.0, Time().ToDoubleT());
  EXPECT_EQ(kInf, Time::Max().ToDoubleT());

  // The Unix epoch is a valid JavaScript time.
  EXPECT_EQ(11644473600000000, Time::FromJsTime(0).ToInternalValue());
  EXPECT_EQ(0, Time::FromJsTime(0).ToJavaTime());
  EXPECT_EQ(1234, Time::FromJsTime(1234.9).ToJavaTime());
  // The null time and the Unix epoch both give 0 here, so a zero from ToJavaTime() does not tell
  // which of them it came from.
  EXPECT_EQ(0, Time().ToJavaTime());
  EXPECT_EQ(kMax, Time::Max().ToJavaTime());
  EXPECT_EQ(Time::UnixEpoch(), Time::FromJsTime(0));
}

TEST(TimeTest, PointArithmeticSaturates) {
  Time t = Time::FromInternalValue(100);
  EXPECT_EQ(150, (t + TimeDelta::FromMicroseconds(50)).ToInternalValue());
  EXPECT_EQ(150, (TimeDelta::FromMicroseconds(50) + t).ToInternalValue());
  EXPECT_EQ(40, (t - TimeDelta::FromMicroseconds(60)).ToInternalValue());
  EXPECT_TRUE((Time::Max() + TimeDelta::FromSeconds(1)).is_max());
  // Subtracting the smallest count adds 2^63 to 100, which overflows upward and so ends at the
  // maximum.
  EXPECT_TRUE((t - TimeDelta::Min()).is_max());
  EXPECT_EQ(TimeDelta::FromMicroseconds(kMax), Time::Max() - Time::FromInternalValue(-5));
  TimeTicks ticks = TimeTicks::FromInternalValue(-7);
  ticks += TimeDelta::FromMicroseconds(10);
  EXPECT_EQ(3, ticks.ToInternalValue());
  EXPECT_LT(TimeTicks(), ticks);
}

// One microsecond before 1970 splits into 11644473599 s and 999999 us. Removing the 11644473600 s
// between the epochs leaves -1 s, the last second of 1969, and 999999 / 1000 gives 999 ms.
TEST(TimeTest, ExplodeNormalisesTimesBeforeTheUnixEpoch) {
  Time::Exploded e;
  Time::FromInternalValue(11644473600000000 - 1).UTCExplode(&e);
  EXPECT_EQ(1969, e.year);
  EXPECT_EQ(12, e.month);
  EXPECT_EQ(31, e.day_of_month);
  EXPECT_EQ(3, e.day_of_week);  // A Wednesday.
  EXPECT_EQ(23, e.hour);
  EXPECT_EQ(59, e.minute);
  EXPECT_EQ(59, e.second);
  EXPECT_EQ(999, e.millisecond);
}

// Most invalid rows fail because the calendar normalises them and the fields come back different:
// 1000 ms, for example, returns as second 1 and millisecond 0. Year 400000 fails earlier, when its
// seconds are multiplied into microseconds, and the smallest int year fails before that, when 1900
// is subtracted.
TEST(TimeTest, FromUTCExplodedRejectsImpossibleDates) {
  struct Case {
    Time::Exploded exploded;
    bool valid;
  } cases[] = {
      {{2016, 2, 0, 29, 0, 0, 0, 0}, true},
      {{2016, 2, 0, 30, 0, 0, 0, 0}, false},  // Would roll into March.
      {{2015, 2, 0, 29, 0, 0, 0, 0}, false},
      {{2016, 4, 0, 31, 12, 0, 0, 0}, false},
      {{2016, 13, 0, 1, 0, 0, 0, 0}, false},
      {{2016, 1, 0, 1, 24, 0, 0, 0}, false},
      {{2016, 1, 0, 1, 0, 0, 0, 1000}, false},
      {{2016, 1, 0, 1, 0, 0, -1, 0}, false},
      {{1601, 1, 1, 1, 0, 0, 0, 0}, true},
      {{1969, 12, 0, 31, 23, 59, 59, 999}, true},
      {{200000, 1, 0, 1, 0, 0, 0, 0}, true},
      {{400000, 1, 0, 1, 0, 0, 0, 0}, false},  // Beyond the 64-bit range.
      {{-2147483647 - 1, 1, 0, 1, 0, 0, 0, 0}, false},
  };
  for (const Case& c : cases) {
    // Starts from a non-null value so that the null check below proves that a failed call
    // overwrote it.
    Time t = Time::FromInternalValue(42);
    EXPECT_EQ(c.valid, Time::FromUTCExploded(c.exploded, &t))
        << c.exploded.year << "-" << c.exploded.month << "-" << c.exploded.day_of_month;
    if (!c.valid) {
      EXPECT_TRUE(t.is_null());
      continue;
    }
    Time::Exploded round_trip;
    t.UTCExplode(&round_trip);
    EXPECT_TRUE(Time::ExplodedMostlyEquals(c.exploded, round_trip));
  }
  Time t;
  // Success can itself produce the null time, so callers must tell failure by the return value and
  // not by is_null().
  ASSERT_TRUE(Time::FromUTCExploded({1601, 1, 1, 1, 0, 0, 0, 0}, &t));
  EXPECT_TRUE(t.is_null());  // The 1601 epoch itself.
}

TEST(TimeTest, ExplodeRoundTripsInUTCAndLocalTime) {
  const char* saved_tz = getenv("TZ");
  // Copied before setenv(), which may invalidate the string that getenv() returned.
  std::string old_tz = saved_tz ? saved_tz : "";
  setenv("TZ", "America/New_York", 1);
  // localtime_r() is not required to reread TZ, so the new zone is loaded explicitly.
  tzset();
  const int64_t samples[] = {
      11644473600000000,          // 1970-01-01.
      13008602096987000,          // 2013-03-22, milliseconds kept.
      11644473600000000 - 86399,  // Shortly before 1970.
      1000,                       // Early 1601.
  };
  for (int64_t us : samples) {
    for (bool local : {false, true}) {
      Time t = Time::FromInternalValue(us);
      Time::Exploded e;
      Time back;
      if (local) {
        t.LocalExplode(&e);
        ASSERT_TRUE(Time::FromLocalExploded(e, &back)) << us;
      } else {
        t.UTCExplode(&e);
        ASSERT_TRUE(Time::FromUTCExploded(e, &back)) << us;
      }
      EXPECT_TRUE(e.HasValidValues());
      // Sub-millisecond digits do not survive the explosion.
      EXPECT_EQ(us / 1000, back.ToInternalValue() / 1000) << us << " local=" << local;
    }
  }
  // 02:30 on 2016-03-13 does not exist in New York (clocks jump to 03:00).
  Time t;
  // mktime() moves the missing time to one that exists, so exploding it again gives a different
  // hour and the round trip rejects it.
  EXPECT_FALSE(Time::FromLocalExploded({2016, 3, 0, 13, 2, 30, 0, 0}, &t));
  // Tests the pointer and not the copy, because old_tz alone cannot tell an unset variable from an
  // empty one.
  if (saved_tz)
    setenv("TZ", old_tz.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

TEST(TimeTest, ExplodedValidity) {
  EXPECT_TRUE((Time::Exploded{2000, 12, 6, 31, 23, 59, 60, 999}.HasValidValues()));
  EXPECT_TRUE((Time::Exploded{-5, 1, 0, 1, 0, 0, 0, 0}.HasValidValues()));
  EXPECT_FALSE((Time::Exploded{2000, 0, 0, 1, 0, 0, 0, 0}.HasValidValues()));
  // The day of the week is range-checked here although FromExploded() ignores it.
  EXPECT_FALSE((Time::Exploded{2000, 1, 7, 1, 0, 0, 0, 0}.HasValidValues()));
  EXPECT_FALSE((Time::Exploded{2000, 1, 0, 1, 0, 0, 0, -1}.HasValidValues()));
  // The smallest int guards against a range check that subtracts 1 from the day, which would
  // overflow.
  EXPECT_FALSE((Time::Exploded{2000, 1, 0, -2147483647 - 1, 0, 0, 0, 0}.HasValidValues()));
  // The day of the week does not take part in the comparison.
  EXPECT_TRUE(Time::ExplodedMostlyEquals({2000, 1, 3, 1, 0, 0, 0, 0}, {2000, 1, 5, 1, 0, 0, 0, 0}));
  EXPECT_FALSE(
      Time::ExplodedMostlyEquals({2000, 1, 3, 1, 0, 0, 0, 0}, {2000, 1, 3, 1, 0, 0, 0, 1}));
}

TEST(TimeTest, FromStringShiftsToTheTimeEpoch) {
  Time parsed;
  ASSERT_TRUE(Time::FromUTCString("Thu, 01 Jan 1970 00:00:01 GMT", &parsed));
  EXPECT_EQ(Time::FromTimeT(1), parsed);
  // Without a zone: UTC for FromUTCString, local time for FromString.
  ASSERT_TRUE(Time::FromUTCString("2012-11-10 12:34:56", &parsed));
  Time::Exploded e;
  parsed.UTCExplode(&e);
  EXPECT_EQ(12, e.hour);
  Time local;
  ASSERT_TRUE(Time::FromString("2012-11-10 12:34:56", &local));
  // Parsing and exploding use the same zone, so the hour comes back as 12 whatever zone the
  // machine is set to.
  local.LocalExplode(&e);
  EXPECT_EQ(12, e.hour);

  // The 7 shows that a failed parse does not write its output, unlike a failed FromUTCExploded(),
  // which stores the null time.
  Time untouched = Time::FromInternalValue(7);
  EXPECT_FALSE(Time::FromUTCString("", &untouched));
  EXPECT_FALSE(Time::FromUTCString("no date here", &untouched));
  EXPECT_EQ(7, untouched.ToInternalValue());
}

// The extra 654 us must not show: the date is printed to the millisecond and cut, not rounded up
// to .988. Ticks print as their raw count, having no calendar meaning.
TEST(TimeTest, StreamsUTCDateAndTicks) {
  Time t;
  ASSERT_TRUE(Time::FromUTCExploded({2012, 11, 0, 10, 12, 34, 56, 987}, &t));
  std::ostringstream os;
  os << (t + TimeDelta::FromMicroseconds(654)) << "|" << TimeTicks::FromInternalValue(42);
  EXPECT_EQ("2012-11-10 12:34:56.987 UTC|42 bogo-microseconds", os.str());
}

TEST(TimeTest, ClocksAdvance) {
  // Both wall clock and ticks are near what the platform reports.
  Time now = Time::Now();
  EXPECT_LE(std::abs((now.ToTimeT() - ::time(nullptr))), 5);
  TimeTicks a = TimeTicks::Now();
  DefaultTickClock clock;
  TimeTicks b = clock.NowTicks();
  // Equality is allowed because both readings can fall within the same microsecond.
  EXPECT_LE(a, b);
  ThreadTicks cpu_start = ThreadTicks::Now();
  volatile uint64_t sink = 0;
  // Spins instead of sleeping, since this clock advances only while the thread uses the CPU.
  while ((ThreadTicks::Now() - cpu_start).is_zero())
    sink = sink + 1;
  EXPECT_GT(ThreadTicks::Now(), cpu_start);
}

TEST(TimeTest, HostTimeConversion) {
  EXPECT_EQ(5, TimeTicks::FromMachAbsoluteTime(5999).ToInternalValue());
  EXPECT_EQ(
      kMax / 1000,
      TimeTicks::FromMachAbsoluteTime(std::numeric_limits<uint64_t>::max() / 2).ToInternalValue());
  // The largest input fits only because the division comes before the cast to a signed type. Cast
  // first, it would become -1 and the result 0.
  EXPECT_EQ(
      static_cast<int64_t>(std::numeric_limits<uint64_t>::max() / 1000),
      TimeTicks::FromMachAbsoluteTime(std::numeric_limits<uint64_t>::max()).ToInternalValue());
}

}  // namespace
}  // namespace base
