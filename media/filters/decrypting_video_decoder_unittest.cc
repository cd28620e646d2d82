#include "media/filters/decrypting_video_decoder.h"

#include <stdint.h>

#include <memory>
#include <string>
#include <vector>
#include <ostream>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/macros.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/mock_filters.h"
#include "media/base/mock_media_log.h"
#include "media/base/test_helpers.h"
#include "media/base/video_frame.h"

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::HasSubstr;
using ::testing::Invoke;
using ::testing::InvokeWithoutArgs;
using ::testing::Mock;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

namespace {

const char kFakeKeyId[] = "Key ID";
const uint8_t kFakeIv[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                           0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10};
const int kDecryptorDelay = 3;

// A 16-byte buffer with a decrypt config.
scoped_refptr<DecoderBuffer> CreateFakeEncryptedBuffer() {
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(16));
  buffer->set_decrypt_config(std::unique_ptr<DecryptConfig>(
      new DecryptConfig(std::string(kFakeKeyId, sizeof(kFakeKeyId) - 1),
                        std::string(reinterpret_cast<const char*>(kFakeIv), sizeof(kFakeIv)),
                        std::vector<SubsampleEntry>())));
  return buffer;
}

}  // namespace

class DecryptingVideoDecoderTest : public testing::Test {
 public:
  DecryptingVideoDecoderTest()
      : media_log_(new NiceMock<MockMediaLog>()),
        decoder_(new DecryptingVideoDecoder(
            message_loop_.task_runner(),
            media_log_,
            base::Bind(&DecryptingVideoDecoderTest::OnWaitingForDecryptionKey,
                       base::Unretained(this)))),
        cdm_context_(new StrictMock<MockCdmContext>()),
        decryptor_(new StrictMock<MockDecryptor>()),
        num_decrypt_and_decode_calls_(0),
        num_frames_in_decryptor_(0),
        encrypted_buffer_(CreateFakeEncryptedBuffer()),
        decoded_video_frame_(VideoFrame::CreateBlackFrame(TestVideoConfig::NormalCodedSize())) {
    // Cases expect the entries they care about on top of this.
    EXPECT_CALL(*media_log_, DoAddEventLogString(_)).Times(AnyNumber());
  }

  ~DecryptingVideoDecoderTest() override { Destroy(); }

  enum CdmType { kCdmWithoutDecryptor, kCdmWithDecryptor };

  void SetCdmType(CdmType cdm_type) {
    const bool has_decryptor = cdm_type == kCdmWithDecryptor;
    EXPECT_CALL(*cdm_context_, GetDecryptor())
        .WillRepeatedly(Return(has_decryptor ? decryptor_.get() : nullptr));
  }

  void InitializeAndExpectResult(const VideoDecoderConfig& config, bool success) {
    decoder_->Initialize(config, false, cdm_context_.get(), NewExpectedBoolCB(success),
                         base::Bind(&DecryptingVideoDecoderTest::FrameReady,
                                    base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  // Initializes the decoder with an encrypted config the decryptor accepts.
  void Initialize() {
    SetCdmType(kCdmWithDecryptor);
    EXPECT_CALL(*decryptor_, InitializeVideoDecoder(_, _)).WillOnce(RunCallback<1>(true));
    EXPECT_CALL(*decryptor_, RegisterNewKeyCB(Decryptor::kVideo, _))
        .WillOnce(SaveArg<1>(&new_key_cb_));

    InitializeAndExpectResult(TestVideoConfig::NormalEncrypted(), true);
  }

  void Reinitialize(const VideoDecoderConfig& new_config) {
    EXPECT_CALL(*decryptor_, DeinitializeDecoder(Decryptor::kVideo));
    EXPECT_CALL(*decryptor_, InitializeVideoDecoder(_, _)).WillOnce(RunCallback<1>(true));
    EXPECT_CALL(*decryptor_, RegisterNewKeyCB(Decryptor::kVideo, _))
        .WillOnce(SaveArg<1>(&new_key_cb_));

    InitializeAndExpectResult(new_config, true);
  }

  void DecodeAndExpect(const scoped_refptr<DecoderBuffer>& buffer, DecodeStatus status) {
    EXPECT_CALL(*this, DecodeDone(status));
    decoder_->Decode(buffer,
                     base::Bind(&DecryptingVideoDecoderTest::DecodeDone, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  // A decryptor that holds back its first kDecryptorDelay frames and gives
  // them out one per call at end of stream.
  void DecryptAndDecodeVideo(const scoped_refptr<DecoderBuffer>& encrypted,
                             const Decryptor::VideoDecodeCB& video_decode_cb) {
    num_decrypt_and_decode_calls_++;
    if (!encrypted->end_of_stream())
      num_frames_in_decryptor_++;

    if (num_decrypt_and_decode_calls_ <= kDecryptorDelay || num_frames_in_decryptor_ == 0) {
      video_decode_cb.Run(Decryptor::kNeedMoreData, scoped_refptr<VideoFrame>());
      return;
    }

    num_frames_in_decryptor_--;
    video_decode_cb.Run(Decryptor::kSuccess, decoded_video_frame_);
  }

  // Four decodes, one frame out, three frames left in the decryptor.
  void EnterNormalDecodingState() {
    EXPECT_CALL(*decryptor_, DecryptAndDecodeVideo(_, _))
        .WillRepeatedly(Invoke(this, &DecryptingVideoDecoderTest::DecryptAndDecodeVideo));
    EXPECT_CALL(*this, FrameReady(decoded_video_frame_));
    for (int i = 0; i < kDecryptorDelay + 1; ++i)
      DecodeAndExpect(encrypted_buffer_, DecodeStatus::OK);
  }

  // Drains the decryptor with an end-of-stream buffer.
  void EnterEndOfStreamState() {
    EXPECT_CALL(*this, FrameReady(decoded_video_frame_)).Times(kDecryptorDelay);
    DecodeAndExpect(DecoderBuffer::CreateEOSBuffer(), DecodeStatus::OK);
    EXPECT_EQ(0, num_frames_in_decryptor_);
  }

  // Leaves one decode with the decryptor, unanswered.
  void EnterPendingDecodeState() {
    EXPECT_TRUE(pending_video_decode_cb_.is_null());
    EXPECT_CALL(*decryptor_, DecryptAndDecodeVideo(encrypted_buffer_, _))
        .WillOnce(SaveArg<1>(&pending_video_decode_cb_));

    decoder_->Decode(encrypted_buffer_,
                     base::Bind(&DecryptingVideoDecoderTest::DecodeDone, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
    // Make sure the Decode() on the decoder triggers a DecryptAndDecode() on
    // the decryptor.
    EXPECT_FALSE(pending_video_decode_cb_.is_null());
  }

  void EnterWaitingForKeyState() {
    EXPECT_CALL(*decryptor_, DecryptAndDecodeVideo(_, _))
        .WillRepeatedly(RunCallback<1>(Decryptor::kNoKey, scoped_refptr<VideoFrame>()));
    EXPECT_CALL(*this, OnWaitingForDecryptionKey());
    decoder_->Decode(encrypted_buffer_,
                     base::Bind(&DecryptingVideoDecoderTest::DecodeDone, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void AbortPendingVideoDecodeCB() {
    if (!pending_video_decode_cb_.is_null())
      base::ResetAndReturn(&pending_video_decode_cb_).Run(Decryptor::kSuccess, nullptr);
  }

  void AbortAllPendingCBs() {
    if (!pending_init_cb_.is_null()) {
      ASSERT_TRUE(pending_video_decode_cb_.is_null());
      base::ResetAndReturn(&pending_init_cb_).Run(false);
      return;
    }

    AbortPendingVideoDecodeCB();
  }

  void Reset() {
    EXPECT_CALL(*decryptor_, ResetDecoder(Decryptor::kVideo))
        .WillRepeatedly(
            InvokeWithoutArgs(this, &DecryptingVideoDecoderTest::AbortPendingVideoDecodeCB));

    decoder_->Reset(NewExpectedClosure());
    base::RunLoop().RunUntilIdle();
  }

  void Destroy() {
    EXPECT_CALL(*decryptor_, DeinitializeDecoder(Decryptor::kVideo))
        .WillRepeatedly(InvokeWithoutArgs(this, &DecryptingVideoDecoderTest::AbortAllPendingCBs));

    decoder_.reset();
    base::RunLoop().RunUntilIdle();
  }

  MOCK_METHOD(void, FrameReady, (const scoped_refptr<VideoFrame>&));
  MOCK_METHOD(void, DecodeDone, (DecodeStatus));
  MOCK_METHOD(void, OnWaitingForDecryptionKey, ());

  base::MessageLoop message_loop_;
  scoped_refptr<NiceMock<MockMediaLog>> media_log_;
  std::unique_ptr<DecryptingVideoDecoder> decoder_;
  std::unique_ptr<StrictMock<MockCdmContext>> cdm_context_;
  std::unique_ptr<StrictMock<MockDecryptor>> decryptor_;

  int num_decrypt_and_decode_calls_;
  int num_frames_in_decryptor_;

  Decryptor::DecoderInitCB pending_init_cb_;
  Decryptor::NewKeyCB new_key_cb_;
  Decryptor::VideoDecodeCB pending_video_decode_cb_;

  scoped_refptr<DecoderBuffer> encrypted_buffer_;
  scoped_refptr<VideoFrame> decoded_video_frame_;

 private:
  DISALLOW_COPY_AND_ASSIGN(DecryptingVideoDecoderTest);
};

TEST_F(DecryptingVideoDecoderTest, Initialize_Normal) {
  Initialize();
}

TEST_F(DecryptingVideoDecoderTest, Initialize_CdmWithoutDecryptor) {
  SetCdmType(kCdmWithoutDecryptor);
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("DecryptingVideoDecoder: no decryptor")));
  InitializeAndExpectResult(TestVideoConfig::NormalEncrypted(), false);
}

TEST_F(DecryptingVideoDecoderTest, Initialize_Failure) {
  SetCdmType(kCdmWithDecryptor);
  EXPECT_CALL(*decryptor_, InitializeVideoDecoder(_, _)).WillRepeatedly(RunCallback<1>(false));
  EXPECT_CALL(*decryptor_, RegisterNewKeyCB(Decryptor::kVideo, _))
      .WillRepeatedly(SaveArg<1>(&new_key_cb_));

  InitializeAndExpectResult(TestVideoConfig::NormalEncrypted(), false);
}

TEST_F(DecryptingVideoDecoderTest, Reinitialize_EncryptedToEncrypted) {
  Initialize();
  EnterNormalDecodingState();
  Reinitialize(TestVideoConfig::LargeEncrypted());
}

// Test re-initialization from an encrypted config to a clear config.
TEST_F(DecryptingVideoDecoderTest, Reinitialize_EncryptedToClear) {
  Initialize();
  EnterNormalDecodingState();
  Reinitialize(TestVideoConfig::Normal());
}

TEST_F(DecryptingVideoDecoderTest, Reinitialize_Failure) {
  Initialize();
  EnterNormalDecodingState();

  EXPECT_CALL(*decryptor_, DeinitializeDecoder(Decryptor::kVideo));
  EXPECT_CALL(*decryptor_, InitializeVideoDecoder(_, _)).WillOnce(RunCallback<1>(false));

  // Reinitialize() expects the reinitialization to succeed. Call
  // InitializeAndExpectResult() directly to test the reinitialization failure.
  InitializeAndExpectResult(TestVideoConfig::NormalEncrypted(), false);
}

// A reset after a refused re-initialisation has no decryptor to reset and
// still completes; decodes then keep failing without reaching a decryptor,
// until a new initialisation succeeds.
TEST_F(DecryptingVideoDecoderTest, Reset_AfterReinitializeFailure) {
  Initialize();
  EnterNormalDecodingState();
  EXPECT_CALL(*decryptor_, DeinitializeDecoder(Decryptor::kVideo));
  EXPECT_CALL(*decryptor_, InitializeVideoDecoder(_, _)).WillOnce(RunCallback<1>(false));
  InitializeAndExpectResult(TestVideoConfig::NormalEncrypted(), false);

  decoder_->Reset(NewExpectedClosure());
  base::RunLoop().RunUntilIdle();

  EXPECT_CALL(*decryptor_, DecryptAndDecodeVideo(_, _)).Times(0);
  DecodeAndExpect(encrypted_buffer_, DecodeStatus::DECODE_ERROR);
  DecodeAndExpect(encrypted_buffer_, DecodeStatus::DECODE_ERROR);
  Mock::VerifyAndClearExpectations(decryptor_.get());

  Initialize();
  EXPECT_CALL(*decryptor_, DecryptAndDecodeVideo(_, _))
      .WillOnce(RunCallback<1>(Decryptor::kNeedMoreData, scoped_refptr<VideoFrame>()));
  DecodeAndExpect(encrypted_buffer_, DecodeStatus::OK);
}

// Test normal decrypt and decode case.
TEST_F(DecryptingVideoDecoderTest, DecryptAndDecode_Normal) {
  Initialize();
  EnterNormalDecodingState();
}

// Test the case where the decryptor returns error when doing decrypt and
// decode.
TEST_F(DecryptingVideoDecoderTest, DecryptAndDecode_DecodeError) {
  Initialize();

  EXPECT_CALL(*decryptor_, DecryptAndDecodeVideo(_, _))
      .WillRepeatedly(RunCallback<1>(Decryptor::kError, scoped_refptr<VideoFrame>()));
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("DecryptingVideoDecoder: decode error")));

  DecodeAndExpect(encrypted_buffer_, DecodeStatus::DECODE_ERROR);

  // After a decode error occurred, all following decodes return DECODE_ERROR.
  DecodeAndExpect(encrypted_buffer_, DecodeStatus::DECODE_ERROR);
}

// Test the case where the decryptor receives end-of-stream buffer.
TEST_F(DecryptingVideoDecoderTest, DecryptAndDecode_EndOfStream) {
  Initialize();
  EnterNormalDecodingState();
  EnterEndOfStreamState();

  // Once drained, a decode answers OK without the decryptor.
  DecodeAndExpect(encrypted_buffer_, DecodeStatus::OK);
}

// A kNoKey answer for a buffer that names no key is a decryptor fault: the
// decode fails instead of the process.
TEST_F(DecryptingVideoDecoderTest, DecryptAndDecode_NoKeyWithoutKeyId) {
  Initialize();
  EXPECT_CALL(*decryptor_, DecryptAndDecodeVideo(_, _))
      .WillRepeatedly(RunCallback<1>(Decryptor::kNoKey, scoped_refptr<VideoFrame>()));

  DecodeAndExpect(DecoderBuffer::CreateEOSBuffer(), DecodeStatus::DECODE_ERROR);
}

// A decryptor in another process may answer anything: a success without a
// frame, an end-of-stream frame, or a frame with a failing status fails the
// decode, and nothing is output.
TEST_F(DecryptingVideoDecoderTest, DecryptAndDecode_AnswerThatDoesNotFitItsStatus) {
  const struct {
    Decryptor::Status status;
    bool eos_frame;
    bool frame;
  } kCases[] = {
      {Decryptor::kSuccess, false, false},
      {Decryptor::kSuccess, true, true},
      {Decryptor::kNeedMoreData, false, true},
  };
  Initialize();
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << " eos " << c.eos_frame);
    scoped_refptr<VideoFrame> frame;
    if (c.frame)
      frame = c.eos_frame ? VideoFrame::CreateEOSFrame() : decoded_video_frame_;
    EXPECT_CALL(*decryptor_, DecryptAndDecodeVideo(_, _))
        .WillOnce(RunCallback<1>(c.status, frame));
    EXPECT_CALL(*this, FrameReady(_)).Times(0);
    EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("decode error")));
    DecodeAndExpect(encrypted_buffer_, DecodeStatus::DECODE_ERROR);
    testing::Mock::VerifyAndClearExpectations(this);
    testing::Mock::VerifyAndClearExpectations(decryptor_.get());
    testing::Mock::VerifyAndClearExpectations(media_log_.get());
    // A decode error lasts until a reset.
    Reset();
  }
}

// Test the case where the a key is added when the decryptor is in
// kWaitingForKey state.
TEST_F(DecryptingVideoDecoderTest, KeyAdded_DuringWaitingForKey) {
  Initialize();
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("no key for key ID 4B6579204944")));
  EnterWaitingForKeyState();

  EXPECT_CALL(*decryptor_, DecryptAndDecodeVideo(_, _))
      .WillRepeatedly(RunCallback<1>(Decryptor::kSuccess, decoded_video_frame_));
  EXPECT_CALL(*this, FrameReady(decoded_video_frame_));
  EXPECT_CALL(*this, DecodeDone(DecodeStatus::OK));
  new_key_cb_.Run();
  base::RunLoop().RunUntilIdle();
}

// Test the case where the a key is added when the decryptor is in
// kPendingDecode state.
TEST_F(DecryptingVideoDecoderTest, KeyAdded_DuringPendingDecode) {
  Initialize();
  EnterPendingDecodeState();

  EXPECT_CALL(*decryptor_, DecryptAndDecodeVideo(_, _))
      .WillRepeatedly(RunCallback<1>(Decryptor::kSuccess, decoded_video_frame_));
  EXPECT_CALL(*this, FrameReady(decoded_video_frame_));
  EXPECT_CALL(*this, DecodeDone(DecodeStatus::OK));
  EXPECT_CALL(*media_log_,
              DoAddEventLogString(HasSubstr("DecryptingVideoDecoder: key was added")));
  // The video decode callback is returned after the correct decryption key is
  // added.
  new_key_cb_.Run();
  base::ResetAndReturn(&pending_video_decode_cb_).Run(Decryptor::kNoKey, nullptr);
  base::RunLoop().RunUntilIdle();
}

namespace {

// The states the Reset and Destroy cases start from.
enum DecoderState {
  kIdleAfterInitialization,
  kIdleAfterDecodedOneFrame,
  kPendingDecode,
  kWaitingForKey,
  kDecodeFinished,
  kAfterReset,
};

struct StateCase {
  DecoderState state;
  // Whether a decode is outstanding in that state, to be answered ABORTED.
  bool decode_outstanding;
};

// Printed as its values rather than gtest's byte dump, which every process
// of the suite pays at start-up.
void PrintTo(const StateCase& c, std::ostream* os) {
  *os << "state " << static_cast<int>(c.state) << (c.decode_outstanding ? " decoding" : "");
}

}  // namespace

class DecryptingVideoDecoderStateTest : public DecryptingVideoDecoderTest,
                                        public testing::WithParamInterface<StateCase> {
 public:
  void EnterState(DecoderState state) {
    Initialize();
    switch (state) {
      case kIdleAfterInitialization:
        break;
      case kIdleAfterDecodedOneFrame:
        EnterNormalDecodingState();
        break;
      case kPendingDecode:
        EnterPendingDecodeState();
        break;
      case kWaitingForKey:
        EnterWaitingForKeyState();
        break;
      case kDecodeFinished:
        EnterNormalDecodingState();
        EnterEndOfStreamState();
        break;
      case kAfterReset:
        EnterNormalDecodingState();
        Reset();
        break;
    }
    if (GetParam().decode_outstanding)
      EXPECT_CALL(*this, DecodeDone(DecodeStatus::ABORTED));
  }
};

// A reset answers an outstanding decode ABORTED (once the decryptor has
// answered), then completes.
TEST_P(DecryptingVideoDecoderStateTest, Reset) {
  EnterState(GetParam().state);
  Reset();
}

// Destruction answers everything outstanding; late decryptor answers are
// dropped.
TEST_P(DecryptingVideoDecoderStateTest, Destroy) {
  EnterState(GetParam().state);
  Destroy();
}

INSTANTIATE_TEST_SUITE_P(,
                         DecryptingVideoDecoderStateTest,
                         ::testing::Values(StateCase{kIdleAfterInitialization, false},
                                           StateCase{kIdleAfterDecodedOneFrame, false},
                                           StateCase{kPendingDecode, true},
                                           StateCase{kWaitingForKey, true},
                                           StateCase{kDecodeFinished, false},
                                           StateCase{kAfterReset, false}));

// Test destruction when the decoder is in kPendingDecoderInit state.
TEST_F(DecryptingVideoDecoderTest, Destroy_DuringPendingDecoderInit) {
  SetCdmType(kCdmWithDecryptor);
  EXPECT_CALL(*decryptor_, InitializeVideoDecoder(_, _)).WillOnce(SaveArg<1>(&pending_init_cb_));

  InitializeAndExpectResult(TestVideoConfig::NormalEncrypted(), false);
  EXPECT_FALSE(pending_init_cb_.is_null());

  Destroy();
}

// Test destruction when there is a pending reset on the decoder.
// Reset is pending because it cannot complete when the video decode callback
// is pending.
TEST_F(DecryptingVideoDecoderTest, Destroy_DuringPendingReset) {
  Initialize();
  EnterPendingDecodeState();

  EXPECT_CALL(*decryptor_, ResetDecoder(Decryptor::kVideo));
  EXPECT_CALL(*this, DecodeDone(DecodeStatus::ABORTED));

  decoder_->Reset(NewExpectedClosure());
  Destroy();
}

}  // namespace media
