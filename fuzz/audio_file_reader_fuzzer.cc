// AudioFileReader over the input in memory: open, decode everything, and ask
// for the duration.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/logging.h"
#include "media/base/audio_bus.h"
#include "media/base/media.h"
#include "media/filters/audio_file_reader.h"
#include "media/filters/in_memory_url_protocol.h"

namespace {
// Holds the reader to its own figures: the frame count returned by Read must equal the sum over
// the buses it filled, and each bus must have the reader's channel count.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);
const bool kMediaInitialized = (media::InitializeMediaLibrary(), true);
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Declared before the reader, which keeps a pointer to it, so it is destroyed after the reader.
  media::InMemoryUrlProtocol protocol(data, static_cast<int64_t>(size), false);
  media::AudioFileReader reader(&protocol);
  if (!reader.Open())
    return 0;
  std::vector<std::unique_ptr<media::AudioBus>> buses;
  const int frames = reader.Read(&buses);
  int total = 0;
  for (const auto& bus : buses) {
    CHECK_EQ(reader.channels(), bus->channels());
    total += bus->frames();
  }
  CHECK_EQ(frames, total);
  // The duration is asked for only when the reader says it is known.
  if (reader.HasKnownDuration()) {
    reader.GetDuration();
    CHECK_GE(reader.GetNumberOfFrames(), 0);
  }
  return 0;
}
