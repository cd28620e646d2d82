// JPEG pictures come from files and Motion JPEG streams.

#include <stddef.h>
#include <stdint.h>

#include "base/logging.h"
#include "media/filters/jpeg_parser.h"

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0)
    return 0;
  media::JpegParseResult result;
  if (media::ParseJpegPicture(data, size, &result)) {
    CHECK(result.data >= data && result.data + result.data_size == data + size);
    CHECK_EQ(result.image_size, size);
  }
  return 0;
}
