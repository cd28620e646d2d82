// ADTS and MPEG audio streams are appended by pages through Media Source.

#include <stddef.h>
#include <stdint.h>

#include <memory>

#include "base/logging.h"
#include "base/bind.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/stream_parser.h"
#include "media/formats/mpeg/adts_stream_parser.h"
#include "media/formats/mpeg/mpeg1_audio_stream_parser.h"

namespace {

void OnInit(const media::StreamParser::InitParameters&) {}
bool OnConfig(std::unique_ptr<media::MediaTracks>,
              const media::StreamParser::TextTrackConfigMap&) {
  return true;
}
bool OnBuffers(const media::StreamParser::BufferQueueMap&) {
  return true;
}
void OnEncrypted(media::EmeInitDataType, const std::vector<uint8_t>&) {}
void OnSegment() {}

}  // namespace

// Bad input is the point here; its error lines would only slow the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The first byte picks the parser and the append size.
  if (size < 2)
    return 0;
  std::unique_ptr<media::StreamParser> parser;
  if (data[0] & 1)
    parser.reset(new media::ADTSStreamParser());
  else
    parser.reset(new media::MPEG1AudioStreamParser());
  const size_t piece = (data[0] >> 1) + 1;
  data += 1;
  size -= 1;

  parser->Init(base::Bind(&OnInit), base::Bind(&OnConfig), base::Bind(&OnBuffers), true,
               base::Bind(&OnEncrypted), base::Bind(&OnSegment), base::Bind(&OnSegment),
               new media::MediaLog());
  for (size_t i = 0; i < size; i += piece) {
    const size_t n = std::min(piece, size - i);
    if (!parser->Parse(data + i, static_cast<int>(n)))
      break;
    // A flush now and then, as a seek does.
    if (data[i] == 0x5a)
      parser->Flush();
  }
  return 0;
}
