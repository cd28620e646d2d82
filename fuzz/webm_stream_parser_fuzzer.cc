// WebM byte streams are appended to Media Source in pieces of any size.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/logging.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/stream_parser.h"
#include "media/base/stream_parser_buffer.h"
#include "media/formats/webm/webm_stream_parser.h"

namespace {

void OnInit(const media::StreamParser::InitParameters&) {}
bool OnConfig(std::unique_ptr<media::MediaTracks> tracks,
              const media::StreamParser::TextTrackConfigMap&) {
  return tracks != nullptr;
}
bool OnBuffers(const media::StreamParser::BufferQueueMap& buffers) {
  // Touch every buffer, as the engine does.
  size_t total = 0;
  for (const auto& it : buffers) {
    for (const auto& buffer : it.second)
      total += buffer->data_size() + buffer->side_data_size();
  }
  return total != static_cast<size_t>(-1);
}
void OnEncrypted(media::EmeInitDataType, const std::vector<uint8_t>&) {}
void OnSegment() {}

}  // namespace

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first four bytes seed the split points and pick the text handling.
  if (size < 4)
    return 0;
  uint32_t seed = (data[0] << 24) | (data[1] << 16) | (data[2] << 8) | data[3];
  data += 4;
  size -= 4;

  media::WebMStreamParser parser;
  parser.Init(base::Bind(&OnInit), base::Bind(&OnConfig), base::Bind(&OnBuffers), seed & 1,
              base::Bind(&OnEncrypted), base::Bind(&OnSegment), base::Bind(&OnSegment),
              new media::MediaLog());

  size_t offset = 0;
  while (offset < size) {
    // A small linear congruential sequence: pieces of 1 to 4096 bytes.
    seed = seed * 1664525u + 1013904223u;
    const size_t piece = std::min<size_t>(size - offset, 1 + ((seed >> 8) % 4096));
    if (!parser.Parse(data + offset, static_cast<int>(piece)))
      break;
    offset += piece;
    // Now and then a flush, as a reset of the source's parser state does.
    if ((seed >> 24) == 0x5a)
      parser.Flush();
  }
  return 0;
}
