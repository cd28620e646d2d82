// AudioVideoMetadataExtractor over a MemoryDataSource holding the input, with
// the attached images.

#include <stddef.h>
#include <stdint.h>

#include "base/logging.h"
#include "media/base/audio_video_metadata_extractor.h"
#include "media/base/media.h"
#include "media/filters/memory_data_source.h"

namespace {
// Treats a successful Extract as a promise that there is at least one stream info and that no
// attached image is empty.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);
const bool kMediaInitialized = (media::InitializeMediaLibrary(), true);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  media::MemoryDataSource source(data, size);
  media::AudioVideoMetadataExtractor extractor;
  // Refusal is a normal outcome and ends the run, since the checks below apply only after success.
  if (!extractor.Extract(&source, true))
    return 0;
  CHECK(!extractor.stream_infos().empty());
  for (const auto& image : extractor.attached_images_bytes())
    CHECK(!image.empty());
  return 0;
}
