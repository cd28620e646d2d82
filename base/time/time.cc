/*
 * Converts durations and points in time between 64-bit microsecond counts and doubles, timespec,
 * time_t, JavaScript and Java milliseconds, and text. Sums, products and conversions from double
 * that would overflow are clamped to a bound, and the maximum count stands for infinity, so
 * conversions test for it before dividing. Numeric times become a TimeDelta first and are then
 * shifted between epochs by kTimeTToMicrosecondsOffset.
 */
#include "base/time/time.h"

#include <cmath>
#include <ostream>

#include "base/logging.h"
#include "base/strings/stringprintf.h"
#include "base/time/pr_time.h"

namespace base {

namespace time_internal {

// Addition can overflow only when both operands have the same sign, so the sign of |value| alone
// tells which bound to return.
int64_t SaturatedAdd(TimeDelta delta, int64_t value) {
  int64_t result;
  if (!__builtin_add_overflow(delta.InMicroseconds(), value, &result))
    return result;
  return value >= 0 ? kMaxCount : kSaturatedMinCount;
}

// Subtraction can overflow only when the signs differ: taking away a negative value runs past the
// top, a positive one past the bottom.
int64_t SaturatedSub(TimeDelta delta, int64_t value) {
  int64_t result;
  if (!__builtin_sub_overflow(delta.InMicroseconds(), value, &result))
    return result;
  return value < 0 ? kMaxCount : kSaturatedMinCount;
}

}  // namespace time_internal

using time_internal::kMaxCount;
using time_internal::kSaturatedMinCount;

namespace {

// 2^63: the first double that no longer fits a signed 64-bit count.
constexpr double kTwoPow63 = 9223372036854775808.0;

}  // namespace

// static
TimeDelta TimeDelta::FromDouble(double value) {
  // NaN has no sensible duration; converting it would be undefined.
  if (std::isnan(value))
    return TimeDelta();
  if (value >= kTwoPow63)
    return Max();
  // Strict, because -2^63 itself still fits; infinities are caught by these two tests as well.
  if (value < -kTwoPow63)
    return TimeDelta(kSaturatedMinCount);
  // The cast drops the fraction toward zero: 1.9 gives 1 and -1.9 gives -1.
  return TimeDelta(static_cast<int64_t>(value));
}

// static
TimeDelta TimeDelta::FromSecondsD(double secs) {
  return FromDouble(secs * Time::kMicrosecondsPerSecond);
}

// static
TimeDelta TimeDelta::FromMillisecondsD(double ms) {
  return FromDouble(ms * Time::kMicrosecondsPerMillisecond);
}

// static
TimeDelta TimeDelta::FromMicrosecondsD(double us) {
  return FromDouble(us);
}

TimeDelta TimeDelta::magnitude() const {
  if (delta_ >= 0)
    return *this;
  // The smallest count has no positive counterpart, so negating it would overflow.
  return delta_ == std::numeric_limits<int64_t>::min() ? Max() : TimeDelta(-delta_);
}

timespec TimeDelta::ToTimeSpec() const {
  // Split by truncation so that both fields share the sign of the count.
  int64_t seconds = InSeconds();
  // For the maximum, InSeconds() returns kMaxCount, and multiplying that back would overflow.
  // Otherwise 1500000 gives 1 second with 500000 left over.
  int64_t remainder_us = is_max() ? 0 : delta_ - seconds * Time::kMicrosecondsPerSecond;
  timespec result;
  result.tv_sec = static_cast<time_t>(seconds);
  result.tv_nsec = static_cast<long>(remainder_us * Time::kNanosecondsPerMicrosecond);
  return result;
}

// Integer division cuts toward zero, so 36 hours is 1 day and -36 hours is -1.
int TimeDelta::InDays() const {
  if (is_max())
    return std::numeric_limits<int>::max();
  return static_cast<int>(delta_ / Time::kMicrosecondsPerDay);
}

int TimeDelta::InHours() const {
  if (is_max())
    return std::numeric_limits<int>::max();
  return static_cast<int>(delta_ / Time::kMicrosecondsPerHour);
}

int TimeDelta::InMinutes() const {
  if (is_max())
    return std::numeric_limits<int>::max();
  return static_cast<int>(delta_ / Time::kMicrosecondsPerMinute);
}

double TimeDelta::InSecondsF() const {
  if (is_max())
    return std::numeric_limits<double>::infinity();
  return static_cast<double>(delta_) / Time::kMicrosecondsPerSecond;
}

int64_t TimeDelta::InSeconds() const {
  if (is_max())
    return kMaxCount;
  return delta_ / Time::kMicrosecondsPerSecond;
}

double TimeDelta::InMillisecondsF() const {
  if (is_max())
    return std::numeric_limits<double>::infinity();
  return static_cast<double>(delta_) / Time::kMicrosecondsPerMillisecond;
}

int64_t TimeDelta::InMilliseconds() const {
  if (is_max())
    return kMaxCount;
  return delta_ / Time::kMicrosecondsPerMillisecond;
}

int64_t TimeDelta::InMillisecondsRoundedUp() const {
  if (is_max())
    return kMaxCount;
  int64_t result = delta_ / Time::kMicrosecondsPerMillisecond;
  // Division has already moved negative counts up toward zero, so only a positive remainder needs
  // the step: 1001 gives 2, -1500 gives -1.
  if (delta_ - result * Time::kMicrosecondsPerMillisecond > 0)
    ++result;
  return result;
}

double TimeDelta::InMicrosecondsF() const {
  if (is_max())
    return std::numeric_limits<double>::infinity();
  return static_cast<double>(delta_);
}

int64_t TimeDelta::MultiplySaturated(int64_t a) const {
  int64_t result;
  if (!__builtin_mul_overflow(delta_, a, &result))
    return result;
  return (delta_ < 0) != (a < 0) ? kSaturatedMinCount : kMaxCount;
}

// Dividing by zero gives the bound on the dividend's side, and zero by zero gives 0.
int64_t TimeDelta::DivideSaturated(int64_t a) const {
  if (a == 0) {
    if (delta_ == 0)
      return 0;
    return delta_ < 0 ? kSaturatedMinCount : kMaxCount;
  }
  // The one quotient that overflows: the result would be 2^63.
  if (a == -1 && delta_ == std::numeric_limits<int64_t>::min())
    return kMaxCount;
  return delta_ / a;
}

std::ostream& operator<<(std::ostream& os, TimeDelta time_delta) {
  return os << time_delta.InSecondsF() << " s";
}

// Time ---------------------------------------------------------------------

// static
Time Time::FromTimeT(time_t tt) {
  // The Unix epoch itself maps to the null Time, and ToTimeT() turns null back into 0.
  if (tt == 0)
    return Time();
  if (tt == std::numeric_limits<time_t>::max())
    return Max();
  return Time(time_internal::SaturatedAdd(TimeDelta::FromSeconds(tt), kTimeTToMicrosecondsOffset));
}

time_t Time::ToTimeT() const {
  if (is_null())
    return 0;
  if (is_max())
    return std::numeric_limits<time_t>::max();
  int64_t since_unix_epoch =
      time_internal::SaturatedSub(TimeDelta::FromMicroseconds(us_), kTimeTToMicrosecondsOffset);
  // Cuts toward zero: half a second before the Unix epoch also gives 0.
  return static_cast<time_t>(since_unix_epoch / kMicrosecondsPerSecond);
}

// static
Time Time::FromDoubleT(double dt) {
  if (dt == 0 || std::isnan(dt))
    return Time();
  return Time(time_internal::SaturatedAdd(TimeDelta::FromSecondsD(dt), kTimeTToMicrosecondsOffset));
}

double Time::ToDoubleT() const {
  if (is_null())
    return 0;
  if (is_max())
    return std::numeric_limits<double>::infinity();
  // The offset is removed in integers, before the conversion to double can round; casting before
  // dividing keeps fractions of a second.
  return static_cast<double>(time_internal::SaturatedSub(TimeDelta::FromMicroseconds(us_),
                                                         kTimeTToMicrosecondsOffset)) /
         kMicrosecondsPerSecond;
}

// static
Time Time::FromJsTime(double ms_since_epoch) {
  return Time(time_internal::SaturatedAdd(TimeDelta::FromMillisecondsD(ms_since_epoch),
                                          kTimeTToMicrosecondsOffset));
}

int64_t Time::ToJavaTime() const {
  if (is_null())
    return 0;
  if (is_max())
    return kMaxCount;
  return time_internal::SaturatedSub(TimeDelta::FromMicroseconds(us_), kTimeTToMicrosecondsOffset) /
         kMicrosecondsPerMillisecond;
}

// static
bool Time::FromStringInternal(const char* time_string, bool is_local, Time* parsed_time) {
  DCHECK((time_string != NULL) && (parsed_time != NULL));

  if (time_string[0] == '\0')
    return false;

  PRTime result_time = 0;
  // The parser's flag means default to UTC, the reverse of |is_local|, and matters only for a text
  // without a zone.
  PRStatus result = PR_ParseTimeString(time_string, is_local ? 0 : 1, &result_time);
  if (PR_SUCCESS != result)
    return false;

  *parsed_time = Time(result_time + kTimeTToMicrosecondsOffset);
  return true;
}

// static
bool Time::ExplodedMostlyEquals(const Exploded& lhs, const Exploded& rhs) {
  // day_of_week is left out, so values that differ only there still match.
  return lhs.year == rhs.year && lhs.month == rhs.month && lhs.day_of_month == rhs.day_of_month &&
         lhs.hour == rhs.hour && lhs.minute == rhs.minute && lhs.second == rhs.second &&
         lhs.millisecond == rhs.millisecond;
}

namespace {

// Unsigned comparison makes negative values fail too.
bool InRange(int value, int lo, int hi) {
  // Widening first keeps the subtraction from overflowing an int. With bounds 1 and 12, 0 becomes
  // -1, wraps to 2^64 - 1 and exceeds 11; |lo| must not be above |hi|.
  return static_cast<uint64_t>(static_cast<int64_t>(value) - lo) <= static_cast<uint64_t>(hi - lo);
}

}  // namespace

// Fields are checked one by one, not as a date, so 31 February passes; second 60 leaves room for a
// leap second.
bool Time::Exploded::HasValidValues() const {
  return InRange(month, 1, 12) && InRange(day_of_week, 0, 6) && InRange(day_of_month, 1, 31) &&
         InRange(hour, 0, 23) && InRange(minute, 0, 59) && InRange(second, 0, 60) &&
         InRange(millisecond, 0, 999);
}

std::ostream& operator<<(std::ostream& os, Time time) {
  Time::Exploded exploded;
  time.UTCExplode(&exploded);
  return os << StringPrintf("%04d-%02d-%02d %02d:%02d:%02d.%03d UTC", exploded.year, exploded.month,
                            exploded.day_of_month, exploded.hour, exploded.minute, exploded.second,
                            exploded.millisecond);
}

std::ostream& operator<<(std::ostream& os, TimeTicks time_ticks) {
  return os << time_ticks.ToInternalValue() << " bogo-microseconds";
}

}  // namespace base
