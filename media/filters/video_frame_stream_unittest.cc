#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>
#include <ostream>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/macros.h"
#include "base/memory/scoped_vector.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/fake_demuxer_stream.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/mock_filters.h"
#include "media/base/test_helpers.h"
#include "media/base/timestamp_constants.h"
#include "media/base/video_frame_metadata.h"
#include "media/filters/decoder_stream.h"
#include "media/filters/fake_video_decoder.h"

using ::testing::_;
using ::testing::DoAll;
using ::testing::Invoke;
using ::testing::InvokeWithoutArgs;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

namespace {

const int kNumConfigs = 4;
const int kNumBuffersInOneConfig = 5;
const int kTotalFrames = kNumConfigs * kNumBuffersInOneConfig;

bool IsEndOfStream(const scoped_refptr<VideoFrame>& frame) {
  return frame && frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM);
}

}  // namespace

struct VideoFrameStreamTestParams {
  VideoFrameStreamTestParams(bool is_encrypted,
                             bool has_decryptor,
                             int decoding_delay,
                             int max_decode_requests)
      : is_encrypted(is_encrypted),
        has_decryptor(has_decryptor),
        decoding_delay(decoding_delay),
        max_decode_requests(max_decode_requests) {}

  bool is_encrypted;
  bool has_decryptor;
  int decoding_delay;
  int max_decode_requests;
};

// Parameters print as their meaning, not as gtest's byte dump, which costs
// every process of the suite at start-up.
void PrintTo(const VideoFrameStreamTestParams& p, std::ostream* os) {
  *os << (p.is_encrypted ? (p.has_decryptor ? "encrypted+decryptor" : "encrypted") : "clear")
      << " delay " << p.decoding_delay << " max " << p.max_decode_requests;
}

// The stream over a fake demuxer stream and three fake decoders, held in
// pending states by the fakes' hold controls.
class VideoFrameStreamFixture : public testing::Test {
 public:
  explicit VideoFrameStreamFixture(const VideoFrameStreamTestParams& params)
      : params_(params),
        demuxer_stream_(new FakeDemuxerStream(kNumConfigs,
                                              kNumBuffersInOneConfig,
                                              params_.is_encrypted)),
        is_initialized_(false),
        num_decoded_frames_(0),
        pending_initialize_(false),
        pending_read_(false),
        pending_reset_(false),
        num_decoded_bytes_unreported_(0),
        last_read_status_(VideoFrameStream::OK),
        has_no_key_(false) {
    const FakeVideoDecoder::BytesDecodedCB bytes_decoded_cb =
        base::Bind(&VideoFrameStreamFixture::OnBytesDecoded, base::Unretained(this));
    decoder1_ = new FakeVideoDecoder(params_.decoding_delay, params_.max_decode_requests,
                                     bytes_decoded_cb);
    decoder2_ = new FakeVideoDecoder(params_.decoding_delay, params_.max_decode_requests,
                                     bytes_decoded_cb);
    decoder3_ = new FakeVideoDecoder(params_.decoding_delay, params_.max_decode_requests,
                                     bytes_decoded_cb);

    // Without a decryptor the decoders decrypt themselves.
    if (params_.is_encrypted && !params_.has_decryptor) {
      decoder1_->EnableEncryptedConfigSupport();
      decoder2_->EnableEncryptedConfigSupport();
      decoder3_->EnableEncryptedConfigSupport();
    }

    ScopedVector<VideoDecoder> decoders;
    decoders.push_back(decoder1_);
    decoders.push_back(decoder2_);
    decoders.push_back(decoder3_);

    video_frame_stream_.reset(new VideoFrameStream(message_loop_.task_runner(),
                                                   std::move(decoders), new MediaLog()));

    if (params_.is_encrypted && params_.has_decryptor) {
      decryptor_.reset(new NiceMock<MockDecryptor>());

      // Decryptor can only decrypt (not decrypt-and-decode) so that
      // DecryptingDemuxerStream will be used.
      EXPECT_CALL(*decryptor_, InitializeVideoDecoder(_, _))
          .WillRepeatedly(RunCallback<1>(false));
      EXPECT_CALL(*decryptor_, Decrypt(_, _, _))
          .WillRepeatedly(Invoke(this, &VideoFrameStreamFixture::Decrypt));
    }

    if (params_.is_encrypted) {
      cdm_context_.reset(new StrictMock<MockCdmContext>());
      EXPECT_CALL(*cdm_context_, GetDecryptor()).WillRepeatedly(Return(decryptor_.get()));
    }
  }

  ~VideoFrameStreamFixture() override {
    // Check that the pipeline statistics callback was fired correctly.
    EXPECT_EQ(0, num_decoded_bytes_unreported_);

    is_initialized_ = false;
    decoder1_ = nullptr;
    decoder2_ = nullptr;
    decoder3_ = nullptr;
    video_frame_stream_.reset();
    base::RunLoop().RunUntilIdle();

    CHECK(!pending_initialize_);
    CHECK(!pending_read_);
    CHECK(!pending_reset_);
  }

  MOCK_METHOD(void, OnWaitingForDecryptionKey, ());

  void OnStatistics(const PipelineStatistics& statistics) {
    num_decoded_bytes_unreported_ -= static_cast<int>(statistics.video_bytes_decoded);
  }

  void OnBytesDecoded(int count) { num_decoded_bytes_unreported_ += count; }

  void OnInitialized(bool success) {
    CHECK(!pending_read_);
    CHECK(!pending_reset_);
    CHECK(pending_initialize_);
    pending_initialize_ = false;

    is_initialized_ = success;
    if (!success) {
      decoder1_ = nullptr;
      decoder2_ = nullptr;
      decoder3_ = nullptr;
    }
  }

  void InitializeVideoFrameStream() {
    pending_initialize_ = true;
    video_frame_stream_->Initialize(
        demuxer_stream_.get(),
        base::Bind(&VideoFrameStreamFixture::OnInitialized, base::Unretained(this)),
        cdm_context_.get(),
        base::Bind(&VideoFrameStreamFixture::OnStatistics, base::Unretained(this)),
        base::Bind(&VideoFrameStreamFixture::OnWaitingForDecryptionKey, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  // Fake decrypt: copies the bytes, keeps timestamp, duration and key-frame
  // flag, and drops the decrypt config.
  void Decrypt(Decryptor::StreamType stream_type,
               const scoped_refptr<DecoderBuffer>& encrypted,
               const Decryptor::DecryptCB& decrypt_cb) {
    CHECK(encrypted->decrypt_config());
    if (has_no_key_) {
      decrypt_cb.Run(Decryptor::kNoKey, nullptr);
      return;
    }

    CHECK_EQ(stream_type, Decryptor::kVideo);
    scoped_refptr<DecoderBuffer> decrypted =
        DecoderBuffer::CopyFrom(encrypted->data(), encrypted->data_size());
    if (encrypted->is_key_frame())
      decrypted->set_is_key_frame(true);
    decrypted->set_timestamp(encrypted->timestamp());
    decrypted->set_duration(encrypted->duration());
    decrypt_cb.Run(Decryptor::kSuccess, decrypted);
  }

  // Callback for VideoFrameStream::Read().
  void FrameReady(VideoFrameStream::Status status, const scoped_refptr<VideoFrame>& frame) {
    CHECK(pending_read_);
    frame_read_ = frame;
    last_read_status_ = status;
    if (frame && !IsEndOfStream(frame))
      num_decoded_frames_++;
    pending_read_ = false;
  }

  void OnReset() {
    CHECK(!pending_read_);
    CHECK(pending_reset_);
    pending_reset_ = false;
  }

  void IssueRead() {
    frame_read_ = nullptr;
    pending_read_ = true;
    video_frame_stream_->Read(
        base::Bind(&VideoFrameStreamFixture::FrameReady, base::Unretained(this)));
  }

  void ReadOneFrame() {
    IssueRead();
    base::RunLoop().RunUntilIdle();
  }

  void ReadUntilPending() {
    do {
      ReadOneFrame();
    } while (!pending_read_);
  }

  void ReadAllFrames(int expected_decoded_frames) {
    do {
      ReadOneFrame();
    } while (frame_read_ && !IsEndOfStream(frame_read_));

    CHECK_EQ(expected_decoded_frames, num_decoded_frames_);
  }

  void ReadAllFrames() { ReadAllFrames(kTotalFrames); }

  void IssueReset() {
    pending_reset_ = true;
    video_frame_stream_->Reset(base::Bind(&VideoFrameStreamFixture::OnReset, base::Unretained(this)));
  }

  enum PendingState {
    NOT_PENDING,
    DEMUXER_READ_NORMAL,
    DEMUXER_READ_CONFIG_CHANGE,
    DECRYPTOR_NO_KEY,
    DECODER_INIT,
    DECODER_REINIT,
    DECODER_DECODE,
    DECODER_RESET
  };

  void EnterPendingState(PendingState state) { EnterPendingState(state, decoder1_); }

  void EnterPendingState(PendingState state, FakeVideoDecoder* decoder) {
    CHECK_NE(state, NOT_PENDING);
    switch (state) {
      case DEMUXER_READ_NORMAL:
        demuxer_stream_->HoldNextRead();
        ReadUntilPending();
        break;

      case DEMUXER_READ_CONFIG_CHANGE:
        demuxer_stream_->HoldNextConfigChangeRead();
        ReadUntilPending();
        break;

      case DECRYPTOR_NO_KEY:
        if (params_.is_encrypted && params_.has_decryptor) {
          EXPECT_CALL(*this, OnWaitingForDecryptionKey());
          has_no_key_ = true;
        }
        ReadOneFrame();
        break;

      case DECODER_INIT:
        decoder->HoldNextInit();
        InitializeVideoFrameStream();
        break;

      case DECODER_REINIT:
        decoder->HoldNextInit();
        ReadUntilPending();
        break;

      case DECODER_DECODE:
        decoder->HoldDecode();
        ReadUntilPending();
        break;

      case DECODER_RESET:
        decoder->HoldNextReset();
        IssueReset();
        base::RunLoop().RunUntilIdle();
        break;

      case NOT_PENDING:
        NOTREACHED();
        break;
    }
  }

  void SatisfyPendingCallback(PendingState state) { SatisfyPendingCallback(state, decoder1_); }

  void SatisfyPendingCallback(PendingState state, FakeVideoDecoder* decoder) {
    CHECK_NE(state, NOT_PENDING);
    switch (state) {
      case DEMUXER_READ_NORMAL:
      case DEMUXER_READ_CONFIG_CHANGE:
        demuxer_stream_->SatisfyRead();
        break;

      // No key is ever supplied here.
      case DECRYPTOR_NO_KEY:
        NOTREACHED();
        break;

      case DECODER_INIT:
      case DECODER_REINIT:
        decoder->SatisfyInit();
        break;

      case DECODER_DECODE:
        decoder->SatisfyDecode();
        break;

      case DECODER_RESET:
        decoder->SatisfyReset();
        break;

      case NOT_PENDING:
        NOTREACHED();
        break;
    }

    base::RunLoop().RunUntilIdle();
  }

  void Initialize() {
    EnterPendingState(DECODER_INIT);
    SatisfyPendingCallback(DECODER_INIT);
  }

  void Read() {
    EnterPendingState(DECODER_DECODE);
    SatisfyPendingCallback(DECODER_DECODE);
  }

  void Reset() {
    EnterPendingState(DECODER_RESET);
    SatisfyPendingCallback(DECODER_RESET);
  }

  const VideoFrameStreamTestParams params_;

  base::MessageLoop message_loop_;

  std::unique_ptr<VideoFrameStream> video_frame_stream_;
  std::unique_ptr<FakeDemuxerStream> demuxer_stream_;
  std::unique_ptr<StrictMock<MockCdmContext>> cdm_context_;
  std::unique_ptr<NiceMock<MockDecryptor>> decryptor_;

  // Owned by the stream.
  FakeVideoDecoder* decoder1_;
  FakeVideoDecoder* decoder2_;
  FakeVideoDecoder* decoder3_;

  bool is_initialized_;
  int num_decoded_frames_;
  bool pending_initialize_;
  bool pending_read_;
  bool pending_reset_;
  int num_decoded_bytes_unreported_;
  scoped_refptr<VideoFrame> frame_read_;
  VideoFrameStream::Status last_read_status_;

  // Whether the fake decryptor answers kNoKey.
  bool has_no_key_;

 private:
  DISALLOW_COPY_AND_ASSIGN(VideoFrameStreamFixture);
};

class VideoFrameStreamTest : public testing::WithParamInterface<VideoFrameStreamTestParams>,
                             public VideoFrameStreamFixture {
 public:
  VideoFrameStreamTest() : VideoFrameStreamFixture(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Clear,
                         VideoFrameStreamTest,
                         ::testing::Values(VideoFrameStreamTestParams(false, false, 0, 1),
                                           VideoFrameStreamTestParams(false, false, 3, 1),
                                           VideoFrameStreamTestParams(false, false, 7, 1)));

INSTANTIATE_TEST_SUITE_P(EncryptedWithDecryptor,
                         VideoFrameStreamTest,
                         ::testing::Values(VideoFrameStreamTestParams(true, true, 7, 1)));

INSTANTIATE_TEST_SUITE_P(EncryptedWithoutDecryptor,
                         VideoFrameStreamTest,
                         ::testing::Values(VideoFrameStreamTestParams(true, false, 7, 1)));

INSTANTIATE_TEST_SUITE_P(Clear_Parallel,
                         VideoFrameStreamTest,
                         ::testing::Values(VideoFrameStreamTestParams(false, false, 0, 3),
                                           VideoFrameStreamTestParams(false, false, 2, 3)));

TEST_P(VideoFrameStreamTest, Initialization) {
  Initialize();
  EXPECT_TRUE(is_initialized_);
}

TEST_P(VideoFrameStreamTest, AllDecoderInitializationFails) {
  decoder1_->SimulateFailureToInit();
  decoder2_->SimulateFailureToInit();
  decoder3_->SimulateFailureToInit();
  Initialize();
  EXPECT_FALSE(is_initialized_);
}

TEST_P(VideoFrameStreamTest, PartialDecoderInitializationFails) {
  decoder1_->SimulateFailureToInit();
  decoder2_->SimulateFailureToInit();
  Initialize();
  EXPECT_TRUE(is_initialized_);
}

TEST_P(VideoFrameStreamTest, ReadOneFrame) {
  Initialize();
  Read();
}

TEST_P(VideoFrameStreamTest, ReadAllFrames) {
  Initialize();
  ReadAllFrames();
}

TEST_P(VideoFrameStreamTest, Read_AfterReset) {
  Initialize();
  Reset();
  Read();
  Reset();
  Read();
}

TEST_P(VideoFrameStreamTest, Read_BlockedDemuxer) {
  Initialize();
  demuxer_stream_->HoldNextRead();
  ReadOneFrame();
  EXPECT_TRUE(pending_read_);

  int demuxed_buffers = 0;

  // Pass frames from the demuxer to the VideoFrameStream until the first
  // read request is satisfied.
  while (pending_read_) {
    ++demuxed_buffers;
    demuxer_stream_->SatisfyReadAndHoldNext();
    base::RunLoop().RunUntilIdle();
  }

  EXPECT_EQ(std::min(GetParam().decoding_delay + 1, kNumBuffersInOneConfig + 1),
            demuxed_buffers);

  // At this point the stream is waiting on read from the demuxer, but there
  // is no pending read from the stream. The stream should be blocked if we
  // try reading from it again.
  ReadUntilPending();

  demuxer_stream_->SatisfyRead();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(pending_read_);
}

TEST_P(VideoFrameStreamTest, Read_BlockedDemuxerAndDecoder) {
  // Test applies only when the decoder allows multiple parallel requests.
  if (GetParam().max_decode_requests == 1)
    return;

  Initialize();
  demuxer_stream_->HoldNextRead();
  decoder1_->HoldDecode();
  ReadOneFrame();
  EXPECT_TRUE(pending_read_);

  int demuxed_buffers = 0;

  // Pass frames from the demuxer to the stream until the first read request
  // is satisfied, keeping one decode request pending all the time.
  while (pending_read_) {
    demuxer_stream_->SatisfyReadAndHoldNext();
    base::RunLoop().RunUntilIdle();
    if (demuxed_buffers > 0) {
      decoder1_->SatisfySingleDecode();
      base::RunLoop().RunUntilIdle();
    }
    ++demuxed_buffers;
  }

  ReadUntilPending();
  decoder1_->SatisfySingleDecode();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(pending_read_);

  // Release all the held decodes: every demuxed buffer but the delayed ones
  // ends up as a frame.
  decoder1_->SatisfyDecode();
  ReadUntilPending();
  EXPECT_EQ(demuxed_buffers - GetParam().decoding_delay, num_decoded_frames_);

  demuxer_stream_->SatisfyRead();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(pending_read_);
}

TEST_P(VideoFrameStreamTest, Read_DuringEndOfStreamDecode) {
  // Test applies only when the decoder allows multiple parallel requests, and
  // they are not satisfied in a single batch.
  if (GetParam().max_decode_requests == 1 || GetParam().decoding_delay != 0)
    return;

  Initialize();
  decoder1_->HoldDecode();

  // Read all of the frames up to end of stream. Since parallel decoding is
  // enabled, the end of stream buffer will be sent to the decoder immediately,
  // but we don't satisfy it yet.
  for (int frame = 0; frame < kTotalFrames; frame++) {
    ReadOneFrame();
    while (pending_read_) {
      decoder1_->SatisfySingleDecode();
      base::RunLoop().RunUntilIdle();
    }
  }

  // Read another frame. Since we have pending decodes, the read is pending.
  ReadOneFrame();
  ASSERT_TRUE(pending_read_);

  // Satisfy the decode of the end of stream buffer; the read gets the end of
  // stream frame.
  decoder1_->SatisfySingleDecode();
  base::RunLoop().RunUntilIdle();
  ASSERT_FALSE(pending_read_);
  EXPECT_EQ(last_read_status_, VideoFrameStream::OK);

  ASSERT_TRUE(frame_read_);
  EXPECT_TRUE(IsEndOfStream(frame_read_));
}

TEST_P(VideoFrameStreamTest, Reset_AfterEndOfStream) {
  Initialize();
  ReadAllFrames();
  Reset();
  num_decoded_frames_ = 0;
  demuxer_stream_->SeekToStart();
  ReadAllFrames();
}

namespace {

// One step of a state-table case.
struct Step {
  enum Op { INIT, READ, RESET, ISSUE_RESET, ENTER, SATISFY };
  Op op;
  VideoFrameStreamFixture::PendingState state;
};

struct StateCase {
  const char* name;
  std::vector<Step> steps;
};

void PrintTo(const StateCase& c, std::ostream* os) {
  *os << c.name;
}

typedef VideoFrameStreamFixture F;

const Step kInit = {Step::INIT, F::NOT_PENDING};
const Step kRead = {Step::READ, F::NOT_PENDING};
const Step kReset = {Step::RESET, F::NOT_PENDING};
// A reset without a hold on the decoder's reset and without running the loop.
const Step kIssueReset = {Step::ISSUE_RESET, F::NOT_PENDING};

Step Enter(F::PendingState state) {
  return {Step::ENTER, state};
}

Step Satisfy(F::PendingState state) {
  return {Step::SATISFY, state};
}

// Each brings the stream into a state, resets it there, and ends with a read
// that must complete; the fixture checks that a read pending at the reset is
// answered before the reset.
const StateCase kResetCases[] = {
    {"AfterInitialization", {kInit, kReset, kRead}},
    {"DuringReinitialization",
     {kInit, Enter(F::DECODER_REINIT), kIssueReset, Satisfy(F::DECODER_REINIT), kRead}},
    {"AfterReinitialization",
     {kInit, Enter(F::DECODER_REINIT), Satisfy(F::DECODER_REINIT), kReset, kRead}},
    {"DuringDemuxerRead_Normal",
     {kInit, Enter(F::DEMUXER_READ_NORMAL), Enter(F::DECODER_RESET),
      Satisfy(F::DEMUXER_READ_NORMAL), Satisfy(F::DECODER_RESET), kRead}},
    {"DuringDemuxerRead_ConfigChange",
     {kInit, Enter(F::DEMUXER_READ_CONFIG_CHANGE), Enter(F::DECODER_RESET),
      Satisfy(F::DEMUXER_READ_CONFIG_CHANGE), Satisfy(F::DECODER_RESET), kRead}},
    {"DuringNormalDecoderDecode",
     {kInit, Enter(F::DECODER_DECODE), Enter(F::DECODER_RESET), Satisfy(F::DECODER_DECODE),
      Satisfy(F::DECODER_RESET), kRead}},
    {"AfterNormalRead", {kInit, kRead, kReset, kRead}},
    {"AfterDemuxerRead_ConfigChange",
     {kInit, Enter(F::DEMUXER_READ_CONFIG_CHANGE), Satisfy(F::DEMUXER_READ_CONFIG_CHANGE), kReset,
      kRead}},
    // With a decryptor, the reset aborts the read stalled for a key.
    {"DuringNoKeyRead",
     {kInit, Enter(F::DECRYPTOR_NO_KEY), Enter(F::DECODER_RESET), Satisfy(F::DECODER_RESET)}},
};

// Each only brings the stream into a state; destroying it there must answer
// every pending callback (the fixture's destructor checks).
const StateCase kDestroyCases[] = {
    {"BeforeInitialization", {}},
    {"DuringInitialization", {Enter(F::DECODER_INIT)}},
    {"AfterInitialization", {kInit}},
    {"DuringReinitialization", {kInit, Enter(F::DECODER_REINIT)}},
    {"AfterReinitialization", {kInit, Enter(F::DECODER_REINIT), Satisfy(F::DECODER_REINIT)}},
    {"DuringDemuxerRead_Normal", {kInit, Enter(F::DEMUXER_READ_NORMAL)}},
    {"DuringDemuxerRead_ConfigChange", {kInit, Enter(F::DEMUXER_READ_CONFIG_CHANGE)}},
    {"DuringNormalDecoderDecode", {kInit, Enter(F::DECODER_DECODE)}},
    {"AfterNormalRead", {kInit, kRead}},
    {"AfterConfigChangeRead",
     {kInit, Enter(F::DEMUXER_READ_CONFIG_CHANGE), Satisfy(F::DEMUXER_READ_CONFIG_CHANGE)}},
    {"DuringNoKeyRead", {kInit, Enter(F::DECRYPTOR_NO_KEY)}},
    {"DuringReset", {kInit, Enter(F::DECODER_RESET)}},
    {"AfterReset", {kInit, kReset}},
    {"DuringRead_DuringReset", {kInit, Enter(F::DECODER_DECODE), Enter(F::DECODER_RESET)}},
    {"AfterRead_DuringReset",
     {kInit, Enter(F::DECODER_DECODE), Enter(F::DECODER_RESET), Satisfy(F::DECODER_DECODE)}},
    {"AfterRead_AfterReset", {kInit, kRead, kReset}},
};

}  // namespace

typedef std::tuple<VideoFrameStreamTestParams, StateCase> StateTestParams;

class VideoFrameStreamStateTest : public testing::WithParamInterface<StateTestParams>,
                                  public VideoFrameStreamFixture {
 public:
  VideoFrameStreamStateTest() : VideoFrameStreamFixture(std::get<0>(GetParam())) {}

  void RunSteps() {
    for (const Step& step : std::get<1>(GetParam()).steps) {
      switch (step.op) {
        case Step::INIT:
          Initialize();
          break;
        case Step::READ:
          Read();
          break;
        case Step::RESET:
          Reset();
          break;
        case Step::ISSUE_RESET:
          IssueReset();
          break;
        case Step::ENTER:
          EnterPendingState(step.state);
          break;
        case Step::SATISFY:
          SatisfyPendingCallback(step.state);
          break;
      }
    }
  }

  static std::string Name(const testing::TestParamInfo<StateTestParams>& info) {
    const VideoFrameStreamTestParams& p = std::get<0>(info.param);
    return std::string(std::get<1>(info.param).name) + "_delay" +
           std::to_string(p.decoding_delay) + "_max" + std::to_string(p.max_decode_requests);
  }
};

TEST_P(VideoFrameStreamStateTest, Run) {
  RunSteps();
}

// The same seven parameter sets as VideoFrameStreamTest, for each table.
#define INSTANTIATE_STATE_TABLE(prefix, cases)                                                  \
  INSTANTIATE_TEST_SUITE_P(prefix##_Clear, VideoFrameStreamStateTest,                           \
                           ::testing::Combine(::testing::Values(                                \
                                                  VideoFrameStreamTestParams(false, false, 0, 1), \
                                                  VideoFrameStreamTestParams(false, false, 3, 1), \
                                                  VideoFrameStreamTestParams(false, false, 7, 1)), \
                                              ::testing::ValuesIn(cases)),                      \
                           VideoFrameStreamStateTest::Name);                                    \
  INSTANTIATE_TEST_SUITE_P(                                                                     \
      prefix##_EncryptedWithDecryptor, VideoFrameStreamStateTest,                               \
      ::testing::Combine(::testing::Values(VideoFrameStreamTestParams(true, true, 7, 1)),       \
                         ::testing::ValuesIn(cases)),                                           \
      VideoFrameStreamStateTest::Name);                                                         \
  INSTANTIATE_TEST_SUITE_P(                                                                     \
      prefix##_EncryptedWithoutDecryptor, VideoFrameStreamStateTest,                            \
      ::testing::Combine(::testing::Values(VideoFrameStreamTestParams(true, false, 7, 1)),      \
                         ::testing::ValuesIn(cases)),                                           \
      VideoFrameStreamStateTest::Name);                                                         \
  INSTANTIATE_TEST_SUITE_P(prefix##_Clear_Parallel, VideoFrameStreamStateTest,                  \
                           ::testing::Combine(::testing::Values(                                \
                                                  VideoFrameStreamTestParams(false, false, 0, 3), \
                                                  VideoFrameStreamTestParams(false, false, 2, 3)), \
                                              ::testing::ValuesIn(cases)),                      \
                           VideoFrameStreamStateTest::Name)

INSTANTIATE_STATE_TABLE(Reset, kResetCases);
INSTANTIATE_STATE_TABLE(Destroy, kDestroyCases);

TEST_P(VideoFrameStreamTest, FallbackDecoder_SelectedOnInitialDecodeError) {
  Initialize();
  decoder1_->SimulateError();
  ReadOneFrame();

  // |video_frame_stream_| should have fallen back to |decoder2_|.
  ASSERT_FALSE(pending_read_);
  ASSERT_EQ(VideoFrameStream::OK, last_read_status_);

  // Can't check |decoder1_| right now, it might have been destroyed already.
  ASSERT_GT(decoder2_->total_bytes_decoded(), 0);

  // Verify no frame was dropped.
  ReadAllFrames();
}

TEST_P(VideoFrameStreamTest, FallbackDecoder_EndOfStreamReachedBeforeFallback) {
  // Only consider cases where there is a decoder delay. For test simplicity,
  // omit the parallel case.
  if (GetParam().decoding_delay == 0 || GetParam().max_decode_requests > 1)
    return;

  Initialize();
  decoder1_->HoldDecode();
  ReadOneFrame();

  // One buffer should have already pulled from the demuxer stream. Set the
  // next one to be an EOS.
  demuxer_stream_->SeekToEndOfStream();

  decoder1_->SatisfySingleDecode();
  base::RunLoop().RunUntilIdle();

  // |video_frame_stream_| should not have emitted a frame.
  EXPECT_TRUE(pending_read_);

  // Pending buffers should contain a regular buffer and an EOS buffer.
  EXPECT_EQ(video_frame_stream_->get_pending_buffers_size_for_testing(), 2);

  decoder1_->SimulateError();
  base::RunLoop().RunUntilIdle();

  // A frame should have been emitted.
  EXPECT_FALSE(pending_read_);
  EXPECT_EQ(last_read_status_, VideoFrameStream::OK);
  EXPECT_FALSE(IsEndOfStream(frame_read_));
  EXPECT_GT(decoder2_->total_bytes_decoded(), 0);

  ReadOneFrame();

  EXPECT_FALSE(pending_read_);
  EXPECT_EQ(0, video_frame_stream_->get_fallback_buffers_size_for_testing());
  EXPECT_TRUE(IsEndOfStream(frame_read_));
}

TEST_P(VideoFrameStreamTest, FallbackDecoder_DoesReinitializeStompPendingRead) {
  // Test only the case where there is no decoding delay and parallel decoding.
  if (GetParam().decoding_delay != 0 || GetParam().max_decode_requests <= 1)
    return;

  Initialize();
  decoder1_->HoldDecode();

  // Queue one read, defer the second.
  IssueRead();
  demuxer_stream_->HoldNextRead();

  // Force an error to occur on the first decode, but ensure it isn't
  // propagated.
  decoder1_->SimulateError();
  decoder2_->HoldDecode();
  base::RunLoop().RunUntilIdle();

  // Nothing is decoded yet: the decodes are held.
  EXPECT_EQ(0, decoder2_->total_bytes_decoded());

  decoder2_->SatisfyDecode();
  const int first_decoded_bytes = decoder2_->total_bytes_decoded();
  ASSERT_GT(first_decoded_bytes, 0);

  // Satisfy the previously deferred read and ensure it's decoded.
  demuxer_stream_->SatisfyRead();
  base::RunLoop().RunUntilIdle();
  ASSERT_GT(decoder2_->total_bytes_decoded(), first_decoded_bytes);
}

TEST_P(VideoFrameStreamTest, FallbackDecoder_SelectedOnInitialDecodeError_Twice) {
  Initialize();
  decoder1_->SimulateError();
  decoder2_->HoldNextInit();
  ReadOneFrame();

  decoder2_->SatisfyInit();
  decoder2_->SimulateError();
  base::RunLoop().RunUntilIdle();

  // |video_frame_stream_| should have fallen back to |decoder3_|.
  ASSERT_FALSE(pending_read_);
  ASSERT_EQ(VideoFrameStream::OK, last_read_status_);
  ASSERT_GT(decoder3_->total_bytes_decoded(), 0);

  // Verify no frame was dropped.
  ReadAllFrames();
}

TEST_P(VideoFrameStreamTest, FallbackDecoder_ConfigChangeClearsPendingBuffers) {
  if (GetParam().decoding_delay < 5)
    return;

  Initialize();
  EnterPendingState(DEMUXER_READ_CONFIG_CHANGE);

  // No frame came out yet: every buffer is kept for a fallback.
  ASSERT_GT(video_frame_stream_->get_pending_buffers_size_for_testing(), 0);

  SatisfyPendingCallback(DEMUXER_READ_CONFIG_CHANGE);

  // A config change empties the kept buffers.
  ASSERT_EQ(video_frame_stream_->get_pending_buffers_size_for_testing(), 0);
  EXPECT_FALSE(pending_read_);

  ReadAllFrames();
}

TEST_P(VideoFrameStreamTest, FallbackDecoder_ErrorDuringConfigChangeFlushing) {
  if (GetParam().decoding_delay < 5)
    return;

  Initialize();
  EnterPendingState(DEMUXER_READ_CONFIG_CHANGE);
  EXPECT_GT(video_frame_stream_->get_pending_buffers_size_for_testing(), 0);

  // Hold the flushing end-of-stream decode.
  decoder1_->HoldDecode();
  SatisfyPendingCallback(DEMUXER_READ_CONFIG_CHANGE);

  EXPECT_EQ(video_frame_stream_->get_pending_buffers_size_for_testing(), 0);
  EXPECT_TRUE(pending_read_);

  decoder1_->SimulateError();
  base::RunLoop().RunUntilIdle();

  // The frames of the first config were still inside |decoder1_| and are no
  // longer kept, so they are lost.
  ReadAllFrames(kTotalFrames - kNumBuffersInOneConfig);
}

TEST_P(VideoFrameStreamTest, FallbackDecoder_PendingBuffersIsFilledAndCleared) {
  // Test applies only when there is a decoder delay, and the decoder will not
  // receive a config change before outputting its first frame. Parallel
  // decoding is also disabled in this test case, for readability and
  // simplicity of the unit test.
  if (GetParam().decoding_delay == 0 || GetParam().decoding_delay > kNumBuffersInOneConfig ||
      GetParam().max_decode_requests > 1) {
    return;
  }

  Initialize();

  // Block on demuxer read and decoder decode so we can step through.
  demuxer_stream_->HoldNextRead();
  decoder1_->HoldDecode();
  ReadOneFrame();

  int demuxer_reads_satisfied = 0;
  // Send back and requests buffers until the next one would fill the decoder
  // delay.
  demuxer_stream_->SatisfyReadAndHoldNext();
  while (demuxer_reads_satisfied < GetParam().decoding_delay - 1) {
    // The stream should not have emitted any frames or requested any buffers
    // from the fallback queue yet.
    base::RunLoop().RunUntilIdle();
    demuxer_reads_satisfied++;
    decoder1_->SatisfySingleDecode();
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(pending_read_);
    EXPECT_EQ(demuxer_reads_satisfied,
              video_frame_stream_->get_pending_buffers_size_for_testing());
    EXPECT_EQ(0, video_frame_stream_->get_fallback_buffers_size_for_testing());
    demuxer_stream_->SatisfyReadAndHoldNext();
  }

  // Set up the fallback decoder to hold init, and cause the first decoder to
  // fail.
  demuxer_reads_satisfied++;
  decoder2_->HoldNextInit();
  decoder1_->SimulateError();
  base::RunLoop().RunUntilIdle();

  EXPECT_TRUE(pending_read_);
  EXPECT_EQ(demuxer_reads_satisfied, video_frame_stream_->get_pending_buffers_size_for_testing());

  decoder2_->SatisfyInit();
  decoder2_->HoldDecode();
  base::RunLoop().RunUntilIdle();

  // One kept buffer is being decoded by the fallback decoder.
  EXPECT_EQ(demuxer_reads_satisfied - 1,
            video_frame_stream_->get_fallback_buffers_size_for_testing());
  EXPECT_EQ(demuxer_reads_satisfied, video_frame_stream_->get_pending_buffers_size_for_testing());

  decoder2_->SatisfyDecode();
  base::RunLoop().RunUntilIdle();

  // Every kept buffer went to the fallback decoder, which has not produced a
  // frame yet; the failed decoder is still held.
  EXPECT_EQ(0, video_frame_stream_->get_fallback_buffers_size_for_testing());
  EXPECT_EQ(demuxer_reads_satisfied, video_frame_stream_->get_pending_buffers_size_for_testing());
  EXPECT_EQ(video_frame_stream_->get_previous_decoder_for_testing(), decoder1_);
  EXPECT_TRUE(pending_read_);

  // The next buffer makes the fallback decoder output its first frame.
  demuxer_stream_->SatisfyReadAndHoldNext();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, video_frame_stream_->get_pending_buffers_size_for_testing());
  EXPECT_FALSE(pending_read_);

  demuxer_stream_->SatisfyRead();

  // Confirm no frames were dropped.
  ReadAllFrames();
}

TEST_P(VideoFrameStreamTest, FallbackDecoder_SelectedOnDecodeThenInitErrors) {
  Initialize();
  decoder1_->SimulateError();
  decoder2_->SimulateFailureToInit();
  ReadOneFrame();

  // |video_frame_stream_| should have fallen back to |decoder3_|.
  ASSERT_FALSE(pending_read_);
  ASSERT_EQ(VideoFrameStream::OK, last_read_status_);
  ASSERT_GT(decoder3_->total_bytes_decoded(), 0);

  ReadAllFrames();
}

TEST_P(VideoFrameStreamTest, FallbackDecoder_SelectedOnInitThenDecodeErrors) {
  decoder1_->SimulateFailureToInit();
  decoder2_->HoldDecode();
  Initialize();
  ReadOneFrame();
  decoder2_->SimulateError();
  base::RunLoop().RunUntilIdle();

  // |video_frame_stream_| should have fallen back to |decoder3_|.
  ASSERT_FALSE(pending_read_);
  ASSERT_EQ(VideoFrameStream::OK, last_read_status_);
  ASSERT_GT(decoder3_->total_bytes_decoded(), 0);

  ReadAllFrames();
}

TEST_P(VideoFrameStreamTest, FallbackDecoder_NotSelectedOnMidstreamDecodeError) {
  Initialize();
  ReadOneFrame();
  EXPECT_FALSE(pending_read_);
  ASSERT_GT(decoder1_->total_bytes_decoded(), 0);

  // Once frames came out, an error is final.
  decoder1_->SimulateError();
  while (last_read_status_ == VideoFrameStream::OK) {
    ReadOneFrame();
    base::RunLoop().RunUntilIdle();
    EXPECT_FALSE(pending_read_);
  }

  EXPECT_FALSE(pending_read_);
  ASSERT_EQ(0, decoder2_->total_bytes_decoded());
  ASSERT_EQ(VideoFrameStream::DECODE_ERROR, last_read_status_);
}

TEST_P(VideoFrameStreamTest, DecoderErrorWhenNotReading) {
  Initialize();
  decoder1_->HoldDecode();
  ReadOneFrame();
  EXPECT_TRUE(pending_read_);

  // Satisfy decode requests until we get the first frame out.
  while (pending_read_) {
    decoder1_->SatisfySingleDecode();
    base::RunLoop().RunUntilIdle();
  }

  // Trigger an error in the decoding while no read is pending.
  decoder1_->SimulateError();

  // The error must surface as DECODE_ERROR after the ready frames.
  while (last_read_status_ == VideoFrameStream::OK) {
    ReadOneFrame();
    base::RunLoop().RunUntilIdle();
    EXPECT_FALSE(pending_read_);
  }

  EXPECT_EQ(VideoFrameStream::DECODE_ERROR, last_read_status_);
}

TEST_P(VideoFrameStreamTest, FallbackDecoderSelectedOnFailureToReinitialize) {
  Initialize();
  decoder1_->SimulateFailureToInit();
  // Holding decode, because large decoder delays might cause us to get rid of
  // |previous_decoder_| before we are in a pending state again.
  decoder2_->HoldDecode();
  EnterPendingState(DECODER_REINIT, decoder1_);
  SatisfyPendingCallback(DECODER_REINIT, decoder1_);
  ASSERT_TRUE(video_frame_stream_->get_previous_decoder_for_testing());
  decoder2_->SatisfyDecode();
  base::RunLoop().RunUntilIdle();
  ReadAllFrames();
  ASSERT_FALSE(video_frame_stream_->get_previous_decoder_for_testing());
}

TEST_P(VideoFrameStreamTest, FallbackDecoderSelectedOnFailureToReinitialize_Twice) {
  Initialize();
  decoder1_->SimulateFailureToInit();
  EnterPendingState(DECODER_REINIT, decoder1_);
  SatisfyPendingCallback(DECODER_REINIT, decoder1_);
  ReadOneFrame();
  decoder2_->SimulateFailureToInit();
  EnterPendingState(DECODER_REINIT, decoder2_);
  SatisfyPendingCallback(DECODER_REINIT, decoder2_);
  ReadAllFrames();
}

TEST_P(VideoFrameStreamTest, DecodeErrorAfterFallbackDecoderSelectionFails) {
  Initialize();
  decoder1_->SimulateFailureToInit();
  decoder2_->SimulateFailureToInit();
  decoder3_->SimulateFailureToInit();
  EnterPendingState(DECODER_REINIT, decoder1_);
  // Satisfy the reinitialization; the fallback selection finds nothing.
  SatisfyPendingCallback(DECODER_REINIT, decoder1_);

  // Reads should fail with a decode error.
  while (last_read_status_ == VideoFrameStream::OK) {
    ReadOneFrame();
    base::RunLoop().RunUntilIdle();
    EXPECT_FALSE(pending_read_);
  }

  EXPECT_EQ(VideoFrameStream::DECODE_ERROR, last_read_status_);
}

TEST_P(VideoFrameStreamTest, Destroy_DuringFallbackDecoderSelection) {
  Initialize();
  decoder1_->SimulateFailureToInit();
  EnterPendingState(DECODER_REINIT);
  decoder2_->HoldNextInit();
  SatisfyPendingCallback(DECODER_REINIT);
}

// A reset in the error state goes through the decoder and leaves the error
// state without a decrypting demuxer stream too: reads go to the demuxer
// again instead of failing at once.
TEST_P(VideoFrameStreamTest, Reset_AfterMidstreamDecodeError_LeavesErrorState) {
  Initialize();
  ReadOneFrame();
  decoder1_->SimulateError();
  while (last_read_status_ == VideoFrameStream::OK)
    ReadOneFrame();
  ASSERT_EQ(VideoFrameStream::DECODE_ERROR, last_read_status_);

  Reset();
  demuxer_stream_->HoldNextRead();
  ReadOneFrame();
  EXPECT_TRUE(pending_read_);
  demuxer_stream_->SatisfyRead();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(pending_read_);
}

// A config change while a fallback decoder is being selected fails that
// selection once; the stream reports the error and can still be reset.
TEST_P(VideoFrameStreamTest, FallbackDecoder_ConfigChangeDuringSelection) {
  if (GetParam().max_decode_requests < 2)
    return;

  // Buffer, config change, buffer, end of stream.
  demuxer_stream_.reset(new FakeDemuxerStream(2, 1, GetParam().is_encrypted));
  Initialize();
  decoder1_->SimulateError();
  decoder2_->HoldNextInit();
  ReadOneFrame();
  EXPECT_TRUE(pending_read_);

  decoder2_->SatisfyInit();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(pending_read_);
  EXPECT_EQ(VideoFrameStream::DECODE_ERROR, last_read_status_);

  // No decoder is left to reset: the reset completes at once.
  IssueReset();
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(pending_reset_);
  ReadOneFrame();
  EXPECT_EQ(VideoFrameStream::DECODE_ERROR, last_read_status_);
}

// A decoder may answer a decode ABORTED without a reset (dropping the
// buffer); the stream reads on instead of leaving the read waiting.
TEST(VideoFrameStreamAbortedDecodeTest, ReadsOnAfterAbortedDecode) {
  base::MessageLoop message_loop;
  FakeDemuxerStream demuxer_stream(1, 3, false);
  StrictMock<MockVideoDecoder>* decoder = new StrictMock<MockVideoDecoder>();
  VideoDecoder::OutputCB output_cb;
  EXPECT_CALL(*decoder, Initialize(_, _, _, _, _))
      .WillOnce(DoAll(SaveArg<4>(&output_cb), RunCallback<3>(true)));
  const scoped_refptr<VideoFrame> frame = VideoFrame::CreateBlackFrame(gfx::Size(16, 16));
  EXPECT_CALL(*decoder, Decode(_, _))
      .WillOnce(RunCallback<1>(DecodeStatus::ABORTED))
      .WillOnce(DoAll(InvokeWithoutArgs([&]() { output_cb.Run(frame); }),
                      RunCallback<1>(DecodeStatus::OK)))
      .WillRepeatedly(Return());

  ScopedVector<VideoDecoder> decoders;
  decoders.push_back(decoder);
  VideoFrameStream stream(message_loop.task_runner(), std::move(decoders), new MediaLog());

  bool initialized = false;
  stream.Initialize(&demuxer_stream, base::Bind([](bool* out, bool ok) { *out = ok; }, &initialized),
                    nullptr, base::Bind([](const PipelineStatistics&) {}), base::Closure());
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(initialized);

  int reads_done = 0;
  scoped_refptr<VideoFrame> frame_read;
  stream.Read(base::Bind(
      [](int* done, scoped_refptr<VideoFrame>* out, VideoFrameStream::Status status,
         const scoped_refptr<VideoFrame>& f) {
        EXPECT_EQ(VideoFrameStream::OK, status);
        ++*done;
        *out = f;
      },
      &reads_done, &frame_read));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1, reads_done);
  EXPECT_EQ(frame, frame_read);
}

}  // namespace media
