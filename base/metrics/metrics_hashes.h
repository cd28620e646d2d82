#ifndef BASE_METRICS_METRICS_HASHES_H_
#define BASE_METRICS_METRICS_HASHES_H_

#include <stdint.h>

#include "base/strings/string_piece.h"

namespace base {

// The 64-bit id of a metric name: the first 8 bytes of its MD5 digest read
// big-endian, so the value is the same on every host.
uint64_t HashMetricName(StringPiece name);

}  // namespace base

#endif  // BASE_METRICS_METRICS_HASHES_H_
