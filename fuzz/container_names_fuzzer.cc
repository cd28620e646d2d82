// The demuxer sniffs the first bytes of every media file it opens.

#include <stddef.h>
#include <stdint.h>

#include "base/logging.h"
#include "media/base/container_names.h"

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The demuxer passes at most 8192 bytes.
  static const uint8_t kEmpty[1] = {0};
  const int buffer_size = static_cast<int>(size > 8192 ? 8192 : size);
  media::container_names::MediaContainerName result =
      media::container_names::DetermineContainer(size ? data : kEmpty, buffer_size);
  CHECK_GE(result, media::container_names::CONTAINER_UNKNOWN);
  CHECK_LT(result, media::container_names::CONTAINER_MAX);
  return 0;
}
