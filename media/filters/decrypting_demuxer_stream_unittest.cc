#include "media/filters/decrypting_demuxer_stream.h"

#include <stdint.h>
#include <string.h>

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
#include "media/base/media_util.h"
#include "media/base/mock_filters.h"
#include "media/base/test_helpers.h"

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::Invoke;
using ::testing::InvokeWithoutArgs;
using ::testing::IsNull;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

namespace {

const uint8_t kFakeKeyId[] = {0x4b, 0x65, 0x79, 0x20, 0x49, 0x44};
const uint8_t kFakeIv[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08,
                           0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f, 0x10};
const int kFakeBufferSize = 16;

// A 16-byte buffer with a decrypt config; an empty IV marks a clear buffer of
// an encrypted stream.
scoped_refptr<DecoderBuffer> CreateFakeEncryptedStreamBuffer(bool is_clear) {
  scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(kFakeBufferSize));
  std::string iv =
      is_clear ? std::string() : std::string(reinterpret_cast<const char*>(kFakeIv), sizeof(kFakeIv));
  buffer->set_decrypt_config(std::unique_ptr<DecryptConfig>(
      new DecryptConfig(std::string(reinterpret_cast<const char*>(kFakeKeyId), sizeof(kFakeKeyId)),
                        iv, std::vector<SubsampleEntry>())));
  return buffer;
}

AudioDecoderConfig AudioConfig(int samples_per_second) {
  return AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO,
                            samples_per_second, EmptyExtraData(), AesCtrEncryptionScheme());
}

// Use "void" as the return type: an ACTION may not return a value here.
ACTION_P(ReturnBuffer, buffer) {
  arg0.Run(buffer.get() ? DemuxerStream::kOk : DemuxerStream::kAborted, buffer);
}

MATCHER(IsEndOfStream, "end of stream") {
  return arg->end_of_stream();
}

}  // namespace

class DecryptingDemuxerStreamTest : public testing::Test {
 public:
  DecryptingDemuxerStreamTest()
      : demuxer_stream_(new DecryptingDemuxerStream(
            message_loop_.task_runner(),
            new MediaLog(),
            base::Bind(&DecryptingDemuxerStreamTest::OnWaitingForDecryptionKey,
                       base::Unretained(this)))),
        cdm_context_(new StrictMock<MockCdmContext>()),
        decryptor_(new StrictMock<MockDecryptor>()),
        is_initialized_(false),
        input_audio_stream_(new StrictMock<MockDemuxerStream>(DemuxerStream::AUDIO)),
        input_video_stream_(new StrictMock<MockDemuxerStream>(DemuxerStream::VIDEO)),
        clear_buffer_(new DecoderBuffer(kFakeBufferSize)),
        clear_encrypted_stream_buffer_(CreateFakeEncryptedStreamBuffer(true)),
        encrypted_buffer_(CreateFakeEncryptedStreamBuffer(false)),
        decrypted_buffer_(new DecoderBuffer(kFakeBufferSize)) {}

  ~DecryptingDemuxerStreamTest() override {
    if (is_initialized_)
      EXPECT_CALL(*decryptor_, CancelDecrypt(_));
    demuxer_stream_.reset();
    base::RunLoop().RunUntilIdle();
  }

  void OnInitialized(PipelineStatus expected_status, PipelineStatus status) {
    EXPECT_EQ(expected_status, status);
    is_initialized_ = status == PIPELINE_OK;
  }

  void InitializeAudioAndExpectStatus(const AudioDecoderConfig& config, PipelineStatus status) {
    input_audio_stream_->set_audio_decoder_config(config);
    demuxer_stream_->Initialize(input_audio_stream_.get(), cdm_context_.get(),
                                base::Bind(&DecryptingDemuxerStreamTest::OnInitialized,
                                           base::Unretained(this), status));
    base::RunLoop().RunUntilIdle();
  }

  void InitializeVideoAndExpectStatus(const VideoDecoderConfig& config, PipelineStatus status) {
    input_video_stream_->set_video_decoder_config(config);
    demuxer_stream_->Initialize(input_video_stream_.get(), cdm_context_.get(),
                                base::Bind(&DecryptingDemuxerStreamTest::OnInitialized,
                                           base::Unretained(this), status));
    base::RunLoop().RunUntilIdle();
  }

  enum CdmType { kCdmWithoutDecryptor, kCdmWithDecryptor };

  void SetCdmType(CdmType cdm_type) {
    const bool has_decryptor = cdm_type == kCdmWithDecryptor;
    EXPECT_CALL(*cdm_context_, GetDecryptor())
        .WillRepeatedly(Return(has_decryptor ? decryptor_.get() : nullptr));
  }

  // Initializes the stream over an encrypted audio stream.
  void Initialize() {
    SetCdmType(kCdmWithDecryptor);
    EXPECT_CALL(*decryptor_, RegisterNewKeyCB(Decryptor::kAudio, _))
        .WillOnce(SaveArg<1>(&new_key_cb_));

    const AudioDecoderConfig input_config = AudioConfig(44100);
    InitializeAudioAndExpectStatus(input_config, PIPELINE_OK);

    const AudioDecoderConfig& output_config = demuxer_stream_->audio_decoder_config();
    EXPECT_EQ(DemuxerStream::AUDIO, demuxer_stream_->type());
    EXPECT_FALSE(output_config.is_encrypted());
    EXPECT_EQ(input_config.bytes_per_channel(), output_config.bytes_per_channel());
    EXPECT_EQ(input_config.channel_layout(), output_config.channel_layout());
    EXPECT_EQ(input_config.sample_format(), output_config.sample_format());
    EXPECT_EQ(input_config.samples_per_second(), output_config.samples_per_second());
  }

  void ReadAndExpectBufferReadyWith(DemuxerStream::Status status,
                                    const scoped_refptr<DecoderBuffer>& decrypted_buffer) {
    if (status != DemuxerStream::kOk)
      EXPECT_CALL(*this, BufferReady(status, IsNull()));
    else if (decrypted_buffer->end_of_stream())
      EXPECT_CALL(*this, BufferReady(status, IsEndOfStream()));
    else
      EXPECT_CALL(*this, BufferReady(status, decrypted_buffer));

    demuxer_stream_->Read(
        base::Bind(&DecryptingDemuxerStreamTest::BufferReady, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void EnterClearReadingState(bool is_stream_encrypted) {
    EXPECT_TRUE(clear_encrypted_stream_buffer_->decrypt_config());
    EXPECT_CALL(*input_audio_stream_, Read(_))
        .WillOnce(ReturnBuffer(is_stream_encrypted ? clear_encrypted_stream_buffer_
                                                   : clear_buffer_));

    // For clearbuffer, decryptor->Decrypt() will not be called.

    scoped_refptr<DecoderBuffer> decrypted_buffer;
    EXPECT_CALL(*this, BufferReady(DemuxerStream::kOk, _)).WillOnce(SaveArg<1>(&decrypted_buffer));
    demuxer_stream_->Read(
        base::Bind(&DecryptingDemuxerStreamTest::BufferReady, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();

    ASSERT_TRUE(decrypted_buffer);
    EXPECT_FALSE(decrypted_buffer->decrypt_config());
  }

  // Sets up expectations and actions to put DecryptingDemuxerStream in an
  // active normal reading state.
  void EnterNormalReadingState() {
    EXPECT_CALL(*input_audio_stream_, Read(_)).WillOnce(ReturnBuffer(encrypted_buffer_));
    EXPECT_CALL(*decryptor_, Decrypt(_, _, _))
        .WillOnce(RunCallback<2>(Decryptor::kSuccess, decrypted_buffer_));

    ReadAndExpectBufferReadyWith(DemuxerStream::kOk, decrypted_buffer_);
  }

  // Make the read callback pending by saving and not firing it.
  void EnterPendingReadState() {
    EXPECT_TRUE(pending_demuxer_read_cb_.is_null());
    EXPECT_CALL(*input_audio_stream_, Read(_)).WillOnce(SaveArg<0>(&pending_demuxer_read_cb_));
    demuxer_stream_->Read(
        base::Bind(&DecryptingDemuxerStreamTest::BufferReady, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
    // Make sure the Read() triggers a Read() on the input demuxer stream.
    EXPECT_FALSE(pending_demuxer_read_cb_.is_null());
  }

  // Make the decrypt callback pending by saving and not firing it.
  void EnterPendingDecryptState() {
    EXPECT_TRUE(pending_decrypt_cb_.is_null());
    EXPECT_CALL(*input_audio_stream_, Read(_)).WillRepeatedly(ReturnBuffer(encrypted_buffer_));
    EXPECT_CALL(*decryptor_, Decrypt(_, encrypted_buffer_, _))
        .WillOnce(SaveArg<2>(&pending_decrypt_cb_));

    demuxer_stream_->Read(
        base::Bind(&DecryptingDemuxerStreamTest::BufferReady, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
    // Make sure Read() triggers a Decrypt() on the decryptor.
    EXPECT_FALSE(pending_decrypt_cb_.is_null());
  }

  void EnterWaitingForKeyState() {
    EXPECT_CALL(*input_audio_stream_, Read(_)).WillRepeatedly(ReturnBuffer(encrypted_buffer_));
    EXPECT_CALL(*decryptor_, Decrypt(_, encrypted_buffer_, _))
        .WillRepeatedly(
            RunCallback<2>(Decryptor::kNoKey, scoped_refptr<DecoderBuffer>()));
    EXPECT_CALL(*this, OnWaitingForDecryptionKey());
    demuxer_stream_->Read(
        base::Bind(&DecryptingDemuxerStreamTest::BufferReady, base::Unretained(this)));
    base::RunLoop().RunUntilIdle();
  }

  void AbortPendingDecryptCB() {
    if (!pending_decrypt_cb_.is_null())
      base::ResetAndReturn(&pending_decrypt_cb_).Run(Decryptor::kSuccess, nullptr);
  }

  void SatisfyPendingDemuxerReadCB(DemuxerStream::Status status) {
    scoped_refptr<DecoderBuffer> buffer =
        (status == DemuxerStream::kOk) ? encrypted_buffer_ : scoped_refptr<DecoderBuffer>();
    base::ResetAndReturn(&pending_demuxer_read_cb_).Run(status, buffer);
  }

  void Reset() {
    EXPECT_CALL(*decryptor_, CancelDecrypt(Decryptor::kAudio))
        .WillRepeatedly(InvokeWithoutArgs(this, &DecryptingDemuxerStreamTest::AbortPendingDecryptCB));

    demuxer_stream_->Reset(NewExpectedClosure());
    base::RunLoop().RunUntilIdle();
  }

  MOCK_METHOD(void, BufferReady, (DemuxerStream::Status, const scoped_refptr<DecoderBuffer>&));
  MOCK_METHOD(void, OnWaitingForDecryptionKey, ());

  base::MessageLoop message_loop_;
  std::unique_ptr<DecryptingDemuxerStream> demuxer_stream_;
  std::unique_ptr<StrictMock<MockCdmContext>> cdm_context_;
  std::unique_ptr<StrictMock<MockDecryptor>> decryptor_;
  // Whether the |demuxer_stream_| is successfully initialized.
  bool is_initialized_;
  std::unique_ptr<StrictMock<MockDemuxerStream>> input_audio_stream_;
  std::unique_ptr<StrictMock<MockDemuxerStream>> input_video_stream_;

  DemuxerStream::ReadCB pending_demuxer_read_cb_;
  Decryptor::NewKeyCB new_key_cb_;
  Decryptor::DecryptCB pending_decrypt_cb_;

  // Constant buffers to be returned by the input demuxer streams and the
  // |decryptor_|.
  scoped_refptr<DecoderBuffer> clear_buffer_;
  scoped_refptr<DecoderBuffer> clear_encrypted_stream_buffer_;
  scoped_refptr<DecoderBuffer> encrypted_buffer_;
  scoped_refptr<DecoderBuffer> decrypted_buffer_;

 private:
  DISALLOW_COPY_AND_ASSIGN(DecryptingDemuxerStreamTest);
};

TEST_F(DecryptingDemuxerStreamTest, Initialize_NormalAudio) {
  Initialize();
}

TEST_F(DecryptingDemuxerStreamTest, Initialize_NormalVideo) {
  SetCdmType(kCdmWithDecryptor);
  EXPECT_CALL(*decryptor_, RegisterNewKeyCB(Decryptor::kVideo, _))
      .WillOnce(SaveArg<1>(&new_key_cb_));

  VideoDecoderConfig input_config = TestVideoConfig::NormalEncrypted();
  InitializeVideoAndExpectStatus(input_config, PIPELINE_OK);

  const VideoDecoderConfig& output_config = demuxer_stream_->video_decoder_config();
  EXPECT_EQ(DemuxerStream::VIDEO, demuxer_stream_->type());
  EXPECT_FALSE(output_config.is_encrypted());
  EXPECT_EQ(input_config.codec(), output_config.codec());
  EXPECT_EQ(input_config.format(), output_config.format());
  EXPECT_EQ(input_config.profile(), output_config.profile());
  EXPECT_EQ(input_config.coded_size(), output_config.coded_size());
  EXPECT_EQ(input_config.visible_rect(), output_config.visible_rect());
  EXPECT_EQ(input_config.natural_size(), output_config.natural_size());
  EXPECT_EQ(input_config.extra_data(), output_config.extra_data());
}

TEST_F(DecryptingDemuxerStreamTest, Initialize_CdmWithoutDecryptor) {
  SetCdmType(kCdmWithoutDecryptor);
  InitializeAudioAndExpectStatus(AudioConfig(44100), DECODER_ERROR_NOT_SUPPORTED);
}

// Test normal read case where the buffer is encrypted.
TEST_F(DecryptingDemuxerStreamTest, Read_Normal) {
  Initialize();
  EnterNormalReadingState();
}

// Test normal read case where the buffer is clear.
TEST_F(DecryptingDemuxerStreamTest, Read_ClearBufferInEncryptedStream) {
  Initialize();
  EnterClearReadingState(true);
}

TEST_F(DecryptingDemuxerStreamTest, Read_ClearBufferInClearStream) {
  Initialize();
  EnterClearReadingState(false);
}

// The copy of a clear buffer of an encrypted stream keeps bytes, times, the
// key-frame flag and whatever else the decoder reads: trims, splice time and
// side data.
TEST_F(DecryptingDemuxerStreamTest, Read_ClearBufferInEncryptedStream_KeepsProperties) {
  Initialize();
  const uint8_t kSideData[] = {0, 0, 0, 0, 0, 0, 0, 1, 0x5a};
  const DecoderBuffer::DiscardPadding kTrims(base::TimeDelta::FromMilliseconds(3),
                                             base::TimeDelta::FromMilliseconds(13));
  clear_encrypted_stream_buffer_->set_timestamp(base::TimeDelta::FromMilliseconds(40));
  clear_encrypted_stream_buffer_->set_duration(base::TimeDelta::FromMilliseconds(20));
  clear_encrypted_stream_buffer_->set_is_key_frame(true);
  clear_encrypted_stream_buffer_->set_discard_padding(kTrims);
  clear_encrypted_stream_buffer_->set_splice_timestamp(base::TimeDelta::FromMilliseconds(30));
  clear_encrypted_stream_buffer_->CopySideDataFrom(kSideData, sizeof(kSideData));
  EXPECT_CALL(*input_audio_stream_, Read(_)).WillOnce(ReturnBuffer(clear_encrypted_stream_buffer_));
  scoped_refptr<DecoderBuffer> read;
  EXPECT_CALL(*this, BufferReady(DemuxerStream::kOk, _)).WillOnce(SaveArg<1>(&read));
  demuxer_stream_->Read(
      base::Bind(&DecryptingDemuxerStreamTest::BufferReady, base::Unretained(this)));
  base::RunLoop().RunUntilIdle();

  ASSERT_TRUE(read);
  EXPECT_NE(clear_encrypted_stream_buffer_, read);
  EXPECT_EQ(kFakeBufferSize, read->data_size());
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(40), read->timestamp());
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(20), read->duration());
  EXPECT_TRUE(read->is_key_frame());
  EXPECT_EQ(kTrims, read->discard_padding());
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(30), read->splice_timestamp());
  ASSERT_EQ(sizeof(kSideData), read->side_data_size());
  EXPECT_EQ(0, memcmp(kSideData, read->side_data(), sizeof(kSideData)));
}

// Test the case where the decryptor returns error during read.
TEST_F(DecryptingDemuxerStreamTest, Read_DecryptError) {
  Initialize();

  EXPECT_CALL(*input_audio_stream_, Read(_)).WillRepeatedly(ReturnBuffer(encrypted_buffer_));
  EXPECT_CALL(*decryptor_, Decrypt(_, encrypted_buffer_, _))
      .WillRepeatedly(RunCallback<2>(Decryptor::kError, scoped_refptr<DecoderBuffer>()));
  ReadAndExpectBufferReadyWith(DemuxerStream::kAborted, nullptr);
}

// Test the case where the input is an end-of-stream buffer.
TEST_F(DecryptingDemuxerStreamTest, Read_EndOfStream) {
  Initialize();
  EnterNormalReadingState();

  // No Decryptor::Decrypt() call is expected for EOS buffer.
  EXPECT_CALL(*input_audio_stream_, Read(_))
      .WillOnce(ReturnBuffer(DecoderBuffer::CreateEOSBuffer()));

  ReadAndExpectBufferReadyWith(DemuxerStream::kOk, DecoderBuffer::CreateEOSBuffer());
}

// Test the case where the a key is added when the decryptor is in
// kWaitingForKey state.
TEST_F(DecryptingDemuxerStreamTest, KeyAdded_DuringWaitingForKey) {
  Initialize();
  EnterWaitingForKeyState();

  EXPECT_CALL(*decryptor_, Decrypt(_, encrypted_buffer_, _))
      .WillRepeatedly(RunCallback<2>(Decryptor::kSuccess, decrypted_buffer_));
  EXPECT_CALL(*this, BufferReady(DemuxerStream::kOk, decrypted_buffer_));
  new_key_cb_.Run();
  base::RunLoop().RunUntilIdle();
}

// Test the case where the a key is added when the decryptor is in
// kPendingDecrypt state.
TEST_F(DecryptingDemuxerStreamTest, KeyAdded_DuringPendingDecrypt) {
  Initialize();
  EnterPendingDecryptState();

  EXPECT_CALL(*decryptor_, Decrypt(_, encrypted_buffer_, _))
      .WillRepeatedly(RunCallback<2>(Decryptor::kSuccess, decrypted_buffer_));
  EXPECT_CALL(*this, BufferReady(DemuxerStream::kOk, decrypted_buffer_));
  // The decrypt callback is returned after the correct decryption key is
  // added.
  new_key_cb_.Run();
  base::ResetAndReturn(&pending_decrypt_cb_).Run(Decryptor::kNoKey, nullptr);
  base::RunLoop().RunUntilIdle();
}

TEST_F(DecryptingDemuxerStreamTest, DemuxerRead_Aborted) {
  Initialize();

  // ReturnBuffer() with NULL triggers aborted demuxer read.
  EXPECT_CALL(*input_audio_stream_, Read(_)).WillOnce(ReturnBuffer(scoped_refptr<DecoderBuffer>()));

  ReadAndExpectBufferReadyWith(DemuxerStream::kAborted, nullptr);
}

TEST_F(DecryptingDemuxerStreamTest, DemuxerRead_ConfigChanged) {
  Initialize();

  AudioDecoderConfig new_config = AudioConfig(88200);
  input_audio_stream_->set_audio_decoder_config(new_config);

  EXPECT_CALL(*input_audio_stream_, Read(_))
      .WillOnce(RunCallback<0>(DemuxerStream::kConfigChanged, scoped_refptr<DecoderBuffer>()));

  ReadAndExpectBufferReadyWith(DemuxerStream::kConfigChanged, nullptr);
  EXPECT_EQ(88200, demuxer_stream_->audio_decoder_config().samples_per_second());
  EXPECT_FALSE(demuxer_stream_->audio_decoder_config().is_encrypted());
}

namespace {

// The states the Reset_ and Destroy_ cases start from.
enum StreamState {
  kIdleAfterInitialization,
  kIdleAfterReadOneBuffer,
  kPendingDemuxerRead,
  kPendingDecrypt,
  kWaitingForKey,
  kAfterReset,
};

struct StateCase {
  StreamState state;
  // Whether a read is outstanding in that state, to be answered aborted.
  bool read_outstanding;
};

// Printed as its values rather than gtest's byte dump, which every process
// of the suite pays at start-up.
void PrintTo(const StateCase& c, std::ostream* os) {
  *os << "state " << static_cast<int>(c.state) << (c.read_outstanding ? " reading" : "");
}

}  // namespace

class DecryptingDemuxerStreamStateTest : public DecryptingDemuxerStreamTest,
                                         public testing::WithParamInterface<StateCase> {
 public:
  void EnterState(StreamState state) {
    Initialize();
    switch (state) {
      case kIdleAfterInitialization:
        break;
      case kIdleAfterReadOneBuffer:
        EnterNormalReadingState();
        break;
      case kPendingDemuxerRead:
        EnterPendingReadState();
        break;
      case kPendingDecrypt:
        EnterPendingDecryptState();
        break;
      case kWaitingForKey:
        EnterWaitingForKeyState();
        break;
      case kAfterReset:
        EnterNormalReadingState();
        Reset();
        break;
    }
  }
};

// A reset answers an outstanding read aborted, then completes; a pending
// decrypt is cancelled and its answer, whatever it is, ends the read.
TEST_P(DecryptingDemuxerStreamStateTest, Reset) {
  EnterState(GetParam().state);
  if (GetParam().read_outstanding)
    EXPECT_CALL(*this, BufferReady(DemuxerStream::kAborted, IsNull()));
  Reset();
  if (GetParam().state == kPendingDemuxerRead) {
    // The reset completes when the wrapped read answers; its buffer is
    // dropped undecrypted.
    SatisfyPendingDemuxerReadCB(DemuxerStream::kOk);
    base::RunLoop().RunUntilIdle();
  }
}

// Destruction cancels the decryptor's work and answers a read aborted; the
// saved wrapped-read and decrypt callbacks are never run.
TEST_P(DecryptingDemuxerStreamStateTest, Destroy) {
  EnterState(GetParam().state);
  if (GetParam().read_outstanding)
    EXPECT_CALL(*this, BufferReady(DemuxerStream::kAborted, IsNull()));
}

INSTANTIATE_TEST_SUITE_P(,
                         DecryptingDemuxerStreamStateTest,
                         ::testing::Values(StateCase{kIdleAfterInitialization, false},
                                           StateCase{kIdleAfterReadOneBuffer, false},
                                           StateCase{kPendingDemuxerRead, true},
                                           StateCase{kPendingDecrypt, true},
                                           StateCase{kWaitingForKey, true},
                                           StateCase{kAfterReset, false}));

// A pending wrapped read that answers aborted ends the reset.
TEST_F(DecryptingDemuxerStreamTest, Reset_DuringAbortedDemuxerRead) {
  Initialize();
  EnterPendingReadState();

  EXPECT_CALL(*this, BufferReady(DemuxerStream::kAborted, IsNull()));
  Reset();
  SatisfyPendingDemuxerReadCB(DemuxerStream::kAborted);
  base::RunLoop().RunUntilIdle();
}

// A config change is passed on rather than turned into an abort, so the
// decoder still learns of the new config.
TEST_F(DecryptingDemuxerStreamTest, Reset_DuringConfigChangedDemuxerRead) {
  Initialize();
  EnterPendingReadState();

  EXPECT_CALL(*this, BufferReady(DemuxerStream::kConfigChanged, IsNull()));
  Reset();
  SatisfyPendingDemuxerReadCB(DemuxerStream::kConfigChanged);
  base::RunLoop().RunUntilIdle();
}

}  // namespace media
