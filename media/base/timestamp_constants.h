#ifndef MEDIA_BASE_TIMESTAMP_CONSTANTS_H_
#define MEDIA_BASE_TIMESTAMP_CONSTANTS_H_

#include <stdint.h>

#include <limits>

#include "base/time/time.h"

namespace media {

// A missing timestamp.
constexpr base::TimeDelta kNoTimestamp =
    base::TimeDelta::FromMicroseconds(std::numeric_limits<int64_t>::min());

// An unbounded duration.
constexpr base::TimeDelta kInfiniteDuration = base::TimeDelta::Max();

}  // namespace media

#endif  // MEDIA_BASE_TIMESTAMP_CONSTANTS_H_
