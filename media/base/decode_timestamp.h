#ifndef MEDIA_BASE_DECODE_TIMESTAMP_H_
#define MEDIA_BASE_DECODE_TIMESTAMP_H_

#include <stdint.h>

#include <iosfwd>

#include "base/time/time.h"
#include "media/base/timestamp_constants.h"

namespace media {

// Decode time as a type of its own, so that decode and presentation times
// are never mixed without an explicit conversion. Arithmetic saturates as
// base::TimeDelta's does.
class DecodeTimestamp {
 public:
  constexpr DecodeTimestamp() = default;

  static constexpr DecodeTimestamp FromPresentationTime(base::TimeDelta timestamp) {
    return DecodeTimestamp(timestamp);
  }
  static constexpr DecodeTimestamp FromMicroseconds(int64_t microseconds) {
    return DecodeTimestamp(base::TimeDelta::FromMicroseconds(microseconds));
  }
  static constexpr DecodeTimestamp FromMilliseconds(int64_t milliseconds) {
    return DecodeTimestamp(base::TimeDelta::FromMilliseconds(milliseconds));
  }

  constexpr base::TimeDelta ToPresentationTime() const { return ts_; }
  constexpr int64_t InMicroseconds() const { return ts_.InMicroseconds(); }
  double InSecondsF() const { return ts_.InSecondsF(); }

  constexpr bool operator==(DecodeTimestamp rhs) const { return ts_ == rhs.ts_; }
  constexpr bool operator!=(DecodeTimestamp rhs) const { return ts_ != rhs.ts_; }
  constexpr bool operator<(DecodeTimestamp rhs) const { return ts_ < rhs.ts_; }
  constexpr bool operator>(DecodeTimestamp rhs) const { return ts_ > rhs.ts_; }
  constexpr bool operator<=(DecodeTimestamp rhs) const { return ts_ <= rhs.ts_; }
  constexpr bool operator>=(DecodeTimestamp rhs) const { return ts_ >= rhs.ts_; }

  DecodeTimestamp operator+(base::TimeDelta rhs) const { return DecodeTimestamp(ts_ + rhs); }
  DecodeTimestamp operator-(base::TimeDelta rhs) const { return DecodeTimestamp(ts_ - rhs); }
  base::TimeDelta operator-(DecodeTimestamp rhs) const { return ts_ - rhs.ts_; }

  DecodeTimestamp& operator+=(base::TimeDelta rhs) {
    ts_ += rhs;
    return *this;
  }
  DecodeTimestamp& operator-=(base::TimeDelta rhs) {
    ts_ -= rhs;
    return *this;
  }

 private:
  constexpr explicit DecodeTimestamp(base::TimeDelta timestamp) : ts_(timestamp) {}

  base::TimeDelta ts_;
};

// No decode timestamp; sorts below every real one.
constexpr DecodeTimestamp kNoDecodeTimestamp() {
  return DecodeTimestamp::FromPresentationTime(kNoTimestamp);
}

// Writes the time in seconds, as base::TimeDelta does.
std::ostream& operator<<(std::ostream& os, DecodeTimestamp timestamp);

}  // namespace media

#endif  // MEDIA_BASE_DECODE_TIMESTAMP_H_
