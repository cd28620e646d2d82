#include "media/filters/decrypting_audio_decoder.h"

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
#include "media/base/audio_buffer.h"
#include "media/base/decoder_buffer.h"
#include "media/base/decrypt_config.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_util.h"
#include "media/base/mock_filters.h"
#include "media/base/test_helpers.h"
#include "media/base/timestamp_constants.h"

using ::testing::_;
using ::testing::AtMost;
using ::testing::Invoke;
using ::testing::InvokeWithoutArgs;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

namespace {

const char kFakeKeyId[] = "Key ID";
const uint8_t kFakeIv[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                           0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10};
const int kDecryptorDelay = 3;
const int kFramesPerBuffer = 48;
const int kSampleRate = 44100;

// A 16-byte buffer at timestamp 0 with a decrypt config.
scoped_refptr<DecoderBuffer> CreateFakeEncryptedBuffer() {
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(16));
  buffer->set_timestamp(base::TimeDelta());
  buffer->set_decrypt_config(std::unique_ptr<DecryptConfig>(
      new DecryptConfig(std::string(kFakeKeyId, sizeof(kFakeKeyId) - 1),
                        std::string(reinterpret_cast<const char*>(kFakeIv), sizeof(kFakeIv)),
                        std::vector<SubsampleEntry>())));
  return buffer;
}

AudioDecoderConfig NormalConfig() {
  AudioDecoderConfig config;
  config.Initialize(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, kSampleRate,
                    EmptyExtraData(), AesCtrEncryptionScheme(), base::TimeDelta(), 0);
  return config;
}

}  // namespace

class DecryptingAudioDecoderTest : public testing::Test {
 public:
  DecryptingAudioDecoderTest()
      : decoder_(new DecryptingAudioDecoder(
            message_loop_.task_runner(),
            new MediaLog(),
            base::Bind(&DecryptingAudioDecoderTest::OnWaitingForDecryptionKey,
                       base::Unretained(this)))),
        cdm_context_(new StrictMock<MockCdmContext>()),
        decryptor_(new StrictMock<MockDecryptor>()),
        num_decrypt_and_decode_calls_(0),
        num_frames_in_decryptor_(0),
        encrypted_buffer_(CreateFakeEncryptedBuffer()) {}

  ~DecryptingAudioDecoderTest() override { Destroy(); }

  enum CdmType { kCdmWithoutDecryptor, kCdmWithDecryptor };

  void SetCdmType(CdmType cdm_type) {
    const bool has_decryptor = cdm_type == kCdmWithDecryptor;
    EXPECT_CALL(*cdm_context_, GetDecryptor())
        .WillRepeatedly(Return(has_decryptor ? decryptor_.get() : nullptr));
  }

  scoped_refptr<AudioBuffer> MakeFrame(const AudioDecoderConfig& config) {
    const int channels = std::max(ChannelLayoutToChannelCount(config.channel_layout()), 0);
    return AudioBuffer::CreateEmptyBuffer(config.channel_layout(), channels, kSampleRate,
                                          kFramesPerBuffer, kNoTimestamp);
  }

  void InitializeAndExpectResult(const AudioDecoderConfig& config, bool success) {
    decoded_frame_ = MakeFrame(config);
    decoded_frames_.push_back(decoded_frame_);

    decoder_->Initialize(config, cdm_context_.get(), NewExpectedBoolCB(success),
                         base::Bind(&DecryptingAudioDecoderTest::FrameReady,
                                    base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void Initialize() {
    SetCdmType(kCdmWithDecryptor);
    EXPECT_CALL(*decryptor_, InitializeAudioDecoder(_, _))
        .Times(AtMost(1))
        .WillOnce(RunCallback<1>(true));
    EXPECT_CALL(*decryptor_, RegisterNewKeyCB(Decryptor::kAudio, _))
        .WillOnce(SaveArg<1>(&new_key_cb_));

    config_ = NormalConfig();
    InitializeAndExpectResult(config_, true);
  }

  void ReinitializeConfigChange(const AudioDecoderConfig& new_config) {
    EXPECT_CALL(*decryptor_, DeinitializeDecoder(Decryptor::kAudio));
    EXPECT_CALL(*decryptor_, InitializeAudioDecoder(_, _)).WillOnce(RunCallback<1>(true));
    EXPECT_CALL(*decryptor_, RegisterNewKeyCB(Decryptor::kAudio, _))
        .WillOnce(SaveArg<1>(&new_key_cb_));
    decoder_->Initialize(new_config, cdm_context_.get(), NewExpectedBoolCB(true),
                         base::Bind(&DecryptingAudioDecoderTest::FrameReady,
                                    base::Unretained(this)));
  }

  void DecodeAndExpect(const scoped_refptr<DecoderBuffer>& buffer, DecodeStatus status) {
    EXPECT_CALL(*this, DecodeDone(status));
    decoder_->Decode(buffer,
                     base::Bind(&DecryptingAudioDecoderTest::DecodeDone, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  // A decryptor that holds back its first kDecryptorDelay frames and gives
  // them out one per call at end of stream.
  void DecryptAndDecodeAudio(const scoped_refptr<DecoderBuffer>& encrypted,
                             const Decryptor::AudioDecodeCB& audio_decode_cb) {
    num_decrypt_and_decode_calls_++;
    if (!encrypted->end_of_stream())
      num_frames_in_decryptor_++;

    if (num_decrypt_and_decode_calls_ <= kDecryptorDelay || num_frames_in_decryptor_ == 0) {
      audio_decode_cb.Run(Decryptor::kNeedMoreData, Decryptor::AudioFrames());
      return;
    }

    num_frames_in_decryptor_--;
    audio_decode_cb.Run(Decryptor::kSuccess, Decryptor::AudioFrames(1, decoded_frame_));
  }

  // Four decodes, one frame out, three frames left in the decryptor.
  void EnterNormalDecodingState() {
    EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(_, _))
        .WillRepeatedly(Invoke(this, &DecryptingAudioDecoderTest::DecryptAndDecodeAudio));
    EXPECT_CALL(*this, FrameReady(decoded_frame_));
    for (int i = 0; i < kDecryptorDelay + 1; ++i)
      DecodeAndExpect(encrypted_buffer_, DecodeStatus::OK);
  }

  // Drains the decryptor with an end-of-stream buffer.
  void EnterEndOfStreamState() {
    EXPECT_CALL(*this, FrameReady(decoded_frame_)).Times(kDecryptorDelay);
    DecodeAndExpect(DecoderBuffer::CreateEOSBuffer(), DecodeStatus::OK);
    EXPECT_EQ(0, num_frames_in_decryptor_);
  }

  // Leaves one decode with the decryptor, unanswered.
  void EnterPendingDecodeState() {
    EXPECT_TRUE(pending_audio_decode_cb_.is_null());
    EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(encrypted_buffer_, _))
        .WillOnce(SaveArg<1>(&pending_audio_decode_cb_));

    decoder_->Decode(encrypted_buffer_,
                     base::Bind(&DecryptingAudioDecoderTest::DecodeDone, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
    // Make sure the Decode() on the decoder triggers a DecryptAndDecode() on
    // the decryptor.
    EXPECT_FALSE(pending_audio_decode_cb_.is_null());
  }

  void EnterWaitingForKeyState() {
    EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(encrypted_buffer_, _))
        .WillRepeatedly(RunCallback<1>(Decryptor::kNoKey, Decryptor::AudioFrames()));
    EXPECT_CALL(*this, OnWaitingForDecryptionKey());
    decoder_->Decode(encrypted_buffer_,
                     base::Bind(&DecryptingAudioDecoderTest::DecodeDone, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void AbortPendingAudioDecodeCB() {
    if (!pending_audio_decode_cb_.is_null()) {
      base::ResetAndReturn(&pending_audio_decode_cb_)
          .Run(Decryptor::kSuccess, Decryptor::AudioFrames());
    }
  }

  void Reset() {
    EXPECT_CALL(*decryptor_, ResetDecoder(Decryptor::kAudio))
        .WillRepeatedly(
            InvokeWithoutArgs(this, &DecryptingAudioDecoderTest::AbortPendingAudioDecodeCB));

    decoder_->Reset(NewExpectedClosure());
    base::RunLoop().RunUntilIdle();
  }

  void Destroy() {
    EXPECT_CALL(*decryptor_, DeinitializeDecoder(Decryptor::kAudio))
        .WillRepeatedly(
            InvokeWithoutArgs(this, &DecryptingAudioDecoderTest::AbortPendingAudioDecodeCB));

    decoder_.reset();
    base::RunLoop().RunUntilIdle();
  }

  MOCK_METHOD(void, FrameReady, (const scoped_refptr<AudioBuffer>&));
  MOCK_METHOD(void, DecodeDone, (DecodeStatus));
  MOCK_METHOD(void, OnWaitingForDecryptionKey, ());

  base::MessageLoop message_loop_;
  std::unique_ptr<DecryptingAudioDecoder> decoder_;
  std::unique_ptr<StrictMock<MockCdmContext>> cdm_context_;
  std::unique_ptr<StrictMock<MockDecryptor>> decryptor_;
  AudioDecoderConfig config_;

  int num_decrypt_and_decode_calls_;
  int num_frames_in_decryptor_;

  Decryptor::NewKeyCB new_key_cb_;
  Decryptor::AudioDecodeCB pending_audio_decode_cb_;

  // Constant buffer/frames, to be used/returned by |decoder_| and |decryptor_|.
  scoped_refptr<DecoderBuffer> encrypted_buffer_;
  scoped_refptr<AudioBuffer> decoded_frame_;
  Decryptor::AudioFrames decoded_frames_;

 private:
  DISALLOW_COPY_AND_ASSIGN(DecryptingAudioDecoderTest);
};

TEST_F(DecryptingAudioDecoderTest, Initialize_Normal) {
  Initialize();
}

// An invalid config is refused before the CDM context is asked anything.
TEST_F(DecryptingAudioDecoderTest, Initialize_InvalidAudioConfig) {
  AudioDecoderConfig config(kUnknownAudioCodec, kUnknownSampleFormat, CHANNEL_LAYOUT_STEREO, 0,
                            EmptyExtraData(), AesCtrEncryptionScheme());

  InitializeAndExpectResult(config, false);
}

// Ensure decoder handles unsupported audio configs without crashing.
TEST_F(DecryptingAudioDecoderTest, Initialize_UnsupportedAudioConfig) {
  SetCdmType(kCdmWithDecryptor);
  EXPECT_CALL(*decryptor_, InitializeAudioDecoder(_, _)).WillOnce(RunCallback<1>(false));

  InitializeAndExpectResult(NormalConfig(), false);
}

// After a refused initialisation, resets complete and decodes fail without
// reaching a decryptor, until a new initialisation succeeds.
TEST_F(DecryptingAudioDecoderTest, ResetAndDecode_AfterInitializeFailure) {
  SetCdmType(kCdmWithDecryptor);
  EXPECT_CALL(*decryptor_, InitializeAudioDecoder(_, _)).WillOnce(RunCallback<1>(false));
  InitializeAndExpectResult(NormalConfig(), false);

  decoder_->Reset(NewExpectedClosure());
  base::RunLoop().RunUntilIdle();
  DecodeAndExpect(encrypted_buffer_, DecodeStatus::DECODE_ERROR);

  Initialize();
  EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(_, _))
      .WillOnce(RunCallback<1>(Decryptor::kNeedMoreData, Decryptor::AudioFrames()));
  DecodeAndExpect(encrypted_buffer_, DecodeStatus::OK);
}

TEST_F(DecryptingAudioDecoderTest, Initialize_CdmWithoutDecryptor) {
  SetCdmType(kCdmWithoutDecryptor);
  InitializeAndExpectResult(NormalConfig(), false);
}

// Test normal decrypt and decode case.
TEST_F(DecryptingAudioDecoderTest, DecryptAndDecode_Normal) {
  Initialize();
  EnterNormalDecodingState();
}

// Test the case where the decryptor returns error when doing decrypt and
// decode.
TEST_F(DecryptingAudioDecoderTest, DecryptAndDecode_DecodeError) {
  Initialize();

  EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(_, _))
      .WillRepeatedly(RunCallback<1>(Decryptor::kError, Decryptor::AudioFrames()));

  DecodeAndExpect(encrypted_buffer_, DecodeStatus::DECODE_ERROR);
}

// Test the case where the decryptor returns multiple decoded frames.
TEST_F(DecryptingAudioDecoderTest, DecryptAndDecode_MultipleFrames) {
  Initialize();

  scoped_refptr<AudioBuffer> frame_a = MakeFrame(config_);
  scoped_refptr<AudioBuffer> frame_b = MakeFrame(config_);
  decoded_frames_.push_back(frame_a);
  decoded_frames_.push_back(frame_b);

  EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(_, _))
      .WillOnce(RunCallback<1>(Decryptor::kSuccess, decoded_frames_));

  EXPECT_CALL(*this, FrameReady(decoded_frame_));
  EXPECT_CALL(*this, FrameReady(frame_a));
  EXPECT_CALL(*this, FrameReady(frame_b));
  DecodeAndExpect(encrypted_buffer_, DecodeStatus::OK);

  // Output times come from the first input and the frames decoded since,
  // whatever the decryptor stamped.
  EXPECT_EQ(base::TimeDelta(), decoded_frame_->timestamp());
  EXPECT_EQ(base::TimeDelta::FromMicroseconds(1088), frame_a->timestamp());
  EXPECT_EQ(base::TimeDelta::FromMicroseconds(2176), frame_b->timestamp());
}

// Test the case where the decryptor receives end-of-stream buffer; afterwards
// every decode outputs an end-of-stream buffer without the decryptor.
TEST_F(DecryptingAudioDecoderTest, DecryptAndDecode_EndOfStream) {
  Initialize();
  EnterNormalDecodingState();
  EnterEndOfStreamState();

  EXPECT_CALL(*this, FrameReady(_)).WillOnce(Invoke([](const scoped_refptr<AudioBuffer>& b) {
    EXPECT_TRUE(b->end_of_stream());
  }));
  DecodeAndExpect(encrypted_buffer_, DecodeStatus::OK);
}

// kNoKey for a buffer that names no key is a decryptor fault: the decode fails
// instead of the process.
TEST_F(DecryptingAudioDecoderTest, DecryptAndDecode_NoKeyWithoutKeyId) {
  Initialize();
  EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(_, _))
      .WillRepeatedly(RunCallback<1>(Decryptor::kNoKey, Decryptor::AudioFrames()));

  DecodeAndExpect(DecoderBuffer::CreateEOSBuffer(), DecodeStatus::DECODE_ERROR);

  // The failure finishes decoding until a reset; then a clear buffer.
  Reset();
  DecodeAndExpect(new DecoderBuffer(16), DecodeStatus::DECODE_ERROR);
}

// A decryptor in another process may answer anything: a success without
// frames, an end-of-stream frame among them, or frames with a failing status
// fails the decode, and nothing is output.
TEST_F(DecryptingAudioDecoderTest, DecryptAndDecode_AnswerThatDoesNotFitItsStatus) {
  Initialize();
  const struct {
    Decryptor::Status status;
    std::vector<scoped_refptr<AudioBuffer>> frames;
  } kCases[] = {
      {Decryptor::kSuccess, {}},
      {Decryptor::kSuccess, {MakeFrame(config_), AudioBuffer::CreateEOSBuffer()}},
      {Decryptor::kNeedMoreData, {MakeFrame(config_)}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(testing::Message() << "status " << c.status << ", " << c.frames.size()
                                    << " frames");
    Decryptor::AudioFrames frames(c.frames.begin(), c.frames.end());
    EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(_, _))
        .WillOnce(RunCallback<1>(c.status, frames));
    EXPECT_CALL(*this, FrameReady(_)).Times(0);
    DecodeAndExpect(encrypted_buffer_, DecodeStatus::DECODE_ERROR);
    testing::Mock::VerifyAndClearExpectations(this);
    // A decode error finishes decoding until a reset.
    Reset();
  }
}

// Frames drained straight after a reset, before any data buffer set a base
// timestamp, start the timeline from their own timestamp.
TEST_F(DecryptingAudioDecoderTest, DecryptAndDecode_FramesBeforeAnyBaseTimestamp) {
  Initialize();
  Reset();

  decoded_frame_->set_timestamp(base::TimeDelta::FromMilliseconds(500));
  EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(_, _))
      .WillOnce(RunCallback<1>(Decryptor::kSuccess, Decryptor::AudioFrames(1, decoded_frame_)))
      .WillOnce(RunCallback<1>(Decryptor::kNeedMoreData, Decryptor::AudioFrames()));
  EXPECT_CALL(*this, FrameReady(decoded_frame_));
  DecodeAndExpect(DecoderBuffer::CreateEOSBuffer(), DecodeStatus::OK);
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(500), decoded_frame_->timestamp());
}

// Test reinitializing decode with a new config
TEST_F(DecryptingAudioDecoderTest, Reinitialize_ConfigChange) {
  for (bool encrypted : {true, false}) {
    Initialize();

    EXPECT_CALL(*decryptor_, InitializeAudioDecoder(_, _))
        .Times(AtMost(1))
        .WillOnce(RunCallback<1>(true));

    AudioDecoderConfig new_config;
    new_config.Initialize(kCodecVorbis, kSampleFormatPlanarS16, CHANNEL_LAYOUT_5_1, 88200,
                          EmptyExtraData(), encrypted ? AesCtrEncryptionScheme() : Unencrypted(),
                          base::TimeDelta(), 0);
    EXPECT_NE(new_config.bytes_per_channel(), config_.bytes_per_channel());
    EXPECT_NE(new_config.channel_layout(), config_.channel_layout());
    EXPECT_NE(new_config.samples_per_second(), config_.samples_per_second());

    ReinitializeConfigChange(new_config);
    base::RunLoop().RunUntilIdle();

    Destroy();
    decoder_.reset(new DecryptingAudioDecoder(
        message_loop_.task_runner(), new MediaLog(),
        base::Bind(&DecryptingAudioDecoderTest::OnWaitingForDecryptionKey,
                   base::Unretained(this))));
  }
}

// Test the case where the a key is added when the decryptor is in
// kWaitingForKey state.
TEST_F(DecryptingAudioDecoderTest, KeyAdded_DuringWaitingForKey) {
  Initialize();
  EnterWaitingForKeyState();

  EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(_, _))
      .WillRepeatedly(RunCallback<1>(Decryptor::kSuccess, decoded_frames_));
  EXPECT_CALL(*this, FrameReady(decoded_frame_));
  EXPECT_CALL(*this, DecodeDone(DecodeStatus::OK));
  new_key_cb_.Run();
  base::RunLoop().RunUntilIdle();
}

// Test the case where the a key is added when the decryptor is in
// kPendingDecode state.
TEST_F(DecryptingAudioDecoderTest, KeyAdded_DuringPendingDecode) {
  Initialize();
  EnterPendingDecodeState();

  EXPECT_CALL(*decryptor_, DecryptAndDecodeAudio(_, _))
      .WillRepeatedly(RunCallback<1>(Decryptor::kSuccess, decoded_frames_));
  EXPECT_CALL(*this, FrameReady(decoded_frame_));
  EXPECT_CALL(*this, DecodeDone(DecodeStatus::OK));
  // The audio decode callback is returned after the correct decryption key is
  // added.
  new_key_cb_.Run();
  base::ResetAndReturn(&pending_audio_decode_cb_).Run(Decryptor::kNoKey, Decryptor::AudioFrames());
  base::RunLoop().RunUntilIdle();
}

namespace {

// The states the Reset cases start from.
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

class DecryptingAudioDecoderStateTest : public DecryptingAudioDecoderTest,
                                        public testing::WithParamInterface<StateCase> {};

// A reset answers an outstanding decode ABORTED (once the decryptor has
// answered, even with success and no frames), then completes.
TEST_P(DecryptingAudioDecoderStateTest, Reset) {
  Initialize();
  switch (GetParam().state) {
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
  Reset();
}

INSTANTIATE_TEST_SUITE_P(,
                         DecryptingAudioDecoderStateTest,
                         ::testing::Values(StateCase{kIdleAfterInitialization, false},
                                           StateCase{kIdleAfterDecodedOneFrame, false},
                                           StateCase{kPendingDecode, true},
                                           StateCase{kWaitingForKey, true},
                                           StateCase{kDecodeFinished, false},
                                           StateCase{kAfterReset, false}));

// Destroying the decoder with a decode outstanding answers it ABORTED.
TEST_F(DecryptingAudioDecoderTest, Destroy_DuringPendingDecode) {
  Initialize();
  EnterPendingDecodeState();
  EXPECT_CALL(*this, DecodeDone(DecodeStatus::ABORTED));
  Destroy();
}

}  // namespace media
