#include "media/filters/source_buffer_stream.h"

#include <stdint.h>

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
using ::testing::StrictMock;

namespace media {

namespace {

MATCHER_P(ContainsTrackBufferExhaustionSkipLog, skip_milliseconds, "") {
  return arg.find("Media append that overlapped current playback position caused time gap in "
                  "playing VIDEO stream because the next keyframe is " +
                  base::IntToString(skip_milliseconds) +
                  "ms beyond last overlapped frame. Media may appear temporarily frozen.") !=
         std::string::npos;
}

MATCHER(ContainsSameTimestampAt30MillisecondsLog, "") {
  return arg.find("Detected an append sequence with keyframe following a non-keyframe, both with "
                  "the same decode timestamp of 0.03") != std::string::npos;
}

MATCHER_P3(TrimmedSpliceOverlap, splice_time_us, overlapped_start_us, trim_duration_us, "") {
  return arg.find("Audio buffer splice at PTS=" + base::IntToString(splice_time_us) +
                  "us. Trimmed tail of overlapped buffer (PTS=" +
                  base::IntToString(overlapped_start_us) + "us) by " +
                  base::IntToString(trim_duration_us)) != std::string::npos;
}

const uint8_t kDataA = 0x11;
const uint8_t kDataB = 0x33;
const int kPayloadSize = 1;

base::TimeDelta Ms(int64_t ms) {
  return base::TimeDelta::FromMilliseconds(ms);
}

}  // namespace

class SourceBufferStreamTest : public testing::Test {
 protected:
  SourceBufferStreamTest() : media_log_(new StrictMock<MockMediaLog>()) {
    video_config_ = TestVideoConfig::Normal();
    SetFrameRate(30, 6);
    stream_.reset(new SourceBufferStream(video_config_, media_log_));
  }

  void SetMemoryLimit(size_t buffers_of_data) {
    stream_->set_memory_limit(buffers_of_data * kPayloadSize);
  }

  void SetTextStream() {
    video_config_ = TestVideoConfig::Invalid();
    TextTrackConfig config(kTextSubtitles, "", "", "");
    stream_.reset(new SourceBufferStream(config, media_log_));
    SetFrameRate(2, 2);
  }

  void SetAudioStream() {
    video_config_ = TestVideoConfig::Invalid();
    audio_config_.Initialize(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 1000,
                             EmptyExtraData(), Unencrypted(), base::TimeDelta(), 0);
    stream_.reset(new SourceBufferStream(audio_config_, media_log_));
    SetFrameRate(500, 500);
  }

  void SetFrameRate(int frames_per_second, int keyframes_per_second) {
    frame_rate_ = frames_per_second;
    key_frame_rate_ = keyframes_per_second;
    frame_duration_ = base::TimeDelta::FromMicroseconds(1000000 / frames_per_second);
  }

  void AppendGroup(int starting_position, int number_of_buffers, uint8_t data = kDataA) {
    AppendBuffers(starting_position, number_of_buffers, true, base::TimeDelta(), true, &data,
                  kPayloadSize);
  }

  void AppendGroupWithOffset(int starting_position,
                             int number_of_buffers,
                             base::TimeDelta first_buffer_offset) {
    const uint8_t data = kDataA;
    AppendBuffers(starting_position, number_of_buffers, true, first_buffer_offset, true, &data,
                  kPayloadSize);
  }

  void AppendToGroup(int starting_position, int number_of_buffers, uint8_t data = kDataA) {
    AppendBuffers(starting_position, number_of_buffers, false, base::TimeDelta(), true, &data,
                  kPayloadSize);
  }

  void AppendGroup(const std::string& text) {
    AppendBuffers(text, true, kNoTimestamp, false, true);
  }

  void AppendGroupAt(const std::string& text, base::TimeDelta group_start) {
    AppendBuffers(text, true, group_start, false, true);
  }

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

  void RemoveMs(int start, int end, int duration) {
    stream_->Remove(Ms(start), Ms(end), Ms(duration));
  }

  int GetRemovalRangeMs(int start, int end, int bytes_to_free, int* removal_end) {
    DecodeTimestamp removal_end_timestamp = DecodeTimestamp::FromMilliseconds(*removal_end);
    int bytes_removed = static_cast<int>(
        stream_->GetRemovalRange(DecodeTimestamp::FromMilliseconds(start),
                                 DecodeTimestamp::FromMilliseconds(end),
                                 static_cast<size_t>(bytes_to_free), &removal_end_timestamp));
    *removal_end = static_cast<int>(removal_end_timestamp.ToPresentationTime().InMilliseconds());
    return bytes_removed;
  }

  bool GarbageCollect(base::TimeDelta playback_time, int incoming_bytes) {
    return stream_->GarbageCollectIfNeeded(DecodeTimestamp::FromPresentationTime(playback_time),
                                           static_cast<size_t>(incoming_bytes));
  }

  bool GarbageCollectWithPlaybackAtBuffer(int position, int incoming_buffers) {
    return GarbageCollect(position * frame_duration_, incoming_buffers * kPayloadSize);
  }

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

  void CheckExpectedBuffers(int starting_position,
                            int ending_position,
                            bool expect_keyframe = false,
                            const uint8_t* data = nullptr) {
    int current_position = starting_position;
    for (; current_position <= ending_position; ++current_position) {
      scoped_refptr<StreamParserBuffer> buffer;
      SourceBufferStream::Status status = stream_->GetNextBuffer(&buffer);
      EXPECT_NE(status, SourceBufferStream::kConfigChange);
      if (status != SourceBufferStream::kSuccess)
        break;

      if (expect_keyframe && current_position == starting_position) {
        EXPECT_TRUE(buffer->is_key_frame());
      }

      if (data) {
        ASSERT_EQ(static_cast<size_t>(kPayloadSize), buffer->data_size());
        EXPECT_EQ(*data, buffer->data()[0]);
      }

      EXPECT_EQ(buffer->GetDecodeTimestamp().ToPresentationTime() / frame_duration_,
                current_position);
    }
    EXPECT_EQ(ending_position + 1, current_position);
  }

  void CheckExpectedBuffers(int starting_position, int ending_position, uint8_t data) {
    CheckExpectedBuffers(starting_position, ending_position, false, &data);
  }

  void CheckExpectedBuffers(int starting_position,
                            int ending_position,
                            bool expect_keyframe,
                            uint8_t data) {
    CheckExpectedBuffers(starting_position, ending_position, expect_keyframe, &data);
  }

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

      EXPECT_EQ(SourceBufferStream::kSuccess, status);
      if (status != SourceBufferStream::kSuccess)
        break;

      ss << buffer->timestamp().InMilliseconds();
      if (buffer->GetDecodeTimestamp() != DecodeTimestamp::FromPresentationTime(buffer->timestamp()))
        ss << "|" << buffer->GetDecodeTimestamp().ToPresentationTime().InMilliseconds();

      if (timestamps[i].find('D') != std::string::npos)
        ss << "D" << buffer->duration().InMilliseconds();

      if (timestamps[i].find('E') != std::string::npos && buffer->is_duration_estimated())
        ss << "E";

      if (timestamps[i].back() == 'P') {
        // The preroll comes first, then the buffer that carries it.
        ASSERT_TRUE(buffer->is_key_frame());
        scoped_refptr<StreamParserBuffer> preroll_buffer;
        preroll_buffer.swap(buffer);
        ASSERT_EQ(SourceBufferStream::kSuccess, stream_->GetNextBuffer(&buffer));
        ASSERT_EQ(buffer->GetConfigId(), preroll_buffer->GetConfigId());
        ASSERT_EQ(buffer->track_id(), preroll_buffer->track_id());
        ASSERT_EQ(buffer->timestamp(), preroll_buffer->timestamp());
        ASSERT_EQ(buffer->GetDecodeTimestamp(), preroll_buffer->GetDecodeTimestamp());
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

  void CheckNoNextBuffer() {
    scoped_refptr<StreamParserBuffer> buffer;
    EXPECT_EQ(SourceBufferStream::kNeedBuffer, stream_->GetNextBuffer(&buffer));
  }

  void CheckEOSReached() {
    scoped_refptr<StreamParserBuffer> buffer;
    EXPECT_EQ(SourceBufferStream::kEndOfStream, stream_->GetNextBuffer(&buffer));
  }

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
    AppendGroupOneByOne("10K 40 70 100K 125 130D30K");
    CheckExpectedRangesByTimestamp("{ [10,160) }");
    SeekToMs(70);
    CheckExpectedBuffers("10K 40");
    AppendGroupOneByOne("0K 30 60 90 120D10K");
    CheckExpectedRangesByTimestamp("{ [0,160) }");
  }

  base::TimeDelta frame_duration() const { return frame_duration_; }

  std::unique_ptr<SourceBufferStream> stream_;
  VideoDecoderConfig video_config_;
  AudioDecoderConfig audio_config_;
  scoped_refptr<StrictMock<MockMediaLog>> media_log_;

 protected:
  void AppendBuffers(int starting_position,
                     int number_of_buffers,
                     bool begin_coded_frame_group,
                     base::TimeDelta first_buffer_offset,
                     bool expect_success,
                     const uint8_t* data,
                     int size) {
    if (begin_coded_frame_group) {
      stream_->OnStartOfCodedFrameGroup(
          DecodeTimestamp::FromPresentationTime(starting_position * frame_duration_));
    }

    const int keyframe_interval = frame_rate_ / key_frame_rate_;

    SourceBufferStream::BufferQueue queue;
    for (int i = starting_position; i < starting_position + number_of_buffers; i++) {
      const bool is_keyframe = i % keyframe_interval == 0;
      scoped_refptr<StreamParserBuffer> buffer =
          StreamParserBuffer::CopyFrom(data, size, is_keyframe, DemuxerStream::AUDIO, 0);
      base::TimeDelta timestamp = frame_duration_ * i;
      if (i == starting_position)
        timestamp += first_buffer_offset;
      buffer->SetDecodeTimestamp(DecodeTimestamp::FromPresentationTime(timestamp));

      // Presentation order as with B-frames: the frame after a keyframe is
      // shown last in its GOP.
      base::TimeDelta presentation_timestamp;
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
    if (!queue.empty()) {
      EXPECT_EQ(expect_success, stream_->Append(queue));
    }
  }

  void UpdateLastBufferDuration(DecodeTimestamp current_dts,
                                SourceBufferStream::BufferQueue* buffers) {
    if (buffers->empty() || buffers->back()->duration() > base::TimeDelta())
      return;

    const DecodeTimestamp last_dts = buffers->back()->GetDecodeTimestamp();
    CHECK(current_dts >= last_dts);
    buffers->back()->set_duration(current_dts - last_dts);
  }

  SourceBufferStream::BufferQueue StringToBufferQueue(const std::string& buffers_to_append) {
    std::vector<std::string> timestamps =
        base::SplitString(buffers_to_append, " ", base::kTrimWhitespace, base::kSplitNonEmpty);

    CHECK_GT(timestamps.size(), 0u);

    SourceBufferStream::BufferQueue buffers;
    for (size_t i = 0; i < timestamps.size(); i++) {
      bool is_keyframe = false;
      bool has_preroll = false;
      bool is_duration_estimated = false;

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

      int duration_in_ms = -1;
      size_t duration_pos = timestamps[i].find('D');
      if (duration_pos != std::string::npos) {
        CHECK(base::StringToInt(timestamps[i].substr(duration_pos + 1), &duration_in_ms));
        timestamps[i] = timestamps[i].substr(0, duration_pos);
      }

      std::vector<std::string> buffer_timestamps =
          base::SplitString(timestamps[i], "|", base::kTrimWhitespace, base::kSplitNonEmpty);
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

      if (dts_in_ms != pts_in_ms)
        buffer->SetDecodeTimestamp(DecodeTimestamp::FromMilliseconds(dts_in_ms));

      if (duration_in_ms >= 0)
        buffer->set_duration(Ms(duration_in_ms));

      if (has_preroll) {
        scoped_refptr<StreamParserBuffer> preroll_buffer =
            StreamParserBuffer::CopyFrom(&kDataA, 1, is_keyframe, DemuxerStream::AUDIO, 0);
        preroll_buffer->set_duration(frame_duration_);
        buffer->SetPrerollBuffer(preroll_buffer);
      }

      UpdateLastBufferDuration(buffer->GetDecodeTimestamp(), &buffers);
      buffers.push_back(buffer);
    }

    // The last buffer takes its predecessor's duration.
    if (buffers.size() >= 2 && buffers.back()->duration() == kNoTimestamp)
      buffers.back()->set_duration(buffers[buffers.size() - 2]->duration());

    return buffers;
  }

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

TEST_F(SourceBufferStreamTest, Append_SingleRange_OneBufferAtATime) {
  AppendGroup(0, 1);
  for (int i = 1; i < 15; i++)
    AppendToGroup(i, 1);
  CheckExpectedRanges("{ [0,14) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 14);
}

TEST_F(SourceBufferStreamTest, Append_DisjointRanges) {
  AppendGroup(0, 5);
  AppendGroup(15, 10);
  CheckExpectedRanges("{ [0,4) [15,24) }");
  SeekToFrame(0);
  CheckExpectedBuffers(0, 4);
  SeekToFrame(15);
  CheckExpectedBuffers(15, 24);
}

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

TEST_F(SourceBufferStreamTest, Complete_Overlap_AfterGroupTimestampAndBeforeFirstBufferTimestamp) {
  AppendGroupAt("30K 60K 90K 120K", Ms(0));
  CheckExpectedRangesByTimestamp("{ [0,150) }");
  AppendGroup("20K 50K 80K 110D10K");
  CheckExpectedRangesByTimestamp("{ [20,150) }");
  SeekToMs(20);
  CheckExpectedBuffers("20K 50K 80K 110K 120K");
}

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

TEST_F(SourceBufferStreamTest, End_Overlap) {
  AppendGroup(10, 10);
  AppendGroup(5, 10);
  CheckExpectedRanges("{ [5,19) }");
  SeekToFrame(5);
  CheckExpectedBuffers(5, 19);
}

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
  SeekToMs(0);
  AppendGroup("0K 30 60 90 120K 150");
  CheckExpectedRangesByTimestamp("{ [0,180) }");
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

TEST_F(SourceBufferStreamTest, Complete_Overlap_Selected) {
  AppendGroup(5, 10);
  SeekToFrame(5);
  AppendGroup(5, 10, kDataB);
  CheckExpectedRanges("{ [5,14) }");
  CheckExpectedBuffers(5, 14, kDataB);
}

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
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(133)));
  AppendGroup(10, 7);
  SeekToFrame(15);
  CheckExpectedBuffers(15, 15, kDataA);
  AppendGroup(5, 11, kDataB);
  CheckExpectedRanges("{ [5,15) }");
  AppendGroup(0, 6);
  CheckExpectedRanges("{ [0,5) [10,15) }");
  CheckExpectedBuffers(16, 16, kDataA);
  CheckNoNextBuffer();
  AppendGroup(15, 1, kDataB);
  for (int p = 16; p <= 20; ++p) {
    CheckNoNextBuffer();
    AppendToGroup(p, 1, kDataB);
  }
  CheckExpectedBuffers(20, 20, true, kDataB);
}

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

TEST_F(SourceBufferStreamTest, Overlap_OneByOne_DeleteGroup) {
  AppendGroupOneByOne("10K 40 70 100 130K");
  CheckExpectedRangesByTimestamp("{ [10,160) }");
  SeekToMs(130);
  AppendGroupOneByOne("0K 120D10");
  CheckExpectedBuffers("130K");
  SeekToMs(0);
  CheckExpectedBuffers("0K 120 130K");
}

TEST_F(SourceBufferStreamTest, Overlap_OneByOne_BetweenCodedFrameGroups) {
  AppendGroupOneByOne("110K 140 170 200 230");
  CheckExpectedRangesByTimestamp("{ [110,260) }");
  AppendGroupOneByOne("0K 30 60 90");
  AppendGroupOneByOne("120K 150 180 210");
  CheckExpectedRangesByTimestamp("{ [0,240) }");
  SeekToMs(0);
  CheckExpectedBuffers("0K 30 60 90 120K 150 180 210");
}

TEST_F(SourceBufferStreamTest, Overlap_OneByOne_TrackBuffer) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(50)));
  OverlapTheGopBeingRead();
  CheckExpectedBuffers("70 120K 130K");
  SeekToMs(0);
  CheckExpectedBuffers("0K 30 60 90 120K 130K");
}

TEST_F(SourceBufferStreamTest, Overlap_OneByOne_TrackBuffer2) {
  EXPECT_CALL(*media_log_, DoAddEventLogString(ContainsTrackBufferExhaustionSkipLog(40)));
  OverlapTheGopBeingRead();
  AppendGroupOneByOne("110K 130");
  CheckExpectedBuffers("70 110K 130");
}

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

}  // namespace media
