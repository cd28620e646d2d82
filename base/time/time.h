#ifndef BASE_TIME_TIME_H_
#define BASE_TIME_TIME_H_

#include <stdint.h>
#include <time.h>

#include <iosfwd>
#include <limits>
#include <type_traits>

#include "base/compiler_specific.h"

// Durations and points in time, each one signed 64-bit count of
// microseconds:
//   TimeDelta   a duration;
//   Time        wall-clock time, counted from 1601-01-01 00:00:00 UTC;
//   TimeTicks   the monotonic clock, for deadlines and measuring;
//   ThreadTicks CPU time used by the calling thread.
// The largest count stands for an infinite duration or the infinite future.
// Arithmetic never overflows: results saturate at the largest count or at
// its negation (not at the smallest count, which stays free as a marker).

namespace base {

class TimeDelta;

namespace time_internal {

// |delta| + |value| and |delta| - |value|, saturating as described above.
int64_t SaturatedAdd(TimeDelta delta, int64_t value);
int64_t SaturatedSub(TimeDelta delta, int64_t value);

constexpr int64_t kMaxCount = std::numeric_limits<int64_t>::max();
constexpr int64_t kSaturatedMinCount = -kMaxCount;

}  // namespace time_internal

class TimeDelta {
 public:
  constexpr TimeDelta() : delta_(0) {}

  static constexpr TimeDelta FromDays(int64_t days);
  static constexpr TimeDelta FromHours(int64_t hours);
  static constexpr TimeDelta FromMinutes(int64_t minutes);
  static constexpr TimeDelta FromSeconds(int64_t secs);
  static constexpr TimeDelta FromMilliseconds(int64_t ms);
  static constexpr TimeDelta FromMicroseconds(int64_t us) { return TimeDelta(us); }
  // The double factories truncate toward zero and saturate; NaN gives zero.
  static TimeDelta FromSecondsD(double secs);
  static TimeDelta FromMillisecondsD(double ms);
  static TimeDelta FromMicrosecondsD(double us);

  static constexpr TimeDelta FromInternalValue(int64_t delta) { return TimeDelta(delta); }
  constexpr int64_t ToInternalValue() const { return delta_; }

  // The infinite duration, and the smallest count (a "no value" marker).
  static constexpr TimeDelta Max() { return TimeDelta(time_internal::kMaxCount); }
  static constexpr TimeDelta Min() { return TimeDelta(std::numeric_limits<int64_t>::min()); }

  constexpr bool is_zero() const { return delta_ == 0; }
  constexpr bool is_max() const { return delta_ == time_internal::kMaxCount; }
  constexpr bool is_min() const { return delta_ == std::numeric_limits<int64_t>::min(); }

  TimeDelta magnitude() const;

  timespec ToTimeSpec() const;

  // Conversions truncate toward zero; the infinite duration converts to the
  // largest value of the result type (infinity for doubles).
  int InDays() const;
  int InHours() const;
  int InMinutes() const;
  double InSecondsF() const;
  int64_t InSeconds() const;
  double InMillisecondsF() const;
  int64_t InMilliseconds() const;
  int64_t InMillisecondsRoundedUp() const;
  constexpr int64_t InMicroseconds() const { return delta_; }
  double InMicrosecondsF() const;

  TimeDelta operator+(TimeDelta other) const {
    return TimeDelta(time_internal::SaturatedAdd(*this, other.delta_));
  }
  TimeDelta operator-(TimeDelta other) const {
    return TimeDelta(time_internal::SaturatedSub(*this, other.delta_));
  }
  TimeDelta& operator+=(TimeDelta other) { return *this = (*this + other); }
  TimeDelta& operator-=(TimeDelta other) { return *this = (*this - other); }
  TimeDelta operator-() const {
    return TimeDelta(time_internal::SaturatedSub(TimeDelta(), delta_));
  }

  // Multiplication and division saturate at the extremes; a floating-point
  // result is truncated toward zero (and NaN gives zero).
  template <typename T>
  TimeDelta operator*(T a) const {
    static_assert(std::is_arithmetic<T>::value, "use a number");
    if constexpr (std::is_floating_point<T>::value)
      return FromDouble(static_cast<double>(delta_) * a);
    else
      return TimeDelta(MultiplySaturated(static_cast<int64_t>(a)));
  }
  template <typename T>
  TimeDelta operator/(T a) const {
    static_assert(std::is_arithmetic<T>::value, "use a number");
    if constexpr (std::is_floating_point<T>::value)
      return FromDouble(static_cast<double>(delta_) / a);
    else
      return TimeDelta(DivideSaturated(static_cast<int64_t>(a)));
  }
  template <typename T>
  TimeDelta& operator*=(T a) {
    return *this = (*this * a);
  }
  template <typename T>
  TimeDelta& operator/=(T a) {
    return *this = (*this / a);
  }

  // How many whole |a| fit; a zero |a| gives the saturated quotient.
  int64_t operator/(TimeDelta a) const { return DivideSaturated(a.delta_); }
  // A zero |a| leaves the remainder zero.
  TimeDelta operator%(TimeDelta a) const {
    // x % -1 is always 0, and computing it can trap for the smallest count.
    return TimeDelta(a.delta_ == 0 || a.delta_ == -1 ? 0 : delta_ % a.delta_);
  }

  constexpr bool operator==(TimeDelta other) const { return delta_ == other.delta_; }
  constexpr bool operator!=(TimeDelta other) const { return delta_ != other.delta_; }
  constexpr bool operator<(TimeDelta other) const { return delta_ < other.delta_; }
  constexpr bool operator<=(TimeDelta other) const { return delta_ <= other.delta_; }
  constexpr bool operator>(TimeDelta other) const { return delta_ > other.delta_; }
  constexpr bool operator>=(TimeDelta other) const { return delta_ >= other.delta_; }

 private:
  constexpr explicit TimeDelta(int64_t delta_us) : delta_(delta_us) {}

  // |value| times |unit| microseconds, saturated.
  static constexpr TimeDelta FromProduct(int64_t value, int64_t unit) {
    return value > time_internal::kMaxCount / unit    ? Max()
           : value < -time_internal::kMaxCount / unit ? TimeDelta(time_internal::kSaturatedMinCount)
                                                      : TimeDelta(value * unit);
  }
  static TimeDelta FromDouble(double value);

  int64_t MultiplySaturated(int64_t a) const;
  int64_t DivideSaturated(int64_t a) const;

  int64_t delta_;
};

template <typename T>
inline TimeDelta operator*(T a, TimeDelta td) {
  return td * a;
}

std::ostream& operator<<(std::ostream& os, TimeDelta time_delta);

namespace time_internal {

// The arithmetic shared by the time-point classes.
template <class TimeClass>
class TimeBase {
 public:
  static constexpr int64_t kHoursPerDay = 24;
  static constexpr int64_t kMillisecondsPerSecond = 1000;
  static constexpr int64_t kMillisecondsPerDay = kMillisecondsPerSecond * 60 * 60 * kHoursPerDay;
  static constexpr int64_t kMicrosecondsPerMillisecond = 1000;
  static constexpr int64_t kMicrosecondsPerSecond =
      kMicrosecondsPerMillisecond * kMillisecondsPerSecond;
  static constexpr int64_t kMicrosecondsPerMinute = kMicrosecondsPerSecond * 60;
  static constexpr int64_t kMicrosecondsPerHour = kMicrosecondsPerMinute * 60;
  static constexpr int64_t kMicrosecondsPerDay = kMicrosecondsPerHour * kHoursPerDay;
  static constexpr int64_t kMicrosecondsPerWeek = kMicrosecondsPerDay * 7;
  static constexpr int64_t kNanosecondsPerMicrosecond = 1000;
  static constexpr int64_t kNanosecondsPerSecond =
      kNanosecondsPerMicrosecond * kMicrosecondsPerSecond;

  constexpr bool is_null() const { return us_ == 0; }
  constexpr bool is_max() const { return us_ == kMaxCount; }

  static constexpr TimeClass Max() { return TimeClass(kMaxCount); }

  static constexpr TimeClass FromInternalValue(int64_t us) { return TimeClass(us); }
  constexpr int64_t ToInternalValue() const { return us_; }

  TimeDelta operator-(TimeClass other) const {
    return TimeDelta::FromMicroseconds(SaturatedSub(TimeDelta::FromMicroseconds(us_), other.us_));
  }
  TimeClass operator+(TimeDelta delta) const { return TimeClass(SaturatedAdd(delta, us_)); }
  TimeClass operator-(TimeDelta delta) const {
    return TimeClass(SaturatedSub(TimeDelta::FromMicroseconds(us_), delta.InMicroseconds()));
  }
  TimeClass& operator+=(TimeDelta delta) {
    return static_cast<TimeClass&>(*this = (*this + delta));
  }
  TimeClass& operator-=(TimeDelta delta) {
    return static_cast<TimeClass&>(*this = (*this - delta));
  }

  constexpr bool operator==(TimeClass other) const { return us_ == other.us_; }
  constexpr bool operator!=(TimeClass other) const { return us_ != other.us_; }
  constexpr bool operator<(TimeClass other) const { return us_ < other.us_; }
  constexpr bool operator<=(TimeClass other) const { return us_ <= other.us_; }
  constexpr bool operator>(TimeClass other) const { return us_ > other.us_; }
  constexpr bool operator>=(TimeClass other) const { return us_ >= other.us_; }

 protected:
  constexpr explicit TimeBase(int64_t us) : us_(us) {}

  int64_t us_;
};

}  // namespace time_internal

template <class TimeClass>
inline TimeClass operator+(TimeDelta delta, TimeClass t) {
  return t + delta;
}

// Wall-clock time.
class Time : public time_internal::TimeBase<Time> {
 public:
  // From the 1601 epoch to the Unix epoch.
  static constexpr int64_t kTimeTToMicrosecondsOffset = INT64_C(11644473600000000);

  // A broken-down time. Fields are signed so that out-of-range input can be
  // recognised rather than wrapped.
  struct Exploded {
    int year;          // Four digits, e.g. 2007.
    int month;         // 1 = January.
    int day_of_week;   // 0 = Sunday; ignored by FromExploded.
    int day_of_month;  // 1-based.
    int hour;          // 0..23.
    int minute;        // 0..59.
    int second;        // 0..60; 60 admits a leap second.
    int millisecond;   // 0..999.

    // Every field within its range; the year is not checked.
    bool HasValidValues() const;
  };

  constexpr Time() : TimeBase(0) {}

  static Time UnixEpoch() { return Time(kTimeTToMicrosecondsOffset); }

  static Time Now();
  // Same as Now() here: the wall clock is read directly every time.
  static Time NowFromSystemTime() { return Now(); }

  // time_t and double conversions keep 0 (the 1601 epoch) as "null time".
  static Time FromTimeT(time_t tt);
  time_t ToTimeT() const;
  static Time FromDoubleT(double dt);
  double ToDoubleT() const;

  // Milliseconds since the Unix epoch, which is a valid time here.
  static Time FromJsTime(double ms_since_epoch);
  int64_t ToJavaTime() const;

  // Parses a free-form date such as "Tue, 15 Nov 1994 12:45:26 GMT". A text
  // without a zone is local time for FromString and UTC for FromUTCString.
  // Returns false, leaving |parsed_time| alone, when nothing was understood.
  static bool FromString(const char* time_string, Time* parsed_time) WARN_UNUSED_RESULT {
    return FromStringInternal(time_string, true, parsed_time);
  }
  static bool FromUTCString(const char* time_string, Time* parsed_time) WARN_UNUSED_RESULT {
    return FromStringInternal(time_string, false, parsed_time);
  }

  // Returns false and sets the null time when the fields name no real time
  // (e.g. February 30th) or the result is out of range.
  static bool FromUTCExploded(const Exploded& exploded, Time* time) WARN_UNUSED_RESULT {
    return FromExploded(false, exploded, time);
  }
  static bool FromLocalExploded(const Exploded& exploded, Time* time) WARN_UNUSED_RESULT {
    return FromExploded(true, exploded, time);
  }

  void UTCExplode(Exploded* exploded) const { Explode(false, exploded); }
  void LocalExplode(Exploded* exploded) const { Explode(true, exploded); }

  // Whether all fields but the day of the week match.
  static bool ExplodedMostlyEquals(const Exploded& lhs, const Exploded& rhs);

 private:
  friend class time_internal::TimeBase<Time>;

  constexpr explicit Time(int64_t us) : TimeBase(us) {}

  void Explode(bool is_local, Exploded* exploded) const;
  static bool FromExploded(bool is_local, const Exploded& exploded, Time* time);
  static bool FromStringInternal(const char* time_string, bool is_local, Time* parsed_time);
};

std::ostream& operator<<(std::ostream& os, Time time);

// The monotonic clock. Only differences between values are meaningful.
class TimeTicks : public time_internal::TimeBase<TimeTicks> {
 public:
  constexpr TimeTicks() : TimeBase(0) {}

  static TimeTicks Now();

  // A host time of the audio system (nanoseconds of the monotonic clock on
  // this platform) on the TimeTicks scale.
  static TimeTicks FromMachAbsoluteTime(uint64_t mach_absolute_time);

 private:
  friend class time_internal::TimeBase<TimeTicks>;

  constexpr explicit TimeTicks(int64_t us) : TimeBase(us) {}
};

std::ostream& operator<<(std::ostream& os, TimeTicks time_ticks);

// CPU time (user plus system) consumed by the calling thread.
class ThreadTicks : public time_internal::TimeBase<ThreadTicks> {
 public:
  constexpr ThreadTicks() : TimeBase(0) {}

  static bool IsSupported() { return true; }
  static ThreadTicks Now();

 private:
  friend class time_internal::TimeBase<ThreadTicks>;

  constexpr explicit ThreadTicks(int64_t us) : TimeBase(us) {}
};

// Inline definitions.

constexpr TimeDelta TimeDelta::FromDays(int64_t days) {
  return FromProduct(days, Time::kMicrosecondsPerDay);
}
constexpr TimeDelta TimeDelta::FromHours(int64_t hours) {
  return FromProduct(hours, Time::kMicrosecondsPerHour);
}
constexpr TimeDelta TimeDelta::FromMinutes(int64_t minutes) {
  return FromProduct(minutes, Time::kMicrosecondsPerMinute);
}
constexpr TimeDelta TimeDelta::FromSeconds(int64_t secs) {
  return FromProduct(secs, Time::kMicrosecondsPerSecond);
}
constexpr TimeDelta TimeDelta::FromMilliseconds(int64_t ms) {
  return FromProduct(ms, Time::kMicrosecondsPerMillisecond);
}

}  // namespace base

#endif  // BASE_TIME_TIME_H_
