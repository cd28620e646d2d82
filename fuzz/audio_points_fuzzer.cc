// Microphone positions come as text from outside the program.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/logging.h"
#include "media/base/audio_point.h"

namespace {

// Refused input is logged; the logs would only slow the search.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<media::Point> points = media::ParsePointsFromString(
      std::string(reinterpret_cast<const char*>(data), size));
  media::PointsToString(points);
  return 0;
}
