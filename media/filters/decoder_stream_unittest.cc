/*
 * Drives an AudioBufferStream with a mock demuxer stream, decoder and log, and checks the order in
 * which it reads, decodes, answers and re-initialises. The mocks are strict, so a call without a
 * matching expectation fails the test; that is how the absence of a read or decode is proved. The
 * fixture catches the decoder's output and decode callbacks, and a test plays the decoder by
 * running them when it chooses. Since the stream posts some of its work, the helpers run the
 * message loop until idle before anything is checked.
 */
#include "media/filters/decoder_stream.h"

#include <memory>
#include <utility>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/memory/scoped_vector.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/decoder_buffer.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_util.h"
#include "media/base/mock_filters.h"
#include "media/base/mock_media_log.h"
#include "media/base/test_helpers.h"

using ::testing::_;
using ::testing::DoAll;
using ::testing::HasSubstr;
using ::testing::InSequence;
using ::testing::Invoke;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

namespace {

const int kSampleRate = 44100;

// The size of 8 bytes is what the statistics add up: 8 after one decode, 16 after two.
scoped_refptr<DecoderBuffer> BufferAt(int ms) {
  scoped_refptr<DecoderBuffer> buffer = new DecoderBuffer(8);
  buffer->set_timestamp(base::TimeDelta::FromMilliseconds(ms));
  buffer->set_duration(base::TimeDelta::FromMilliseconds(10));
  return buffer;
}

}  // namespace

// The audio instance over strict mocks: what the renderer relies on.
class AudioBufferStreamTest : public testing::Test {
 protected:
  AudioBufferStreamTest()
      : media_log_(new StrictMock<MockMediaLog>()),
        demuxer_stream_(DemuxerStream::AUDIO),
        decoder_(new StrictMock<MockAudioDecoder>()),
        next_timestamp_ms_(0),
        reads_done_(0) {
    demuxer_stream_.set_audio_decoder_config(
        AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO,
                           kSampleRate, EmptyExtraData(), Unencrypted()));
    ScopedVector<AudioDecoder> decoders;
    // Ownership goes to the vector and then to the stream; |decoder_| stays as a plain pointer for
    // setting expectations and must not be used once the stream has let the decoder go.
    decoders.push_back(decoder_);
    stream_.reset(
        new AudioBufferStream(message_loop_.task_runner(), std::move(decoders), media_log_));
  }

  ~AudioBufferStreamTest() override {
    // The stream's destructor posts callbacks that are still outstanding, so the loop runs once
    // more while the fixture they are bound to still exists.
    stream_.reset();
    base::RunLoop().RunUntilIdle();
  }

  // Sets the expectations for one selection attempt and runs it to the end. With a single
  // candidate, a refusal by the decoder means that the whole initialisation fails.
  void Initialize(bool decoder_accepts) {
    if (decoder_accepts) {
      // Argument 3 is the output callback, kept so that a test can emit audio later; argument 2 is
      // the init callback, run at once.
      EXPECT_CALL(*decoder_, Initialize(_, _, _, _))
          .WillOnce(DoAll(SaveArg<3>(&output_cb_), RunCallback<2>(true)));
      EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("audio_dds")));
      EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("audio_decoder")));
    } else {
      // No property events are expected on this path, so logging one would trip the strict log.
      EXPECT_CALL(*decoder_, Initialize(_, _, _, _)).WillOnce(RunCallback<2>(false));
      EXPECT_CALL(*media_log_,
                  DoAddEventLogString(HasSubstr("audio decoder initialization failed")));
    }

    stream_->Initialize(&demuxer_stream_, NewExpectedBoolCB(decoder_accepts), nullptr,
                        base::Bind(&AudioBufferStreamTest::OnStatistics, base::Unretained(this)),
                        base::Closure());
    base::RunLoop().RunUntilIdle();
  }

  // Reports hold the bytes of one decode, so they are summed here.
  void OnStatistics(const PipelineStatistics& statistics) {
    bytes_reported_ += statistics.audio_bytes_decoded;
  }

  // May return with the read still unanswered; |reads_done_| tells whether it was.
  void Read() {
    stream_->Read(base::Bind(&AudioBufferStreamTest::OnRead, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void OnRead(AudioBufferStream::Status status, const scoped_refptr<AudioBuffer>& output) {
    last_status_ = status;
    last_output_ = output;
    ++reads_done_;
  }

  // Answers the next demuxer read with a buffer.
  void ExpectDemuxerReadWithBuffer() {
    EXPECT_CALL(demuxer_stream_, Read(_))
        .WillOnce(Invoke([this](const DemuxerStream::ReadCB& read_cb) {
          read_cb.Run(DemuxerStream::kOk, BufferAt(next_timestamp_ms_));
          // Successive buffers are stamped 0, 10, 20 ms, matching their 10 ms duration.
          next_timestamp_ms_ += 10;
        }));
  }

  // Answers the held decode, with one output before it.
  void SatisfyDecode() {
    // 441 frames at 44100 Hz last 10 ms, as long as the buffer they stand for.
    output_cb_.Run(MakeAudioBuffer<float>(kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2,
                                          kSampleRate, 0.0f, 0.0f, 441, base::TimeDelta()));
    // ResetAndReturn empties |decode_cb_| before running it, so a decode started from inside the
    // callback can store its own without being wiped.
    base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::OK);
    base::RunLoop().RunUntilIdle();
  }

  // Declared first: the stream's constructor needs its task runner, and it is destroyed after the
  // members below.
  base::MessageLoop message_loop_;
  scoped_refptr<StrictMock<MockMediaLog>> media_log_;
  StrictMock<MockDemuxerStream> demuxer_stream_;
  StrictMock<MockAudioDecoder>* decoder_;
  std::unique_ptr<AudioBufferStream> stream_;

  AudioDecoder::OutputCB output_cb_;
  // Completion of the decode being held; null when none is.
  AudioDecoder::DecodeCB decode_cb_;
  int next_timestamp_ms_;
  int reads_done_;
  uint64_t bytes_reported_ = 0;
  // Starts as something other than OK, so a check for OK cannot pass without a read.
  AudioBufferStream::Status last_status_ = AudioBufferStream::ABORTED;
  scoped_refptr<AudioBuffer> last_output_;
};

// The checks are the expectations set in Initialize(): one failure message and nothing else in the
// log.
TEST_F(AudioBufferStreamTest, InitializationFailureLogsOnceAndSetsNoProperty) {
  Initialize(false);
}

// One decode in flight at a time, and no demuxer read while an output waits
// for a reader.
TEST_F(AudioBufferStreamTest, OneDecodeAtATime) {
  Initialize(true);

  ExpectDemuxerReadWithBuffer();
  // Saved but not run, so the decode stays in flight and the read has no answer yet.
  EXPECT_CALL(*decoder_, Decode(_, _)).WillOnce(SaveArg<1>(&decode_cb_));
  Read();
  EXPECT_EQ(0, reads_done_);

  // The answer goes straight to the reader; the next buffer is read and
  // decoded, and its output is queued.
  ExpectDemuxerReadWithBuffer();
  EXPECT_CALL(*decoder_, Decode(_, _)).WillOnce(SaveArg<1>(&decode_cb_));
  SatisfyDecode();
  EXPECT_EQ(1, reads_done_);
  EXPECT_EQ(8u, bytes_reported_);

  // No demuxer read is expected here. The output finds no reader and is queued, and an attempt to
  // read ahead would fail on the strict mock.
  SatisfyDecode();

  // The queued output is handed out; only then is the demuxer read again.
  ExpectDemuxerReadWithBuffer();
  EXPECT_CALL(*decoder_, Decode(_, _)).WillOnce(SaveArg<1>(&decode_cb_));
  Read();
  EXPECT_EQ(2, reads_done_);
  EXPECT_EQ(AudioBufferStream::OK, last_status_);
  // Both decodes have completed; the third, started by this read, is still held and not counted.
  EXPECT_EQ(16u, bytes_reported_);

  // The decoder answers its decode before the reset completes.
  EXPECT_CALL(*decoder_, Reset(_)).WillOnce(Invoke([this](const base::Closure& closure) {
    // The third decode is the one still open; its callback is run before the closure, so the reset
    // completes with no decode outstanding.
    base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::ABORTED);
    closure.Run();
  }));
  stream_->Reset(NewExpectedClosure());
  base::RunLoop().RunUntilIdle();
}

// A config change runs the renderer's hook once, then drains the decoder with
// an end-of-stream buffer before re-initialising it.
TEST_F(AudioBufferStreamTest, ConfigChangeRunsHookBeforeDraining) {
  Initialize(true);

  bool hook_ran = false;
  stream_->set_config_change_cb(base::Bind([](bool* ran) { *ran = true; }, &hook_ran));

  // A config change comes with a null buffer, so the stream has to make the end-of-stream buffer
  // itself.
  EXPECT_CALL(demuxer_stream_, Read(_))
      .WillOnce(RunCallback<0>(DemuxerStream::kConfigChanged, scoped_refptr<DecoderBuffer>()));
  EXPECT_CALL(demuxer_stream_, SupportsConfigChanges()).WillRepeatedly(Return(true));
  EXPECT_CALL(*decoder_, Decode(_, _))
      .WillOnce(Invoke([&](const scoped_refptr<DecoderBuffer>& buffer,
                           const AudioDecoder::DecodeCB& decode_cb) {
        // Checked inside Decode(), which pins the order: the hook has run by the time the drain
        // begins.
        EXPECT_TRUE(hook_ran);
        EXPECT_TRUE(buffer->end_of_stream());
        decode_cb_ = decode_cb;
      }));
  Read();

  // Applies to the expectations made from here on: initialise, then read the demuxer, then decode.
  InSequence s;
  EXPECT_CALL(*decoder_, Initialize(_, _, _, _)).WillOnce(RunCallback<2>(true));
  ExpectDemuxerReadWithBuffer();
  EXPECT_CALL(*decoder_, Decode(_, _)).WillOnce(SaveArg<1>(&decode_cb_));
  // Completes the drain without an output, which lets the stream go on to re-initialise the
  // decoder.
  base::ResetAndReturn(&decode_cb_).Run(DecodeStatus::OK);
  base::RunLoop().RunUntilIdle();

  // The read waits for the new config's first output.
  EXPECT_EQ(0, reads_done_);
}

}  // namespace media
