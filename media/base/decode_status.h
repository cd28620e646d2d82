#ifndef MEDIA_BASE_DECODE_STATUS_H_
#define MEDIA_BASE_DECODE_STATUS_H_

#include <stdint.h>

#include <iosfwd>

namespace media {

// The result of one decode call. The values travel over IPC.
enum class DecodeStatus : int32_t {
  OK = 0,        // Everything went as planned.
  ABORTED,       // Cancelled, e.g. by a reset.
  DECODE_ERROR,  // The decoder failed.
  DECODE_STATUS_MAX = DECODE_ERROR,
};

// Writes "DecodeStatus::OK" and the like; nothing for a value without a name.
std::ostream& operator<<(std::ostream& os, const DecodeStatus& status);

}  // namespace media

#endif  // MEDIA_BASE_DECODE_STATUS_H_
