// Clusters of a WebM stream, under every track set-up the stream parser can
// give the cluster parser.

#include <stddef.h>
#include <stdint.h>

#include <algorithm>
#include <set>
#include <string>

#include "base/logging.h"
#include "media/base/media_log.h"
#include "media/base/stream_parser.h"
#include "media/base/text_track_config.h"
#include "media/base/timestamp_constants.h"
#include "media/formats/webm/webm_cluster_parser.h"

// Set during static initialisation, before the first input runs, so messages below LOG_FATAL stay
// out of the run.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Byte 0 sets the tracks up, byte 1 picks the piece size.
  if (size < 2)
    return 0;
  const uint8_t setup = data[0];
  // Ranges from 1 to 256; never being zero, it makes the window in the loop below grow until it
  // reaches the end.
  const int piece = 1 + data[1];
  data += 2;
  size -= 2;

  // Each bit of the set-up byte switches one choice on its own: 0x05 gives text track 3 and a 13
  // ms audio default, with no ignored track and no video default.
  media::WebMTracksParser::TextTracks text_tracks;
  if (setup & 0x01)
    text_tracks[3] = media::TextTrackConfig(media::kTextSubtitles, "", "", "");
  std::set<int64_t> ignored_tracks;
  if (setup & 0x02)
    ignored_tracks.insert(4);
  const base::TimeDelta audio_default =
      (setup & 0x04) ? base::TimeDelta::FromMilliseconds(13) : media::kNoTimestamp;
  const base::TimeDelta video_default =
      (setup & 0x08) ? base::TimeDelta::FromMilliseconds(17) : media::kNoTimestamp;
  const std::string audio_key_id = (setup & 0x10) ? "audio_key" : "";
  const std::string video_key_id = (setup & 0x20) ? "video_key" : "";
  const media::AudioCodec codec = (setup & 0x40) ? media::kCodecOpus : media::kCodecVorbis;
  const int64_t timecode_scale = (setup & 0x80) ? 1000000 : 1;

  media::WebMClusterParser parser(timecode_scale, 1, audio_default, 2, video_default,
                                  text_tracks, ignored_tracks, audio_key_id, video_key_id, codec,
                                  new media::MediaLog());
  size_t consumed = 0;
  size_t available = 0;
  while (consumed < size) {
    // Bytes left unconsumed are offered again with the next piece: with pieces of 4, if 3 bytes
    // are taken first, the second call gets bytes 3 to 7.
    available = std::min(size, available + piece);
    const int result = parser.Parse(data + consumed, static_cast<int>(available - consumed));
    if (result < 0)
      break;
    media::StreamParser::BufferQueueMap buffers;
    parser.GetBuffers(&buffers);
    parser.GetTextBuffers();
    consumed += result;
    // Zero only means more bytes are needed; once all are on offer, the same call would repeat
    // forever.
    if (result == 0 && available == size)
      break;
  }
  return 0;
}
