#ifndef MEDIA_FORMATS_COMMON_STREAM_PARSER_TEST_BASE_H_
#define MEDIA_FORMATS_COMMON_STREAM_PARSER_TEST_BASE_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/macros.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/stream_parser.h"

namespace media {

// Drives a single-audio-track StreamParser over test data and records what
// it emits as text: "NewSegment", "{ 0K 23K }" per delivery (timestamps in
// milliseconds, K for key frames) and "EndOfSegment".
class StreamParserTestBase {
 public:
  explicit StreamParserTestBase(std::unique_ptr<StreamParser> stream_parser);
  virtual ~StreamParserTestBase();

 protected:
  // Appends the test file |filename| in pieces of |append_bytes| and
  // returns everything recorded so far.
  std::string ParseFile(const std::string& filename, int append_bytes);

  // As ParseFile(), for |data| in one piece.
  std::string ParseData(const uint8_t* data, size_t length);

  const AudioDecoderConfig& last_audio_config() const { return last_audio_config_; }

 private:
  bool AppendDataInPieces(const uint8_t* data, size_t length, size_t piece_size);
  void OnInitDone(const StreamParser::InitParameters& params);
  bool OnNewConfig(std::unique_ptr<MediaTracks> tracks,
                   const StreamParser::TextTrackConfigMap& text_config);
  bool OnNewBuffers(const StreamParser::BufferQueueMap& buffer_queue_map);
  void OnKeyNeeded(EmeInitDataType type, const std::vector<uint8_t>& init_data);
  void OnNewSegment();
  void OnEndOfSegment();

  std::unique_ptr<StreamParser> parser_;
  std::stringstream results_stream_;
  AudioDecoderConfig last_audio_config_;
  StreamParser::TrackId audio_track_id_;

  DISALLOW_COPY_AND_ASSIGN(StreamParserTestBase);
};

}  // namespace media

#endif  // MEDIA_FORMATS_COMMON_STREAM_PARSER_TEST_BASE_H_
