/*
 * Prints a DecodeTimestamp through its TimeDelta, so both read alike.
 */
#include "media/base/decode_timestamp.h"

#include <ostream>

namespace media {

std::ostream& operator<<(std::ostream& os, DecodeTimestamp timestamp) {
  return os << timestamp.ToPresentationTime();
}

}  // namespace media
