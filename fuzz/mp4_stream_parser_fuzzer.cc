// The MP4 stream parser through the StreamParser interface, fed the input in
// pieces whose sizes the input's first bytes choose, then flushed and fed
// once more whole.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <set>
#include <vector>

#include "base/bind.h"
#include "base/command_line.h"
#include "base/logging.h"
#include "media/base/media_log.h"
#include "media/base/media_tracks.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/text_track_config.h"
#include "media/formats/mp4/es_descriptor.h"
#include "media/formats/mp4/mp4_stream_parser.h"

namespace {

// Drives one parser through its whole interface: Init() with callbacks, Parse() in pieces,
// Flush(), then Parse() on everything at once. The callbacks accept whatever they are given, so
// only the parser itself can refuse input. They check that tracks are present and that each buffer
// carries the track id it is filed under.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);
const char* const kArgv[] = {"fuzzer", "--enable-vp9-in-mp4"};
const bool kCommandLine = base::CommandLine::Init(2, kArgv);

void OnInit(const media::StreamParser::InitParameters&) {}
bool OnConfig(std::unique_ptr<media::MediaTracks> tracks,
              const media::StreamParser::TextTrackConfigMap&) {
  CHECK(tracks);
  return true;
}
bool OnBuffers(const media::StreamParser::BufferQueueMap& buffers) {
  for (const auto& track : buffers) {
    for (const auto& buffer : track.second)
      CHECK_EQ(track.first, buffer->track_id());
  }
  return true;
}
void OnEncryptedMediaInitData(media::EmeInitDataType, const std::vector<uint8_t>&) {}
void OnSegment() {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2)
    return 0;
  // Piece sizes of 1 to 4096 bytes, from the first two bytes.
  const size_t piece = 1 + ((static_cast<size_t>(data[0]) << 8 | data[1]) % 4096);
  data += 2;
  size -= 2;

  std::set<int> audio_object_types = {media::mp4::kISO_14496_3, media::mp4::kISO_13818_7_LC};
  // The flag follows the piece size: leading bytes 0x10 0x05 make 4101, which modulo 4096 is 5, so
  // pieces are 6 bytes and the flag is false.
  media::mp4::MP4StreamParser parser(audio_object_types, (piece & 1) != 0);
  parser.Init(base::Bind(&OnInit), base::Bind(&OnConfig), base::Bind(&OnBuffers), true,
              base::Bind(&OnEncryptedMediaInitData), base::Bind(&OnSegment),
              base::Bind(&OnSegment), new media::MediaLog());

  // The last piece may be shorter, and a refused piece ends the feeding.
  for (size_t pos = 0; pos < size; pos += piece) {
    if (!parser.Parse(data + pos, static_cast<int>(std::min(piece, size - pos))))
      break;
  }
  // Flushed after a refusal too, so the second feeding also covers a parser that has failed.
  parser.Flush();
  parser.Parse(data, static_cast<int>(size));
  return 0;
}
