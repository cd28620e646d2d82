/*
 * Feeds batches of frames, written as short text, to a FrameProcessor and checks what comes out:
 * buffered ranges, the order and times of reads, discard padding, the timestamp offset and the
 * reported duration. The fixture parses the text into StreamParserBuffers, passes them on with its
 * own append window and offset, and reads each track's ChunkDemuxerStream back through a callback
 * that stores the last result in members. Tracks must be added before frames are processed, and a
 * duration report must be expected before the call that causes it, because the callback mock is
 * strict. Tests written with TEST_P run in both sequence and segments mode.
 */
#include "media/filters/frame_processor.h"

#include <string.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/string_util.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/channel_layout.h"
#include "media/base/media_log.h"
#include "media/base/media_util.h"
#include "media/base/mock_media_log.h"
#include "media/base/sample_format.h"
#include "media/base/test_helpers.h"
#include "media/base/timestamp_constants.h"
#include "media/filters/chunk_demuxer.h"

using ::testing::InSequence;
using ::testing::StrictMock;

namespace media {

typedef StreamParser::BufferQueue BufferQueue;
typedef StreamParser::TrackId TrackId;

// Durations are in milliseconds throughout.
#define Milliseconds(x) base::TimeDelta::FromMilliseconds(x)

// Receives the duration reports of the processor. The fixture wraps it in a StrictMock, so a
// report that no EXPECT_CALL covers fails the test; a test that sets no expectation thereby also
// checks that nothing was reported.
class FrameProcessorTestCallbackHelper {
 public:
  FrameProcessorTestCallbackHelper() = default;
  virtual ~FrameProcessorTestCallbackHelper() = default;

  MOCK_METHOD(void, PossibleDurationIncrease, (base::TimeDelta new_duration));

  // Calls the mock before the checks, so the expectation is used up even when the value is bad.
  // The ASSERT macros return from this function only; the test itself runs on after a failure
  // here.
  void OnPossibleDurationIncrease(base::TimeDelta new_duration) {
    PossibleDurationIncrease(new_duration);
    ASSERT_NE(kNoTimestamp, new_duration);
    ASSERT_NE(kInfiniteDuration, new_duration);
  }

 private:
  DISALLOW_COPY_AND_ASSIGN(FrameProcessorTestCallbackHelper);
};

// The bool parameter is true for sequence mode and false for segments mode. Tests written with
// TEST_F on this fixture have no parameter, so they must choose the mode themselves and not call
// GetParam().
class FrameProcessorTest : public testing::TestWithParam<bool> {
 protected:
  // The unretained pointer to callbacks_ holds because that member is declared before
  // frame_processor_ and so is destroyed after it. The window end starts as infinite; the window
  // start is left at zero, which puts frames with negative times outside the window by default.
  FrameProcessorTest()
      : frame_processor_(new FrameProcessor(
            base::Bind(&FrameProcessorTestCallbackHelper::OnPossibleDurationIncrease,
                       base::Unretained(&callbacks_)),
            new MediaLog())),
        append_window_end_(kInfiniteDuration),
        frame_duration_(Milliseconds(10)) {}

  // Bits, so that a test can ask for both tracks with kHasAudioFlag | kHasVideoFlag.
  enum StreamFlags {
    kHasAudioFlag = 1 << 0,
    kHasVideoFlag = 1 << 1,
  };

  // Makes the audio (Vorbis at 1000 Hz: one sample lasts 1 ms, and partial
  // trimming is supported) and video streams, registered and seeked to 0.
  void AddTestTracks(int flags) {
    const bool has_audio = (flags & kHasAudioFlag) != 0;
    const bool has_video = (flags & kHasVideoFlag) != 0;
    // A call with neither flag is a mistake in the test. The ASSERT macros end this helper only,
    // so the calling test would go on without streams.
    ASSERT_TRUE(has_audio || has_video);

    if (has_audio) {
      CreateAndConfigureStream(DemuxerStream::AUDIO);
      ASSERT_TRUE(audio_);
      // The processor gets a raw pointer; the fixture keeps ownership of the stream.
      EXPECT_TRUE(frame_processor_->AddTrack(audio_id_, audio_.get()));
      // Without the seek the stream would not be returning data, and the read helpers could not
      // tell a stall from an aborted read.
      SeekStream(audio_.get(), base::TimeDelta());
    }
    if (has_video) {
      CreateAndConfigureStream(DemuxerStream::VIDEO);
      ASSERT_TRUE(video_);
      EXPECT_TRUE(frame_processor_->AddTrack(video_id_, video_.get()));
      SeekStream(video_.get(), base::TimeDelta());
    }
  }

  // A fresh frame processor, for a table of cases.
  void ResetFrameProcessor() {
    // Replaces the processor before the streams go, since the old one was given raw pointers to
    // them. The append window, codec, frame duration and duration bound keep their values, so a
    // table of cases must set those it depends on in each round.
    frame_processor_.reset(new FrameProcessor(
        base::Bind(&FrameProcessorTestCallbackHelper::OnPossibleDurationIncrease,
                   base::Unretained(&callbacks_)),
        new MediaLog()));
    timestamp_offset_ = base::TimeDelta();
    // CreateAndConfigureStream() asserts that the stream is null, so AddTestTracks() would fail in
    // the next round if these were left set.
    audio_.reset();
    video_.reset();
  }

  // Sets both sides of the offset: the member goes into later ProcessFrames() calls, and the
  // processor learns where the next group starts in sequence mode. With an offset of 50 and a
  // first frame at 20, sequence mode puts that frame at 50 and rewrites the member to 30.
  void SetTimestampOffset(base::TimeDelta new_offset) {
    timestamp_offset_ = new_offset;
    frame_processor_->SetGroupStartTimestampIfInSequenceMode(timestamp_offset_);
  }

  // "PTS[|DTS][K][E]" per frame, in ms, separated by blanks; K marks a key
  // frame, E a frame whose duration is an estimate, kEstimatedDuration, with
  // longest_possible_duration_ as its codec's bound. The
  // data holds the PTS as a double, so reads can show where a frame started
  // out.
  BufferQueue StringToBufferQueue(const std::string& text, TrackId track_id,
                                  DemuxerStream::Type type) {
    // For example "3|20K" gives a key frame with PTS 3 and DTS 20, and "20KE" a key frame at 20
    // that claims to last 2 ms. Malformed text stops the run at a CHECK, as this function returns
    // a value and so cannot use ASSERT macros.
    BufferQueue buffers;
    if (text.empty())
      return buffers;
    // The token is a copy because its suffix letters are popped off below. Splitting keeps empty
    // pieces, so two blanks in a row give an empty token, which then fails the number parsing.
    for (std::string token :
         base::SplitString(text, " ", base::kTrimWhitespace, base::kSplitAll)) {
      bool is_estimated = false;
      // E is tested before K, so the order of the suffixes is fixed: "10KE" loses E, then K, and
      // leaves "10". In "10EK" only the K would be removed, and "10E" is no number.
      if (base::EndsWith(token, "E", base::CompareCase::kSensitive)) {
        is_estimated = true;
        token.pop_back();
      }
      bool is_keyframe = false;
      if (base::EndsWith(token, "K", base::CompareCase::kSensitive)) {
        is_keyframe = true;
        token.pop_back();
      }
      std::vector<std::string> times =
          base::SplitString(token, "|", base::kTrimWhitespace, base::kSplitAll);
      // A lone time stands for both PTS and DTS.
      if (times.size() == 1)
        times.push_back(times[0]);
      CHECK_EQ(2u, times.size());

      double time_in_ms;
      double decode_time_in_ms;
      CHECK(base::StringToDouble(times[0], &time_in_ms));
      CHECK(base::StringToDouble(times[1], &decode_time_in_ms));

      // The payload is the raw bytes of the double, copied into the buffer, so it outlives this
      // local variable. Later offsets and trims change the buffer's timestamp but not its payload,
      // which lets a read be matched to the token it came from.
      scoped_refptr<StreamParserBuffer> buffer = StreamParserBuffer::CopyFrom(
          reinterpret_cast<const uint8_t*>(&time_in_ms), sizeof(time_in_ms), is_keyframe, type,
          track_id);
      // Going through seconds as a double keeps fractions of a millisecond, which tokens such as
      // "9.75K" need.
      buffer->set_timestamp(base::TimeDelta::FromSecondsD(time_in_ms / 1000));
      // The decode timestamp is set only when it differs, so plain tokens exercise buffers that
      // carry no DTS of their own.
      if (time_in_ms != decode_time_in_ms) {
        buffer->SetDecodeTimestamp(DecodeTimestamp::FromPresentationTime(
            base::TimeDelta::FromSecondsD(decode_time_in_ms / 1000)));
      }
      // Frames with a known duration take frame_duration_, read at parse time, so a test that
      // changes it affects only the batches it processes afterwards.
      buffer->set_duration(is_estimated ? kEstimatedDuration : frame_duration_);
      buffer->set_is_duration_estimated(is_estimated);
      // The bound goes only with an estimate; kNoTimestamp in longest_possible_duration_ means
      // that the codec sets none.
      if (is_estimated)
        buffer->set_longest_possible_duration(longest_possible_duration_);
      buffers.push_back(buffer);
    }
    return buffers;
  }

  // Wraps the two texts into one batch and requires that the append succeeds; tests that expect a
  // failure call the processor directly. The offset is passed by pointer, so a value rewritten in
  // sequence mode carries over into the next call.
  void ProcessFrames(const std::string& audio_text, const std::string& video_text) {
    StreamParser::BufferQueueMap buffer_queue_map;
    BufferQueue audio_buffers = StringToBufferQueue(audio_text, audio_id_, DemuxerStream::AUDIO);
    // An empty text leaves the track out of the map altogether, rather than entering it with an
    // empty queue.
    if (!audio_buffers.empty())
      buffer_queue_map.insert(std::make_pair(audio_id_, audio_buffers));
    BufferQueue video_buffers = StringToBufferQueue(video_text, video_id_, DemuxerStream::VIDEO);
    if (!video_buffers.empty())
      buffer_queue_map.insert(std::make_pair(video_id_, video_buffers));
    ASSERT_TRUE(frame_processor_->ProcessFrames(buffer_queue_map, append_window_start_,
                                                append_window_end_, &timestamp_offset_));
  }

  // "{ [start,end) ... }" in whole ms.
  void CheckExpectedRangesByTimestamp(ChunkDemuxerStream* stream, const std::string& expected) {
    // InMilliseconds() cuts off fractions, so a range from 11.5 to 21 ms prints as "[11,21)".
    // Tests with sub-millisecond times must allow for that.
    Ranges<base::TimeDelta> r = stream->GetBufferedRanges(kInfiniteDuration);
    std::stringstream ss;
    ss << "{ ";
    for (size_t i = 0; i < r.size(); ++i)
      ss << "[" << r.start(i).InMilliseconds() << "," << r.end(i).InMilliseconds() << ") ";
    ss << "}";
    EXPECT_EQ(expected, ss.str());
  }

  // Reads one buffer after |skipped| others; null when none comes.
  scoped_refptr<DecoderBuffer> ReadBuffer(ChunkDemuxerStream* stream, int skipped = 0) {
    for (int i = 0; i <= skipped; ++i) {
      // Cleared before each read, since a flag left over from the last read would hide a stall.
      read_callback_called_ = false;
      stream->Read(base::Bind(&FrameProcessorTest::StoreStatusAndBuffer, base::Unretained(this)));
      base::RunLoop().RunUntilIdle();
      EXPECT_TRUE(read_callback_called_);
      if (!read_callback_called_ || last_read_status_ != DemuxerStream::kOk)
        return nullptr;
    }
    return last_read_buffer_;
  }

  // Reads one buffer: whether it is a preroll, discarded whole.
  bool ReadIsPreroll(ChunkDemuxerStream* stream) {
    // The read consumes the buffer, so the next read returns the frame that the preroll primes.
    // Infinite front padding marks a buffer whose whole output is thrown away.
    const scoped_refptr<DecoderBuffer> buffer = ReadBuffer(stream);
    return buffer && buffer->discard_padding().first == kInfiniteDuration;
  }

  // Passes when a read gets no answer, which shows that nothing more is buffered at the read
  // position. That read stays pending afterwards; SeekStream() must abort it before the stream is
  // read again.
  void CheckReadStalls(ChunkDemuxerStream* stream) {
    int loop_count = 0;
    // One aborted read is tolerated and repeated, as a stream may answer so once; a second one
    // fails the assertion below.
    do {
      read_callback_called_ = false;
      stream->Read(base::Bind(&FrameProcessorTest::StoreStatusAndBuffer, base::Unretained(this)));
      base::RunLoop().RunUntilIdle();
    } while (++loop_count < 2 && read_callback_called_ &&
             last_read_status_ == DemuxerStream::kAborted);

    ASSERT_FALSE(read_callback_called_ && last_read_status_ == DemuxerStream::kAborted)
        << "2 kAborted reads in a row. Giving up.";
    EXPECT_FALSE(read_callback_called_);
  }

  // One token per buffer read: its time in ms, ":" and its notation time
  // when that differs, and "P" for a wholly discarded preroll buffer.
  void CheckReadsThenReadStalls(ChunkDemuxerStream* stream, const std::string& expected) {
    // The number of tokens decides how many buffers are read, and the final stall check catches
    // extra ones. An empty |expected| therefore reads nothing and only checks for the stall.
    std::vector<std::string> timestamps;
    if (!expected.empty())
      timestamps = base::SplitString(expected, " ", base::kTrimWhitespace, base::kSplitAll);
    std::stringstream ss;
    for (size_t i = 0; i < timestamps.size(); ++i) {
      int loop_count = 0;
      do {
        read_callback_called_ = false;
        stream->Read(
            base::Bind(&FrameProcessorTest::StoreStatusAndBuffer, base::Unretained(this)));
        base::RunLoop().RunUntilIdle();
        EXPECT_TRUE(read_callback_called_);
      } while (++loop_count < 2 && last_read_status_ == DemuxerStream::kAborted);

      ASSERT_FALSE(last_read_status_ == DemuxerStream::kAborted)
          << "2 kAborted reads in a row. Giving up.";
      EXPECT_EQ(DemuxerStream::kOk, last_read_status_);
      ASSERT_TRUE(last_read_buffer_);
      ASSERT_FALSE(last_read_buffer_->end_of_stream());

      if (i > 0)
        ss << " ";
      // The time is cut to whole milliseconds, so a frame at 0.25 ms prints as 0.
      int time_in_ms = last_read_buffer_->timestamp().InMilliseconds();
      ss << time_in_ms;

      // The payload must be the double that StringToBufferQueue() stored; buffers built in another
      // way cannot be checked here.
      ASSERT_EQ(sizeof(double), last_read_buffer_->data_size());
      double original_time_in_ms;
      memcpy(&original_time_in_ms, last_read_buffer_->data(), sizeof(original_time_in_ms));
      // Compares the notation time with the cut time. A frame written as 9.75 under an offset of
      // -10 lies at -0.25, is trimmed to 0 and prints as "0:9.75".
      if (original_time_in_ms != time_in_ms)
        ss << ":" << original_time_in_ms;

      // A preroll buffer is read at the time of the frame it primes, so "0:10P 0:20" means that
      // the frame written as 10 primes the one written as 20, both at 0.
      if (last_read_buffer_->discard_padding() ==
          DecoderBuffer::DiscardPadding(kInfiniteDuration, base::TimeDelta())) {
        ss << "P";
      }
    }

    EXPECT_EQ(expected, ss.str());
    CheckReadStalls(stream);
  }

  // The order matters: aborting first answers a read that is still pending, the seek then moves
  // the read position, and only after that may the stream deliver data again.
  void SeekStream(ChunkDemuxerStream* stream, base::TimeDelta seek_time) {
    stream->AbortReads();
    stream->Seek(seek_time);
    stream->StartReturningData();
  }

  // Lives in the fixture because FrameProcessor befriends this class, and C++ friendship does not
  // extend to the test classes derived from it.
  bool in_coded_frame_group() {
    return frame_processor_->coded_frame_group_last_dts_ != kNoDecodeTimestamp();
  }

  // The processor and the stream must get the same config: the processor works out frame edges
  // from the sample rate, here one sample per millisecond, and the stream decides by the codec
  // whether frames can be trimmed. The codec is read now, so audio_codec_ must be set before the
  // tracks are added.
  std::unique_ptr<ChunkDemuxerStream> CreateAudioStream(const MediaTrack::Id& id) {
    AudioDecoderConfig decoder_config(audio_codec_, kSampleFormatPlanarF32,
                                      CHANNEL_LAYOUT_STEREO, 1000, EmptyExtraData(),
                                      Unencrypted());
    frame_processor_->OnPossibleAudioConfigUpdate(decoder_config);
    std::unique_ptr<ChunkDemuxerStream> stream(new ChunkDemuxerStream(DemuxerStream::AUDIO, id));
    // CHECK rather than ASSERT, as the function returns a value.
    CHECK(stream->UpdateAudioConfig(decoder_config, new MediaLog()));
    return stream;
  }

  // RunLoop needs a message loop on this thread to run the callbacks of reads.
  base::MessageLoop message_loop_;
  StrictMock<FrameProcessorTestCallbackHelper> callbacks_;

  std::unique_ptr<FrameProcessor> frame_processor_;
  base::TimeDelta append_window_start_;
  base::TimeDelta append_window_end_;
  // Both input and output of ProcessFrames(): sequence mode rewrites it, and tests compare it
  // afterwards.
  base::TimeDelta timestamp_offset_;
  base::TimeDelta frame_duration_;
  // Much shorter than the usual 10 ms frame, so an estimated frame leaves a gap before the next
  // one: "20KE" claims to end at 22 when the next frame may only start at 30.
  const base::TimeDelta kEstimatedDuration = Milliseconds(2);
  base::TimeDelta longest_possible_duration_ = kNoTimestamp;
  // Vorbis streams are trimmed at the window edges, Opus ones are not.
  AudioCodec audio_codec_ = kCodecVorbis;
  std::unique_ptr<ChunkDemuxerStream> audio_;
  std::unique_ptr<ChunkDemuxerStream> video_;
  const TrackId audio_id_ = 1;
  const TrackId video_id_ = 2;

  // The outcome of the latest read, written by StoreStatusAndBuffer(). Status and buffer mean
  // something only once read_callback_called_ is true.
  DemuxerStream::Status last_read_status_ = DemuxerStream::kOk;
  scoped_refptr<DecoderBuffer> last_read_buffer_;
  bool read_callback_called_ = false;

 private:
  void StoreStatusAndBuffer(DemuxerStream::Status status,
                            const scoped_refptr<DecoderBuffer>& buffer) {
    // An aborted read comes without a buffer, so its time must not be logged.
    if (status == DemuxerStream::kOk && buffer) {
      DVLOG(3) << __func__ << "status: " << status << " ts: " << buffer->timestamp().InSecondsF();
    } else {
      DVLOG(3) << __func__ << "status: " << status << " ts: n/a";
    }
    read_callback_called_ = true;
    last_read_status_ = status;
    last_read_buffer_ = buffer;
  }

  void CreateAndConfigureStream(DemuxerStream::Type type) {
    switch (type) {
      case DemuxerStream::AUDIO:
        // Adding the same track twice without ResetFrameProcessor() in between is a mistake in the
        // test.
        ASSERT_FALSE(audio_);
        audio_ = CreateAudioStream("1");
        break;
      case DemuxerStream::VIDEO:
        ASSERT_FALSE(video_);
        video_.reset(new ChunkDemuxerStream(DemuxerStream::VIDEO, "2"));
        ASSERT_TRUE(video_->UpdateVideoConfig(TestVideoConfig::Normal(), new MediaLog()));
        break;
      // These types are listed instead of a default case, so the compiler can warn when a new
      // stream type is not handled.
      case DemuxerStream::UNKNOWN:
      case DemuxerStream::TEXT:
        FAIL() << "Unsupported test stream type";
    }
  }

  DISALLOW_COPY_AND_ASSIGN(FrameProcessorTest);
};

// A buffer of type VIDEO filed under the audio track's id must fail the append, before a coded
// frame group starts. The offset and the stream stay as they were, and the strict mock would catch
// a duration report.
TEST_F(FrameProcessorTest, WrongTypeInAppendedBuffer) {
  AddTestTracks(kHasAudioFlag);
  EXPECT_FALSE(in_coded_frame_group());

  StreamParser::BufferQueueMap buffer_queue_map;
  buffer_queue_map.insert(
      std::make_pair(audio_id_, StringToBufferQueue("0K", audio_id_, DemuxerStream::VIDEO)));
  ASSERT_FALSE(frame_processor_->ProcessFrames(buffer_queue_map, append_window_start_,
                                               append_window_end_, &timestamp_offset_));
  EXPECT_FALSE(in_coded_frame_group());
  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ }");
  CheckReadStalls(audio_.get());
}

// Going back in time inside one queue fails the whole batch: even the valid frame at 10 is not
// buffered. The same step back between two calls is allowed and counts as a discontinuity, as
// AudioOnly_NonSequentialProcessFrames shows.
TEST_F(FrameProcessorTest, NonMonotonicallyIncreasingTimestampInOneCall) {
  AddTestTracks(kHasAudioFlag);

  StreamParser::BufferQueueMap buffer_queue_map;
  buffer_queue_map.insert(
      std::make_pair(audio_id_, StringToBufferQueue("10K 0K", audio_id_, DemuxerStream::AUDIO)));
  ASSERT_FALSE(frame_processor_->ProcessFrames(buffer_queue_map, append_window_start_,
                                               append_window_end_, &timestamp_offset_));
  EXPECT_FALSE(in_coded_frame_group());
  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ }");
  CheckReadStalls(audio_.get());
}

TEST_P(FrameProcessorTest, AudioOnly_SingleFrame) {
  // Expected calls must come in the order in which they are declared, which matters in tests with
  // several batches.
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  if (GetParam())
    frame_processor_->SetSequenceMode(true);

  // An EXPECT_CALL without a count means exactly one report. It gives the end of the frame: 0 + 10
  // = 10.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(10)));
  ProcessFrames("0K", "");
  EXPECT_TRUE(in_coded_frame_group());
  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,10) }");
  CheckReadsThenReadStalls(audio_.get(), "0");
}

TEST_P(FrameProcessorTest, VideoOnly_SingleFrame) {
  InSequence s;
  AddTestTracks(kHasVideoFlag);
  if (GetParam())
    frame_processor_->SetSequenceMode(true);

  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(10)));
  ProcessFrames("", "0K");
  EXPECT_TRUE(in_coded_frame_group());
  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  CheckExpectedRangesByTimestamp(video_.get(), "{ [0,10) }");
  CheckReadsThenReadStalls(video_.get(), "0");
}

TEST_P(FrameProcessorTest, AudioOnly_TwoFrames) {
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  if (GetParam())
    frame_processor_->SetSequenceMode(true);

  // Two frames but a single report: the duration is reported once for the batch, with the end of
  // the last frame, 10 + 10 = 20.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(20)));
  ProcessFrames("0K 10K", "");
  EXPECT_TRUE(in_coded_frame_group());
  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,20) }");
  CheckReadsThenReadStalls(audio_.get(), "0 10");
}

TEST_P(FrameProcessorTest, AudioOnly_SetOffsetThenSingleFrame) {
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  if (GetParam())
    frame_processor_->SetSequenceMode(true);

  const base::TimeDelta fifty_ms = Milliseconds(50);
  SetTimestampOffset(fifty_ms);
  // Both modes agree here because the frame starts at 0: its place is 0 + 50 in segments mode and
  // the group start of 50 in sequence mode. It ends at 60.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(60)));
  ProcessFrames("0K", "");
  EXPECT_TRUE(in_coded_frame_group());
  EXPECT_EQ(fifty_ms, timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [50,60) }");
  CheckReadsThenReadStalls(audio_.get(), "50:0");
}

TEST_P(FrameProcessorTest, AudioOnly_SetOffsetThenFrameTimestampBelowOffset) {
  // Sequence mode places the frame at the offset; segments mode shifts it
  // by the offset.
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  bool using_sequence_mode = GetParam();
  if (using_sequence_mode)
    frame_processor_->SetSequenceMode(true);

  SetTimestampOffset(Milliseconds(50));
  // Sequence mode puts the frame at 50, so it ends at 60; segments mode puts it at 20 + 50 = 70,
  // so it ends at 80.
  EXPECT_CALL(callbacks_,
              PossibleDurationIncrease(Milliseconds(using_sequence_mode ? 60 : 80)));
  ProcessFrames("20K", "");
  EXPECT_TRUE(in_coded_frame_group());

  if (using_sequence_mode) {
    // The offset is worked out again as group start minus frame time, 50 - 20 = 30, and overwrites
    // the 50 that was set.
    EXPECT_EQ(Milliseconds(30), timestamp_offset_);
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [50,60) }");
    CheckReadsThenReadStalls(audio_.get(), "50:20");
  } else {
    EXPECT_EQ(Milliseconds(50), timestamp_offset_);
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [70,80) }");
    CheckReadsThenReadStalls(audio_.get(), "70:20");
  }
}

TEST_P(FrameProcessorTest, AudioOnly_SequentialProcessFrames) {
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  if (GetParam())
    frame_processor_->SetSequenceMode(true);

  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(20)));
  ProcessFrames("0K 10K", "");
  EXPECT_TRUE(in_coded_frame_group());
  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,20) }");

  // The frame at 20 follows the one at 10 without a gap, so it is no discontinuity and sequence
  // mode leaves the offset at 0.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(40)));
  ProcessFrames("20K 30K", "");
  EXPECT_TRUE(in_coded_frame_group());
  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,40) }");

  CheckReadsThenReadStalls(audio_.get(), "0 10 20 30");
}

TEST_P(FrameProcessorTest, AudioOnly_NonSequentialProcessFrames) {
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  bool using_sequence_mode = GetParam();
  if (using_sequence_mode)
    frame_processor_->SetSequenceMode(true);

  // With no offset set, sequence mode still moves the first frame, from 20 to 0, which makes the
  // offset -20 and the end 20.
  EXPECT_CALL(callbacks_,
              PossibleDurationIncrease(Milliseconds(using_sequence_mode ? 20 : 40)));
  ProcessFrames("20K 30K", "");
  EXPECT_TRUE(in_coded_frame_group());

  if (using_sequence_mode) {
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,20) }");
    EXPECT_EQ(Milliseconds(-20), timestamp_offset_);
  } else {
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [20,40) }");
    EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  }

  // The step back from 30 to 0 is a discontinuity. Sequence mode carries on at the group end of
  // 20, so the offset becomes 20 and the end 40. Segments mode starts a new group at 0 that ends
  // at 20, and this is reported although the earlier batch reached 40.
  EXPECT_CALL(callbacks_,
              PossibleDurationIncrease(Milliseconds(using_sequence_mode ? 40 : 20)));
  ProcessFrames("0K 10K", "");
  EXPECT_TRUE(in_coded_frame_group());
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,40) }");

  if (using_sequence_mode) {
    EXPECT_EQ(Milliseconds(20), timestamp_offset_);
    CheckReadsThenReadStalls(audio_.get(), "0:20 10:30 20:0 30:10");
  } else {
    EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
    // The group appended at 0 starts before the read position: seek back.
    SeekStream(audio_.get(), base::TimeDelta());
    CheckReadsThenReadStalls(audio_.get(), "0 10 20 30");
  }
}

TEST_P(FrameProcessorTest, AudioVideo_SequentialProcessFrames) {
  InSequence s;
  AddTestTracks(kHasAudioFlag | kHasVideoFlag);
  if (GetParam())
    frame_processor_->SetSequenceMode(true);

  // The report is the furthest end over both tracks: audio ends at 20, video at 30.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(30)));
  ProcessFrames("0K 10K", "0K 10 20");
  EXPECT_TRUE(in_coded_frame_group());
  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,20) }");
  CheckExpectedRangesByTimestamp(video_.get(), "{ [0,30) }");

  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(50)));
  // The video frame at 30 is no key frame. It is kept because it continues the group, so the track
  // is not waiting for a random access point.
  ProcessFrames("20K 30K 40K", "30");
  EXPECT_TRUE(in_coded_frame_group());
  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,50) }");
  CheckExpectedRangesByTimestamp(video_.get(), "{ [0,40) }");

  CheckReadsThenReadStalls(audio_.get(), "0 10 20 30 40");
  CheckReadsThenReadStalls(video_.get(), "0 10 20 30");
}

TEST_P(FrameProcessorTest, AudioVideo_Discontinuity) {
  // The video jump from 10 to 40 ms is a discontinuity: the non-key frame
  // at 40 is dropped while the track waits for a key frame.
  InSequence s;
  AddTestTracks(kHasAudioFlag | kHasVideoFlag);
  bool using_sequence_mode = GetParam();
  if (using_sequence_mode) {
    frame_processor_->SetSequenceMode(true);
    // Audio at 40 is placed first and moves the group end to 50. The video frame at 40 is then a
    // discontinuity: it would go to 50, which makes the offset 10, and it is dropped. The frames
    // written as 50 land at 60 and end at 70. The audio step from 10 to 30 is exactly twice the
    // frame duration and still counts as continuous.
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(70)));
  } else {
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(60)));
  }

  ProcessFrames("0K 10K 30K 40K 50K", "0K 10 40 50K");
  EXPECT_TRUE(in_coded_frame_group());

  if (using_sequence_mode) {
    EXPECT_EQ(Milliseconds(10), timestamp_offset_);
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,70) }");
    CheckExpectedRangesByTimestamp(video_.get(), "{ [0,70) }");
    CheckReadsThenReadStalls(audio_.get(), "0 10 30 40 60:50");
    CheckReadsThenReadStalls(video_.get(), "0 10 60:50");
  } else {
    EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,60) }");
    CheckExpectedRangesByTimestamp(video_.get(), "{ [0,20) [50,60) }");
    CheckReadsThenReadStalls(audio_.get(), "0 10 30 40 50");
    CheckReadsThenReadStalls(video_.get(), "0 10");
    // In segments mode the key frame at 50 opens a range of its own, which reads do not reach
    // across the gap.
    SeekStream(video_.get(), Milliseconds(50));
    CheckReadsThenReadStalls(video_.get(), "50");
  }
}

TEST_P(FrameProcessorTest, AudioVideo_Discontinuity_TimestampOffset) {
  InSequence s;
  AddTestTracks(kHasAudioFlag | kHasVideoFlag);
  bool using_sequence_mode = GetParam();
  frame_processor_->SetSequenceMode(using_sequence_mode);

  // Start a coded frame group at 100 ms.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(140)));
  SetTimestampOffset(Milliseconds(100));
  ProcessFrames("0K 10K 20K", "10K 20K 30K");
  EXPECT_EQ(Milliseconds(100), timestamp_offset_);
  EXPECT_TRUE(in_coded_frame_group());
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [100,130) }");
  // The first video frame is at 110, yet the range starts at 100: a track's range begins where the
  // coded frame group does, not at the track's own first frame.
  CheckExpectedRangesByTimestamp(video_.get(), "{ [100,140) }");

  // A jump forward: a new range only in segments mode.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(240)));
  SetTimestampOffset(Milliseconds(200));
  ProcessFrames("0K 10K 20K", "10K 20K 30K");
  EXPECT_EQ(Milliseconds(200), timestamp_offset_);
  EXPECT_TRUE(in_coded_frame_group());
  if (using_sequence_mode) {
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [100,230) }");
    CheckExpectedRangesByTimestamp(video_.get(), "{ [100,240) }");
  } else {
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [100,130) [200,230) }");
    CheckExpectedRangesByTimestamp(video_.get(), "{ [100,140) [200,240) }");
  }

  // A jump backward.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(95)));
  SetTimestampOffset(Milliseconds(55));
  ProcessFrames("0K 10K 20K", "10K 20K 30K");
  EXPECT_EQ(Milliseconds(55), timestamp_offset_);
  EXPECT_TRUE(in_coded_frame_group());
  if (using_sequence_mode) {
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [55,230) }");
    CheckExpectedRangesByTimestamp(video_.get(), "{ [55,240) }");
  } else {
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [55,85) [100,130) [200,230) }");
    CheckExpectedRangesByTimestamp(video_.get(), "{ [55,95) [100,140) [200,240) }");
  }

  // The ranges start at 55 now, so the read position has to be moved there from 0.
  SeekStream(audio_.get(), Milliseconds(55));
  SeekStream(video_.get(), Milliseconds(55));
  if (using_sequence_mode) {
    // One joined range lets reads run through the three groups without another seek; segments mode
    // below needs a seek for each range.
    CheckReadsThenReadStalls(audio_.get(), "55:0 65:10 75:20 100:0 110:10 120:20 200:0 210:10 220:20");
    CheckReadsThenReadStalls(video_.get(),
                             "65:10 75:20 85:30 110:10 120:20 130:30 210:10 220:20 230:30");
  } else {
    CheckReadsThenReadStalls(audio_.get(), "55:0 65:10 75:20");
    CheckReadsThenReadStalls(video_.get(), "65:10 75:20 85:30");
    SeekStream(audio_.get(), Milliseconds(100));
    SeekStream(video_.get(), Milliseconds(100));
    CheckReadsThenReadStalls(audio_.get(), "100:0 110:10 120:20");
    CheckReadsThenReadStalls(video_.get(), "110:10 120:20 130:30");
    SeekStream(audio_.get(), Milliseconds(200));
    SeekStream(video_.get(), Milliseconds(200));
    CheckReadsThenReadStalls(audio_.get(), "200:0 210:10 220:20");
    CheckReadsThenReadStalls(video_.get(), "210:10 220:20 230:30");
  }
}

TEST_P(FrameProcessorTest, AppendWindowFilterOfNegativeBufferTimestampsWithPrerollDiscard) {
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  if (GetParam())
    frame_processor_->SetSequenceMode(true);

  SetTimestampOffset(Milliseconds(-20));
  // The offset moves the frames to -20, -10 and 0. The first two end before or at the window start
  // of 0, and the second replaces the first as preroll candidate. It ends exactly where the frame
  // at 0 starts, so it primes that one.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(10)));
  ProcessFrames("0K 10K 20K", "");
  EXPECT_TRUE(in_coded_frame_group());
  EXPECT_EQ(Milliseconds(-20), timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,10) }");
  CheckReadsThenReadStalls(audio_.get(), "0:10P 0:20");
}

TEST_P(FrameProcessorTest, AppendWindowFilterWithInexactPreroll) {
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  if (GetParam())
    frame_processor_->SetSequenceMode(true);
  SetTimestampOffset(Milliseconds(-10));
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(20)));
  // The frames land at -10, -0.25 and 10. The first ends at 0, overlapping the second by 0.25 ms,
  // less than one sample, so it still serves as preroll. The second straddles the window start and
  // is trimmed to 0.
  ProcessFrames("0K 9.75K 20K", "");
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,20) }");
  CheckReadsThenReadStalls(audio_.get(), "0P 0:9.75 10:20");
}

TEST_P(FrameProcessorTest, AppendWindowFilterWithInexactPreroll_2) {
  // The preroll ends 0.25 ms, less than one sample, before the kept frame.
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  if (GetParam())
    frame_processor_->SetSequenceMode(true);
  SetTimestampOffset(Milliseconds(-10));
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(20)));
  ProcessFrames("0K 10.25K 20K", "");
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,20) }");
  // The kept frame lies at 0.25 ms and prints as 0, together with its preroll.
  CheckReadsThenReadStalls(audio_.get(), "0P 0:10.25 10:20");
}

TEST_P(FrameProcessorTest, AllowNegativeFramePTSAndDTSBeforeOffsetAdjustment) {
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  bool using_sequence_mode = GetParam();
  if (using_sequence_mode) {
    frame_processor_->SetSequenceMode(true);
    // Sequence mode moves -5 to 0, so nothing is trimmed and the last frame ends at 15 + 5 + 10 =
    // 30. In segments mode the first frame covers -5 to 5, is trimmed to start at 0, and the last
    // one ends at 25.
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(30)));
  } else {
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(25)));
  }

  ProcessFrames("-5K 5K 15K", "");

  if (using_sequence_mode) {
    EXPECT_EQ(Milliseconds(5), timestamp_offset_);
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,30) }");
    CheckReadsThenReadStalls(audio_.get(), "0:-5 10:5 20:15");
  } else {
    EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,25) }");
    CheckReadsThenReadStalls(audio_.get(), "0:-5 5 15");
  }
}

TEST_P(FrameProcessorTest, PartialAppendWindowFilterNoDiscontinuity) {
  // The gap a front trim leaves is no discontinuity for the next frame.
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  if (GetParam())
    frame_processor_->SetSequenceMode(true);
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(29)));

  // The frame at 0 keeps only 7 to 10. The next one, at 19, starts 12 ms after the trimmed start,
  // more than twice the 3 ms that are left, so the discontinuity test must not go by the trimmed
  // duration.
  append_window_start_ = Milliseconds(7);
  ProcessFrames("0K 19K", "");

  // In sequence mode a discontinuity would have moved the frame at 19 to the group end of 10 and
  // changed the offset.
  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [7,29) }");
  CheckReadsThenReadStalls(audio_.get(), "7:0 19");
}

// An estimated duration, as of a WebM Cluster's last audio block that cannot
// be read for one, may fall short of the next frame: a gap after it is a
// discontinuity only where no frame of its codec could fill it, or, when the
// codec sets no bound, beyond twice the longest duration the track has shown.
TEST_P(FrameProcessorTest, GapAfterEstimatedDuration) {
  // Without a bound the limit is twice the longest duration shown, 2 x 10 = 20 ms, counted from
  // the estimated frame at 20: a next frame at 40 passes, one at 41 does not. With a bound of 40
  // ms, 60 passes and 61 does not. The last video frame is not a key frame, so it vanishes when
  // the group has ended, and its range shows the outcome.
  const struct {
    const char* audio;
    int longest_possible_ms;  // 0: none.
    const char* video;
    bool discontinuity;
    const char* video_ranges;
  } kCases[] = {
      {"0K 10K 20KE 30K", 0, "0K 10 20 30 45", false, "{ [0,55) }"},
      {"0K 10K 20KE 40K", 0, "0K 10 20 30 45", false, "{ [0,55) }"},
      {"0K 10K 20KE 41K", 0, "0K 10 20 30 45", true, "{ [0,40) }"},
      {"0K 10K 20KE 60K", 40, "0K 10 20 30 45 65", false, "{ [0,75) }"},
      {"0K 10K 20KE 61K", 40, "0K 10 20 30 45 65", true, "{ [0,55) }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.audio) + " bound " + std::to_string(c.longest_possible_ms));
    ResetFrameProcessor();
    AddTestTracks(kHasAudioFlag | kHasVideoFlag);
    frame_processor_->SetSequenceMode(GetParam());
    longest_possible_duration_ =
        c.longest_possible_ms ? Milliseconds(c.longest_possible_ms) : kNoTimestamp;
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(testing::_));
    ProcessFrames(c.audio, c.video);
    // The video frame after a discontinuity waits for a key frame.
    CheckExpectedRangesByTimestamp(video_.get(), c.video_ranges);
    // Checks the expectation inside its own case, so that a missing report is blamed on the right
    // row and does not mix with the next one.
    testing::Mock::VerifyAndClearExpectations(&callbacks_);
  }
}

// Bounds and gaps at the extremes a file can give (a Vorbis long block at
// 1 Hz, a gap of an hour, a window ending an hour into a frame) end a group
// only beyond the bound, and trim or drop nothing the next frame does not.
TEST_P(FrameProcessorTest, EstimatedFramesAtExtremeBoundsAndGaps) {
  // The gap is 3599990 ms. A bound of 8192000 ms covers it, so the frame at 10 lasts until the
  // next one, and a window end at 1800000 cuts it there. A bound of 120 ms, or none with a limit
  // of 20 ms, makes it a discontinuity: the frame ends at its estimate, 12, and sequence mode puts
  // the next one there, to end at 22.
  const struct {
    const char* audio;
    int64_t longest_possible_ms;  // 0: none.
    int64_t window_end_ms;        // 0: none.
    const char* ranges;
    const char* ranges_in_sequence;  // A discontinuity closes the gap.
  } kCases[] = {
      {"0K 10KE 3600000K", 8192000, 0, "{ [0,3600010) }", "{ [0,3600010) }"},
      {"0K 10KE 3600000K", 120, 0, "{ [0,12) [3600000,3600010) }", "{ [0,22) }"},
      {"0K 10KE 3600000K", 8192000, 1800000, "{ [0,1800000) }", "{ [0,1800000) }"},
      {"0K 10KE 3600000K", 0, 0, "{ [0,12) [3600000,3600010) }", "{ [0,22) }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.audio) + " bound " + std::to_string(c.longest_possible_ms) +
                 " window end " + std::to_string(c.window_end_ms));
    ResetFrameProcessor();
    AddTestTracks(kHasAudioFlag);
    frame_processor_->SetSequenceMode(GetParam());
    longest_possible_duration_ = c.longest_possible_ms
                                     ? base::TimeDelta::FromMilliseconds(c.longest_possible_ms)
                                     : kNoTimestamp;
    append_window_end_ = c.window_end_ms ? base::TimeDelta::FromMilliseconds(c.window_end_ms)
                                         : kInfiniteDuration;
    // The number of reports varies with the case and is not what this test is about.
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(testing::_)).Times(testing::AnyNumber());
    ProcessFrames(c.audio, "");
    CheckExpectedRangesByTimestamp(audio_.get(), GetParam() ? c.ranges_in_sequence : c.ranges);
    testing::Mock::VerifyAndClearExpectations(&callbacks_);
  }
  append_window_end_ = kInfiniteDuration;
}

// An estimated duration trims nothing at the window end: the next frame,
// though outside the window, tells where the frame ends, and it is trimmed
// there, whether its estimate ended inside the window or not. A next frame
// inside the window trims nothing either.
TEST_P(FrameProcessorTest, EstimatedFrameTrimmedAtWindowEndByNextFrame) {
  // With the window end at 25 and a next frame at 30, the frame at 20 really lasts 10 ms: 5 are
  // kept and 5 discarded. With the end at 21 its estimate, 22, already passes the window, yet the
  // split of 1 and 9 comes from the next frame. A next frame at 21 shows a real length of 1 ms and
  // leaves nothing to discard.
  const struct {
    int window_end_ms;
    const char* next;
    const char* ranges;
    int duration_ms;
    int discard_back_ms;
  } kCases[] = {
      {25, "30K", "{ [0,25) }", 5, 5},
      {21, "30K", "{ [0,21) }", 1, 9},
      {25, "21K", "{ [0,25) }", 1, 0},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("window end " + std::to_string(c.window_end_ms) + ", next " + c.next);
    ResetFrameProcessor();
    AddTestTracks(kHasAudioFlag);
    frame_processor_->SetSequenceMode(GetParam());
    append_window_end_ = Milliseconds(c.window_end_ms);
    // One report for each of the two ProcessFrames() calls.
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(testing::_)).Times(2);
    ProcessFrames("0K 10K 20KE", "");
    // The next frame comes in a batch of its own, so the correction must work on a frame that an
    // earlier call has already processed.
    ProcessFrames(c.next, "");
    CheckExpectedRangesByTimestamp(audio_.get(), c.ranges);
    // Skips the frames at 0 and 10 to get the estimated one.
    const scoped_refptr<DecoderBuffer> estimated = ReadBuffer(audio_.get(), 2);
    ASSERT_TRUE(estimated);
    EXPECT_EQ(Milliseconds(20), estimated->timestamp());
    EXPECT_EQ(Milliseconds(c.duration_ms), estimated->duration());
    EXPECT_EQ(DecoderBuffer::DiscardPadding(base::TimeDelta(), Milliseconds(c.discard_back_ms)),
              estimated->discard_padding());
    testing::Mock::VerifyAndClearExpectations(&callbacks_);
  }
}

// Where frames are not trimmed, a frame starting inside the window is not
// dropped by its estimated end either: the next frame tells whether it ends
// inside the window, or is discarded whole, as if dropped.
TEST_P(FrameProcessorTest, EstimatedUntrimmableFrameKeptOrDiscardedByNextFrame) {
  // With a next frame at 30 the frame at 20 would run past the window end of 25, so it is
  // discarded whole. A next frame at 21 makes it end exactly at the window end, which is still
  // inside.
  const struct {
    int window_end_ms;
    const char* next;
    bool discarded;
  } kCases[] = {
      {25, "30K", true},
      {21, "21K", false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE("window end " + std::to_string(c.window_end_ms) + ", next " + c.next);
    ResetFrameProcessor();
    // Must come before AddTestTracks(), which reads the codec when it creates the stream.
    audio_codec_ = kCodecOpus;
    AddTestTracks(kHasAudioFlag);
    ASSERT_FALSE(audio_->supports_partial_append_window_trimming());
    frame_processor_->SetSequenceMode(GetParam());
    append_window_end_ = Milliseconds(c.window_end_ms);
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(testing::_)).Times(2);
    ProcessFrames("0K 10K 20KE", "");
    ProcessFrames(c.next, "");
    const scoped_refptr<DecoderBuffer> estimated = ReadBuffer(audio_.get(), 2);
    ASSERT_TRUE(estimated);
    EXPECT_EQ(Milliseconds(20), estimated->timestamp());
    // The buffer is still delivered at 20; only its infinite front padding shows that its output
    // is thrown away.
    EXPECT_EQ(c.discarded, estimated->discard_padding().first == kInfiniteDuration);
    testing::Mock::VerifyAndClearExpectations(&callbacks_);
  }
}

// A frame kept across the window start by its estimate that the next frame
// shows to end before the window is that frame's preroll, as it would have
// been with its real duration.
TEST_P(FrameProcessorTest, EstimatedFrameEndingBeforeWindowPrimesNextFrame) {
  // At the next frame, or inside it, which is trimmed then.
  for (const int window_start_us : {11000, 11500}) {
    SCOPED_TRACE("window start " + std::to_string(window_start_us));
    ResetFrameProcessor();
    AddTestTracks(kHasAudioFlag);
    frame_processor_->SetSequenceMode(GetParam());
    append_window_start_ = base::TimeDelta::FromMicroseconds(window_start_us);
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(testing::_)).Times(2);
    ProcessFrames("0K 10KE", "");
    ProcessFrames("11K", "");
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [11,21) }");
    // With the window start at 11.5 the frame written as 11 is trimmed to 11.5. That is cut to 11
    // in print and equals the notation time, so both cases read the same.
    CheckReadsThenReadStalls(audio_.get(), "11:10P 11");
    testing::Mock::VerifyAndClearExpectations(&callbacks_);
  }
}

// An estimated preroll candidate lasts until the frame after it when that
// one follows as closely as the discontinuity test allows; when it so turns
// out to reach into the window, it is trimmed and kept, the candidate before
// it priming it.
TEST_P(FrameProcessorTest, EstimatedPrerollLastsUntilNextFrame) {
  // The candidate at 20 has an estimated end of 22. A next frame at 30 makes it end at 30, just at
  // the window start, so it primes. One at 40 is exactly twice 10 ms away, so the candidate
  // reaches into the window, is kept from 30 and is primed by the frame at 10. One at 41 is too
  // far away, and the candidate is not used. With the window start at 25, a next frame at 30 is
  // enough to keep it.
  const struct {
    const char* audio;
    int window_start_ms;
    bool preroll;
    const char* ranges;
  } kCases[] = {
      {"0K 10K 20KE 30K", 30, true, "{ [30,40) }"},
      {"0K 10K 20KE 40K", 30, true, "{ [30,50) }"},
      {"0K 10K 20KE 41K", 30, false, "{ [41,51) }"},
      {"0K 10K 20KE 30K", 25, true, "{ [25,40) }"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(std::string(c.audio) + " from " + std::to_string(c.window_start_ms));
    ResetFrameProcessor();
    AddTestTracks(kHasAudioFlag);
    frame_processor_->SetSequenceMode(GetParam());
    append_window_start_ = Milliseconds(c.window_start_ms);
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(testing::_));
    ProcessFrames(c.audio, "");
    CheckExpectedRangesByTimestamp(audio_.get(), c.ranges);
    // The preroll comes first, at the frame's time.
    EXPECT_EQ(c.preroll, ReadIsPreroll(audio_.get()));
    testing::Mock::VerifyAndClearExpectations(&callbacks_);
  }
}

// Kept late behind a video frame kept since, an estimated candidate goes
// back in decode time; with no audio frame in the coded frame group yet, the
// audio stream starts its part of the group with it, as it would have had
// the candidate come with its real duration. The video range stays.
TEST_P(FrameProcessorTest, EstimatedPrerollBehindKeptVideoFrameStartsAudioOfGroup) {
  AddTestTracks(kHasAudioFlag | kHasVideoFlag);
  frame_processor_->SetSequenceMode(GetParam());
  append_window_start_ = Milliseconds(25);
  // The last video frame ends at 40 + 10 = 50.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(50)));
  // Video at 27 is kept before audio at 30 reveals that the candidate at 20 lasted until 30.
  // Trimmed to the window start, the candidate begins at 25, which is earlier than a frame already
  // processed.
  ProcessFrames("0K 10K 20KE 30K", "0K 10 20 27K 30 40");
  CheckExpectedRangesByTimestamp(video_.get(), "{ [27,50) }");
  CheckReadsThenReadStalls(video_.get(), "27 30 40");
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [25,40) }");
  // The frame before it primes it.
  EXPECT_TRUE(ReadIsPreroll(audio_.get()));
}

// With an audio frame of the group kept already, the candidate kept late
// would go back behind it: it primes the next audio frame instead.
TEST_P(FrameProcessorTest, EstimatedPrerollBehindKeptFramesOfBothTracksStaysPreroll) {
  AddTestTracks(kHasAudioFlag | kHasVideoFlag);
  frame_processor_->SetSequenceMode(GetParam());
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(10)));
  ProcessFrames("0K", "0K");
  append_window_start_ = Milliseconds(15);
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(30)));
  // The candidate at 10 turns out to last until 20 and would be kept from 15, but video at 17 has
  // been processed by then and audio at 0 belongs to the same group. The window start changes
  // between the calls so that the group already holds both tracks.
  ProcessFrames("10KE 20K", "10 17K");
  CheckExpectedRangesByTimestamp(video_.get(), "{ [0,27) }");
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,30) }");
  CheckReadsThenReadStalls(audio_.get(), "0 20:10P 20");
}

TEST_P(FrameProcessorTest, PartialAppendWindowFilterNoDiscontinuity_DtsAfterPts) {
  // Decode time moves with a front trim, so a DTS after the PTS does not
  // turn into a discontinuity.
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  bool using_sequence_mode = GetParam();
  if (using_sequence_mode) {
    frame_processor_->SetSequenceMode(true);
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(20)));
  } else {
    EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(13)));
  }

  // Sequence mode adds 7: the PTS become 0 and 10, the DTS 17 and 27. Segments mode trims the
  // first frame from -7 to 0 and moves its DTS by the same 7 ms, from 10 to 17; the second keeps
  // PTS 3 and DTS 20.
  ProcessFrames("-7|10K 3|20K", "");

  if (using_sequence_mode) {
    EXPECT_EQ(Milliseconds(7), timestamp_offset_);
    // The ranges follow decode time, so they run from 17 to 27 + 10 = 37, while the reported
    // duration follows presentation time and is 20.
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [17,37) }");
    CheckReadsThenReadStalls(audio_.get(), "0:-7 10:3");
  } else {
    EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [17,30) }");
    CheckReadsThenReadStalls(audio_.get(), "0:-7 3");
  }
}

TEST_P(FrameProcessorTest, PartialAppendWindowFilterNoNewMediaSegment) {
  // A front-trimmed audio frame in a later batch stays in the video's
  // coded frame group.
  InSequence s;
  AddTestTracks(kHasAudioFlag | kHasVideoFlag);
  frame_processor_->SetSequenceMode(GetParam());
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(10)));
  ProcessFrames("", "0K");
  // The audio frame covers -5 to 5 and is trimmed to end at 5, so the group end stays at the
  // video's 10 and is reported again.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(10)));
  ProcessFrames("-5K", "");
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(20)));
  // No key frame, so it is buffered only if the audio batch did not start a new group.
  ProcessFrames("", "10");

  EXPECT_EQ(base::TimeDelta(), timestamp_offset_);
  EXPECT_TRUE(in_coded_frame_group());
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,5) }");
  CheckExpectedRangesByTimestamp(video_.get(), "{ [0,20) }");
  CheckReadsThenReadStalls(audio_.get(), "0:-5");
  CheckReadsThenReadStalls(video_.get(), "0 10");
}

TEST_F(FrameProcessorTest, AudioOnly_SequenceModeContinuityAcrossReset) {
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  frame_processor_->SetSequenceMode(true);
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(10)));
  ProcessFrames("0K", "");
  // The group end of 10 survives the reset, so the frame at 100 is placed there and the offset
  // becomes 10 - 100 = -90.
  frame_processor_->Reset();
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(20)));
  ProcessFrames("100K", "");

  EXPECT_EQ(Milliseconds(-90), timestamp_offset_);
  EXPECT_TRUE(in_coded_frame_group());
  CheckExpectedRangesByTimestamp(audio_.get(), "{ [0,20) }");
  CheckReadsThenReadStalls(audio_.get(), "0 10:100");
}

TEST_P(FrameProcessorTest, PartialAppendWindowZeroDurationPreroll) {
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  bool using_sequence_mode = GetParam();
  frame_processor_->SetSequenceMode(using_sequence_mode);

  append_window_start_ = Milliseconds(5);

  // A zero-duration frame just before the window start becomes the preroll
  // of the next frame.
  EXPECT_FALSE(in_coded_frame_group());
  frame_duration_ = base::TimeDelta();
  // A report comes even though the frame is dropped: the group end has not moved from 0.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(base::TimeDelta()));
  ProcessFrames("4K", "");
  CheckExpectedRangesByTimestamp(audio_.get(), "{ }");
  // Nothing to read yet, so this only checks the stall and leaves a read pending.
  CheckReadsThenReadStalls(audio_.get(), "");
  EXPECT_FALSE(in_coded_frame_group());

  // Answers the stalled read with kAborted.
  SeekStream(audio_.get(), base::TimeDelta());

  frame_duration_ = Milliseconds(10);
  // In sequence mode the frame goes to 0 and covers 0 to 10, of which 5 to 10 is kept. In segments
  // mode it stays at 4 and covers 4 to 14, of which 5 to 14 is kept.
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(using_sequence_mode ? 10 : 14)));
  ProcessFrames("4K", "");
  EXPECT_TRUE(in_coded_frame_group());

  if (using_sequence_mode)
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [5,10) }");
  else
    CheckExpectedRangesByTimestamp(audio_.get(), "{ [5,14) }");

  CheckReadsThenReadStalls(audio_.get(), "5:4P 5:4");

  // The last read returned the primed frame itself, which still refers to its preroll buffer.
  StreamParserBuffer* last_read_parser_buffer =
      static_cast<StreamParserBuffer*>(last_read_buffer_.get());
  ASSERT_TRUE(last_read_parser_buffer->preroll_buffer());
  // The zero duration identifies the preroll as the frame from the first batch.
  ASSERT_EQ(base::TimeDelta(), last_read_parser_buffer->preroll_buffer()->duration());
}

TEST_P(FrameProcessorTest, PrerollCandidateNeverAttachesAcrossTracks) {
  // Two audio tracks: the candidate of one waits for a frame of its own
  // track instead of priming the other.
  InSequence s;
  AddTestTracks(kHasAudioFlag);
  frame_processor_->SetSequenceMode(GetParam());
  std::unique_ptr<ChunkDemuxerStream> second_audio = CreateAudioStream("3");
  const TrackId second_audio_id = 3;
  ASSERT_TRUE(frame_processor_->AddTrack(second_audio_id, second_audio.get()));
  SeekStream(second_audio.get(), base::TimeDelta());

  // The second track's frame at 0 ends at the window start of 10, exactly where the next frame of
  // either track begins. Timing alone would therefore let it prime both; only the track id rules
  // out the first track.
  append_window_start_ = Milliseconds(10);
  StreamParser::BufferQueueMap buffer_queue_map;
  buffer_queue_map[second_audio_id] =
      StringToBufferQueue("0K 10K", second_audio_id, DemuxerStream::AUDIO);
  buffer_queue_map[audio_id_] = StringToBufferQueue("10K", audio_id_, DemuxerStream::AUDIO);
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(20)));
  ASSERT_TRUE(frame_processor_->ProcessFrames(buffer_queue_map, append_window_start_,
                                              append_window_end_, &timestamp_offset_));

  CheckReadsThenReadStalls(audio_.get(), "10");
  CheckReadsThenReadStalls(second_audio.get(), "10:0P 10");
}

TEST_F(FrameProcessorTest, UpdateTrackIds) {
  AddTestTracks(kHasAudioFlag | kHasVideoFlag);

  // A change onto an id that stays registered is refused.
  EXPECT_FALSE(frame_processor_->UpdateTrackIds({{audio_id_, video_id_}}));
  // No track is registered under id 7. The refused changes must leave the ids as they were, or the
  // swap below would not find both tracks.
  EXPECT_FALSE(frame_processor_->UpdateTrackIds({{7, 8}}));

  // Swapped: the audio track buffer now answers to the video's old id.
  ASSERT_TRUE(frame_processor_->UpdateTrackIds({{audio_id_, video_id_}, {video_id_, audio_id_}}));
  StreamParser::BufferQueueMap buffer_queue_map;
  // Labelled with the new id but of type AUDIO: the append succeeds only if the audio track's
  // buffer has moved to that id together with its stream.
  buffer_queue_map[video_id_] = StringToBufferQueue("0K", video_id_, DemuxerStream::AUDIO);
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(10)));
  ASSERT_TRUE(frame_processor_->ProcessFrames(buffer_queue_map, append_window_start_,
                                              append_window_end_, &timestamp_offset_));
  CheckReadsThenReadStalls(audio_.get(), "0");
}

TEST_F(FrameProcessorTest, FrameEndingBeyondTimeRangeFailsAppend) {
  // No duration callback may see the saturated end.
  AddTestTracks(kHasAudioFlag);
  StreamParser::BufferQueueMap buffer_queue_map;
  buffer_queue_map[audio_id_] = StringToBufferQueue("0K", audio_id_, DemuxerStream::AUDIO);
  // Set by hand on the parsed buffer. The frame lasts 10 ms, so its end cannot be told apart from
  // kInfiniteDuration, a value the duration callback must not receive.
  buffer_queue_map[audio_id_].front()->set_timestamp(kInfiniteDuration - Milliseconds(5));
  EXPECT_FALSE(frame_processor_->ProcessFrames(buffer_queue_map, append_window_start_,
                                               append_window_end_, &timestamp_offset_));
}

TEST_F(FrameProcessorTest, NonKeyAudioFrameAtWindowStartIsDroppedWhole) {
  AddTestTracks(kHasAudioFlag);
  append_window_start_ = Milliseconds(5);
  EXPECT_CALL(callbacks_, PossibleDurationIncrease(Milliseconds(20)));
  // The frame at 0 straddles the window start of 5. A key frame would be trimmed there, but this
  // one is dropped and does not prime the next frame either, as the single read without a "P"
  // shows.
  ProcessFrames("0 10K", "");
  CheckReadsThenReadStalls(audio_.get(), "10");
}

TEST_F(FrameProcessorTest, NegativeDtsAfterOffsetFailsAppend) {
  AddTestTracks(kHasAudioFlag);
  StreamParser::BufferQueueMap buffer_queue_map;
  // The PTS of 0 lies inside the window, so no front trim moves the DTS of -5 up, and the negative
  // decode time fails the append.
  buffer_queue_map[audio_id_] = StringToBufferQueue("0|-5K", audio_id_, DemuxerStream::AUDIO);
  EXPECT_FALSE(frame_processor_->ProcessFrames(buffer_queue_map, append_window_start_,
                                               append_window_end_, &timestamp_offset_));
  CheckExpectedRangesByTimestamp(audio_.get(), "{ }");
}

// Stands outside the fixture because it has to see the log: the processor gets a strict
// MockMediaLog, so the expected message must appear and any other one fails the test.
TEST(FrameProcessorPrerollTest, PrerollTooFarFromNextFrameIsDroppedWithLog) {
  base::MessageLoop message_loop;
  scoped_refptr<StrictMock<MockMediaLog>> media_log(new StrictMock<MockMediaLog>());
  FrameProcessor frame_processor(base::Bind([](base::TimeDelta) {}), media_log);
  AudioDecoderConfig config(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 1000,
                            EmptyExtraData(), Unencrypted());
  // Sets the sample length to 1 ms, the measure for how far a preroll may end from the next frame.
  frame_processor.OnPossibleAudioConfigUpdate(config);
  ChunkDemuxerStream stream(DemuxerStream::AUDIO, "1");
  ASSERT_TRUE(stream.UpdateAudioConfig(config, media_log));
  ASSERT_TRUE(frame_processor.AddTrack(1, &stream));

  // The candidate ends one whole sample (1 ms) before the next frame.
  StreamParser::BufferQueueMap buffer_queue_map;
  // The first frame covers -10 to 0 and becomes the candidate; the second starts at 1. In
  // AppendWindowFilterWithInexactPreroll_2 a gap of 0.25 ms is still accepted.
  for (int ms : {-10, 1}) {
    const uint8_t data = 0;
    scoped_refptr<StreamParserBuffer> buffer =
        StreamParserBuffer::CopyFrom(&data, 1, true, DemuxerStream::AUDIO, 1);
    buffer->set_timestamp(Milliseconds(ms));
    buffer->set_duration(Milliseconds(10));
    buffer_queue_map[1].push_back(buffer);
  }
  EXPECT_CALL(*media_log,
              DoAddEventLogString(testing::HasSubstr(
                  "Partial append window trimming dropping unused audio preroll buffer with PTS "
                  "-10000us that ends too far (-1000us) from next buffer with PTS 1000us")));
  base::TimeDelta timestamp_offset;
  EXPECT_TRUE(frame_processor.ProcessFrames(buffer_queue_map, base::TimeDelta(),
                                            kInfiniteDuration, &timestamp_offset));
  // The map still holds references to the processed buffers, so the second frame can be examined
  // without reading the stream.
  EXPECT_FALSE(buffer_queue_map[1].back()->preroll_buffer());
}

// The parameter reaches the tests through GetParam(). Without one of these two lines the TEST_P
// tests would no longer run in that mode.
INSTANTIATE_TEST_SUITE_P(SequenceMode, FrameProcessorTest, testing::Values(true));
INSTANTIATE_TEST_SUITE_P(SegmentsMode, FrameProcessorTest, testing::Values(false));

}  // namespace media
