/*
 * Feeds bytes to a StreamParser and turns its callbacks into text that a test can compare. The
 * constructor wires the callbacks, the parse methods push data in pieces, and the callbacks append
 * to results_stream_ in the order they arrive. A configuration has to come before the buffers,
 * because it supplies the track id under which they are looked up.
 */
#include "media/formats/common/stream_parser_test_base.h"

#include <algorithm>
#include <utility>

#include "base/bind.h"
#include "base/logging.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/media_log.h"
#include "media/base/media_track.h"
#include "media/base/media_tracks.h"
#include "media/base/stream_parser_buffer.h"
#include "media/base/test_data_util.h"
#include "media/base/text_track_config.h"

namespace media {

namespace {

// A key frame at 0 ms followed by a non-key frame at 23 ms gives "{ 0K 23 }"; an empty queue gives
// "{ }".
std::string BufferQueueToString(const StreamParser::BufferQueue& buffers) {
  std::stringstream ss;
  ss << "{";
  for (const auto& buffer : buffers) {
    ss << " " << buffer->timestamp().InMilliseconds();
    if (buffer->is_key_frame())
      ss << "K";
  }
  ss << " }";
  return ss.str();
}

}  // namespace

StreamParserTestBase::StreamParserTestBase(std::unique_ptr<StreamParser> stream_parser)
    : parser_(std::move(stream_parser)), audio_track_id_(0) {
  // Unretained pointers suffice because this object owns the parser that holds the callbacks.
  parser_->Init(
      base::Bind(&StreamParserTestBase::OnInitDone, base::Unretained(this)),
      base::Bind(&StreamParserTestBase::OnNewConfig, base::Unretained(this)),
      base::Bind(&StreamParserTestBase::OnNewBuffers, base::Unretained(this)), true,
      base::Bind(&StreamParserTestBase::OnKeyNeeded, base::Unretained(this)),
      base::Bind(&StreamParserTestBase::OnNewSegment, base::Unretained(this)),
      base::Bind(&StreamParserTestBase::OnEndOfSegment, base::Unretained(this)),
      new MediaLog());
}

StreamParserTestBase::~StreamParserTestBase() {}

std::string StreamParserTestBase::ParseFile(const std::string& filename, int append_bytes) {
  // clear() resets the stream's state flags, not its text, so a second call also returns what the
  // first one recorded.
  results_stream_.clear();
  scoped_refptr<DecoderBuffer> buffer = ReadTestDataFile(filename);
  EXPECT_TRUE(AppendDataInPieces(buffer->data(), buffer->data_size(), append_bytes));
  return results_stream_.str();
}

std::string StreamParserTestBase::ParseData(const uint8_t* data, size_t length) {
  results_stream_.clear();
  EXPECT_TRUE(AppendDataInPieces(data, length, length));
  return results_stream_.str();
}

// The last piece may be shorter: 1000 bytes in pieces of 512 go in as 512 and 488. piece_size must
// be above zero, or start would never advance. A failed Parse() leaves the rest unappended.
bool StreamParserTestBase::AppendDataInPieces(const uint8_t* data, size_t length,
                                              size_t piece_size) {
  const uint8_t* start = data;
  const uint8_t* end = data + length;
  while (start < end) {
    size_t append_size = std::min(piece_size, static_cast<size_t>(end - start));
    if (!parser_->Parse(start, static_cast<int>(append_size)))
      return false;
    start += append_size;
  }
  return true;
}

void StreamParserTestBase::OnInitDone(const StreamParser::InitParameters& params) {
  EXPECT_TRUE(params.auto_update_timestamp_offset);
  DVLOG(1) << __func__ << "(" << params.duration.InMilliseconds() << ", "
           << params.auto_update_timestamp_offset << ")";
}

bool StreamParserTestBase::OnNewConfig(std::unique_ptr<MediaTracks> tracks,
                                       const StreamParser::TextTrackConfigMap& /* text_config */) {
  DVLOG(1) << __func__ << ": got " << tracks->tracks().size() << " tracks";
  EXPECT_EQ(tracks->tracks().size(), 1u);
  // EXPECT_EQ does not return on failure, so this guard keeps the index below off an empty list.
  if (tracks->tracks().empty())
    return true;
  const auto& track = tracks->tracks()[0];
  EXPECT_EQ(track->type(), MediaTrack::Audio);
  // OnNewBuffers() finds its queue by this id; a later configuration replaces it.
  audio_track_id_ = track->bytestream_track_id();
  last_audio_config_ = tracks->getAudioConfig(track->bytestream_track_id());
  EXPECT_TRUE(last_audio_config_.IsValidConfig());
  return true;
}

bool StreamParserTestBase::OnNewBuffers(const StreamParser::BufferQueueMap& buffer_queue_map) {
  EXPECT_EQ(1u, buffer_queue_map.size());
  const auto& itr_audio = buffer_queue_map.find(audio_track_id_);
  EXPECT_TRUE(itr_audio != buffer_queue_map.end());
  if (itr_audio == buffer_queue_map.end())
    return true;
  const StreamParser::BufferQueue& audio_buffers = itr_audio->second;
  EXPECT_FALSE(audio_buffers.empty());
  for (const auto& buffer : audio_buffers)
    EXPECT_EQ(audio_track_id_, buffer->track_id());

  const std::string buffers_str = BufferQueueToString(audio_buffers);
  DVLOG(1) << __func__ << " : " << buffers_str;
  results_stream_ << buffers_str;
  return true;
}

// Only logged, so initialization data leaves no trace in the recorded text.
void StreamParserTestBase::OnKeyNeeded(EmeInitDataType type,
                                       const std::vector<uint8_t>& init_data) {
  DVLOG(1) << __func__ << "(" << static_cast<int>(type) << ", " << init_data.size() << ")";
}

void StreamParserTestBase::OnNewSegment() {
  DVLOG(1) << __func__;
  results_stream_ << "NewSegment";
}

// No separators are written: a segment with one key frame at 0 reads "NewSegment{ 0K
// }EndOfSegment".
void StreamParserTestBase::OnEndOfSegment() {
  DVLOG(1) << __func__;
  results_stream_ << "EndOfSegment";
}

}  // namespace media
