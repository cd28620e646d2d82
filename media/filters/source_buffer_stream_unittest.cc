/*
 * Drives a SourceBufferStream through appends, seeks, reads, removals and evictions, then compares
 * the buffered ranges and the buffers read back with what the test spells out. The fixture owns
 * the stream under test, and tests replace it when they need another media type or a fresh start.
 * Appends and checks come in two forms: frame positions at a fixed frame rate, and strings of
 * millisecond timestamps with flags. Reads consume buffers, so successive checks go on from where
 * the last read stopped, and a seek decides where they begin. The strict media log turns an
 * unexpected message into a failure, so an expectation has to be set before the call that logs.
 */
#include "media/filters/source_buffer_stream.h"

#include <stdint.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/logging.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "base/test/scoped_feature_list.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/media_util.h"
#include "media/base/mock_media_log.h"
#include "media/base/test_helpers.h"
#include "media/base/text_track_config.h"
#include "media/filters/source_buffer_range.h"

using ::testing::HasSubstr;
using ::testing::InSequence;
using ::testing::StrictMock;

namespace media {

namespace {

// The number is the distance from the last overlapped frame that was read to the keyframe where
// reading resumes. If 70 is the last old frame and 120 the next keyframe, the message says 50ms.
// The words on both sides of the number are part of the match, so 50 does not match 150.
MATCHER_P(ContainsTrackBufferExhaustionSkipLog, skip_milliseconds, "") {
  return arg.find("Media append that overlapped current playback position caused time gap in "
                  "playing VIDEO stream because the next keyframe is " +
                  base::IntToString(skip_milliseconds) +
                  "ms beyond last overlapped frame. Media may appear temporarily frozen.") !=
         std::string::npos;
}

// The log gives the decode time in seconds, so frames at 30 ms show up as 0.03.
MATCHER(ContainsSameTimestampAt30MillisecondsLog, "") {
  return arg.find("Detected an append sequence with keyframe following a non-keyframe, both with "
                  "the same decode timestamp of 0.03") != std::string::npos;
}

// Takes microseconds, while the tests' strings are in milliseconds. A buffer covering 10 to 12 ms
// that is cut by a new one at 11 ms is matched by (11000, 10000, 1000): splice time, start of the
// old buffer, amount removed from its tail.
MATCHER_P3(TrimmedSpliceOverlap, splice_time_us, overlapped_start_us, trim_duration_us, "") {
  return arg.find("Audio buffer splice at PTS=" + base::IntToString(splice_time_us) +
                  "us. Trimmed tail of overlapped buffer (PTS=" +
                  base::IntToString(overlapped_start_us) + "us) by " +
                  base::IntToString(trim_duration_us)) != std::string::npos;
}

// Overlapping appends often carry the same timestamps, so the payload byte is what tells an old
// frame from the one that replaced it.
const uint8_t kDataA = 0x11;
const uint8_t kDataB = 0x33;
// With one byte per buffer, sizes and memory limits in bytes equal counts of buffers. The eviction
// tests do their arithmetic on that basis, and StringToBufferQueue() creates one-byte buffers too.
const int kPayloadSize = 1;

base::TimeDelta Ms(int64_t ms) {
  return base::TimeDelta::FromMilliseconds(ms);
}

}  // namespace

// Position-based helpers convert between positions and time with frame_duration_, so a test that
// changes the frame rate has to do so before it appends or seeks by position. Helpers that use
// ASSERT macros return from the helper alone; the test body that called them carries on.
class SourceBufferStreamTest : public testing::Test {
 protected:
  // The config has to be filled in before the stream is built from it. 30 frames per second with 6
  // keyframes gives frames of 33333 us and a keyframe at every fifth position: 0, 5, 10 and so on.
  // Those GOPs of five explain the numbers in the position-based tests.
  SourceBufferStreamTest() : media_log_(new StrictMock<MockMediaLog>()) {
    video_config_ = TestVideoConfig::Normal();
    SetFrameRate(30, 6);
    stream_.reset(new SourceBufferStream(video_config_, media_log_));
  }

  // Takes a number of buffers and turns it into the byte limit that the stream works with. Setting
  // a limit evicts nothing here; the tests call a garbage collection helper to see its effect.
  void SetMemoryLimit(size_t buffers_of_data) {
    stream_->set_memory_limit(buffers_of_data * kPayloadSize);
  }

  // Two frames per second, both keyframes, make cues of 500 ms that do not depend on each other.
  void SetTextStream() {
    video_config_ = TestVideoConfig::Invalid();
    TextTrackConfig config(kTextSubtitles, "", "", "");
    stream_.reset(new SourceBufferStream(config, media_log_));
    SetFrameRate(2, 2);
  }

  // A sample rate of 1000 makes one sample last one millisecond, and 500 frames per second gives 2
  // ms frames that are all keyframes. An overlap of one millisecond is therefore one whole sample,
  // which keeps the splice tests in round numbers.
  void SetAudioStream() {
    video_config_ = TestVideoConfig::Invalid();
    audio_config_.Initialize(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 1000,
                             EmptyExtraData(), Unencrypted(), base::TimeDelta(), 0);
    stream_.reset(new SourceBufferStream(audio_config_, media_log_));
    SetFrameRate(500, 500);
  }

  // The frame duration is cut to whole microseconds: 1000000 / 30 is 33333, so position 30 lies at
  // 999.99 ms and not at 1000 ms. The keyframe rate must be above zero and no higher than the
  // frame rate, because AppendBuffers() divides by it and then takes remainders by the quotient.
  // Buffers already appended keep their old timing.
  void SetFrameRate(int frames_per_second, int keyframes_per_second) {
    frame_rate_ = frames_per_second;
    key_frame_rate_ = keyframes_per_second;
    frame_duration_ = base::TimeDelta::FromMicroseconds(1000000 / frames_per_second);
  }

  // Announces a new coded frame group at the starting position before appending. Whether the first
  // frame is a keyframe depends on the position alone, so a group has to start at a multiple of
  // the keyframe interval to begin with one.
  void AppendGroup(int starting_position, int number_of_buffers, uint8_t data = kDataA) {
    AppendBuffers(starting_position, number_of_buffers, true, base::TimeDelta(), true, &data,
                  kPayloadSize);
  }

  // The group is announced at the plain position while its first buffer starts later by the
  // offset. The range therefore begins with a short stretch that holds no buffer. Later buffers
  // stay on the usual grid.
  void AppendGroupWithOffset(int starting_position,
                             int number_of_buffers,
                             base::TimeDelta first_buffer_offset) {
    const uint8_t data = kDataA;
    AppendBuffers(starting_position, number_of_buffers, true, first_buffer_offset, true, &data,
                  kPayloadSize);
  }

  // Announces nothing, so the buffers belong to the group of the previous append, and their decode
  // times must not go back behind its last buffer.
  void AppendToGroup(int starting_position, int number_of_buffers, uint8_t data = kDataA) {
    AppendBuffers(starting_position, number_of_buffers, false, base::TimeDelta(), true, &data,
                  kPayloadSize);
  }

  // Passing kNoTimestamp as the group start makes the group begin at the first buffer's
  // presentation time.
  void AppendGroup(const std::string& text) {
    AppendBuffers(text, true, kNoTimestamp, false, true);
  }

  // Lets the group begin before its first buffer. AppendGroupAt("30K 60K 90K 120K", Ms(0)) is
  // reported as buffered from 0 although no buffer starts before 30. A start after the first
  // buffer fails the assertion in AppendBuffers().
  void AppendGroupAt(const std::string& text, base::TimeDelta group_start) {
    AppendBuffers(text, true, group_start, false, true);
  }

  // Durations are worked out on the whole string before it is split into single appends. In "0K 30
  // 60" the buffer at 0 still lasts 30 ms, although the stream has not seen its successor when it
  // arrives.
  void AppendGroupOneByOne(const std::string& text) {
    AppendBuffers(text, true, kNoTimestamp, true, true);
  }

  void AppendToGroup(const std::string& text) {
    AppendBuffers(text, false, kNoTimestamp, false, true);
  }

  void AppendToGroupOneByOne(const std::string& text) {
    AppendBuffers(text, false, kNoTimestamp, true, true);
  }

  void SeekToFrame(int position) { stream_->Seek(position * frame_duration_); }

  void SeekToMs(int ms) { stream_->Seek(Ms(ms)); }

  // The third argument is the media duration that Remove() is given along with the span, not the
  // length of the span.
  void RemoveMs(int start, int end, int duration) {
    stream_->Remove(Ms(start), Ms(end), Ms(duration));
  }

  // removal_end is both input and output. Its value on entry is handed to the stream, so when
  // nothing can be removed the caller finds its own value again; the tests start with -1 to
  // recognize that. The return value is the number of bytes in the removable span, and nothing is
  // removed by the call.
  int GetRemovalRangeMs(int start, int end, int bytes_to_free, int* removal_end) {
    DecodeTimestamp removal_end_timestamp = DecodeTimestamp::FromMilliseconds(*removal_end);
    int bytes_removed = static_cast<int>(
        stream_->GetRemovalRange(DecodeTimestamp::FromMilliseconds(start),
                                 DecodeTimestamp::FromMilliseconds(end),
                                 static_cast<size_t>(bytes_to_free), &removal_end_timestamp));
    *removal_end = static_cast<int>(removal_end_timestamp.ToPresentationTime().InMilliseconds());
    return bytes_removed;
  }

  // Returns the stream's verdict on whether the buffered data plus incoming_bytes fits the limit
  // after eviction. A false result does not mean that nothing was evicted: several tests expect
  // false together with smaller ranges.
  bool GarbageCollect(base::TimeDelta playback_time, int incoming_bytes) {
    return stream_->GarbageCollectIfNeeded(DecodeTimestamp::FromPresentationTime(playback_time),
                                           static_cast<size_t>(incoming_bytes));
  }

  // The MP3 stream of the same-timestamp audio tests.
  void SetMp3AudioStream() {
    video_config_ = TestVideoConfig::Invalid();
    audio_config_.Initialize(kCodecMP3, kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 44100,
                             EmptyExtraData(), Unencrypted(), base::TimeDelta(), 0);
    // The frame rate stays as it was, which does not matter to the tests that use this stream,
    // since they give their timestamps in milliseconds.
    stream_.reset(new SourceBufferStream(audio_config_, media_log_));
  }

  // A successful read consumes the buffer and drops it, so this also moves the read position on by
  // one.
  void ExpectNextStatus(SourceBufferStream::Status status) {
    scoped_refptr<StreamParserBuffer> buffer;
    EXPECT_EQ(status, stream_->GetNextBuffer(&buffer));
  }

  bool CollectAtMs(int media_time_ms) {
    return stream_->GarbageCollectIfNeeded(DecodeTimestamp::FromMilliseconds(media_time_ms), 0);
  }

  // Both numbers count frames: the playback position is turned into time, the incoming ones into
  // bytes.
  bool GarbageCollectWithPlaybackAtBuffer(int position, int incoming_buffers) {
    return GarbageCollect(position * frame_duration_, incoming_buffers * kPayloadSize);
  }

  // Ranges are printed as frame positions, and the second number is the last frame contained, in
  // spite of the closing parenthesis. Fifteen frames from position 0 end at 15 * 33333 us, which
  // gives 15 - 1 and prints as [0,14). A range holding the single frame 10 prints as [10,10). The
  // divisions round down, so offsets smaller than a frame do not show.
  void CheckExpectedRanges(const std::string& expected) {
    Ranges<base::TimeDelta> r = stream_->GetBufferedTime();
    std::stringstream ss;
    ss << "{ ";
    for (size_t i = 0; i < r.size(); ++i) {
      int64_t start = r.start(i) / frame_duration_;
      int64_t end = r.end(i) / frame_duration_ - 1;
      ss << "[" << start << "," << end << ") ";
    }
    ss << "}";
    EXPECT_EQ(expected, ss.str());
  }

  // Unlike the position form, the end printed here is the real, exclusive end of the range. Times
  // are cut to whole milliseconds, so a range that ends at 999.99 ms would show 999.
  void CheckExpectedRangesByTimestamp(const std::string& expected) {
    Ranges<base::TimeDelta> r = stream_->GetBufferedTime();
    std::stringstream ss;
    ss << "{ ";
    for (size_t i = 0; i < r.size(); ++i) {
      ss << "[" << r.start(i).InMilliseconds() << "," << r.end(i).InMilliseconds() << ") ";
    }
    ss << "}";
    EXPECT_EQ(expected, ss.str());
  }

  // Reads on from the current position of the stream and consumes exactly the frames named,
  // provided they are there. It does not look past the last one; a test that cares about the end
  // adds CheckNoNextBuffer(). With expect_keyframe set, the first buffer must be a keyframe, which
  // shows that a seek or a switch to new data landed on one.
  void CheckExpectedBuffers(int starting_position,
                            int ending_position,
                            bool expect_keyframe = false,
                            const uint8_t* data = nullptr) {
    int current_position = starting_position;
    for (; current_position <= ending_position; ++current_position) {
      scoped_refptr<StreamParserBuffer> buffer;
      SourceBufferStream::Status status = stream_->GetNextBuffer(&buffer);
      // A config change is not a buffer, so it fails here. Tests that expect one step over it with
      // ExpectNextStatus() or use "C" in the string form.
      EXPECT_NE(status, SourceBufferStream::kConfigChange);
      if (status != SourceBufferStream::kSuccess)
        break;

      if (expect_keyframe && current_position == starting_position) {
        EXPECT_TRUE(buffer->is_key_frame());
      }

      // The payload is compared when the caller passes one, to tell old data from new at equal
      // timestamps.
      if (data) {
        ASSERT_EQ(static_cast<size_t>(kPayloadSize), buffer->data_size());
        EXPECT_EQ(*data, buffer->data()[0]);
      }

      // Positions come from the decode time, because presentation times are reordered within a
      // GOP. The division also hides an offset smaller than a frame, which is why
      // Seek_StartOfGroup reads its first buffer by hand.
      EXPECT_EQ(buffer->GetDecodeTimestamp().ToPresentationTime() / frame_duration_,
                current_position);
    }
    // When a read fails early the loop stops, and this comparison then shows the position that was
    // reached.
    EXPECT_EQ(ending_position + 1, current_position);
  }

  // The type of the third argument picks the overload: a uint8_t asks for a payload, a bool for a
  // leading keyframe.
  void CheckExpectedBuffers(int starting_position, int ending_position, uint8_t data) {
    CheckExpectedBuffers(starting_position, ending_position, false, &data);
  }

  void CheckExpectedBuffers(int starting_position,
                            int ending_position,
                            bool expect_keyframe,
                            uint8_t data) {
    CheckExpectedBuffers(starting_position, ending_position, expect_keyframe, &data);
  }

  // Builds a string from the buffers read and compares it with the expected one, in the notation
  // that StringToBufferQueue() takes. Some properties are always written: the timestamp, a
  // differing decode time, and K for a keyframe, so a missing K is noticed. Others are written on
  // request: the duration appears if the expected token has a D, and an estimated duration is
  // marked if it has an E. A token without them leaves those properties unchecked.
  void CheckExpectedBuffers(const std::string& expected) {
    std::vector<std::string> timestamps =
        base::SplitString(expected, " ", base::kTrimWhitespace, base::kSplitNonEmpty);
    std::stringstream ss;
    const SourceBufferStream::Type type = stream_->GetType();
    for (size_t i = 0; i < timestamps.size(); ++i) {
      scoped_refptr<StreamParserBuffer> buffer;
      SourceBufferStream::Status status = stream_->GetNextBuffer(&buffer);

      if (i > 0)
        ss << " ";

      // A config change takes up one token, "C", and yields no buffer. The new config is fetched
      // before the next read, in the way a reader would pick it up, and the getter has to fit the
      // stream's type.
      if (status == SourceBufferStream::kConfigChange) {
        switch (type) {
          case SourceBufferStream::kVideo:
            stream_->GetCurrentVideoDecoderConfig();
            break;
          case SourceBufferStream::kAudio:
            stream_->GetCurrentAudioDecoderConfig();
            break;
          case SourceBufferStream::kText:
            stream_->GetCurrentTextTrackConfig();
            break;
        }
        EXPECT_EQ("C", timestamps[i]);
        ss << "C";
        continue;
      }

      // Stopping here leaves the built string short, so the final comparison also shows how far
      // reading got.
      EXPECT_EQ(SourceBufferStream::kSuccess, status);
      if (status != SourceBufferStream::kSuccess)
        break;

      ss << buffer->timestamp().InMilliseconds();
      // The decode time is printed after a bar if it differs from the presentation time, as in
      // "120|30" for a frame decoded at 30 and shown at 120.
      if (buffer->GetDecodeTimestamp() != DecodeTimestamp::FromPresentationTime(buffer->timestamp()))
        ss << "|" << buffer->GetDecodeTimestamp().ToPresentationTime().InMilliseconds();

      if (timestamps[i].find('D') != std::string::npos)
        ss << "D" << buffer->duration().InMilliseconds();

      if (timestamps[i].find('E') != std::string::npos && buffer->is_duration_estimated())
        ss << "E";

      // One P token stands for two reads. The timestamp already in the string came from the
      // preroll; the second buffer has to agree with it in config, track and both timestamps,
      // which is what allows a single number to describe the pair.
      if (timestamps[i].back() == 'P') {
        // The preroll comes first, then the buffer that carries it.
        ASSERT_TRUE(buffer->is_key_frame());
        scoped_refptr<StreamParserBuffer> preroll_buffer;
        // The swap keeps the preroll for the comparisons and leaves the other pointer empty for
        // the second read.
        preroll_buffer.swap(buffer);
        ASSERT_EQ(SourceBufferStream::kSuccess, stream_->GetNextBuffer(&buffer));
        ASSERT_EQ(buffer->GetConfigId(), preroll_buffer->GetConfigId());
        ASSERT_EQ(buffer->track_id(), preroll_buffer->track_id());
        ASSERT_EQ(buffer->timestamp(), preroll_buffer->timestamp());
        ASSERT_EQ(buffer->GetDecodeTimestamp(), preroll_buffer->GetDecodeTimestamp());
        // An infinite front padding means that the whole output of the preroll is thrown away
        // after decoding.
        ASSERT_EQ(kInfiniteDuration, preroll_buffer->discard_padding().first);
        ASSERT_EQ(base::TimeDelta(), preroll_buffer->discard_padding().second);
        ASSERT_TRUE(buffer->is_key_frame());
        ss << "P";
      } else if (buffer->is_key_frame()) {
        ss << "K";
      }
    }
    EXPECT_EQ(expected, ss.str());
  }

  // kNeedBuffer means that the stream waits for more data at its read position. It differs from
  // kEndOfStream, which CheckEOSReached() looks for.
  void CheckNoNextBuffer() {
    scoped_refptr<StreamParserBuffer> buffer;
    EXPECT_EQ(SourceBufferStream::kNeedBuffer, stream_->GetNextBuffer(&buffer));
  }

  // The next |count| buffers start every 2 ms from 0, last 2 ms and are not
  // trimmed; then none follows.
  void CheckUntrimmedBuffersEvery2Ms(int count) {
    for (int i = 0; i < count; i++) {
      scoped_refptr<StreamParserBuffer> buffer;
      EXPECT_EQ(SourceBufferStream::kSuccess, stream_->GetNextBuffer(&buffer));
      EXPECT_EQ(Ms(i * 2), buffer->timestamp());
      EXPECT_EQ(Ms(2), buffer->duration());
      EXPECT_EQ(DecoderBuffer::DiscardPadding(), buffer->discard_padding());
    }
    CheckNoNextBuffer();
  }

  // Applies after MarkEndOfStream(), when nothing is left to read from the current position.
  void CheckEOSReached() {
    scoped_refptr<StreamParserBuffer> buffer;
    EXPECT_EQ(SourceBufferStream::kEndOfStream, stream_->GetNextBuffer(&buffer));
  }

  // Asks the stream for its current config, the one that belongs to the buffers being read. That
  // can lag behind the config last passed to UpdateVideoConfig(), which applies to later appends.
  void CheckVideoConfig(const VideoDecoderConfig& config) {
    const VideoDecoderConfig& actual = stream_->GetCurrentVideoDecoderConfig();
    EXPECT_TRUE(actual.Matches(config)) << "Expected: " << config.AsHumanReadableString()
                                        << "\nActual: " << actual.AsHumanReadableString();
  }

  void CheckAudioConfig(const AudioDecoderConfig& config) {
    const AudioDecoderConfig& actual = stream_->GetCurrentAudioDecoderConfig();
    EXPECT_TRUE(actual.Matches(config)) << "Expected: " << config.AsHumanReadableString()
                                        << "\nActual: " << actual.AsHumanReadableString();
  }

  // Reading has begun in a GOP that a one-by-one append then replaces.
  void OverlapTheGopBeingRead() {
    // The first group has keyframes at 10, 100 and 130. A seek to 70 goes back to the keyframe at
    // 10, and the reads stop after 40, in the middle of that GOP.
    AppendGroupOneByOne("10K 40 70 100K 125 130D30K");
    CheckExpectedRangesByTimestamp("{ [10,160) }");
    SeekToMs(70);
    CheckExpectedBuffers("10K 40");
    // The new keyframe at 0 lasts 30 ms and so overlaps the old one at 10, and the rest of that
    // GOP cannot stay without it. The frame at 70, still unread, remains available to the reader.
    // The last new frame ends at 130, where the old keyframe begins, so that one is kept and the
    // range still ends at 160.
    AppendGroupOneByOne("0K 30 60 90 120D10K");
    CheckExpectedRangesByTimestamp("{ [0,160) }");
  }

  // Goes through the fixture because each TEST_F body is a class derived from it, and C++
  // friendship is not inherited.
  size_t memory_limit() const { return stream_->memory_limit_; }

  base::TimeDelta frame_duration() const { return frame_duration_; }

  // Replacing the stream drops its ranges, read position, pending seek and memory limit, so a
  // table row that starts with a reset does not depend on the rows before it. The log mock is
  // shared by the old and the new stream.
  std::unique_ptr<SourceBufferStream> stream_;
  VideoDecoderConfig video_config_;
  AudioDecoderConfig audio_config_;
  // Being strict, the mock also checks silence: a test without an expectation asserts that the
  // stream logged nothing.
  scoped_refptr<StrictMock<MockMediaLog>> media_log_;

 protected:
  // Builds frames at consecutive positions and appends them in one call. Decode times rise by one
  // frame duration, while presentation times are shuffled within each GOP. expect_success is
  // compared with the result of the append.
  void AppendBuffers(int starting_position,
                     int number_of_buffers,
                     bool begin_coded_frame_group,
                     base::TimeDelta first_buffer_offset,
                     bool expect_success,
                     const uint8_t* data,
                     int size) {
    // The group starts at the plain position, without the offset of the first buffer.
    if (begin_coded_frame_group) {
      stream_->OnStartOfCodedFrameGroup(
          DecodeTimestamp::FromPresentationTime(starting_position * frame_duration_));
    }

    const int keyframe_interval = frame_rate_ / key_frame_rate_;

    SourceBufferStream::BufferQueue queue;
    for (int i = starting_position; i < starting_position + number_of_buffers; i++) {
      // Keyframes depend on the absolute position and not on the place within the append.
      // Appending 11 frames from position 5 at the default rate gives keyframes at 5, 10 and 15,
      // so an append that ends at 15 brings in the start of a new GOP.
      const bool is_keyframe = i % keyframe_interval == 0;
      // The buffer type is AUDIO for the video and text tests as well; what kind of stream is
      // tested follows from the config it was built with.
      scoped_refptr<StreamParserBuffer> buffer =
          StreamParserBuffer::CopyFrom(data, size, is_keyframe, DemuxerStream::AUDIO, 0);
      base::TimeDelta timestamp = frame_duration_ * i;
      if (i == starting_position)
        timestamp += first_buffer_offset;
      buffer->SetDecodeTimestamp(DecodeTimestamp::FromPresentationTime(timestamp));

      // Presentation order as with B-frames: the frame after a keyframe is
      // shown last in its GOP.
      base::TimeDelta presentation_timestamp;
      // With five frames to a GOP, positions 0 to 4 are shown at 0, 4, 1, 2 and 3: position 1
      // moves forward by 5 - 2 = 3 frames, and the following ones move back by one. At an interval
      // of 1 the first branch applies throughout and both times are equal.
      if (is_keyframe) {
        presentation_timestamp = timestamp;
      } else if ((i - 1) % keyframe_interval == 0) {
        presentation_timestamp = timestamp + frame_duration_ * (keyframe_interval - 2);
      } else {
        presentation_timestamp = timestamp - frame_duration_;
      }
      buffer->set_timestamp(presentation_timestamp);
      buffer->set_duration(frame_duration_);
      queue.push_back(buffer);
    }
    // A count of zero appends nothing, but a group start has been announced by then if one was
    // asked for.
    if (!queue.empty()) {
      EXPECT_EQ(expect_success, stream_->Append(queue));
    }
  }

  // Gives the previous buffer the distance to the next decode time as its duration, unless it
  // already has a positive one. A missing duration is kNoTimestamp, which is below zero and so
  // counts as not set. An explicit D0 is replaced as well when another buffer follows in the same
  // string; it lasts if it belongs to the final buffer.
  void UpdateLastBufferDuration(DecodeTimestamp current_dts,
                                SourceBufferStream::BufferQueue* buffers) {
    if (buffers->empty() || buffers->back()->duration() > base::TimeDelta())
      return;

    const DecodeTimestamp last_dts = buffers->back()->GetDecodeTimestamp();
    // A decode time that goes back would give a negative duration. Equal times are fine and give
    // zero, as for the first 30 in "0K 30 30 60".
    CHECK(current_dts >= last_dts);
    buffers->back()->set_duration(current_dts - last_dts);
  }

  // Turns space-separated tokens into one-byte buffers. A token is a presentation time, then
  // optionally a bar and a decode time, D and a duration, E for an estimated duration, and K for a
  // keyframe or P for a keyframe with preroll, in that order. Times are in milliseconds. So
  // "120|30" is decoded at 30 and shown at 120, and "4D3EK" is a keyframe at 4 whose 3 ms duration
  // is an estimate.
  SourceBufferStream::BufferQueue StringToBufferQueue(const std::string& buffers_to_append) {
    std::vector<std::string> timestamps =
        base::SplitString(buffers_to_append, " ", base::kTrimWhitespace, base::kSplitNonEmpty);

    CHECK_GT(timestamps.size(), 0u);

    SourceBufferStream::BufferQueue buffers;
    for (size_t i = 0; i < timestamps.size(); i++) {
      bool is_keyframe = false;
      bool has_preroll = false;
      bool is_duration_estimated = false;

      // Flags are peeled off from the end, K and P first, then E. That fixes their order in a
      // token: with E written after K, the K would no longer be last and would stay in the text to
      // be parsed as a number.
      if (base::EndsWith(timestamps[i], "K", base::CompareCase::kSensitive)) {
        is_keyframe = true;
        timestamps[i] = timestamps[i].substr(0, timestamps[i].length() - 1);
      }
      // A preroll buffer is always attached to a keyframe.
      if (base::EndsWith(timestamps[i], "P", base::CompareCase::kSensitive)) {
        is_keyframe = true;
        has_preroll = true;
        timestamps[i] = timestamps[i].substr(0, timestamps[i].length() - 1);
      }
      if (base::EndsWith(timestamps[i], "E", base::CompareCase::kSensitive)) {
        is_duration_estimated = true;
        timestamps[i] = timestamps[i].substr(0, timestamps[i].length() - 1);
      }

      // A negative value stands for a token without a duration, which keeps an explicit D0
      // distinct from a missing one.
      int duration_in_ms = -1;
      size_t duration_pos = timestamps[i].find('D');
      if (duration_pos != std::string::npos) {
        CHECK(base::StringToInt(timestamps[i].substr(duration_pos + 1), &duration_in_ms));
        timestamps[i] = timestamps[i].substr(0, duration_pos);
      }

      std::vector<std::string> buffer_timestamps =
          base::SplitString(timestamps[i], "|", base::kTrimWhitespace, base::kSplitNonEmpty);
      // Without a bar the decode time equals the presentation time.
      if (buffer_timestamps.size() == 1)
        buffer_timestamps.push_back(buffer_timestamps[0]);
      CHECK_EQ(2u, buffer_timestamps.size());

      int pts_in_ms = 0;
      int dts_in_ms = 0;
      CHECK(base::StringToInt(buffer_timestamps[0], &pts_in_ms));
      CHECK(base::StringToInt(buffer_timestamps[1], &dts_in_ms));

      scoped_refptr<StreamParserBuffer> buffer =
          StreamParserBuffer::CopyFrom(&kDataA, 1, is_keyframe, DemuxerStream::AUDIO, 0);
      buffer->set_timestamp(Ms(pts_in_ms));
      buffer->set_is_duration_estimated(is_duration_estimated);

      // When both times are equal the decode time is left unset, and the buffer then reports its
      // presentation time as its decode time. The later call to UpdateLastBufferDuration() depends
      // on that.
      if (dts_in_ms != pts_in_ms)
        buffer->SetDecodeTimestamp(DecodeTimestamp::FromMilliseconds(dts_in_ms));

      if (duration_in_ms >= 0)
        buffer->set_duration(Ms(duration_in_ms));

      // The preroll gets a duration of one frame at the fixture's current rate and no timestamps
      // of its own here. CheckExpectedBuffers() asserts that it is read with the timestamps of the
      // buffer that carries it.
      if (has_preroll) {
        scoped_refptr<StreamParserBuffer> preroll_buffer =
            StreamParserBuffer::CopyFrom(&kDataA, 1, is_keyframe, DemuxerStream::AUDIO, 0);
        preroll_buffer->set_duration(frame_duration_);
        buffer->SetPrerollBuffer(preroll_buffer);
      }

      // Has to run before the new buffer is pushed, since it works on the last element of the
      // queue.
      UpdateLastBufferDuration(buffer->GetDecodeTimestamp(), &buffers);
      buffers.push_back(buffer);
    }

    // The last buffer takes its predecessor's duration.
    if (buffers.size() >= 2 && buffers.back()->duration() == kNoTimestamp)
      buffers.back()->set_duration(buffers[buffers.size() - 2]->duration());

    // A string with one token and no D would leave here with no duration, as there is no neighbour
    // to take one from. The single-frame strings in the tests therefore spell it out, as in
    // "120D30".
    return buffers;
  }

  // The string form of the append. The whole string is parsed first, because the default group
  // start is taken from its first buffer. expect_success applies to the batch append; buffers
  // appended one by one are always expected to succeed.
  void AppendBuffers(const std::string& buffers_to_append,
                     bool start_new_coded_frame_group,
                     base::TimeDelta coded_frame_group_start_timestamp,
                     bool one_by_one,
                     bool expect_success) {
    SourceBufferStream::BufferQueue buffers = StringToBufferQueue(buffers_to_append);

    if (start_new_coded_frame_group) {
      base::TimeDelta start_timestamp = coded_frame_group_start_timestamp;
      if (start_timestamp == kNoTimestamp)
        start_timestamp = buffers[0]->timestamp();

      // The group may begin before its first buffer but not after it. The test for a later start
      // calls the stream directly.
      ASSERT_TRUE(start_timestamp <= buffers[0]->timestamp());

      stream_->OnStartOfCodedFrameGroup(DecodeTimestamp::FromPresentationTime(start_timestamp));
    }

    if (!one_by_one) {
      EXPECT_EQ(expect_success, stream_->Append(buffers));
      return;
    }

    // Append each buffer alone.
    for (const auto& buffer : buffers) {
      SourceBufferStream::BufferQueue wrapper;
      wrapper.push_back(buffer);
      EXPECT_TRUE(stream_->Append(wrapper));
    }
  }

  int frame_rate_;
  int key_frame_rate_;
  base::TimeDelta frame_duration_;
};

TEST_F(SourceBufferStreamTest, Append_SingleRange) {
  AppendGroup(0, 15);
  CheckExpectedRanges("{ [0,14) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 14);
}

// Frames that arrive in separate appends of one group end up in the same range as a single append
// would give.
TEST_F(SourceBufferStreamTest, Append_SingleRange_OneBufferAtATime) {
  AppendGroup(0, 1);
  for (int i = 1; i < 15; i++)
    AppendToGroup(i, 1);
  CheckExpectedRanges("{ [0,14) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 14);
}

// Reading does not cross from one range into a distant one, so the second range needs a seek of
// its own.
TEST_F(SourceBufferStreamTest, Append_DisjointRanges) {
  AppendGroup(0, 5);
  AppendGroup(15, 10);
  CheckExpectedRanges("{ [0,4) [15,24) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 4);
  SeekToFrame(15);
  CheckExpectedBuffers(15, 24);
}

// The last group fills positions 10 to 14 exactly, which joins the ranges on both sides into one.
TEST_F(SourceBufferStreamTest, Append_AdjacentRanges) {
  AppendGroup(0, 10);
  AppendGroup(15, 11);
  AppendGroup(10, 5);
  CheckExpectedRanges("{ [0,25) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 25);
}

TEST_F(SourceBufferStreamTest, Complete_Overlap) {
  AppendGroup(5, 5);
  AppendGroup(0, 15);
  CheckExpectedRanges("{ [0,14) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 14);
}

// The first group is announced at 0 with its first buffer at 30, so its range starts with an empty
// stretch. The second group replaces the buffers at 30, 60 and 90 and ends at 120, where the old
// keyframe survives. The range then starts at 20, since nothing is left of the stretch before the
// new group.
TEST_F(SourceBufferStreamTest, Complete_Overlap_AfterGroupTimestampAndBeforeFirstBufferTimestamp) {
  AppendGroupAt("30K 60K 90K 120K", Ms(0));
  CheckExpectedRangesByTimestamp("{ [0,150) }");
  AppendGroup("20K 50K 80K 110D10K");
  CheckExpectedRangesByTimestamp("{ [20,150) }");
  SeekToMs(20);
  CheckExpectedBuffers("20K 50K 80K 110K 120K");
}

// With every frame a keyframe, the new group reaches one frame beyond the old one on each side.
TEST_F(SourceBufferStreamTest, Complete_Overlap_EdgeCase) {
  SetFrameRate(30, 30);
  AppendGroup(6, 6);
  AppendGroup(5, 8);
  CheckExpectedRanges("{ [5,12) }");
  SeekToFrame(5);
  CheckExpectedBuffers(5, 12);
}

TEST_F(SourceBufferStreamTest, Start_Overlap) {
  AppendGroup(5, 5);
  AppendGroup(10, 6);
  CheckExpectedRanges("{ [5,15) }");
  SeekToFrame(5);
  CheckExpectedBuffers(5, 15);
}

// The new group covers the old GOP at 10 to 14 and stops at the keyframe 15, so the old frames
// from there on stay and the ranges join.
TEST_F(SourceBufferStreamTest, End_Overlap) {
  AppendGroup(10, 10);
  AppendGroup(5, 10);
  CheckExpectedRanges("{ [5,19) }");
  SeekToFrame(5);
  CheckExpectedBuffers(5, 19);
}

// The new group ends at 12, inside the old GOP of 10 to 14. Frames 13 and 14 depend on the
// replaced keyframe at 10 and are removed too, which leaves a gap before 15. The seek to 19 lands
// on that keyframe at 15.
TEST_F(SourceBufferStreamTest, End_Overlap_Several) {
  AppendGroup(10, 10);
  AppendGroup(5, 8);
  CheckExpectedRanges("{ [5,12) [15,19) }");
  SeekToFrame(5);
  CheckExpectedBuffers(5, 12);
  CheckNoNextBuffer();
  SeekToFrame(19);
  CheckExpectedBuffers(15, 19);
}

TEST_F(SourceBufferStreamTest, End_Overlap_SingleBuffer) {
  // The seek comes before there is any data and stays pending until the first append satisfies it.
  SeekToMs(0);
  AppendGroup("0K 30 60 90 120K 150");
  CheckExpectedRangesByTimestamp("{ [0,180) }");
  // One new keyframe replaces the old one at 0, and the frames at 30, 60 and 90 that depended on
  // it go as well. None of them had been read from, so the reader gets the new keyframe and then
  // stops at the gap.
  AppendGroup("0D30K");
  CheckExpectedRangesByTimestamp("{ [0,30) [120,180) }");
  CheckExpectedBuffers("0K");
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, Complete_Overlap_Several) {
  AppendGroup(5, 2);
  AppendGroup(10, 2);
  AppendGroup(15, 2);
  CheckExpectedRanges("{ [5,6) [10,11) [15,16) }");
  AppendGroup(0, 20);
  CheckExpectedRanges("{ [0,19) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 19);
}

// The new group covers three ranges and ends where the fourth one starts, so the fourth stays and
// is joined on.
TEST_F(SourceBufferStreamTest, Complete_Overlap_Several_Then_Merge) {
  AppendGroup(5, 2);
  AppendGroup(10, 2);
  AppendGroup(15, 2);
  AppendGroup(20, 2);
  AppendGroup(0, 20);
  CheckExpectedRanges("{ [0,21) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 21);
}

// Nothing has been read since the seek, so no old frame is needed any more and reading starts
// directly with the new data.
TEST_F(SourceBufferStreamTest, Complete_Overlap_Selected) {
  AppendGroup(5, 10);
  SeekToFrame(5);
  AppendGroup(5, 10, kDataB);
  CheckExpectedRanges("{ [5,14) }");
  CheckExpectedBuffers(5, 14, kDataB);
}

// One frame of the old GOP has been read, so a decoder is in the middle of it. The overlapped
// frames 6 to 9 are handed out from the stream's track buffer until the new keyframe at 10 allows
// a switch. The buffered ranges do not show the track buffer, and a seek drops it: read again from
// 0, the data is new throughout.
TEST_F(SourceBufferStreamTest, Complete_Overlap_Selected_TrackBuffer) {
  AppendGroup(5, 10);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 5, kDataA);
  AppendGroup(0, 20, kDataB);
  CheckExpectedRanges("{ [0,19) }");
  CheckExpectedBuffers(6, 9, kDataA);
  CheckExpectedBuffers(10, 10, true, kDataB);
  CheckExpectedBuffers(11, 19, kDataB);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 19, kDataB);
  CheckExpectedRanges("{ [0,19) }");
}

TEST_F(SourceBufferStreamTest, Complete_Overlap_Selected_EdgeCase) {
  AppendGroup(5, 10);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 5, kDataA);
  AppendGroup(5, 10, kDataB);
  CheckExpectedRanges("{ [5,14) }");
  CheckExpectedBuffers(6, 9, kDataA);
  CheckExpectedBuffers(10, 10, true, kDataB);
  CheckExpectedBuffers(11, 14, kDataB);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 14, kDataB);
  CheckExpectedRanges("{ [5,14) }");
}

// After the first overlap, frames 6 to 9 of the oldest data wait for the reader. The later
// overlaps do not replace them, and the frames from 10 on come from the append that was made last.
TEST_F(SourceBufferStreamTest, Complete_Overlap_Selected_Multiple) {
  const uint8_t kDataC = 0x55;
  const uint8_t kDataD = 0x77;
  AppendGroup(5, 5);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 5, kDataA);
  AppendGroup(5, 5, kDataB);
  AppendGroup(5, 5, kDataC);
  AppendGroup(10, 5, kDataC);
  AppendGroup(5, 10, kDataD);
  CheckExpectedBuffers(6, 9, kDataA);
  CheckExpectedBuffers(10, 14, kDataD);
  CheckNoNextBuffer();
  SeekToFrame(5);
  CheckExpectedBuffers(5, 14, kDataD);
}

TEST_F(SourceBufferStreamTest, Start_Overlap_Selected) {
  AppendGroup(0, 10);
  SeekToFrame(5);
  AppendGroup(5, 10, kDataB);
  CheckExpectedRanges("{ [0,14) }");
  CheckExpectedBuffers(5, 14, kDataB);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 4, kDataA);
  CheckExpectedBuffers(5, 14, kDataB);
}

// Frame 10 has been read, so 11 to 14 still come from the old data, and the switch happens at the
// new keyframe 15. Before frame 10 the buffered data is untouched, as the second seek shows.
TEST_F(SourceBufferStreamTest, Start_Overlap_Selected_TrackBuffer) {
  AppendGroup(0, 15);
  SeekToFrame(10);
  CheckExpectedBuffers(10, 10, kDataA);
  AppendGroup(10, 10, kDataB);
  CheckExpectedRanges("{ [0,19) }");
  CheckExpectedBuffers(11, 14, kDataA);
  CheckExpectedBuffers(15, 15, true, kDataB);
  CheckExpectedBuffers(16, 19, kDataB);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 9, kDataA);
  CheckExpectedBuffers(10, 19, kDataB);
  CheckExpectedRanges("{ [0,19) }");
}

// The new group ends at 14, so once the old frames 11 to 14 are read there is no later keyframe to
// switch to. Reading waits until one is appended at 15; the new frames at 10 to 14 become visible
// after a seek.
TEST_F(SourceBufferStreamTest, Start_Overlap_Selected_EdgeCase) {
  AppendGroup(5, 10);
  SeekToFrame(10);
  CheckExpectedBuffers(10, 10, kDataA);
  AppendGroup(10, 5, kDataB);
  CheckExpectedBuffers(11, 14, kDataA);
  CheckNoNextBuffer();
  AppendGroup(15, 5, kDataB);
  CheckExpectedBuffers(15, 19, kDataB);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 9, kDataA);
  CheckExpectedBuffers(10, 19, kDataB);
  CheckExpectedRanges("{ [5,19) }");
}

TEST_F(SourceBufferStreamTest, End_Overlap_Selected) {
  AppendGroup(5, 10);
  SeekToFrame(5);
  AppendGroup(0, 10, kDataB);
  CheckExpectedRanges("{ [0,14) }");
  CheckExpectedBuffers(5, 9, kDataB);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 9, kDataB);
  CheckExpectedBuffers(10, 14, kDataA);
}

// The reader is in the GOP at 10, which the new group does not touch, so it carries on there with
// nothing set aside.
TEST_F(SourceBufferStreamTest, End_Overlap_Selected_AfterEndOfNew_1) {
  AppendGroup(5, 10);
  SeekToFrame(10);
  CheckExpectedBuffers(10, 12, kDataA);
  AppendGroup(0, 10, kDataB);
  CheckExpectedRanges("{ [0,14) }");
  CheckExpectedBuffers(13, 14, kDataA);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 9, kDataB);
  CheckExpectedBuffers(10, 14, kDataA);
}

// The new group ends at 7, in the GOP before the one being read. Frames 8 and 9 go with their
// keyframe, and the reader's GOP is left in a range of its own.
TEST_F(SourceBufferStreamTest, End_Overlap_Selected_AfterEndOfNew_2) {
  AppendGroup(5, 10);
  SeekToFrame(10);
  CheckExpectedBuffers(10, 12, kDataA);
  AppendGroup(0, 8, kDataB);
  CheckExpectedRanges("{ [0,7) [10,14) }");
  CheckExpectedBuffers(13, 14, kDataA);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 7, kDataB);
  CheckNoNextBuffer();
  SeekToFrame(10);
  CheckExpectedBuffers(10, 14, kDataA);
}

// The new group ends right before the reader's next frame. Frames 8 and 9 have lost their keyframe
// and leave the ranges, but are still read, followed by the old keyframe at 10 in the later range.
TEST_F(SourceBufferStreamTest, End_Overlap_Selected_AfterEndOfNew_3) {
  AppendGroup(5, 10);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 7, kDataA);
  AppendGroup(0, 8, kDataB);
  CheckExpectedRanges("{ [0,7) [10,14) }");
  CheckExpectedBuffers(8, 9, kDataA);
  CheckExpectedBuffers(10, 10, true, kDataA);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 7, kDataB);
  SeekToFrame(10);
  CheckExpectedBuffers(10, 14, kDataA);
}

TEST_F(SourceBufferStreamTest, End_Overlap_Selected_OverlappedByNew_1) {
  AppendGroup(5, 10);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 7, kDataA);
  AppendGroup(0, 10, kDataB);
  CheckExpectedRanges("{ [0,14) }");
  CheckExpectedBuffers(8, 9, kDataA);
  CheckExpectedBuffers(10, 10, true, kDataA);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 9, kDataB);
  CheckExpectedBuffers(10, 14, kDataA);
}

// Frame 6 exists in the new data, but the reader is past its keyframe, so the old 6 to 9 are
// handed out first.
TEST_F(SourceBufferStreamTest, End_Overlap_Selected_OverlappedByNew_2) {
  AppendGroup(5, 10);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 5, kDataA);
  AppendGroup(0, 7, kDataB);
  CheckExpectedRanges("{ [0,6) [10,14) }");
  CheckExpectedBuffers(6, 9, kDataA);
  CheckExpectedBuffers(10, 10, true, kDataA);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 6, kDataB);
  CheckNoNextBuffer();
  SeekToFrame(10);
  CheckExpectedBuffers(10, 14, kDataA);
}

// The new group ends at 12, so the old GOP from 10 goes entirely. The frames set aside stop at 9,
// and reading goes on with the new keyframe 10.
TEST_F(SourceBufferStreamTest, End_Overlap_Selected_OverlappedByNew_3) {
  AppendGroup(5, 15);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 5, kDataA);
  AppendGroup(0, 13, kDataB);
  CheckExpectedRanges("{ [0,12) [15,19) }");
  CheckExpectedBuffers(6, 9, kDataA);
  CheckExpectedBuffers(10, 10, true, kDataB);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 12, kDataB);
  CheckNoNextBuffer();
  SeekToFrame(15);
  CheckExpectedBuffers(15, 19, kDataA);
}

// The new data holds no keyframe after the read position. When the old frames up to 9 are used up,
// the new frames 6 to 9 are not offered, because their keyframe at 5 was never given to the
// reader; the keyframe at 10 is the next one that can be.
TEST_F(SourceBufferStreamTest, End_Overlap_Selected_NoKeyframeAfterNew) {
  AppendGroup(5, 5);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 5, kDataA);
  AppendGroup(0, 6, kDataB);
  CheckExpectedRanges("{ [0,5) }");
  CheckExpectedBuffers(6, 9, kDataA);
  CheckNoNextBuffer();
  AppendToGroup(6, 5, kDataB);
  CheckExpectedBuffers(10, 10, kDataB);
}

TEST_F(SourceBufferStreamTest, End_Overlap_Selected_NoKeyframeAfterNew2) {
  // Reading ends at frame 16 and resumes at the keyframe 20. Four frames of 33333 us are 133.332
  // ms, logged as 133.
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(133)));
  AppendGroup(10, 7);
  SeekToFrame(15);
  CheckExpectedBuffers(15, 15, kDataA);
  AppendGroup(5, 11, kDataB);
  CheckExpectedRanges("{ [5,15) }");
  // This append takes the frame at 5 and with it the rest of that GOP, which leaves a gap from 6
  // to 9.
  AppendGroup(0, 6);
  CheckExpectedRanges("{ [0,5) [10,15) }");
  CheckExpectedBuffers(16, 16, kDataA);
  CheckNoNextBuffer();
  AppendGroup(15, 1, kDataB);
  // Frames 15 to 19 do not help the reader, which has already passed their keyframe. The check at
  // the top of each round runs before the append, so the last one still finds nothing when 19 is
  // in place and 20 is not.
  for (int p = 16; p <= 20; ++p) {
    CheckNoNextBuffer();
    AppendToGroup(p, 1, kDataB);
  }
  CheckExpectedBuffers(20, 20, true, kDataB);
}

// The continuation fills 6 to 14 and joins the far range. Reading resumes at the new keyframe 10
// and runs on into the old frames from 15.
TEST_F(SourceBufferStreamTest, End_Overlap_Selected_NoKeyframeAfterNew3) {
  AppendGroup(5, 5);
  AppendGroup(15, 5);
  CheckExpectedRanges("{ [5,9) [15,19) }");
  SeekToFrame(5);
  CheckExpectedBuffers(5, 5, kDataA);
  AppendGroup(0, 6, kDataB);
  CheckExpectedRanges("{ [0,5) [15,19) }");
  CheckExpectedBuffers(6, 9, kDataA);
  CheckNoNextBuffer();
  AppendToGroup(6, 9, kDataB);
  CheckExpectedRanges("{ [0,19) }");
  CheckExpectedBuffers(10, 14, kDataB);
  CheckExpectedBuffers(15, 19, kDataA);
}

TEST_F(SourceBufferStreamTest, Middle_Overlap_Selected_1) {
  AppendGroup(0, 15);
  SeekToFrame(5);
  AppendGroup(5, 5, kDataB);
  CheckExpectedRanges("{ [0,14) }");
  CheckExpectedBuffers(5, 9, kDataB);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 4, kDataA);
  CheckExpectedBuffers(5, 9, kDataB);
  CheckExpectedBuffers(10, 14, kDataA);
}

// The overlap lies entirely behind the read position, so the frames still to be read are not
// affected.
TEST_F(SourceBufferStreamTest, Middle_Overlap_Selected_2) {
  AppendGroup(0, 15);
  SeekToFrame(10);
  CheckExpectedBuffers(10, 10, kDataA);
  AppendGroup(5, 5, kDataB);
  CheckExpectedRanges("{ [0,14) }");
  CheckExpectedBuffers(11, 14, kDataA);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 4, kDataA);
  CheckExpectedBuffers(5, 9, kDataB);
  CheckExpectedBuffers(10, 14, kDataA);
}

// The overlap lies ahead of the reader. It still gets the old frames 2 to 4, then the new ones at
// 5 to 7, and 8 and 9 are gone because their keyframe was replaced.
TEST_F(SourceBufferStreamTest, Middle_Overlap_Selected_3) {
  AppendGroup(0, 15);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 1, kDataA);
  AppendGroup(5, 3, kDataB);
  CheckExpectedRanges("{ [0,7) [10,14) }");
  CheckExpectedBuffers(2, 4, kDataA);
  CheckExpectedBuffers(5, 7, kDataB);
  SeekToFrame(10);
  CheckExpectedBuffers(10, 14, kDataA);
}

// The new frames 5 to 7 match the ones already read. Frames 8 and 9 are served from the old data
// and the keyframe at 10 follows from the later range.
TEST_F(SourceBufferStreamTest, Middle_Overlap_Selected_4) {
  AppendGroup(0, 15);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 7, kDataA);
  AppendGroup(5, 3, kDataB);
  CheckExpectedRanges("{ [0,7) [10,14) }");
  CheckExpectedBuffers(8, 9, kDataA);
  CheckExpectedBuffers(10, 10, true, kDataA);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 4, kDataA);
  CheckExpectedBuffers(5, 7, kDataB);
  SeekToFrame(10);
  CheckExpectedBuffers(10, 14, kDataA);
}

// The first new frame lasts 33 ms and overlaps the old keyframe at 10, and the remaining old
// frames depend on that one. A single append thus empties the old range.
TEST_F(SourceBufferStreamTest, Overlap_OneByOne) {
  AppendGroupOneByOne("10K 40 70 100 130");
  CheckExpectedRangesByTimestamp("{ [10,160) }");
  AppendGroup(0, 1, kDataB);
  for (int p = 1; p <= 9; ++p)
    AppendToGroup(p, 1, kDataB);
  SeekToFrame(0);
  CheckExpectedRanges("{ [0,9) }");
  CheckExpectedBuffers(0, 9, kDataB);
}

// The keyframe at 0 takes its duration from the next token and lasts 120 ms, covering the old
// frames from 10 to 100. The second frame ends at 130 and so spares the old keyframe there, on
// which the seek is waiting.
TEST_F(SourceBufferStreamTest, Overlap_OneByOne_DeleteGroup) {
  AppendGroupOneByOne("10K 40 70 100 130K");
  CheckExpectedRangesByTimestamp("{ [10,160) }");
  SeekToMs(130);
  AppendGroupOneByOne("0K 120D10");
  CheckExpectedBuffers("130K");
  SeekToMs(0);
  CheckExpectedBuffers("0K 120 130K");
}

// The frame at 90 lasts to 120 and overlaps the keyframe at 110, so that whole GOP goes before the
// next group arrives at 120.
TEST_F(SourceBufferStreamTest, Overlap_OneByOne_BetweenCodedFrameGroups) {
  AppendGroupOneByOne("110K 140 170 200 230");
  CheckExpectedRangesByTimestamp("{ [110,260) }");
  AppendGroupOneByOne("0K 30 60 90");
  AppendGroupOneByOne("120K 150 180 210");
  CheckExpectedRangesByTimestamp("{ [0,240) }");
  SeekToMs(0);
  CheckExpectedBuffers("0K 30 60 90 120K 150 180 210");
}

// After the leftover 70, the next keyframe is the new one at 120, hence the 50 ms in the log.
TEST_F(SourceBufferStreamTest, Overlap_OneByOne_TrackBuffer) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(50)));
  OverlapTheGopBeingRead();
  CheckExpectedBuffers("70 120K 130K");
  SeekToMs(0);
  CheckExpectedBuffers("0K 30 60 90 120K 130K");
}

// The extra group replaces the keyframe at 120 with one at 110, which shortens the skip from 50 to
// 40 ms.
TEST_F(SourceBufferStreamTest, Overlap_OneByOne_TrackBuffer2) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(40)));
  OverlapTheGopBeingRead();
  AppendGroupOneByOne("110K 130");
  CheckExpectedBuffers("70 110K 130");
}

// The extra group has its keyframe at 50, behind the leftover frame at 70, and removes the
// keyframes at 120 and 130. Reading has to wait until one arrives at 150, 80 ms after the last
// frame read.
TEST_F(SourceBufferStreamTest, Overlap_OneByOne_TrackBuffer3) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(80)));
  OverlapTheGopBeingRead();
  AppendGroupOneByOne("50K 80 110 140");
  CheckExpectedRangesByTimestamp("{ [0,170) }");
  CheckExpectedBuffers("70");
  CheckNoNextBuffer();
  AppendToGroupOneByOne("150D30K");
  CheckExpectedBuffers("150K");
  CheckNoNextBuffer();
}

// The new keyframe comes 10 ms after the leftover 70. No log expectation is set, so the test also
// shows that a step of this size is not reported.
TEST_F(SourceBufferStreamTest, Overlap_OneByOne_TrackBuffer4) {
  OverlapTheGopBeingRead();
  AppendGroupOneByOne("80K 110 140");
  CheckExpectedBuffers("70 80K 110 140");
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, Overlap_OneByOne_TrackBuffer5) {
  AppendGroupOneByOne("10K 40 70 100K");
  CheckExpectedRangesByTimestamp("{ [10,130) }");
  SeekToMs(70);
  CheckExpectedBuffers("10K 40");
  AppendGroupOneByOne("0K 30 60 90 120");
  CheckExpectedRangesByTimestamp("{ [0,150) }");
  AppendGroupOneByOne("80K 110 140");
  CheckExpectedBuffers("70 80K 110 140");
  CheckNoNextBuffer();
}

// A further append to the far range, made between the last old frame and the switch, does not
// disturb where reading resumes. The near range ends at 160 and the far one starts at 200, so the
// reads stop between them.
TEST_F(SourceBufferStreamTest, Overlap_OneByOne_TrackBuffer6) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(50)));
  AppendGroupOneByOne("10K 40 70 100K 125 130D30K");
  AppendGroupOneByOne("200K 230");
  CheckExpectedRangesByTimestamp("{ [10,160) [200,260) }");
  SeekToMs(70);
  CheckExpectedBuffers("10K 40");
  AppendGroupOneByOne("0K 30 60 90 120D10K");
  CheckExpectedRangesByTimestamp("{ [0,160) [200,260) }");
  CheckExpectedBuffers("70");
  AppendGroupOneByOne("260K 290");
  CheckExpectedRangesByTimestamp("{ [0,160) [200,320) }");
  CheckExpectedBuffers("120K 130K");
  CheckNoNextBuffer();
  SeekToMs(0);
  CheckExpectedBuffers("0K 30 60 90 120K 130K");
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, Seek_Keyframe) {
  AppendGroup(0, 6);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 5, true);
}

// Decoding has to start at a keyframe, so a seek to 13 begins at 10 and one to 3 begins at 0.
TEST_F(SourceBufferStreamTest, Seek_NonKeyframe) {
  AppendGroup(0, 15);
  SeekToFrame(13);
  CheckExpectedBuffers(10, 14, true);
  SeekToFrame(3);
  CheckExpectedBuffers(0, 3, true);
}

// Frames 0 and 1 are buffered, so the seek to 2 points right behind the data and waits.
TEST_F(SourceBufferStreamTest, Seek_NotBuffered) {
  SeekToFrame(0);
  CheckNoNextBuffer();
  AppendGroup(0, 2);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 1);
  SeekToFrame(2);
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, Seek_InBetweenTimestamps) {
  AppendGroup(0, 10);
  // A quarter of a frame is enough to fall on either side of the keyframe at 5. Just after it, the
  // seek starts at 5; just before it, the time still belongs to frame 4, whose GOP starts at 0.
  const base::TimeDelta bump = frame_duration() / 4;
  CHECK(bump > base::TimeDelta());
  stream_->Seek(5 * frame_duration() + bump);
  CheckExpectedBuffers(5, 5, true);
  stream_->Seek(5 * frame_duration() - bump);
  CheckExpectedBuffers(0, 0, true);
}

// A seek drops the frames set aside for the earlier position, so no old data turns up in 6 to 9.
TEST_F(SourceBufferStreamTest, Seek_After_TrackBuffer_Filled) {
  AppendGroup(5, 10);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 5, kDataA);
  AppendGroup(0, 20, kDataB);
  CheckExpectedRanges("{ [0,19) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 19, kDataB);
  CheckExpectedRanges("{ [0,19) }");
}

// The seek target is the announced start of the group, while the first buffer starts a quarter of
// a frame later. The range counts from the group start, so the seek is satisfied. The first buffer
// is read by hand to compare its exact decode time.
TEST_F(SourceBufferStreamTest, Seek_StartOfGroup) {
  const base::TimeDelta bump = frame_duration() / 4;
  CHECK(bump > base::TimeDelta());

  SeekToFrame(5);
  AppendGroupWithOffset(5, 5, bump);
  scoped_refptr<StreamParserBuffer> buffer;
  EXPECT_EQ(SourceBufferStream::kSuccess, stream_->GetNextBuffer(&buffer));
  EXPECT_EQ(DecodeTimestamp::FromPresentationTime(5 * frame_duration() + bump),
            buffer->GetDecodeTimestamp());
  CheckExpectedBuffers(6, 9);

  SeekToFrame(15);
  AppendGroupWithOffset(15, 5, bump);
  EXPECT_EQ(SourceBufferStream::kSuccess, stream_->GetNextBuffer(&buffer));
  EXPECT_EQ(DecodeTimestamp::FromPresentationTime(15 * frame_duration() + bump),
            buffer->GetDecodeTimestamp());
  CheckExpectedBuffers(16, 19);
}

// The data starts at frame 5, about 167 ms in. A seek to the very start accepts data that begins
// this close to it; the tests on the seek threshold show the bound.
TEST_F(SourceBufferStreamTest, Seek_BeforeStartOfGroup) {
  AppendGroup(5, 10);
  SeekToFrame(0);
  CheckExpectedBuffers(5, 14);
}

// Appends over the range of an abandoned seek point leave reading at the
// current one, or a seek pending there, as they were.
TEST_F(SourceBufferStreamTest, OldSeekPoint) {
  // A row appends two groups, seeks first to old_seek and then to new_seek, and only then
  // overlaps. Taking MiddleOverlap: 0 to 1 and 5 to 19 are buffered, and an append of 10 to 12
  // also removes 13 and 14 with their keyframe, which leaves [5,12) and [15,19).
  const struct {
    const char* name;
    int first_start, first_count, second_start, second_count;
    int old_seek, new_seek;
    int overlap_start, overlap_count;
    const char* ranges;  // Null when not checked.
  } kCases[] = {
      {"CompleteOverlap", 0, 4, 10, 5, 10, 0, 5, 15, nullptr},
      {"CompleteOverlap_Pending", 0, 2, 15, 5, 15, 5, 10, 15, nullptr},
      {"MiddleOverlap", 0, 2, 5, 15, 15, 0, 10, 3, "{ [0,1) [5,12) [15,19) }"},
      {"MiddleOverlap_Pending", 0, 2, 10, 15, 20, 5, 15, 3, "{ [0,1) [10,17) [20,24) }"},
      {"StartOverlap", 0, 2, 5, 15, 15, 0, 10, 10, nullptr},
      {"StartOverlap_Pending", 0, 2, 10, 15, 20, 5, 15, 10, nullptr},
      {"EndOverlap", 0, 4, 10, 15, 10, 0, 5, 10, nullptr},
      {"EndOverlap_Pending", 0, 2, 15, 15, 15, 5, 10, 10, nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    stream_.reset(new SourceBufferStream(video_config_, media_log_));
    AppendGroup(c.first_start, c.first_count);
    AppendGroup(c.second_start, c.second_count);
    SeekToFrame(c.old_seek);
    // No buffer is read between the two seeks, so nothing of the old position is set aside for
    // reading.
    SeekToFrame(c.new_seek);
    AppendGroup(c.overlap_start, c.overlap_count);
    if (c.ranges)
      CheckExpectedRanges(c.ranges);
    // The seeks to frame 5 are not buffered and stay pending.
    if (c.new_seek == 0)
      CheckExpectedBuffers(0, 0);
    else
      CheckNoNextBuffer();
  }
}

// The seek to 12 positions the reader on the keyframe at 10. Ranges are then joined on in front of
// and behind it, and neither join may shift the next buffer.
TEST_F(SourceBufferStreamTest, GetNextBuffer_AfterMerges) {
  AppendGroup(10, 5);
  SeekToFrame(12);
  AppendGroup(5, 5);
  CheckExpectedRanges("{ [5,14) }");
  CheckExpectedBuffers(10, 10);
  AppendGroup(15, 5);
  CheckExpectedRanges("{ [5,19) }");
  CheckExpectedBuffers(11, 14);
}

TEST_F(SourceBufferStreamTest, GetNextBuffer_ExhaustThenAppend) {
  AppendGroup(0, 4);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 3);
  CheckNoNextBuffer();
  AppendToGroup(4, 2);
  CheckExpectedBuffers(4, 5);
}

// The reader has consumed everything when the new group starts behind it. The next frame it gets
// is the new keyframe at 10; the new frames 5 to 9 lie behind it and are not repeated.
TEST_F(SourceBufferStreamTest, GetNextBuffer_ExhaustThenStartOverlap) {
  AppendGroup(0, 10);
  SeekToFrame(0);
  CheckExpectedBuffers(0, 9, kDataA);
  CheckNoNextBuffer();
  AppendGroup(5, 6, kDataB);
  CheckExpectedBuffers(10, 10, kDataB);
  AppendToGroup(11, 5, kDataB);
  CheckExpectedBuffers(11, 14, kDataB);
  AppendGroup(15, 2, kDataA);
  CheckExpectedBuffers(15, 16, kDataA);
}

// The last frame read is at 120, and the append puts a keyframe at the same time. The reader does
// not get it, and therefore also cannot get 150 and 180, which depend on it. It resumes at the
// next keyframe, 210.
TEST_F(SourceBufferStreamTest, GetNextBuffer_ExhaustThenStartOverlap2) {
  AppendGroup("0K 30 60 90 120");
  SeekToMs(0);
  CheckExpectedBuffers("0K 30 60 90 120");
  CheckNoNextBuffer();
  AppendGroup("120D30K");
  CheckNoNextBuffer();
  AppendToGroup("150 180 210K 240");
  CheckExpectedBuffers("210K 240");
  SeekToMs(0);
  CheckExpectedBuffers("0K 30 60 90 120K 150 180 210K 240");
  CheckNoNextBuffer();
}

// The range that the exhausted reader was in is replaced twice. What matters for resuming is the
// time already read, not the range object: after 14 comes the new 15, and after 19 the frame 20
// from the final append.
TEST_F(SourceBufferStreamTest, GetNextBuffer_ExhaustThenCompleteOverlap) {
  AppendGroup(10, 5);
  SeekToFrame(10);
  CheckExpectedBuffers(10, 14, kDataA);
  CheckNoNextBuffer();
  AppendGroup(5, 11, kDataB);
  CheckExpectedBuffers(15, 15, kDataB);
  AppendToGroup(16, 5, kDataB);
  CheckExpectedBuffers(16, 19, kDataB);
  AppendGroup(0, 21, kDataA);
  CheckExpectedBuffers(20, 20, kDataA);
}

// Frame 10 arrives as a new keyframe at a time the reader has already passed, so 11 to 14 cannot
// be decoded by it. The check after each append makes sure that none of them leaks out before 15.
TEST_F(SourceBufferStreamTest, GetNextBuffer_ExhaustThenEndOverlap) {
  AppendGroup(10, 5);
  SeekToFrame(10);
  CheckExpectedBuffers(10, 14, kDataA);
  CheckExpectedRanges("{ [10,14) }");
  CheckNoNextBuffer();
  AppendGroup(5, 6, kDataB);
  CheckNoNextBuffer();
  CheckExpectedRanges("{ [5,10) }");
  for (int p = 11; p <= 14; ++p) {
    AppendToGroup(p, 1, kDataB);
    CheckNoNextBuffer();
  }
  AppendToGroup(15, 1, kDataA);
  CheckExpectedBuffers(15, 15);
  CheckExpectedRanges("{ [5,15) }");
}

// The overlap has exactly the bounds of the GOP being read, so the old frames run out with no
// later keyframe buffered. Reading goes on once 10 is appended.
TEST_F(SourceBufferStreamTest, GetNextBuffer_Overlap_Selected_Complete) {
  AppendGroup(5, 5);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 5, kDataA);
  AppendGroup(5, 5, kDataB);
  CheckExpectedBuffers(6, 9, kDataA);
  CheckNoNextBuffer();
  AppendToGroup(10, 5, kDataB);
  CheckExpectedBuffers(10, 14, kDataB);
}

// Buffers come out in decode order although their presentation times go back and forth. The frame
// after a keyframe has the highest presentation time of its GOP, and the others fall between the
// two. With positions 0 to 4 shown at 0, 4, 1, 2 and 3, the later frames are shown before their
// own decode time.
TEST_F(SourceBufferStreamTest, PresentationTimestampIndependence) {
  AppendGroup(0, 20);
  SeekToMs(0);

  int last_keyframe_idx = -1;
  base::TimeDelta last_keyframe_presentation_timestamp;
  base::TimeDelta last_p_frame_presentation_timestamp;
  for (int i = 0; i < 20; i++) {
    scoped_refptr<StreamParserBuffer> buffer;
    ASSERT_EQ(SourceBufferStream::kSuccess, stream_->GetNextBuffer(&buffer));
    if (buffer->is_key_frame()) {
      EXPECT_EQ(DecodeTimestamp::FromPresentationTime(buffer->timestamp()),
                buffer->GetDecodeTimestamp());
      last_keyframe_idx = i;
      last_keyframe_presentation_timestamp = buffer->timestamp();
    } else if (i == last_keyframe_idx + 1) {
      ASSERT_NE(last_keyframe_idx, -1);
      last_p_frame_presentation_timestamp = buffer->timestamp();
      EXPECT_LT(last_keyframe_presentation_timestamp, last_p_frame_presentation_timestamp);
    } else {
      EXPECT_GT(buffer->timestamp(), last_keyframe_presentation_timestamp);
      EXPECT_LT(buffer->timestamp(), last_p_frame_presentation_timestamp);
      EXPECT_LT(DecodeTimestamp::FromPresentationTime(buffer->timestamp()),
                buffer->GetDecodeTimestamp());
    }
  }
}

// Twenty frames fit the limit exactly, so the first collection frees nothing. Announcing five more
// bytes makes it free five, which is the GOP at 0, ahead of the playback position at 10.
TEST_F(SourceBufferStreamTest, GarbageCollection_DeleteFront) {
  SetMemoryLimit(20);
  AppendGroup(0, 1);
  for (int p = 1; p < 20; ++p)
    AppendToGroup(p, 1);
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(0, 0));
  CheckExpectedRanges("{ [0,19) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 19, kDataA);

  SeekToFrame(10);
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(10, 5));
  CheckExpectedRanges("{ [5,19) }");
  AppendToGroup(20, 5);
  CheckExpectedRanges("{ [5,24) }");
  CheckExpectedBuffers(10, 24, kDataA);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 9, kDataA);
}

TEST_F(SourceBufferStreamTest, GarbageCollection_DeleteFront_PreserveSeekedGOP) {
  SetMemoryLimit(15);
  AppendGroup("0K 10 20 30 40 50K 60 70 80 90");
  AppendGroup("1000K 1010 1020 1030 1040");
  EXPECT_TRUE(stream_->GarbageCollectIfNeeded(DecodeTimestamp(), 0));
  CheckExpectedRangesByTimestamp("{ [0,100) [1000,1050) }");

  SeekToMs(95);
  // Ten frames in the first range and five in the second fill the limit of 15, so seven more need
  // seven freed. The GOP at 0 gives five; the one at 50 holds the seek position and the later
  // range was appended last, so both stay, and the result is false.
  EXPECT_FALSE(stream_->GarbageCollectIfNeeded(DecodeTimestamp::FromMilliseconds(95), 7));
  CheckExpectedRangesByTimestamp("{ [50,100) [1000,1050) }");
}

// Room for one byte is needed, yet five frames go: a GOP is removed whole, because its other
// frames are of no use without the keyframe.
TEST_F(SourceBufferStreamTest, GarbageCollection_DeleteFrontGOPsAtATime) {
  SetMemoryLimit(20);
  AppendGroup(0, 20);
  SeekToFrame(10);
  CheckExpectedRanges("{ [0,19) }");
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(10, 1));
  AppendToGroup(20, 1);
  CheckExpectedRanges("{ [5,20) }");
  CheckExpectedBuffers(10, 20, kDataA);
  SeekToFrame(5);
  CheckExpectedBuffers(5, 9, kDataA);
}

// Nothing lies before playback at 0, so the data far ahead of it goes, while the group that was
// appended last stays.
TEST_F(SourceBufferStreamTest, GarbageCollection_DeleteBack) {
  SetMemoryLimit(5);
  AppendGroup(15, 5);
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(0, 0));
  AppendGroup(0, 5);
  CheckExpectedRanges("{ [0,4) [15,19) }");
  SeekToFrame(0);
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(0, 0));
  CheckExpectedRanges("{ [0,4) }");
  CheckExpectedBuffers(0, 4, kDataA);
}

// The GOP at 15 is both the playback position and the last append. Data on both sides of it is
// evicted, but its five frames still exceed the limit of three, so the result is false.
TEST_F(SourceBufferStreamTest, GarbageCollection_DeleteFrontAndBack) {
  SetMemoryLimit(3);
  SeekToFrame(15);
  AppendGroup(0, 40);
  AppendGroup(15, 5);
  CheckExpectedRanges("{ [0,39) }");
  EXPECT_FALSE(GarbageCollectWithPlaybackAtBuffer(15, 0));
  CheckExpectedRanges("{ [15,19) }");
  CheckExpectedBuffers(15, 19, kDataA);
  CheckNoNextBuffer();
}

// With a limit of one buffer, what remains shows what is protected: the range being read, and the
// data from there up to the last append. The ranges before and behind go.
TEST_F(SourceBufferStreamTest, GarbageCollection_DeleteSeveralRanges) {
  AppendGroup(0, 5);
  AppendGroup(10, 5);
  AppendGroup(20, 5);
  AppendGroup(40, 5);
  CheckExpectedRanges("{ [0,4) [10,14) [20,24) [40,44) }");
  SeekToFrame(20);
  CheckExpectedBuffers(20, 20);

  SetMemoryLimit(1);
  AppendGroup(30, 5);
  EXPECT_FALSE(GarbageCollectWithPlaybackAtBuffer(20, 0));
  CheckExpectedRanges("{ [20,24) [30,34) }");
  CheckExpectedBuffers(21, 24);
  CheckNoNextBuffer();

  // The appended frames extend the range from 30 to 44 and replace nothing. Frames 30 to 39 lie
  // between playback and the last append and are kept with it, although the limit is far exceeded.
  AppendToGroup(35, 10);
  EXPECT_FALSE(GarbageCollectWithPlaybackAtBuffer(20, 0));
  CheckExpectedRanges("{ [20,24) [30,44) }");

  SetMemoryLimit(100);
  AppendGroup(0, 10);
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(20, 0));
  CheckExpectedRanges("{ [0,9) [20,24) [30,44) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 9);

  AppendGroup(90, 10);
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(0, 0));
  CheckExpectedRanges("{ [0,9) [20,24) [30,44) [90,99) }");
  SeekToFrame(30);
  CheckExpectedBuffers(30, 44);
  CheckNoNextBuffer();
  SeekToFrame(90);
  CheckExpectedBuffers(90, 99);
  CheckNoNextBuffer();
}

// Fifteen frames are buffered against a limit of ten. The GOPs at 310 and 490 lie between the new
// append and the GOP of the seek at 580; removing them frees six, and nine remain.
TEST_F(SourceBufferStreamTest, GarbageCollection_DeleteAfterLastAppend) {
  SetMemoryLimit(10);
  AppendGroup("310K 340 370");
  AppendGroup("490K 520 550 580K 610 640");
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(0, 0));
  CheckExpectedRangesByTimestamp("{ [310,400) [490,670) }");

  SeekToMs(580);
  AppendGroup("100K 130 160 190K 220 250K");
  EXPECT_TRUE(CollectAtMs(580));
  CheckExpectedRangesByTimestamp("{ [100,280) [580,670) }");
}

// Here the new group ends at 400, where the old data starts, so both form one range. Eviction cuts
// the same kind of middle part out of it and splits the range in two.
TEST_F(SourceBufferStreamTest, GarbageCollection_DeleteAfterLastAppendMerged) {
  SetMemoryLimit(10);
  AppendGroup("400K 430 460 490K 520 550 580K 610 640");
  SeekToMs(580);
  AppendGroup("220K 250 280 310K 340 370");
  EXPECT_TRUE(CollectAtMs(580));
  CheckExpectedRangesByTimestamp("{ [220,400) [580,670) }");
}

// Without a seek the stream has no read position, and the playback time alone protects data. At
// frame 2 the first GOP is in use and the end was just appended, so nothing can go; at frame 5 the
// first GOP is free and 20 frames remain.
TEST_F(SourceBufferStreamTest, GarbageCollection_NoSeek) {
  SetMemoryLimit(20);
  AppendGroup(0, 25);
  EXPECT_FALSE(GarbageCollectWithPlaybackAtBuffer(2, 0));
  CheckExpectedRanges("{ [0,24) }");
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(5, 0));
  CheckExpectedRanges("{ [5,24) }");
  CheckNoNextBuffer();
  SeekToFrame(5);
  CheckExpectedBuffers(5, 24, kDataA);
}

// A pending seek does not protect the ranges around it, and eviction does not cancel it. The
// append at 15 satisfies it long after the old data has gone.
TEST_F(SourceBufferStreamTest, GarbageCollection_PendingSeek) {
  AppendGroup(0, 10);
  AppendGroup(25, 5);
  SeekToFrame(15);
  CheckNoNextBuffer();
  CheckExpectedRanges("{ [0,9) [25,29) }");

  SetMemoryLimit(5);
  AppendToGroup(30, 5);
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(30, 0));
  CheckExpectedRanges("{ [30,34) }");

  SetMemoryLimit(100);
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(30, 5));
  AppendGroup(15, 5);
  CheckExpectedRanges("{ [15,19) [30,34) }");
  CheckExpectedBuffers(15, 19, kDataA);
  SeekToFrame(30);
  CheckExpectedBuffers(30, 34, kDataA);
}

TEST_F(SourceBufferStreamTest, GarbageCollection_NeedsMoreData) {
  SetMemoryLimit(15);
  AppendGroup(0, 10);
  SeekToFrame(0);
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(0, 0));
  CheckExpectedBuffers(0, 9, kDataA);
  CheckNoNextBuffer();

  // Appends are never refused for the limit.
  AppendGroup(15, 20);
  CheckExpectedRanges("{ [0,9) [15,34) }");
  // Thirty frames are buffered and 0 to 4 can go, which leaves 25 against a limit of 15. The group
  // appended last ends the buffered data, so nothing is taken from the back.
  EXPECT_FALSE(GarbageCollectWithPlaybackAtBuffer(5, 0));
  CheckExpectedRanges("{ [5,9) [15,34) }");

  AppendGroup(10, 5);
  // The last append now lies in the middle, at 10 to 14. Eviction takes 5 to 9 from the front and
  // 25 to 34 from the back, which comes to exactly 15 frames.
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(10, 0));
  CheckExpectedRanges("{ [10,24) }");
  CheckExpectedBuffers(10, 24, kDataA);
}

TEST_F(SourceBufferStreamTest, GarbageCollection_TrackBuffer) {
  // Reading ends at frame 17 and resumes at 20. Three frames of 33333 us are 99.999 ms, cut to 99.
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(99)));
  SetMemoryLimit(3);
  SeekToFrame(15);
  AppendGroup(0, 18);
  EXPECT_TRUE(GarbageCollectWithPlaybackAtBuffer(15, 0));
  CheckExpectedRanges("{ [15,17) }");
  CheckExpectedBuffers(15, 15, kDataA);

  // Frames 16 and 17 of the old data are set aside for the reader. They do not appear in the
  // buffered ranges, and the collection that follows does not take them away.
  AppendGroup(0, 20, kDataB);
  EXPECT_FALSE(GarbageCollectWithPlaybackAtBuffer(15, 0));
  CheckExpectedRanges("{ [15,19) }");
  CheckExpectedBuffers(16, 17, kDataA);
  CheckNoNextBuffer();

  AppendToGroup(20, 5, kDataB);
  EXPECT_FALSE(GarbageCollectWithPlaybackAtBuffer(20, 0));
  CheckExpectedRanges("{ [20,24) }");
  CheckExpectedBuffers(20, 24, kDataB);
  CheckNoNextBuffer();
}

// The rows run on one stream with rising playback times, so evictions add up. The start of what is
// left is the keyframe of the GOP that contains the playback time: 1000 ms is just past frame 30
// at 999.99 ms. From 9000 ms on, frames 270 to 299 meet the limit of 30, so later times remove
// nothing more.
TEST_F(SourceBufferStreamTest, GarbageCollection_SaveDataAtPlaybackPosition) {
  SetMemoryLimit(30);
  AppendGroup(0, 300);
  CheckExpectedRanges("{ [0,299) }");

  // Frame 155 decodes at 5166.615 ms and frame 270 at 8999.91 ms.
  const struct {
    int media_time_ms;
    bool result;
    const char* ranges;
  } kCases[] = {
      {0, false, "{ [0,299) }"},      {1000, false, "{ [30,299) }"},
      {1100, false, "{ [30,299) }"},  {5166, false, "{ [150,299) }"},
      {5167, false, "{ [155,299) }"}, {9000, true, "{ [270,299) }"},
      {9999, true, "{ [270,299) }"},  {15000, true, "{ [270,299) }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.media_time_ms);
    EXPECT_EQ(c.result, CollectAtMs(c.media_time_ms));
    CheckExpectedRanges(c.ranges);
  }
}

// The GOP still being appended is not evicted, however small the limit, since frames yet to come
// depend on it. The false results tell the caller that the limit is exceeded.
TEST_F(SourceBufferStreamTest, GarbageCollection_SaveAppendGOP) {
  SetMemoryLimit(3);
  AppendGroup("0K 30 60 90");
  EXPECT_FALSE(GarbageCollectWithPlaybackAtBuffer(0, 0));
  CheckExpectedRangesByTimestamp("{ [0,120) }");
  AppendToGroup("120D30");
  EXPECT_FALSE(GarbageCollectWithPlaybackAtBuffer(0, 0));
  CheckExpectedRangesByTimestamp("{ [0,150) }");

  AppendGroup("200K 230 260 290K 320 350");
  CheckExpectedRangesByTimestamp("{ [0,150) [200,380) }");
  SeekToMs(290);
  AppendGroup("500K 530 560 590");
  // The GOP at 290 is being read and the one at 500 is being appended, so 200 to 260 is what can
  // go.
  EXPECT_FALSE(CollectAtMs(290));
  CheckExpectedRangesByTimestamp("{ [290,380) [500,620) }");
  AppendToGroup("620D30");
  EXPECT_FALSE(CollectAtMs(290));
  CheckExpectedRangesByTimestamp("{ [290,380) [500,650) }");
}

TEST_F(SourceBufferStreamTest, GarbageCollection_SaveAppendGOP_Middle) {
  AppendGroup("0K 30 60 90K 120 150 180K 210 240");
  CheckExpectedRangesByTimestamp("{ [0,270) }");
  SetMemoryLimit(1);
  // The new keyframe at 80 overlaps the one at 90, whose GOP goes, while the old frame at 60 stays
  // until the collection. Eviction around a playback time of 80 then leaves the new GOP alone.
  AppendGroup("80K 110 140");
  EXPECT_FALSE(CollectAtMs(80));
  CheckExpectedRangesByTimestamp("{ [80,170) }");
  AppendToGroup("170D30");
  EXPECT_FALSE(CollectAtMs(80));
  CheckExpectedRangesByTimestamp("{ [80,200) }");

  AppendGroup("400K 430 460 490K 520 550 580K 610 640");
  CheckExpectedRangesByTimestamp("{ [80,200) [400,670) }");
  SeekToMs(80);
  // The new group starts inside the old GOP at 490 and removes the frames behind its start,
  // including the GOP at 580. The frames from 400 to 490 lie between playback and the append and
  // are kept.
  AppendGroup("500K 530 560 590");
  EXPECT_FALSE(CollectAtMs(80));
  CheckExpectedRangesByTimestamp("{ [80,200) [400,620) }");
  AppendToGroup("620D30");
  EXPECT_FALSE(CollectAtMs(80));
  CheckExpectedRangesByTimestamp("{ [80,200) [400,650) }");
}

TEST_F(SourceBufferStreamTest, GarbageCollection_SaveAppendGOP_Selected1) {
  AppendGroup("0K 30 60 90K 120 150 180K 210 240");
  CheckExpectedRangesByTimestamp("{ [0,270) }");
  SeekToMs(90);
  SetMemoryLimit(1);
  // The group being appended lies directly before the GOP to be read. The one GOP that is neither,
  // at 180, is evicted from the back.
  AppendGroup("0K 30 60");
  EXPECT_FALSE(CollectAtMs(90));
  CheckExpectedRangesByTimestamp("{ [0,180) }");
  SeekToMs(0);
  CheckExpectedBuffers("0K 30 60 90K 120 150");
  CheckNoNextBuffer();

  SeekToMs(90);
  // Now the append comes after the GOP being read, and the GOP at 0 goes from the front.
  AppendGroup("180K 210 240");
  EXPECT_FALSE(CollectAtMs(90));
  CheckExpectedRangesByTimestamp("{ [90,270) }");
  CheckExpectedBuffers("90K 120 150 180K 210 240");
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, GarbageCollection_SaveAppendGOP_Selected2) {
  AppendGroup("0K 30 60 90K 120 150 180K 210 240 270K 300 330");
  CheckExpectedRangesByTimestamp("{ [0,360) }");
  SeekToMs(270);
  SetMemoryLimit(1);
  // The append is in the middle of the data and the reader is further on. The GOP at 180 lies
  // between the two and is evicted; the one at 0, before the append, is kept although the limit is
  // still exceeded.
  AppendGroup("90K 120 150");
  EXPECT_FALSE(CollectAtMs(270));
  CheckExpectedRangesByTimestamp("{ [0,180) [270,360) }");

  AppendGroup("360K 390 420 450K 480 510 540K 570 600");
  CheckExpectedRangesByTimestamp("{ [0,180) [270,630) }");
  // The last append is now behind the reader's GOP. The range at the front goes, as does the GOP
  // at 540 after the append, while 270 to 449 lies between the two and stays.
  AppendGroup("450K 480 510");
  EXPECT_FALSE(CollectAtMs(270));
  CheckExpectedRangesByTimestamp("{ [270,540) }");
}

// Reading and appending take place in the same GOP. It survives each collection, and the frames
// added later can be read straight on.
TEST_F(SourceBufferStreamTest, GarbageCollection_SaveAppendGOP_Selected3) {
  SeekToMs(0);
  AppendGroup("0K 30 60 90K 120 150 180K 210 240");
  CheckExpectedRangesByTimestamp("{ [0,270) }");
  SetMemoryLimit(1);
  AppendGroup("0K 30");
  EXPECT_FALSE(CollectAtMs(0));
  CheckExpectedRangesByTimestamp("{ [0,60) }");
  CheckExpectedBuffers("0K 30");
  CheckNoNextBuffer();

  AppendToGroup("60 90");
  EXPECT_FALSE(CollectAtMs(0));
  CheckExpectedRangesByTimestamp("{ [0,120) }");
  CheckExpectedBuffers("60 90");
  CheckNoNextBuffer();
}

// Appends 4000 keyframes past a limit of 1000 without a collection. Apart from the success of the
// appends, no result is compared.
TEST_F(SourceBufferStreamTest, GarbageCollection_Performance) {
  SetFrameRate(30, 30);
  SetMemoryLimit(1000);
  AppendGroup(0, 1000);
  AppendToGroup(1000, 1000);
  AppendToGroup(2000, 1000);
  AppendToGroup(3000, 1000);
}

TEST_F(SourceBufferStreamTest, GarbageCollection_MediaTimeAfterLastAppendTime) {
  SetMemoryLimit(10);
  AppendGroup("0K 30 60 90 120K 150 180 210K 240 270 300K 330D30");
  CheckExpectedRangesByTimestamp("{ [0,360) }");
  // The playback time is the very end of the data. Two frames over the limit of ten have to go,
  // and the GOP at 0 gives four; eviction stops there, although later GOPs lie before playback
  // too.
  EXPECT_TRUE(CollectAtMs(360));
  CheckExpectedRangesByTimestamp("{ [120,360) }");
}

TEST_F(SourceBufferStreamTest, GarbageCollection_MediaTimeOutsideOfStreamBufferedRange) {
  SetMemoryLimit(10);
  AppendGroup("0K 30 60 90 120K 150 180 210K 240 270 300K 330");
  CheckExpectedRangesByTimestamp("{ [0,360) }");
  SeekToMs(330);
  // A playback time one millisecond behind the data gives the same result as one at its end.
  EXPECT_TRUE(CollectAtMs(361));
  CheckExpectedRangesByTimestamp("{ [120,360) }");
}

TEST_F(SourceBufferStreamTest, GetRemovalRange_BytesToFree) {
  AppendGroup("300K 330 360 390K 420 450");
  AppendGroup("600K 630 660 690K 720 750");
  AppendGroup("900K 930 960 990K 1020 1050");
  CheckExpectedRangesByTimestamp("{ [300,480) [600,780) [900,1080) }");

  // Removal proceeds in whole GOPs of three frames until the request is met. A request for 1 gives
  // 3 bytes and ends at the next keyframe, 390. Seven needs three GOPs, so it passes the gap and
  // ends at 690. A request for more than the 18 bytes there are yields all of them.
  const struct {
    int bytes_to_free;
    int remove_range_end;
    int bytes_removed;
  } kCases[] = {
      {0, -1, 0},    {1, 390, 3},    {3, 390, 3},    {6, 480, 6},    {7, 690, 9},
      {12, 780, 12}, {14, 990, 15},  {18, 1080, 18}, {20, 1080, 18},
  };
  // Not reset between rows. The first row asks for no bytes and shows that the value passed in
  // comes back unchanged.
  int remove_range_end = -1;
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.bytes_to_free);
    int bytes_removed = GetRemovalRangeMs(300, 1080, c.bytes_to_free, &remove_range_end);
    EXPECT_EQ(c.remove_range_end, remove_range_end);
    EXPECT_EQ(c.bytes_removed, bytes_removed);
  }
}

TEST_F(SourceBufferStreamTest, GetRemovalRange_Range) {
  AppendGroup("300K 330 360 390K 420 450");
  AppendGroup("600K 630 660 690K 720 750");
  AppendGroup("900K 930 960 990K 1020 1050");
  CheckExpectedRangesByTimestamp("{ [300,480) [600,780) [900,1080) }");

  // Asking for 20 bytes exceeds what is buffered, so the bounds decide alone. A GOP counts if it
  // lies wholly inside them: 390 to 990 holds the GOPs at 390, 600, 690 and 900, which makes 12
  // bytes. From 630 to 750 no GOP fits, since the one at 690 lasts to 780, so the end keeps its
  // initial -1.
  const struct {
    int start;
    int end;
    int remove_range_end;
    int bytes_removed;
  } kCases[] = {
      {630, 660, -1, 0},     {630, 750, -1, 0},     {600, 780, 780, 6},  {570, 810, 780, 6},
      {480, 900, 780, 6},    {420, 960, 780, 6},    {390, 990, 990, 12}, {330, 1050, 990, 12},
      {300, 1080, 1080, 18}, {270, 1110, 1080, 18},
  };
  int remove_range_end = -1;
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.start << "-" << c.end);
    int bytes_removed = GetRemovalRangeMs(c.start, c.end, 20, &remove_range_end);
    EXPECT_EQ(c.remove_range_end, remove_range_end);
    EXPECT_EQ(c.bytes_removed, bytes_removed);
  }
}

TEST_F(SourceBufferStreamTest, ConfigChange_Basic) {
  VideoDecoderConfig new_config = TestVideoConfig::Large();
  ASSERT_FALSE(new_config.Matches(video_config_));

  SeekToFrame(0);
  CheckVideoConfig(video_config_);
  AppendGroup(0, 5);
  CheckVideoConfig(video_config_);
  // The update applies to buffers appended from here on. The current config stays the old one
  // until the reader has consumed the frames that belong to it.
  stream_->UpdateVideoConfig(new_config);
  CheckVideoConfig(video_config_);
  AppendGroup(5, 5, kDataB);

  for (int i = 0; i < 5; i++) {
    ExpectNextStatus(SourceBufferStream::kSuccess);
    CheckVideoConfig(video_config_);
  }
  // The change is signalled in place of a buffer, between the last old frame and the first new
  // one, so the read after it still yields frame 5.
  ExpectNextStatus(SourceBufferStream::kConfigChange);
  CheckVideoConfig(new_config);
  for (int i = 0; i < 5; i++) {
    CheckVideoConfig(new_config);
    ExpectNextStatus(SourceBufferStream::kSuccess);
  }
}

TEST_F(SourceBufferStreamTest, ConfigChange_Seek) {
  VideoDecoderConfig new_config = TestVideoConfig::Large();

  SeekToFrame(0);
  AppendGroup(0, 5);
  stream_->UpdateVideoConfig(new_config);
  AppendGroup(5, 5, kDataB);
  CheckVideoConfig(video_config_);

  // A seek into data with another config does not switch by itself. The first read after it
  // reports the change, and then the frames follow.
  SeekToFrame(5);
  CheckVideoConfig(video_config_);
  ExpectNextStatus(SourceBufferStream::kConfigChange);
  CheckVideoConfig(new_config);
  CheckExpectedBuffers(5, 9, kDataB);
  CheckVideoConfig(new_config);

  // Away and back without a read signals nothing.
  SeekToFrame(0);
  SeekToFrame(7);
  CheckExpectedBuffers(5, 9, kDataB);
  CheckVideoConfig(new_config);

  SeekToFrame(0);
  CheckVideoConfig(new_config);
  ExpectNextStatus(SourceBufferStream::kConfigChange);
  CheckVideoConfig(video_config_);
  CheckExpectedBuffers(0, 4, kDataA);
}

TEST_F(SourceBufferStreamTest, SetExplicitDuration) {
  AppendGroup(5, 2);
  AppendGroup(10, 2);
  AppendGroup(15, 2);
  CheckExpectedRanges("{ [5,6) [10,11) [15,16) }");
  // Frames at or after the new duration are removed. The duration does not limit later appends:
  // the group that follows reaches well past it.
  stream_->OnSetDuration(frame_duration() * 8);
  CheckExpectedRanges("{ [5,6) }");
  AppendGroup(0, 20);
  CheckExpectedRanges("{ [0,19) }");
}

TEST_F(SourceBufferStreamTest, SetExplicitDuration_EdgeCase) {
  AppendGroup(10, 10);
  AppendGroup(25, 5);
  CheckExpectedRanges("{ [10,19) [25,29) }");
  // The duration equals the start of the second range, which therefore goes completely.
  stream_->OnSetDuration(frame_duration() * 25);
  CheckExpectedRanges("{ [10,19) }");
}

TEST_F(SourceBufferStreamTest, SetExplicitDuration_EdgeCase2) {
  AppendGroup("0K 5K 9D4K");
  CheckExpectedRangesByTimestamp("{ [0,13) }");
  // Cuts away the frames at 5 and 9, which were the last ones appended.
  stream_->OnSetDuration(Ms(5));
  CheckExpectedRangesByTimestamp("{ [0,5) }");
  // Continues the group whose last frames are gone. The frame at 11 starts its own range, so the
  // hole left by the cut stays visible, although it is only a few milliseconds wide.
  AppendToGroup("11K 15K");
  CheckExpectedRangesByTimestamp("{ [0,5) [11,19) }");
}

// The same hole made by a removal in place of a shorter duration: the continuation at 11 does not
// stretch the range that ends at 5 over it.
TEST_F(SourceBufferStreamTest, RemoveWithinFudgeRoom) {
  AppendGroup("0K 5K 9D4K");
  CheckExpectedRangesByTimestamp("{ [0,13) }");
  RemoveMs(5, 13, 13);
  CheckExpectedRangesByTimestamp("{ [0,5) }");
  AppendToGroup("11K 15K");
  CheckExpectedRangesByTimestamp("{ [0,5) [11,19) }");
}

TEST_F(SourceBufferStreamTest, SetExplicitDuration_DeletePartialRange) {
  AppendGroup(0, 5);
  AppendGroup(10, 10);
  AppendGroup(25, 5);
  CheckExpectedRanges("{ [0,4) [10,19) [25,29) }");
  // The cut falls inside the GOP at 10. Frames 10 to 13 come before it, do not depend on what is
  // removed, and stay.
  stream_->OnSetDuration(frame_duration() * 14);
  CheckExpectedRanges("{ [0,4) [10,13) }");
}

TEST_F(SourceBufferStreamTest, SetExplicitDuration_DeleteSelectedRange) {
  AppendGroup(5, 2);
  AppendGroup(10, 2);
  AppendGroup(15, 2);
  CheckExpectedRanges("{ [5,6) [10,11) [15,16) }");
  SeekToFrame(10);
  // The cut removes the range the reader was positioned in. Data appended later over that position
  // does not bring reading back; that takes a new seek.
  stream_->OnSetDuration(frame_duration() * 4);
  CheckNoNextBuffer();
  CheckExpectedRanges("{ }");
  AppendGroup(0, 15);
  CheckNoNextBuffer();
  CheckExpectedRanges("{ [0,14) }");
}

TEST_F(SourceBufferStreamTest, SetExplicitDuration_DeletePartialSelectedRange) {
  AppendGroup(0, 5);
  AppendGroup(10, 20);
  CheckExpectedRanges("{ [0,4) [10,29) }");
  SeekToFrame(10);
  stream_->OnSetDuration(frame_duration() * 25);
  CheckExpectedRanges("{ [0,4) [10,24) }");
  CheckExpectedBuffers(10, 10);
  // One frame has been read and now the rest of the range behind it is cut, so the next read finds
  // nothing. The range keeps frame 10 alone, printed as [10,10).
  stream_->OnSetDuration(frame_duration() * 11);
  CheckNoNextBuffer();
  CheckExpectedRanges("{ [0,4) [10,10) }");
}

TEST_F(SourceBufferStreamTest, SetExplicitDuration_UpdateSelectedRange) {
  SeekToMs(0);
  AppendGroup("0K 30 60 90");
  CheckExpectedBuffers("0K 30");
  // The next buffer to be read, at 60, is removed by the cut.
  stream_->OnSetDuration(Ms(60));
  CheckNoNextBuffer();
  AppendGroup("120K 150");
  CheckExpectedRangesByTimestamp("{ [0,60) [120,180) }");
}

TEST_F(SourceBufferStreamTest,
       SetExplicitDuration_AfterGroupTimestampAndBeforeFirstBufferTimestamp) {
  AppendGroup("0K 30K 60K");
  // This range begins at 200 with its first buffer at 230. The cut at 120 has to remove it
  // including the empty stretch at its start.
  AppendGroupAt("230K 260K 290K 320K", Ms(200));
  AppendGroup("400K 430K 460K");
  CheckExpectedRangesByTimestamp("{ [0,90) [200,350) [400,490) }");
  stream_->OnSetDuration(Ms(120));
  CheckExpectedRangesByTimestamp("{ [0,90) }");
}

// After the cut nothing lies at or after the read position, so marking the end of the stream leads
// straight to end of stream.
TEST_F(SourceBufferStreamTest, SetExplicitDuration_MarkEOS) {
  AppendGroup(0, 9);
  CheckExpectedRanges("{ [0,8) }");
  SeekToFrame(5);
  stream_->OnSetDuration(frame_duration() * 4);
  CheckExpectedRanges("{ [0,3) }");
  stream_->MarkEndOfStream();
  CheckEOSReached();
}

// The seek went past the buffered data and is pending. Marking the end of the stream settles it,
// since no more data is to be expected.
TEST_F(SourceBufferStreamTest, SetExplicitDuration_MarkEOS_IsSeekPending) {
  AppendGroup(0, 9);
  CheckExpectedRanges("{ [0,8) }");
  SeekToFrame(9);
  stream_->OnSetDuration(frame_duration() * 4);
  CheckExpectedRanges("{ [0,3) }");
  EXPECT_TRUE(stream_->IsSeekPending());
  stream_->MarkEndOfStream();
  EXPECT_FALSE(stream_->IsSeekPending());
}

TEST_F(SourceBufferStreamTest, OverlapSplitAndMergeWhileWaitingForMoreData) {
  SeekToMs(0);
  AppendGroup("0K 30 60 90 120K 150");
  CheckExpectedRangesByTimestamp("{ [0,180) }");
  CheckExpectedBuffers("0K 30 60 90 120K 150");
  CheckNoNextBuffer();
  // The reader has consumed the data up to 180 and waits. The appends that follow replace, split
  // and rejoin the range it was in, with the waiting position kept throughout.
  AppendGroup("120K 150");
  CheckExpectedRangesByTimestamp("{ [0,180) }");
  AppendGroup("0K 30");
  CheckExpectedRangesByTimestamp("{ [0,60) [120,180) }");
  AppendToGroup("60 90");
  CheckExpectedRangesByTimestamp("{ [0,180) }");
  CheckNoNextBuffer();
  // The wait ends with the frame that starts at 180, where the last one read had ended.
  AppendGroup("180K 210");
  CheckExpectedRangesByTimestamp("{ [0,240) }");
  CheckExpectedBuffers("180K 210");
}

// After all read data is removed, a later range is read only when it starts
// within the fudge room of the last buffer read.
TEST_F(SourceBufferStreamTest, AfterRemove_NextRangeUnblocksReadWithinFudgeRoom) {
  // The buffer read last starts at 90, and with buffers 30 ms apart the fudge room is twice that,
  // 60 ms. A range at 150 is therefore still read and one at 151 is not. Rows with very short
  // frames show that the start of the range counts, not its length.
  const struct {
    const char* append;
    const char* ranges;
    const char* buffers;
  } kCases[] = {
      {"120D30K", "{ [120,150) }", "120K"},
      {"120D1K 121D1", "{ [120,122) }", "120K 121"},
      {"150D1K 151D1", "{ [150,152) }", "150K 151"},
      {"151D1K 152D1", "{ [151,153) }", nullptr},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.append);
    stream_.reset(new SourceBufferStream(video_config_, media_log_));
    SeekToMs(0);
    AppendGroup("0K 30 60 90D30");
    CheckExpectedRangesByTimestamp("{ [0,120) }");
    CheckExpectedBuffers("0K 30 60 90");
    CheckNoNextBuffer();
    RemoveMs(0, 120, 120);
    CheckExpectedRangesByTimestamp("{ }");
    AppendGroup(c.append);
    CheckExpectedRangesByTimestamp(c.ranges);
    if (c.buffers)
      CheckExpectedBuffers(c.buffers);
    CheckNoNextBuffer();
  }
}

// The first of the two frames at 30 gets a duration of zero from its successor. Equal decode times
// are accepted and both frames are kept.
TEST_F(SourceBufferStreamTest, SameTimestamp_Video_SingleAppend) {
  SeekToMs(0);
  AppendGroup("0K 30 30 60 90 120K 150");
  CheckExpectedBuffers("0K 30 30 60 90 120K 150");
}

TEST_F(SourceBufferStreamTest, SameTimestamp_Video_TwoAppends) {
  SeekToMs(0);
  // The explicit D0 is needed because the last buffer of a string would otherwise take over the 30
  // ms of the one before it and overlap the frame that opens the next append.
  AppendGroup("0K 30D0");
  AppendToGroup("30 60 90 120K 150");
  CheckExpectedBuffers("0K 30 30 60 90 120K 150");
}

// A keyframe after a non-keyframe at the same decode time is accepted and read back in order, but
// leaves a message in the log.
TEST_F(SourceBufferStreamTest, SameTimestamp_Video_SingleAppend_Warning) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsSameTimestampAt30MillisecondsLog()));
  SeekToMs(0);
  AppendGroup("0K 30 30K 60");
  CheckExpectedBuffers("0K 30 30K 60");
}

TEST_F(SourceBufferStreamTest, SameTimestamp_Video_TwoAppends_Warning) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsSameTimestampAt30MillisecondsLog()));
  SeekToMs(0);
  AppendGroup("0K 30D0");
  AppendToGroup("30K 60");
  CheckExpectedBuffers("0K 30 30K 60");
}

// The opposite order, a keyframe followed by a non-keyframe, passes without a message.
TEST_F(SourceBufferStreamTest, SameTimestamp_VideoKeyFrame_TwoAppends) {
  SeekToMs(0);
  AppendGroup("0K 30D0K");
  AppendToGroup("30 60");
  CheckExpectedBuffers("0K 30K 30 60");
}

TEST_F(SourceBufferStreamTest, SameTimestamp_VideoKeyFrame_SingleAppend) {
  SeekToMs(0);
  AppendGroup("0K 30K 30 60");
  CheckExpectedBuffers("0K 30K 30 60");
}

TEST_F(SourceBufferStreamTest, SameTimestamp_Video_Overlap_1) {
  SeekToMs(0);
  AppendGroup("0K 30 60 60 90 120K 150");
  // The new keyframe at 60 replaces both old frames at that time, and their successors go too. It
  // opens a new group, and no message about equal timestamps is expected.
  AppendGroup("60K 91 121K 151");
  CheckExpectedBuffers("0K 30 60K 91 121K 151");
}

TEST_F(SourceBufferStreamTest, SameTimestamp_Video_Overlap_2) {
  SeekToMs(0);
  AppendGroup("0K 30 60 60 90 120K 150");
  // The frame at 30 now lasts to 61 and so covers both old frames at 60. The old GOP at 120 is out
  // of reach and follows the new frames.
  AppendGroup("0K 30 61");
  CheckExpectedBuffers("0K 30 61 120K 150");
}

TEST_F(SourceBufferStreamTest, SameTimestamp_Video_Overlap_3) {
  SeekToMs(0);
  AppendGroup("0K 20 40 60 80 100K 101 102 103K");
  // The last frame has no duration and ends before 100, so the GOPs at 100 and 103 stay.
  AppendGroup("0K 20 40 60 80 90D0");
  CheckExpectedBuffers("0K 20 40 60 80 90 100K 101 102 103K");
  // The second frame at 90 lasts to 110 and takes the old GOPs at 100 and 103 with it. Two frames
  // at 90 remain, both from the new data.
  AppendToGroup("90 110K 150");
  SeekToMs(0);
  CheckExpectedBuffers("0K 20 40 60 80 90 90 110K 150");
  CheckNoNextBuffer();
  CheckExpectedRangesByTimestamp("{ [0,190) }");
}

// Equal timestamps are accepted for audio in the same combinations, including two keyframes at one
// time.
TEST_F(SourceBufferStreamTest, SameTimestamp_Audio) {
  SetMp3AudioStream();
  SeekToMs(0);
  AppendGroup("0K 0K 30K 30 60 60");
  CheckExpectedBuffers("0K 0K 30K 30 60 60");
}

TEST_F(SourceBufferStreamTest, SameTimestamp_Audio_SingleAppend_Warning) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsSameTimestampAt30MillisecondsLog()));
  SetMp3AudioStream();
  SeekToMs(0);
  AppendGroup("0K 30 30K 60");
  CheckExpectedBuffers("0K 30 30K 60");
}

// The seek points behind the last range, so no buffered data can follow it, and marking the end
// settles the seek.
TEST_F(SourceBufferStreamTest, EndSelected_During_PendingSeek) {
  AppendGroup(0, 15);
  SeekToFrame(20);
  EXPECT_TRUE(stream_->IsSeekPending());
  stream_->MarkEndOfStream();
  EXPECT_FALSE(stream_->IsSeekPending());
}

// Here a range starts after the seek position, so the stream does not count as ended there and the
// seek stays pending.
TEST_F(SourceBufferStreamTest, EndNotSelected_During_PendingSeek) {
  AppendGroup(0, 10);
  AppendGroup(30, 10);
  SeekToFrame(20);
  EXPECT_TRUE(stream_->IsSeekPending());
  stream_->MarkEndOfStream();
  EXPECT_TRUE(stream_->IsSeekPending());
}

// Removal of whole ranges: every span that covers the buffered data leaves
// nothing, however far it reaches past it.
TEST_F(SourceBufferStreamTest, Remove_WholeRange) {
  const struct {
    int start;
    int end;
  } kCases[] = {{10, 160}, {0, 160}, {10, 200}, {0, 200}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.start << "-" << c.end);
    stream_.reset(new SourceBufferStream(video_config_, media_log_));
    SeekToMs(0);
    AppendGroup("10K 40 70K 100 130K");
    CheckExpectedRangesByTimestamp("{ [10,160) }");
    RemoveMs(c.start, c.end, c.end);
    CheckExpectedRangesByTimestamp("{ }");
  }
}

TEST_F(SourceBufferStreamTest, Remove_WholeRange5) {
  SeekToMs(0);
  AppendGroup("10K 40 70K 100 130K");
  AppendGroup("1000K 1030 1060K 1090 1120K");
  AppendGroup("2000K 2030 2060K 2090 2120K");
  CheckExpectedRangesByTimestamp("{ [10,160) [1000,1150) [2000,2150) }");
  RemoveMs(10, 3000, 3000);
  CheckExpectedRangesByTimestamp("{ }");
}

TEST_F(SourceBufferStreamTest, Remove_ZeroToInfinity) {
  SeekToMs(0);
  AppendGroup("10K 40 70K 100 130K");
  AppendGroup("1000K 1030 1060K 1090 1120K");
  AppendGroup("2000K 2030 2060K 2090 2120K");
  CheckExpectedRangesByTimestamp("{ [10,160) [1000,1150) [2000,2150) }");
  // Infinity serves as both the end of the span and the media duration.
  stream_->Remove(base::TimeDelta(), kInfiniteDuration, kInfiniteDuration);
  CheckExpectedRangesByTimestamp("{ }");
}

// A removal runs on to the next keyframe at or after its end, which stays.
TEST_F(SourceBufferStreamTest, Remove_Partial) {
  // The keyframe after the end of the span decides where data survives. A removal of 0 to 80 goes
  // on to 130, because the frame at 100 has lost its keyframe at 70. With 40 to 2030 the first
  // range keeps the frame at 10, which comes before the span, and the last one starts at its next
  // keyframe, 2060.
  const struct {
    int start;
    int end;
    const char* ranges;
  } kCases[] = {
      {0, 80, "{ [130,160) [1000,1150) [2000,2150) }"},
      {40, 160, "{ [10,40) [1000,1150) [2000,2150) }"},
      {40, 120, "{ [10,40) [130,160) [1000,1150) [2000,2150) }"},
      {40, 2030, "{ [10,40) [2060,2150) }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.start << "-" << c.end);
    stream_.reset(new SourceBufferStream(video_config_, media_log_));
    SeekToMs(0);
    AppendGroup("10K 40 70K 100 130K");
    AppendGroup("1000K 1030 1060K 1090 1120K");
    AppendGroup("2000K 2030 2060K 2090 2120K");
    RemoveMs(c.start, c.end, 2200);
    CheckExpectedRangesByTimestamp(c.ranges);
  }
}

TEST_F(SourceBufferStreamTest, Remove_CurrentPosition) {
  SeekToMs(0);
  AppendGroup("0K 30 60 90K 120 150 180K 210 240 270K 300 330");
  CheckExpectedRangesByTimestamp("{ [0,360) }");
  CheckExpectedBuffers("0K 30 60 90K 120");
  // The frames to be read next, from 150, are removed, and 240 goes too, since it depends on the
  // keyframe at 180.
  RemoveMs(150, 210, 360);
  CheckExpectedRangesByTimestamp("{ [0,150) [270,360) }");
  CheckNoNextBuffer();
  // The frame at 120 returns as a keyframe, but the reader has already had the old one at that
  // time. It therefore skips 150 and 180 and resumes at the keyframe 210.
  AppendGroup("120K 150 180 210K 240");
  CheckExpectedRangesByTimestamp("{ [0,360) }");
  CheckExpectedBuffers("210K 240 270K 300 330");
}

TEST_F(SourceBufferStreamTest, Remove_BeforeCurrentPosition) {
  SeekToMs(0);
  AppendGroup("0K 30 60 90K 120 150 180K 210 240 270K 300 330");
  CheckExpectedRangesByTimestamp("{ [0,360) }");
  CheckExpectedBuffers("0K 30 60 90K 120");
  // The removal ends at the keyframe of the GOP being read, so reading continues undisturbed.
  RemoveMs(0, 90, 360);
  CheckExpectedRangesByTimestamp("{ [90,360) }");
  CheckExpectedBuffers("150 180K 210 240 270K 300 330");
}

TEST_F(SourceBufferStreamTest, Remove_MidGroup) {
  SeekToMs(0);
  AppendGroup("0K 30 60 90 120K 150 180 210");
  CheckExpectedRangesByTimestamp("{ [0,240) }");
  AppendGroup("0K 30");
  CheckExpectedBuffers("0K");
  CheckExpectedRangesByTimestamp("{ [0,60) [120,240) }");
  // Removes the GOP that is being appended. The frames 60 and 90 that continue it have no keyframe
  // any more and are dropped.
  RemoveMs(0, 60, 240);
  CheckNoNextBuffer();
  CheckExpectedRangesByTimestamp("{ [120,240) }");
  AppendToGroup("60 90");
  CheckExpectedRangesByTimestamp("{ [120,240) }");
  // The non-keyframe at 120 is dropped as well. Buffering starts again with the keyframe at 150,
  // and the old GOP from 120 gives way to it.
  AppendToGroup("120 150K 180");
  CheckExpectedRangesByTimestamp("{ [150,210) }");
  SeekToMs(150);
  CheckExpectedBuffers("150K 180");
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, Remove_GOPBeingAppended) {
  SeekToMs(0);
  AppendGroup("0K 30 60 90 120K 150 180");
  CheckExpectedRangesByTimestamp("{ [0,210) }");
  // The removal ends at 150, but it takes the whole GOP whose keyframe lies at 120. The following
  // frame at 210 has nothing to depend on, and the range resumes with the keyframe at 240.
  RemoveMs(120, 150, 240);
  CheckExpectedRangesByTimestamp("{ [0,120) }");
  AppendToGroup("210 240K 270 300");
  CheckExpectedRangesByTimestamp("{ [0,120) [240,330) }");
  CheckExpectedBuffers("0K 30 60 90");
  CheckNoNextBuffer();
  SeekToMs(240);
  CheckExpectedBuffers("240K 270 300");
}

// With its keyframe gone, the group stays without buffered frames until the next keyframe arrives
// at 1270. That is too far from the seek position of 1000 to satisfy the reader.
TEST_F(SourceBufferStreamTest, Remove_WholeGOPBeingAppended) {
  SeekToMs(1000);
  AppendGroup("1000K 1030 1060 1090");
  CheckExpectedRangesByTimestamp("{ [1000,1120) }");
  RemoveMs(1000, 1030, 1120);
  CheckExpectedRangesByTimestamp("{ }");
  AppendToGroup("1210 1240");
  CheckExpectedRangesByTimestamp("{ }");
  AppendToGroup("1270K 1300");
  CheckExpectedRangesByTimestamp("{ [1270,1330) }");
  CheckNoNextBuffer();
  SeekToMs(1270);
  CheckExpectedBuffers("1270K 1300");
}

TEST_F(SourceBufferStreamTest, Remove_PreviousAppendDestroyedAndOverwriteExistingRange) {
  SeekToMs(90);
  AppendGroup("90K 120 150");
  CheckExpectedRangesByTimestamp("{ [90,180) }");
  // A group is put in front of the reader's range and joined to it, then removed again. The append
  // after that has to find the older range and replace it; since nothing was read, the reader gets
  // the new frames.
  AppendGroup("0K 30 60");
  CheckExpectedRangesByTimestamp("{ [0,180) }");
  RemoveMs(0, 90, 360);
  CheckExpectedRangesByTimestamp("{ [90,180) }");
  AppendGroup("90K 121 151");
  CheckExpectedBuffers("90K 121 151");
}

TEST_F(SourceBufferStreamTest, Remove_GapAtBeginningOfGroup) {
  SeekToMs(0);
  AppendGroupAt("30K 60 90 120K 150", Ms(0));
  CheckExpectedRangesByTimestamp("{ [0,180) }");
  // No buffer lies between 0 and 10. The range merely starts later, which shows that the empty
  // stretch before the first buffer can be trimmed.
  RemoveMs(0, 10, 180);
  CheckExpectedRangesByTimestamp("{ [10,180) }");
  CheckExpectedBuffers("30K");
  // The buffer at 30 has been read, and the removal goes on to the keyframe at 120. The reader's
  // next frames, 60 and 90, are gone.
  RemoveMs(0, 60, 180);
  CheckNoNextBuffer();
  CheckExpectedRangesByTimestamp("{ [120,180) }");
}

// Text ranges allow gaps, and a later cue group replaces the cues that
// start within its own span.
TEST_F(SourceBufferStreamTest, Text_Appends) {
  // A cue lasts until the next one, and the last takes its predecessor's duration. In the fourth
  // row the cue at 1499 lasts to 2001 and replaces those at 1500 and 2000. In the last row the new
  // cues end at 2501, so the old ones at 3000 and 3500 remain.
  const struct {
    const char* first;
    const char* first_ranges;
    const char* second;
    const char* ranges;
    const char* buffers;
  } kCases[] = {
      {"0K 500K 1000K", "{ [0,1500) }", "3000K 3500K 4000K", "{ [0,4500) }",
       "0K 500K 1000K 3000K 3500K 4000K"},
      {"3000K 3500K 4000K", "{ [3000,4500) }", "0K 500K 1000K", "{ [0,4500) }",
       "0K 500K 1000K 3000K 3500K 4000K"},
      {"3000K 3500K 4000K", "{ [3000,4500) }",
       "0K 501K 1001K 1501K 2001K 2501K 3001K 3501K 4001K 4501K 5001K", "{ [0,5501) }",
       "0K 501K 1001K 1501K 2001K 2501K 3001K 3501K 4001K 4501K 5001K"},
      {"0K 500K 1000K 1500K 2000K", "{ [0,2500) }", "1499K 2001K 2501K 3001K", "{ [0,3501) }",
       "0K 500K 1000K 1499K 2001K 2501K 3001K"},
      {"1500K 2000K 2500K 3000K 3500K", "{ [1500,4000) }", "0K 501K 1001K 1501K 2001K",
       "{ [0,4000) }", "0K 501K 1001K 1501K 2001K 3000K 3500K"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.second);
    SetTextStream();
    AppendGroup(c.first);
    CheckExpectedRangesByTimestamp(c.first_ranges);
    AppendGroup(c.second);
    CheckExpectedRangesByTimestamp(c.ranges);
    SeekToMs(0);
    CheckExpectedBuffers(c.buffers);
  }
}

TEST_F(SourceBufferStreamTest, Text_Append_SingleRange) {
  SetTextStream();
  AppendGroup("0K 500K 1000K");
  CheckExpectedRangesByTimestamp("{ [0,1500) }");
  SeekToMs(0);
  CheckExpectedBuffers("0K 500K 1000K");
}

TEST_F(SourceBufferStreamTest, Audio_SpliceTrimmingForOverlap) {
  SetAudioStream();
  SeekToMs(0);
  AppendGroup("0K 2K 4K 6K 8K 10K 12K");
  CheckExpectedRangesByTimestamp("{ [0,14) }");
  CheckExpectedBuffers("0K 2K 4K 6K 8K 10D2K 12K");
  CheckNoNextBuffer();

  // The expectation comes before the append, because trimming happens there and not when the
  // buffers are read. The buffer at 10 lasts 2 ms and loses the half that the new one at 11
  // covers; the old one at 12 is replaced.
  EXPECT_CALL(*media_log_, DoAddEventLogString(TrimmedSpliceOverlap(11000, 10000, 1000)));
  AppendGroup("11K 13K 15K 17K");
  SeekToMs(0);
  CheckExpectedRangesByTimestamp("{ [0,19) }");
  CheckExpectedBuffers("0K 2K 4K 6K 8K 10D1K 11D2K 13K 15K 17K");
  CheckNoNextBuffer();
}

// An estimated duration overlaps the next frame only by the estimate: that
// frame's start is the end, and nothing is trimmed.
TEST_F(SourceBufferStreamTest, Audio_NoSpliceTrimmingOfEstimatedDuration) {
  SetAudioStream();
  SeekToMs(0);
  // The estimated 3 ms would carry the frame at 4 to 7, one millisecond into the next. Read back
  // it lasts 2 ms and carries no discard padding, and no trimming is logged.
  AppendGroup("0K 2K 4D3EK");
  AppendGroup("6K 8K");
  CheckExpectedRangesByTimestamp("{ [0,10) }");
  CheckUntrimmedBuffersEvery2Ms(5);
}

// A buffer read before the next append settles its estimate is the reader's:
// the append changes only the stream's copy.
TEST_F(SourceBufferStreamTest, Audio_SettlingEstimatedDurationSparesReadBuffer) {
  SetAudioStream();
  SeekToMs(0);
  AppendGroup("0K 2K 4D3EK");
  // The test holds references to the buffers it has read while the stream still keeps its data.
  // Changing a shared buffer in place would alter a frame that a reader may be using.
  scoped_refptr<StreamParserBuffer> read[3];
  for (auto& buffer : read)
    ASSERT_EQ(SourceBufferStream::kSuccess, stream_->GetNextBuffer(&buffer));
  AppendGroup("6K 8K");
  EXPECT_EQ(Ms(4), read[2]->timestamp());
  EXPECT_EQ(Ms(3), read[2]->duration());
  EXPECT_EQ(DecoderBuffer::DiscardPadding(), read[2]->discard_padding());
  CheckExpectedRangesByTimestamp("{ [0,10) }");
  SeekToMs(0);
  CheckUntrimmedBuffersEvery2Ms(5);
}

// The second group starts at 12, exactly where the first ends, so there is no overlap to trim.
TEST_F(SourceBufferStreamTest, Audio_SpliceFrame_NoSplice) {
  SetAudioStream();
  SeekToMs(0);
  AppendGroup("0K 2K 4K 6K 8K 10K");
  AppendGroup("12K 14K 16K 18K");
  CheckUntrimmedBuffersEvery2Ms(10);
}

// Trimming a buffer that already carries padding has to add to it. The second buffer of the first
// queue lasts from 2 to 4 and discards 2 ms at its end; the next queue starts at 3. Its duration
// shrinks to 1 ms and its end padding grows to 3 ms, while the front padding of the others is left
// alone.
TEST_F(SourceBufferStreamTest, Audio_SpliceTrimming_ExistingTrimming) {
  const base::TimeDelta kDuration = Ms(4);
  const base::TimeDelta kNoDiscard = base::TimeDelta();
  const base::TimeDelta overlap = Ms(1);
  const DecoderBuffer::DiscardPadding discardA1(kDuration / 2, kNoDiscard);
  const DecoderBuffer::DiscardPadding discardB1(kDuration / 2, kNoDiscard);
  const DecoderBuffer::DiscardPadding overlap_discard(kNoDiscard, kDuration / 2 + overlap);

  SetAudioStream();
  SeekToMs(0);

  auto make_buffer = [](base::TimeDelta timestamp, base::TimeDelta duration) {
    scoped_refptr<StreamParserBuffer> buffer =
        StreamParserBuffer::CopyFrom(&kDataA, 1, true, DemuxerStream::AUDIO, 0);
    buffer->set_timestamp(timestamp);
    buffer->set_duration(duration);
    return buffer;
  };

  SourceBufferStream::BufferQueue queue_a;
  queue_a.push_back(make_buffer(base::TimeDelta(), kDuration / 2));
  queue_a.back()->set_discard_padding(discardA1);
  queue_a.push_back(make_buffer(Ms(2), kDuration / 2));
  queue_a.back()->set_discard_padding(std::make_pair(kNoDiscard, kDuration / 2));

  SourceBufferStream::BufferQueue queue_b;
  queue_b.push_back(make_buffer(Ms(3), kDuration / 2));
  queue_b.back()->set_discard_padding(discardB1);
  queue_b.push_back(make_buffer(Ms(5), kDuration));

  stream_->OnStartOfCodedFrameGroup(queue_a.front()->GetDecodeTimestamp());
  stream_->Append(queue_a);
  EXPECT_CALL(*media_log_, DoAddEventLogString(TrimmedSpliceOverlap(3000, 2000, 1000)));
  // No new group is announced, so this queue overlaps as a continuation of the same one.
  stream_->Append(queue_b);

  const struct {
    base::TimeDelta timestamp;
    base::TimeDelta duration;
    DecoderBuffer::DiscardPadding discard_padding;
  } kExpected[] = {
      {base::TimeDelta(), kDuration / 2, discardA1},
      {Ms(2), kDuration / 2 - overlap, overlap_discard},
      {Ms(3), kDuration / 2, discardB1},
      {Ms(5), kDuration, std::make_pair(kNoDiscard, kNoDiscard)},
  };
  for (const auto& expected : kExpected) {
    scoped_refptr<StreamParserBuffer> read_buffer;
    EXPECT_EQ(SourceBufferStream::kSuccess, stream_->GetNextBuffer(&read_buffer));
    // A failed read leaves no buffer to compare, so the loop ends rather than use a null pointer.
    if (!read_buffer)
      break;
    EXPECT_EQ(expected.timestamp, read_buffer->timestamp());
    EXPECT_EQ(expected.duration, read_buffer->duration());
    EXPECT_EQ(expected.discard_padding, read_buffer->discard_padding());
  }
  CheckNoNextBuffer();
}

// At 4000 samples per second and 2000 frames per second a frame lasts 0.5 ms. The old frame at 1
// ms ends at 1.5 ms, and the new one starts at 1.25 ms, an overlap of 250 us, too short for
// trimming. The frames read start at 0, 0.5, 1.25 and 1.5 ms, which print as 0, 0, 1 and 1.
TEST_F(SourceBufferStreamTest, Audio_SpliceFrame_NoMillisecondSplices) {
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(HasSubstr("Skipping audio splice trimming at PTS=1250us. Found "
                                            "only 250us of overlap, need at least 1000us.")));
  video_config_ = TestVideoConfig::Invalid();
  audio_config_.Initialize(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 4000,
                           EmptyExtraData(), Unencrypted(), base::TimeDelta(), 0);
  stream_.reset(new SourceBufferStream(audio_config_, media_log_));
  SetFrameRate(2000, 2000);
  SeekToMs(0);
  AppendGroup(0, 4);
  CheckExpectedRangesByTimestamp("{ [0,2) }");
  AppendGroupWithOffset(2, 2, base::TimeDelta::FromMicroseconds(250));
  CheckExpectedRangesByTimestamp("{ [0,2) }");
  CheckExpectedBuffers("0K 0K 1K 1K");
  CheckNoNextBuffer();
}

// Uses the fixture's default stream; the preroll is handed out along with its carrier without a
// change of stream type.
TEST_F(SourceBufferStreamTest, Audio_PrerollFrame) {
  SeekToMs(0);
  AppendGroup("0K 3P 6K");
  CheckExpectedBuffers("0K 3P 6K");
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, Audio_ConfigChangeWithPreroll) {
  AudioDecoderConfig new_config(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_MONO, 2000,
                                EmptyExtraData(), Unencrypted());
  SetAudioStream();
  SeekToMs(0);
  CheckAudioConfig(audio_config_);
  AppendGroup("0K 3K 6K");
  stream_->UpdateAudioConfig(new_config);
  CheckAudioConfig(audio_config_);

  // Without explicit durations the buffer at 6 takes 3 ms from its predecessor and lasts to 9. The
  // new one at 7 trims 2 ms off it.
  EXPECT_CALL(*media_log_, DoAddEventLogString(TrimmedSpliceOverlap(7000, 6000, 2000)));
  AppendGroup("7P 8K");
  CheckExpectedBuffers("0K 3K 6K");
  // The config change comes before the preroll, which has to be decoded with the new config just
  // like the buffer that carries it.
  ExpectNextStatus(SourceBufferStream::kConfigChange);
  CheckAudioConfig(new_config);
  CheckExpectedBuffers("7P 8K");
  CheckNoNextBuffer();
}

// Durations come from the distances between decode times, so the frame decoded last, at 120, ends
// the range at 150, even though the frame with the highest presentation time is the second one.
TEST_F(SourceBufferStreamTest, BFrames) {
  SeekToMs(0);
  AppendGroup("0K 120|30 30|60 60|90 90|120");
  CheckExpectedRangesByTimestamp("{ [0,150) }");
  CheckExpectedBuffers("0K 120|30 30|60 60|90 90|120");
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, RemoveShouldAlwaysExcludeEnd) {
  AppendGroup("10D2K 12D2 14D2");
  CheckExpectedRangesByTimestamp("{ [10,16) }");
  // The new keyframe ends at 10, where the old one begins. The end of the span it replaces is
  // exclusive, so the old keyframe and its GOP stay.
  AppendGroup("0D10K");
  SeekToMs(0);
  CheckExpectedRangesByTimestamp("{ [0,16) }");
  CheckExpectedBuffers("0K 10K 12 14");
  CheckNoNextBuffer();

  // A second frame at 0 is added to the group. The keyframe at the same time and the one at 10
  // both have to survive it.
  AppendToGroup("0D10");
  SeekToMs(0);
  CheckExpectedRangesByTimestamp("{ [0,16) }");
  CheckExpectedBuffers("0K 0 10K 12 14");
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, RefinedDurationEstimates_BackOverlap) {
  AppendGroup("0K 5 10 20D10E");
  CheckExpectedRangesByTimestamp("{ [0,30) }");
  SeekToMs(0);
  CheckExpectedBuffers("0K 5 10 20D10E");
  CheckNoNextBuffer();

  // The frame at 20 was estimated to last to 30. The next one at 25 corrects that to 5 ms, and the
  // buffer still counts as estimated.
  AppendToGroup("25D10");
  CheckExpectedRangesByTimestamp("{ [0,35) }");
  SeekToMs(0);
  CheckExpectedBuffers("0K 5 10 20D5E 25");
  CheckNoNextBuffer();

  // Removing the frame that settled the estimate does not bring the old value back: the range ends
  // at 25 and not at 30.
  RemoveMs(25, 35, 35);
  CheckExpectedRangesByTimestamp("{ [0,25) }");
  SeekToMs(0);
  CheckExpectedBuffers("0K 5 10 20D5E");
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, RefinedDurationEstimates_FrontOverlap) {
  AppendGroup("10K 15 20D5");
  CheckExpectedRangesByTimestamp("{ [10,25) }");
  SeekToMs(10);
  CheckExpectedBuffers("10K 15 20");
  CheckNoNextBuffer();

  // The correction also works against data that was there first. The estimated 7 ms from 5 would
  // reach into the keyframe at 10, so it becomes 5 ms and the old GOP stays.
  AppendGroup("0K 5D7E");
  CheckExpectedRangesByTimestamp("{ [0,25) }");
  SeekToMs(0);
  CheckExpectedBuffers("0K 5D5E 10K 15 20");
  CheckNoNextBuffer();

  RemoveMs(10, 20, 25);
  CheckExpectedRangesByTimestamp("{ [0,10) }");
  SeekToMs(0);
  CheckExpectedBuffers("0K 5D5E");
  CheckNoNextBuffer();
}

// A seek to 0 accepts data that starts up to 999 ms, so playback can begin when the media does not
// start at exactly zero.
TEST_F(SourceBufferStreamTest, SeekToStartSatisfiedUpToThreshold) {
  AppendGroup("999K 1010 1020D10");
  CheckExpectedRangesByTimestamp("{ [999,1030) }");
  SeekToMs(0);
  CheckExpectedBuffers("999K 1010 1020D10");
  CheckNoNextBuffer();
}

// At 1000 ms the start is too late, and the seek stays pending.
TEST_F(SourceBufferStreamTest, SeekToStartUnsatisfiedBeyondThreshold) {
  AppendGroup("1000K 1010 1020D10");
  CheckExpectedRangesByTimestamp("{ [1000,1030) }");
  SeekToMs(0);
  CheckNoNextBuffer();
}

// A seek stays pending when everything buffered is removed, and the next
// append that satisfies it is read.
TEST_F(SourceBufferStreamTest, ReSeekAfterEverythingRemoved) {
  // After the removal the seek target is measured against the new data alone. In the last row the
  // frame at 1090 lasts until 2000, so the target of 2000 falls within a GOP that starts at 1080,
  // and reading begins there. The appended string also serves as the expected one.
  const struct {
    const char* first;
    const char* first_ranges;
    int target;
    int removal_start;
    int removal_end;
    const char* second;
    const char* second_ranges;
  } kCases[] = {
      {"999K 1010 1020D10", "{ [999,1030) }", 0, 999, 1030, "999K 1010 1020D10",
       "{ [999,1030) }"},
      {"999K 1010 1020D10", "{ [999,1030) }", 0, 999, 1030, "500K 510 520D10", "{ [500,530) }"},
      {"500K 510 520D10", "{ [500,530) }", 0, 500, 530, "999K 1010 1020D10", "{ [999,1030) }"},
      {"1000K 1010 1020D10", "{ [1000,1030) }", 1000, 1000, 1030, "1000K 1010 1020D10",
       "{ [1000,1030) }"},
      {"2000K 2010 2020D10", "{ [2000,2030) }", 2000, 2000, 2030, "1080K 1090 2000D10",
       "{ [1080,2010) }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.first << " then " << c.second);
    stream_.reset(new SourceBufferStream(video_config_, media_log_));
    AppendGroup(c.first);
    CheckExpectedRangesByTimestamp(c.first_ranges);
    SeekToMs(c.target);
    RemoveMs(c.removal_start, c.removal_end, c.removal_end);
    CheckExpectedRangesByTimestamp("{ }");
    CheckNoNextBuffer();
    AppendGroup(c.second);
    CheckExpectedRangesByTimestamp(c.second_ranges);
    CheckExpectedBuffers(c.second);
    CheckNoNextBuffer();
  }
}

TEST_F(SourceBufferStreamTest, ConfigChange_ReSeek) {
  VideoDecoderConfig new_config = TestVideoConfig::Large();
  AppendGroup("2000K 2010 2020D10");
  stream_->UpdateVideoConfig(new_config);
  AppendGroup("2030K 2040 2050D10");
  CheckExpectedRangesByTimestamp("{ [2000,2060) }");
  CheckVideoConfig(video_config_);

  // A seek alone does not change the current config.
  SeekToMs(2030);
  CheckVideoConfig(video_config_);
  ExpectNextStatus(SourceBufferStream::kConfigChange);
  CheckVideoConfig(new_config);

  // Takes away the data behind the config change that was just reported. The current config stays
  // the new one, so when the same frames are appended again they are read without another signal.
  RemoveMs(2030, 2060, 2060);
  CheckExpectedRangesByTimestamp("{ [2000,2030) }");
  CheckNoNextBuffer();
  AppendGroup("2030K 2040 2050D10");
  CheckVideoConfig(new_config);
  CheckExpectedRangesByTimestamp("{ [2000,2060) }");
  CheckExpectedBuffers("2030K 2040 2050D10");
  CheckNoNextBuffer();
  CheckVideoConfig(new_config);

  // Reading from the first GOP needs a change back to the old config, and going on into the second
  // one needs another change forward.
  SeekToMs(2000);
  CheckVideoConfig(new_config);
  ASSERT_FALSE(new_config.Matches(video_config_));
  ExpectNextStatus(SourceBufferStream::kConfigChange);
  CheckVideoConfig(video_config_);
  CheckExpectedBuffers("2000K 2010 2020D10");
  CheckVideoConfig(video_config_);
  ExpectNextStatus(SourceBufferStream::kConfigChange);
  CheckVideoConfig(new_config);
  CheckExpectedBuffers("2030K 2040 2050D10");
  CheckNoNextBuffer();
  CheckVideoConfig(new_config);
}

TEST_F(SourceBufferStreamTest, TrackBuffer_ExhaustionWithSkipForward) {
  AppendGroup("0K 10 20 30 40");
  SeekToMs(0);
  CheckExpectedRangesByTimestamp("{ [0,50) }");
  CheckExpectedBuffers("0K 10 20 30");
  // The reader has had the frames up to 30 and still needs 40. The new keyframe at 31 comes before
  // that frame and cannot be used, so reading resumes at 131, which is 91 ms later.
  AppendGroup("31K 41 51 61 71 81 91 101 111 121 131K 141");
  CheckExpectedRangesByTimestamp("{ [0,151) }");

  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(91)));
  CheckExpectedBuffers("40 131K 141");
  CheckNoNextBuffer();
}

TEST_F(SourceBufferStreamTest, TrackBuffer_ExhaustionAndImmediateNewTrackBuffer) {
  AppendGroup("0K 10 20 30 40");
  SeekToMs(0);
  CheckExpectedRangesByTimestamp("{ [0,50) }");
  CheckExpectedBuffers("0K 10 20 30");
  AppendGroup("31K 41 51 61 71 81 91 101 111 121 131K 141");
  CheckExpectedRangesByTimestamp("{ [0,151) }");
  CheckExpectedBuffers("40");

  // The old frame at 40 has been used up, and reading is due to go on at 131. That GOP is now
  // overlapped in turn, so 131 and 141 are set aside before the first of them was read. The log
  // reports both steps: 40 to 131, then 141 to 152.
  AppendGroup("22K 32 42 52 62 72 82 92 102 112 122K 132 142 152K 162");
  CheckExpectedRangesByTimestamp("{ [0,172) }");
  {
    InSequence s;
    EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(91)));
    EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(11)));
  }
  CheckExpectedBuffers("131K 141 152K 162");
  CheckNoNextBuffer();
}

// The continuation starts 1 ms after the end of the last frame. A gap this small is bridged and
// does not split the range.
TEST_F(SourceBufferStreamTest,
       AdjacentCodedFrameGroupContinuation_NoGapCreatedByTinyGapInGroupContinuation) {
  AppendGroup("0K 10 20K 30 40K 50D10");
  CheckExpectedRangesByTimestamp("{ [0,60) }");
  AppendToGroup("61K 71D10");
  CheckExpectedRangesByTimestamp("{ [0,81) }");
}

// The removal of the front runs on to the keyframe at 40. The last appended frame is still there,
// so the continuation attaches to it as before.
TEST_F(SourceBufferStreamTest, AdjacentCodedFrameGroupContinuation_NoGapCreatedPrefixRemoved) {
  AppendGroup("0K 10 20K 30 40K 50D10");
  CheckExpectedRangesByTimestamp("{ [0,60) }");
  RemoveMs(0, 35, 60);
  CheckExpectedRangesByTimestamp("{ [40,60) }");
  AppendToGroup("61K 71D10");
  CheckExpectedRangesByTimestamp("{ [40,81) }");
}

// Announcing a new group at 61 gives the same joined range as continuing the old one.
TEST_F(SourceBufferStreamTest,
       AdjacentNewCodedFrameGroupContinuation_NoGapCreatedPrefixRemoved) {
  AppendGroup("0K 10 20K 30 40K 50D10");
  CheckExpectedRangesByTimestamp("{ [0,60) }");
  RemoveMs(0, 35, 60);
  CheckExpectedRangesByTimestamp("{ [40,60) }");
  AppendGroup("61K 71D10");
  CheckExpectedRangesByTimestamp("{ [40,81) }");
}

TEST_F(SourceBufferStreamTest, StartCodedFrameGroup_RemoveThenAppendMoreMuchLater) {
  AppendGroup("1000K 1010 1020 1030K 1040 1050 1060K 1070 1080");
  AppendGroup("0K 10 20");
  CheckExpectedRangesByTimestamp("{ [0,30) [1000,1090) }");
  // Announcing a group changes no ranges by itself. The start at 1070 lies within the last GOP of
  // the far range.
  stream_->OnStartOfCodedFrameGroup(DecodeTimestamp::FromMilliseconds(1070));
  CheckExpectedRangesByTimestamp("{ [0,30) [1000,1090) }");
  // Splits the range that the announced group is to extend. The group belongs to the later part,
  // which starts at 1060.
  RemoveMs(1030, 1050, 1090);
  CheckExpectedRangesByTimestamp("{ [0,30) [1000,1030) [1060,1090) }");
  // The new frames take over from 1070, the announced start, so the old frames at 1070 and 1080
  // go. The long stretch up to 2000 belongs to the group and is reported as buffered.
  AppendToGroup("2000K 2010");
  CheckExpectedRangesByTimestamp("{ [0,30) [1000,1030) [1060,2020) }");
  SeekToMs(1060);
  CheckExpectedBuffers("1060K 2000K 2010");
  CheckNoNextBuffer();
}

// A coded frame group announced inside buffered data, then continued much
// later.
TEST_F(SourceBufferStreamTest, StartCodedFrameGroup_InExisting) {
  // The announced time decides which old frames survive and whether the group attaches. At 45 the
  // frame at 50 is replaced and the one at 40 stays. With the GOP at 30 removed, a group announced
  // at 30 meets the end of the remaining data and joins it, while one at 45 starts a range of its
  // own, and reading from 0 stops at 20.
  const struct {
    int announced;
    int removal_start;  // -1 for no removal.
    const char* before;
    const char* after;
    const char* read_from_zero;
  } kCases[] = {
      {45, -1, "{ [0,60) }", "{ [0,2020) }", "0K 10 20 30K 40 2000K 2010"},
      {30, 30, "{ [0,30) }", "{ [0,2020) }", "0K 10 20 2000K 2010"},
      {45, 30, "{ [0,30) }", "{ [0,30) [45,2020) }", "0K 10 20"},
      {45, 50, "{ [0,50) }", "{ [0,2020) }", "0K 10 20 30K 40 2000K 2010"},
      {50, 50, "{ [0,50) }", "{ [0,2020) }", "0K 10 20 30K 40 2000K 2010"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.announced << " " << c.removal_start);
    stream_.reset(new SourceBufferStream(video_config_, media_log_));
    AppendGroup("0K 10 20 30K 40 50");
    stream_->OnStartOfCodedFrameGroup(DecodeTimestamp::FromMilliseconds(c.announced));
    if (c.removal_start >= 0)
      RemoveMs(c.removal_start, 60, 60);
    CheckExpectedRangesByTimestamp(c.before);
    AppendToGroup("2000K 2010");
    CheckExpectedRangesByTimestamp(c.after);
    SeekToMs(0);
    CheckExpectedBuffers(c.read_from_zero);
    CheckNoNextBuffer();
  }
}

// The range starts at the announced 45 although its first buffer is at 2000. Seeks to its start
// and into the empty stretch both lead to that buffer.
TEST_F(SourceBufferStreamTest, StartCodedFrameGroup_InExisting_RemoveGOP_SeeksReachNewRange) {
  AppendGroup("0K 10 20 30K 40 50");
  stream_->OnStartOfCodedFrameGroup(DecodeTimestamp::FromMilliseconds(45));
  RemoveMs(30, 60, 60);
  AppendToGroup("2000K 2010");
  CheckExpectedRangesByTimestamp("{ [0,30) [45,2020) }");
  SeekToMs(45);
  CheckExpectedBuffers("2000K 2010");
  CheckNoNextBuffer();
  SeekToMs(1000);
  CheckExpectedBuffers("2000K 2010");
  CheckNoNextBuffer();
}

// Gives the presentation time of the highest buffer still there, not the end of the data: with
// frames at 0 and 10 it is 10. After the frame at 10 is removed, the remaining one gives 0, the
// same value as an empty stream.
TEST_F(SourceBufferStreamTest, GetHighestPresentationTimestamp) {
  EXPECT_EQ(base::TimeDelta(), stream_->GetHighestPresentationTimestamp());
  AppendGroup("0K 10K");
  EXPECT_EQ(Ms(10), stream_->GetHighestPresentationTimestamp());
  RemoveMs(0, 10, 20);
  EXPECT_EQ(Ms(10), stream_->GetHighestPresentationTimestamp());
  RemoveMs(10, 20, 20);
  EXPECT_EQ(base::TimeDelta(), stream_->GetHighestPresentationTimestamp());
  AppendGroup("0K 10K");
  EXPECT_EQ(Ms(10), stream_->GetHighestPresentationTimestamp());
  RemoveMs(10, 20, 20);
  EXPECT_EQ(base::TimeDelta(), stream_->GetHighestPresentationTimestamp());
}

TEST_F(SourceBufferStreamTest, GarbageCollectionUnderMemoryPressure) {
  SetMemoryLimit(16);
  AppendGroup("0K 1 2 3K 4 5 6K 7 8 9K 10 11 12K 13 14 15K");
  CheckExpectedRangesByTimestamp("{ [0,16) }");

  // Without the feature the level changes nothing.
  stream_->OnMemoryPressure(DecodeTimestamp(),
                            base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MODERATE, false);
  EXPECT_TRUE(GarbageCollect(Ms(8), 0));
  CheckExpectedRangesByTimestamp("{ [0,16) }");

  base::test::ScopedFeatureList scoped_feature_list;
  scoped_feature_list.InitAndEnableFeature(kMemoryPressureBasedSourceBufferGC);
  // With the feature on, the level takes effect at the next collection. The 16 frames would fit
  // the normal limit, yet the GOPs before the playback position go: at 4 the data starts at 3, at
  // 9 it starts at 9.
  stream_->OnMemoryPressure(DecodeTimestamp(),
                            base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_MODERATE, false);
  EXPECT_TRUE(GarbageCollect(Ms(4), 0));
  CheckExpectedRangesByTimestamp("{ [3,16) }");
  EXPECT_TRUE(GarbageCollect(Ms(9), 0));
  CheckExpectedRangesByTimestamp("{ [9,16) }");

  stream_->OnMemoryPressure(DecodeTimestamp(),
                            base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL, false);
  EXPECT_TRUE(GarbageCollect(Ms(13), 0));
  CheckExpectedRangesByTimestamp("{ [12,16) }");

  // Brings the data back to 16 frames. Playback is still in the GOP at 12, so nothing lies before
  // it, and the data ahead of it stays even at the critical level.
  AppendGroup("16K 17 18 19 20 21 22 23 24 25 26 27");
  CheckExpectedRangesByTimestamp("{ [12,28) }");
  EXPECT_TRUE(GarbageCollect(Ms(13), 0));
  CheckExpectedRangesByTimestamp("{ [12,28) }");
}

TEST_F(SourceBufferStreamTest, InstantGarbageCollectionUnderMemoryPressure) {
  SetMemoryLimit(16);
  AppendGroup("0K 1 2 3K 4 5 6K 7 8 9K 10 11 12K 13 14 15K");
  CheckExpectedRangesByTimestamp("{ [0,16) }");

  base::test::ScopedFeatureList scoped_feature_list;
  scoped_feature_list.InitAndEnableFeature(kMemoryPressureBasedSourceBufferGC);
  // Passing true as the last argument collects within the call itself, with the given time as
  // playback position. At 7 that leaves the data from the keyframe at 6.
  stream_->OnMemoryPressure(DecodeTimestamp::FromMilliseconds(7),
                            base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL, true);
  CheckExpectedRangesByTimestamp("{ [6,16) }");
  stream_->OnMemoryPressure(DecodeTimestamp::FromMilliseconds(9),
                            base::MemoryPressureListener::MEMORY_PRESSURE_LEVEL_CRITICAL, true);
  CheckExpectedRangesByTimestamp("{ [9,16) }");
}

// The limits are 150 * 1024 * 1024 for video and 12 * 1024 * 1024 for audio and text. With no
// buffers appended yet, the distance between buffers has a default of 125 ms, which the tests on
// group continuation use as well.
TEST_F(SourceBufferStreamTest, TypesAndDefaultLimits) {
  EXPECT_EQ(SourceBufferStream::kVideo, stream_->GetType());
  EXPECT_EQ(157286400u, memory_limit());
  EXPECT_EQ(Ms(125), stream_->GetMaxInterbufferDistance());
  SetAudioStream();
  EXPECT_EQ(SourceBufferStream::kAudio, stream_->GetType());
  EXPECT_EQ(12582912u, memory_limit());
  SetTextStream();
  EXPECT_EQ(SourceBufferStream::kText, stream_->GetType());
  EXPECT_EQ(12582912u, memory_limit());
}

TEST_F(SourceBufferStreamTest, RefusedAppendsChangeNothing) {
  AppendGroup("0K 30 60 90 120");
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Buffers did not monotonically increase.")));
  // The group's last frame is at 120, so one at 100 goes backwards. AppendBuffers() is called
  // directly because the shorter helpers expect success.
  AppendBuffers("100D30", false, kNoTimestamp, false, false);
  CheckExpectedRangesByTimestamp("{ [0,150) }");

  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr(
                               "Cannot append a coded frame group with negative timestamps.")));
  // The announcement of a negative start is accepted in silence; the message comes with the append
  // that follows. The frames themselves have valid timestamps, so the group start alone is the
  // reason for the refusal.
  stream_->OnStartOfCodedFrameGroup(DecodeTimestamp::FromMilliseconds(-1));
  AppendBuffers("0K 30", false, kNoTimestamp, false, false);
  CheckExpectedRangesByTimestamp("{ [0,150) }");
}

// Another track's frame may open a group after this track's first frame of
// it (a fragment whose tracks disagree on its start): the group starts at
// the earlier frame, and where it lands decides which range it continues.
TEST_F(SourceBufferStreamTest, GroupStartAfterItsFirstBuffer) {
  // Calls the stream directly, since the string helper asserts that a group does not start after
  // its first buffer.
  stream_->OnStartOfCodedFrameGroup(DecodeTimestamp::FromMilliseconds(100));
  EXPECT_TRUE(stream_->Append(StringToBufferQueue("60K 90K 120K")));
  CheckExpectedRangesByTimestamp("{ [60,150) }");

  // Once the group has frames, an earlier one is out of order.
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Buffers did not monotonically increase.")));
  // Comes after the group's last frame at 120, which makes 70 a step back. The tolerance for an
  // earlier start ends with the first append of a group.
  EXPECT_FALSE(stream_->Append(StringToBufferQueue("70D30K")));
  CheckExpectedRangesByTimestamp("{ [60,150) }");

  // Announced far after the range, the group starts where it continues it.
  stream_->OnStartOfCodedFrameGroup(DecodeTimestamp::FromMilliseconds(1000));
  EXPECT_TRUE(stream_->Append(StringToBufferQueue("150K 180K")));
  CheckExpectedRangesByTimestamp("{ [60,210) }");
  SeekToMs(60);
  CheckExpectedBuffers("60K 90K 120K 150K 180K");
}

// A group continues the last appended range only within twice the maximum
// distance between buffers after the last appended one.
TEST_F(SourceBufferStreamTest, StartOfCodedFrameGroupContinuationWindow) {
  // The last buffer starts at 1000 and buffers are 125 ms apart, so the window reaches to 1250. A
  // group at 1250 extends the range across the gap, while one at 1260 gets its own.
  const struct {
    int group_start;
    const char* ranges;
  } kCases[] = {
      {1250, "{ [875,1375) }"},
      {1260, "{ [875,1125) [1260,1385) }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.group_start);
    stream_.reset(new SourceBufferStream(video_config_, media_log_));
    AppendGroup("875K 1000D125");
    EXPECT_EQ(Ms(125), stream_->GetMaxInterbufferDistance());
    AppendGroupAt(std::to_string(c.group_start) + "D125K", Ms(c.group_start));
    CheckExpectedRangesByTimestamp(c.ranges);
  }
}

TEST_F(SourceBufferStreamTest, SameTimestampLogIsCapped) {
  // Each of the 25 rounds puts a keyframe behind a non-keyframe at 30, which calls for a message.
  // Nineteen come in plain form, the twentieth announces the limit, and the rest are dropped.
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsSameTimestampAt30MillisecondsLog()))
      .Times(19);
  // This expectation has to come second. gMock tries later expectations first, and the final
  // message also contains the text that the first one matches; in the other order it would count
  // as a twentieth plain message.
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(HasSubstr("(Log limit reached. Further similar entries may be "
                                            "suppressed): Detected an append sequence")));
  AppendGroup("0K 30D0");
  for (int i = 0; i < 25; ++i)
    AppendToGroup("30D0K 30D0");
}

TEST_F(SourceBufferStreamTest, GarbageCollectionRefusesOversizedAppends) {
  AppendGroup("0K 30 60");
  SetMemoryLimit(10);
  // Three buffered bytes plus seven incoming reach the limit of ten exactly, which is accepted.
  EXPECT_TRUE(GarbageCollect(base::TimeDelta(), 7));

  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr(
                               "VIDEO stream: new append of newDataSize=11 bytes exceeds "
                               "memory_limit_=10, currently buffered ranges_size=3")));
  EXPECT_FALSE(GarbageCollect(base::TimeDelta(), 11));

  // A size that would overflow the sum with what is buffered is refused
  // rather than wrapping around to a small total.
  const size_t kHuge = std::numeric_limits<size_t>::max();
  stream_->set_memory_limit(kHuge);
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("exceeds memory_limit_")));
  // Adding this size to the three buffered bytes would wrap around to 1 in size_t arithmetic and
  // appear to fit. Nothing is evicted either, as the ranges show.
  EXPECT_FALSE(stream_->GarbageCollectIfNeeded(DecodeTimestamp(), kHuge - 1));
  CheckExpectedRangesByTimestamp("{ [0,90) }");
}

// An update that keeps the codec is accepted, even right after one that was refused.
TEST_F(SourceBufferStreamTest, CodecChangeIsRefused) {
  SetAudioStream();
  AudioDecoderConfig opus(kCodecOpus, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 48000,
                          EmptyExtraData(), Unencrypted());
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Audio codec changes not allowed.")));
  EXPECT_FALSE(stream_->UpdateAudioConfig(opus));
  EXPECT_TRUE(stream_->UpdateAudioConfig(audio_config_));
}

// A removal can leave a range that starts within the fudge room of the
// range before it; reading goes on in the later range.
TEST_F(SourceBufferStreamTest, RemoveNextBufferReselectsTheRangeHoldingTheKeyframe) {
  SeekToMs(0);
  AppendGroup("0K 100 200K 300");
  CheckExpectedBuffers("0K");
  // The removal runs on to the keyframe at 200. Buffers are 100 ms apart, so the fudge room is 200
  // ms and the range at 200 is near enough to the frame read at 0 for reading to carry on there
  // without a seek.
  RemoveMs(100, 150, 400);
  CheckExpectedRangesByTimestamp("{ [0,100) [200,400) }");
  CheckExpectedBuffers("200K 300");
  CheckNoNextBuffer();
}

// Opus decoders need their seek preroll decoded before the seek time.
TEST_F(SourceBufferStreamTest, OpusSeekLandsBeforeThePreroll) {
  const struct {
    int first_ms;
    int step_ms;
    const char* expected;
  } kCases[] = {
      {500, 10, "920K 930K"},
      // The preroll point is clamped to the range's start.
      {950, 10, "950K 960K"},
      // A range that starts just after the seek time has nothing to preroll.
      {1050, 40, "1050K 1090K"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.first_ms);
    // The 80 ms given here is the seek preroll. A seek to 1000 therefore aims at 920, and with
    // keyframes every 10 ms reading starts exactly there.
    audio_config_.Initialize(kCodecOpus, kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 48000,
                             EmptyExtraData(), Unencrypted(), Ms(80), 0);
    stream_.reset(new SourceBufferStream(audio_config_, media_log_));
    std::string frames;
    // Each frame leaves a space at the end of the string, which the parser ignores because it
    // drops empty tokens.
    for (int ms = c.first_ms; ms < 1500; ms += c.step_ms)
      frames += std::to_string(ms) + "K ";
    AppendGroup(frames);
    SeekToMs(1000);
    CheckExpectedBuffers(c.expected);
  }
}

// Two ranges can lie within each other's fudge room when the later one grew
// a long gap; a group starting inside the later one continues it.
TEST_F(SourceBufferStreamTest, GroupStartsInTheNearestRange) {
  AppendGroup("0D10K");
  AppendGroup("1000D10K");
  // The frame at 1600 continues the group of the one at 1000, so the range spans 600 ms between
  // two buffers. That raises the distance on which the fudge room is based, to the point where the
  // range at 0 is also within reach of the next group.
  AppendToGroup("1600D10K");
  CheckExpectedRangesByTimestamp("{ [0,10) [1000,1610) }");
  AppendGroup("1100D10K");
  CheckExpectedRangesByTimestamp("{ [0,10) [1000,1610) }");
  SeekToMs(1000);
  // The frame at 1100 lands between the two existing ones, which shows that the later range was
  // chosen.
  CheckExpectedBuffers("1000K 1100K 1600K");
}

// A coded frame group announced inside buffered data and not yet appended
// may see eviction take the range it was to extend.
TEST_F(SourceBufferStreamTest, EvictionBeforeAPendingGroupAppends) {
  // The old data has GOPs at 0 and 30, three frames each. With a limit of three, playback at 0
  // costs the back GOP and playback at 40 the front one; with a limit of one and playback past the
  // end, both go.
  const struct {
    int group_start_ms;
    int memory_limit;
    int media_time_ms;
    const char* ranges_after_gc;
    const char* append;
    const char* ranges_after_append;
  } kCases[] = {
      // The whole range goes.
      {45, 1, 100, "{ }", "45K 55", "{ [45,65) }"},
      // Its end goes from the back, out of the group's reach.
      {45, 3, 0, "{ [0,30) }", "45K 55", "{ [0,30) [45,65) }"},
      // Its front goes, up to a GOP after the group's start.
      {5, 3, 40, "{ [30,60) }", "5K 15", "{ [5,60) }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.append);
    stream_.reset(new SourceBufferStream(video_config_, media_log_));
    AppendGroup("0K 10 20 30K 40 50D10");
    stream_->OnStartOfCodedFrameGroup(DecodeTimestamp::FromMilliseconds(c.group_start_ms));
    SetMemoryLimit(c.memory_limit);
    // The result is not checked, since the rows are about the ranges that the pending group meets
    // afterwards.
    GarbageCollect(Ms(c.media_time_ms), 0);
    CheckExpectedRangesByTimestamp(c.ranges_after_gc);
    // No new group is announced, so these frames belong to the one announced before the eviction.
    // In the last row they end at 25, close enough to the keyframe at 30 to form one range with
    // it.
    AppendBuffers(c.append, false, kNoTimestamp, false, true);
    CheckExpectedRangesByTimestamp(c.ranges_after_append);
  }
}

// A split at the time right after the last appended buffer, in a range that
// began before its first buffer, must not take the next append with it.
TEST_F(SourceBufferStreamTest, SplitRightAfterTheLastAppendKeepsTheAppendInPlace) {
  AppendGroup("100K 110 120");
  // The group starts at 40 with its first buffer at 50 and ends at 100, where the older GOP
  // begins, so both form one range.
  AppendGroupAt("50K 60 70 80 90", Ms(40));
  CheckExpectedRangesByTimestamp("{ [40,130) }");
  // A frame at the same decode time as the last one, with an estimated 1 ms. It belongs behind the
  // other frame at 90 and in front of the keyframe at 100; reading back shows that order.
  AppendToGroup("90D1E");
  CheckExpectedRangesByTimestamp("{ [40,130) }");
  SeekToMs(40);
  CheckExpectedBuffers("50K 60 70 80 90 90 100K 110 120");
}

// A group appended over the middle of a range that began before its first
// buffer removes the GOP its last frame runs into; the tail starts at its
// own keyframe, so the buffered ranges show the frames that went.
TEST_F(SourceBufferStreamTest, OverlapInTheMiddleOfARangeWithALeadingGapLeavesAGap) {
  AppendGroupAt("10K 40 70 100K 130 160 190K 220D30", Ms(0));
  CheckExpectedRangesByTimestamp("{ [0,250) }");
  // The frame at 70 lasts to 110 and so overlaps the keyframe at 100. Its GOP, 100 to 160, is
  // removed, and the range ends at 110 while the tail begins at its keyframe, 190. The old frame
  // at 10 comes before the new group and stays.
  AppendGroupAt("40K 70D40", Ms(40));
  CheckExpectedRangesByTimestamp("{ [0,110) [190,250) }");
  SeekToMs(0);
  CheckExpectedBuffers("10K 40K 70");
  CheckNoNextBuffer();
  SeekToMs(190);
  CheckExpectedBuffers("190K 220");
}

}  // namespace media
