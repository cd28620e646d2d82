// IVF files carry raw VP8 and VP9 streams.

#include <stddef.h>
#include <stdint.h>

#include "base/logging.h"
#include "media/filters/ivf_parser.h"

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  media::IvfParser parser;
  media::IvfFileHeader file_header;
  if (!parser.Initialize(data, size, &file_header))
    return 0;

  media::IvfFrameHeader frame_header;
  const uint8_t* payload;
  while (parser.ParseNextFrame(&frame_header, &payload)) {
    CHECK(payload >= data && payload + frame_header.frame_size <= data + size);
  }
  return 0;
}
