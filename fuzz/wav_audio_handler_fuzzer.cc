// WAV files reach the handler from disk, through the fake capture device.

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/logging.h"
#include "base/strings/string_piece.h"
#include "media/audio/sounds/wav_audio_handler.h"
#include "media/base/audio_bus.h"
#include "media/base/limits.h"

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const base::StringPiece wav(reinterpret_cast<const char*>(data), size);
  std::unique_ptr<media::WavAudioHandler> handler = media::WavAudioHandler::Create(wav);
  if (!handler)
    return 0;

  const base::StringPiece samples = handler->data();
  CHECK(samples.empty() || (samples.data() >= wav.data() &&
                            samples.data() + samples.size() <= wav.data() + wav.size()));

  // A bus holds at most kMaxChannels; the file source never asks for more.
  if (handler->num_channels() > media::limits::kMaxChannels)
    return 0;

  // Read it all back in small buffers, as the file source does.
  std::unique_ptr<media::AudioBus> bus = media::AudioBus::Create(handler->num_channels(), 64);
  size_t cursor = 0;
  while (!handler->AtEnd(cursor)) {
    size_t bytes = 0;
    CHECK(handler->CopyTo(bus.get(), cursor, &bytes));
    if (bytes == 0)
      break;
    cursor += bytes;
    CHECK_LE(cursor, samples.size());
  }
  return 0;
}
