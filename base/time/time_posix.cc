// The platform clocks and the calendar conversion.

#include <string.h>
#include <time.h>

#include "base/logging.h"
#include "base/time/time.h"

namespace base {

namespace {

int64_t ClockNowInMicroseconds(clockid_t clock_id) {
  timespec ts;
  CHECK_EQ(0, clock_gettime(clock_id, &ts));
  return static_cast<int64_t>(ts.tv_sec) * Time::kMicrosecondsPerSecond +
         ts.tv_nsec / Time::kNanosecondsPerMicrosecond;
}

}  // namespace

// static
Time Time::Now() {
  return Time(ClockNowInMicroseconds(CLOCK_REALTIME) + kTimeTToMicrosecondsOffset);
}

void Time::Explode(bool is_local, Exploded* exploded) const {
  // Floor division, so that times before 1970 keep a non-negative
  // sub-second part.
  int64_t microsecond = us_ % kMicrosecondsPerSecond;
  int64_t seconds = us_ / kMicrosecondsPerSecond;
  if (microsecond < 0) {
    microsecond += kMicrosecondsPerSecond;
    --seconds;
  }
  seconds -= kTimeTToMicrosecondsOffset / kMicrosecondsPerSecond;

  time_t t = static_cast<time_t>(seconds);
  struct tm tm;
  if (!(is_local ? localtime_r(&t, &tm) : gmtime_r(&t, &tm))) {
    // The year does not fit the calendar's fields: leave an invalid value
    // (HasValidValues() is false) rather than garbage.
    memset(exploded, 0, sizeof(*exploded));
    return;
  }
  exploded->year = tm.tm_year + 1900;
  exploded->month = tm.tm_mon + 1;
  exploded->day_of_week = tm.tm_wday;
  exploded->day_of_month = tm.tm_mday;
  exploded->hour = tm.tm_hour;
  exploded->minute = tm.tm_min;
  exploded->second = tm.tm_sec;
  exploded->millisecond = static_cast<int>(microsecond / kMicrosecondsPerMillisecond);
}

// static
bool Time::FromExploded(bool is_local, const Exploded& exploded, Time* time) {
  struct tm tm;
  memset(&tm, 0, sizeof(tm));
  int64_t tm_year = static_cast<int64_t>(exploded.year) - 1900;
  if (tm_year < std::numeric_limits<int>::min()) {
    *time = Time();
    return false;
  }
  tm.tm_year = static_cast<int>(tm_year);
  tm.tm_mon = exploded.month - 1;
  tm.tm_mday = exploded.day_of_month;
  tm.tm_hour = exploded.hour;
  tm.tm_min = exploded.minute;
  tm.tm_sec = exploded.second;
  tm.tm_isdst = -1;  // Let the zone rules decide.
  // The calendar normalises out-of-range fields (February 30th becomes a
  // day in March); the round trip below rejects such input.
  time_t seconds = is_local ? mktime(&tm) : timegm(&tm);

  int64_t us;
  if (__builtin_mul_overflow(static_cast<int64_t>(seconds), kMicrosecondsPerSecond, &us) ||
      __builtin_add_overflow(
          us, static_cast<int64_t>(exploded.millisecond) * kMicrosecondsPerMillisecond, &us) ||
      __builtin_add_overflow(us, kTimeTToMicrosecondsOffset, &us)) {
    *time = Time();
    return false;
  }

  Time candidate(us);
  Exploded round_trip;
  candidate.Explode(is_local, &round_trip);
  if (!ExplodedMostlyEquals(round_trip, exploded)) {
    *time = Time();
    return false;
  }
  *time = candidate;
  return true;
}

// static
TimeTicks TimeTicks::Now() {
  return TimeTicks(ClockNowInMicroseconds(CLOCK_MONOTONIC));
}

// static
TimeTicks TimeTicks::FromMachAbsoluteTime(uint64_t mach_absolute_time) {
  // The audio system's host clock is the monotonic clock in nanoseconds;
  // dividing first keeps every value in range.
  return TimeTicks(static_cast<int64_t>(mach_absolute_time / Time::kNanosecondsPerMicrosecond));
}

// static
ThreadTicks ThreadTicks::Now() {
  return ThreadTicks(ClockNowInMicroseconds(CLOCK_THREAD_CPUTIME_ID));
}

}  // namespace base
