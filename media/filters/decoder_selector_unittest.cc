#include <memory>
#include <string>
#include <utility>

#include "base/bind.h"
#include "base/macros.h"
#include "base/memory/scoped_vector.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_util.h"
#include "media/base/mock_filters.h"
#include "media/base/test_helpers.h"
#include "media/filters/decoder_selector.h"
#include "media/filters/decrypting_demuxer_stream.h"

using ::testing::_;
using ::testing::IsNull;
using ::testing::NiceMock;
using ::testing::NotNull;
using ::testing::Return;
using ::testing::StrictMock;

namespace media {

namespace {

MATCHER(EncryptedConfig, "") {
  return arg.is_encrypted();
}
MATCHER(ClearConfig, "") {
  return !arg.is_encrypted();
}

enum DecryptorCapability {
  kNoCdm,             // No CDM. Only possible for clear stream.
  kNoDecryptor,       // CDM is available but Decryptor is not supported.
  kDecryptOnly,       // CDM and Decryptor are available; decryptor only decrypts.
  kDecryptAndDecode,  // CDM and Decryptor are available; decryptor also decodes.
};

// What differs between the audio and the video selector.
struct AudioTestTraits {
  static constexpr DemuxerStream::Type kStreamType = DemuxerStream::AUDIO;
  typedef MockAudioDecoder MockDecoder;
  typedef AudioBuffer Output;

  static void UseClearStream(MockDemuxerStream* stream) {
    stream->set_audio_decoder_config(AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32,
                                                        CHANNEL_LAYOUT_STEREO, 44100,
                                                        EmptyExtraData(), Unencrypted()));
  }
  static void UseEncryptedStream(MockDemuxerStream* stream) {
    stream->set_audio_decoder_config(AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32,
                                                        CHANNEL_LAYOUT_STEREO, 44100,
                                                        EmptyExtraData(),
                                                        AesCtrEncryptionScheme()));
  }
  static void ExpectDecryptorInitialize(MockDecryptor* decryptor, bool answer) {
    EXPECT_CALL(*decryptor, InitializeAudioDecoder(_, _)).WillRepeatedly(RunCallback<1>(answer));
  }
  template <typename Matcher>
  static auto& ExpectInitialize(MockDecoder* decoder, Matcher config) {
    return EXPECT_CALL(*decoder, Initialize(config, _, _, _));
  }
  // The init callback is argument 2 of the audio decoder's Initialize.
  static auto Answer(bool success) { return RunCallback<2>(success); }
};

struct VideoTestTraits {
  static constexpr DemuxerStream::Type kStreamType = DemuxerStream::VIDEO;
  typedef MockVideoDecoder MockDecoder;
  typedef VideoFrame Output;

  static void UseClearStream(MockDemuxerStream* stream) {
    stream->set_video_decoder_config(TestVideoConfig::Normal());
  }
  static void UseEncryptedStream(MockDemuxerStream* stream) {
    stream->set_video_decoder_config(TestVideoConfig::NormalEncrypted());
  }
  static void ExpectDecryptorInitialize(MockDecryptor* decryptor, bool answer) {
    EXPECT_CALL(*decryptor, InitializeVideoDecoder(_, _)).WillRepeatedly(RunCallback<1>(answer));
  }
  template <typename Matcher>
  static auto& ExpectInitialize(MockDecoder* decoder, Matcher config) {
    return EXPECT_CALL(*decoder, Initialize(config, _, _, _, _));
  }
  // The init callback is argument 3 of the video decoder's Initialize.
  static auto Answer(bool success) { return RunCallback<3>(success); }
};

}  // namespace

template <typename TestTraits>
class DecoderSelectorTest : public testing::Test {
 public:
  static constexpr DemuxerStream::Type kStreamType = TestTraits::kStreamType;
  typedef DecoderSelector<kStreamType> Selector;
  typedef typename Selector::Decoder Decoder;
  typedef typename TestTraits::MockDecoder MockDecoder;

  DecoderSelectorTest()
      : media_log_(new MediaLog()),
        traits_(media_log_),
        demuxer_stream_(new StrictMock<MockDemuxerStream>(kStreamType)),
        decoder_1_(new StrictMock<MockDecoder>()),
        decoder_2_(new StrictMock<MockDecoder>()) {
    all_decoders_.push_back(decoder_1_);
    all_decoders_.push_back(decoder_2_);
  }

  ~DecoderSelectorTest() override { base::RunLoop().RunUntilIdle(); }

  MOCK_METHOD(void, OnDecoderSelected, (Decoder*, DecryptingDemuxerStream*));

  void MockOnDecoderSelected(std::unique_ptr<Decoder> decoder,
                             std::unique_ptr<DecryptingDemuxerStream> stream) {
    OnDecoderSelected(decoder.get(), stream.get());
    selected_decoder_ = std::move(decoder);
  }

  void UseClearStream() { TestTraits::UseClearStream(demuxer_stream_.get()); }
  void UseEncryptedStream() { TestTraits::UseEncryptedStream(demuxer_stream_.get()); }

  void InitializeDecoderSelector(DecryptorCapability decryptor_capability, int num_decoders) {
    if (decryptor_capability != kNoCdm) {
      cdm_context_.reset(new StrictMock<MockCdmContext>());

      if (decryptor_capability == kNoDecryptor) {
        EXPECT_CALL(*cdm_context_, GetDecryptor()).WillRepeatedly(Return(nullptr));
      } else {
        decryptor_.reset(new NiceMock<MockDecryptor>());
        EXPECT_CALL(*cdm_context_, GetDecryptor()).WillRepeatedly(Return(decryptor_.get()));
        TestTraits::ExpectDecryptorInitialize(decryptor_.get(),
                                              decryptor_capability == kDecryptAndDecode);
      }
    }

    CHECK_GE(all_decoders_.size(), static_cast<size_t>(num_decoders));
    all_decoders_.erase(all_decoders_.begin() + num_decoders, all_decoders_.end());

    decoder_selector_.reset(
        new Selector(message_loop_.task_runner(), std::move(all_decoders_), media_log_));
  }

  void SelectDecoder() {
    decoder_selector_->SelectDecoder(
        &traits_, demuxer_stream_.get(), cdm_context_.get(),
        base::Bind(&DecoderSelectorTest::MockOnDecoderSelected, base::Unretained(this)),
        base::Bind(&DecoderSelectorTest::OnDecoderOutput),
        base::Bind(&DecoderSelectorTest::OnWaitingForDecryptionKey));
    base::RunLoop().RunUntilIdle();
  }

  void SelectDecoderAndDestroy() {
    SelectDecoder();

    EXPECT_CALL(*this, OnDecoderSelected(IsNull(), IsNull()));
    decoder_selector_.reset();
    base::RunLoop().RunUntilIdle();
  }

  // Neither may run during a selection.
  static void OnDecoderOutput(const scoped_refptr<typename TestTraits::Output>&) { CHECK(false); }
  static void OnWaitingForDecryptionKey() { CHECK(false); }

  // Expects |decoder|'s initialisation with a config that |matcher| accepts,
  // answered |success|.
  template <typename Matcher>
  void ExpectInit(MockDecoder* decoder, Matcher matcher, bool success) {
    TestTraits::ExpectInitialize(decoder, matcher).WillOnce(TestTraits::Answer(success));
  }

  // Expects |decoder|'s initialisation, left pending.
  template <typename Matcher>
  void ExpectPendingInit(MockDecoder* decoder, Matcher matcher) {
    TestTraits::ExpectInitialize(decoder, matcher);
  }

  scoped_refptr<MediaLog> media_log_;

  DecoderStreamTraits<kStreamType> traits_;

  std::unique_ptr<StrictMock<MockDemuxerStream>> demuxer_stream_;

  std::unique_ptr<StrictMock<MockCdmContext>> cdm_context_;

  // Use NiceMock since we don't care about most of calls on the decryptor.
  std::unique_ptr<NiceMock<MockDecryptor>> decryptor_;

  std::unique_ptr<Selector> decoder_selector_;

  StrictMock<MockDecoder>* decoder_1_;
  StrictMock<MockDecoder>* decoder_2_;
  ScopedVector<Decoder> all_decoders_;
  std::unique_ptr<Decoder> selected_decoder_;

  base::MessageLoop message_loop_;

 private:
  DISALLOW_COPY_AND_ASSIGN(DecoderSelectorTest);
};

class SelectorTypeNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return T::kStreamType == DemuxerStream::AUDIO ? "Audio" : "Video";
  }
};

typedef ::testing::Types<AudioTestTraits, VideoTestTraits> SelectorTypes;
TYPED_TEST_SUITE(DecoderSelectorTest, SelectorTypes, SelectorTypeNames);

// The stream is clear, but the CDM offers no decryptor.
TYPED_TEST(DecoderSelectorTest, ClearStream_NoDecryptor_NoClearDecoder) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kNoDecryptor, 0);

  EXPECT_CALL(*this, OnDecoderSelected(IsNull(), IsNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, ClearStream_NoCdm_OneClearDecoder) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kNoCdm, 1);

  this->ExpectInit(this->decoder_1_, ClearConfig(), true);
  EXPECT_CALL(*this, OnDecoderSelected(this->decoder_1_, IsNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, Destroy_ClearStream_NoCdm_OneClearDecoder) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kNoCdm, 1);

  this->ExpectPendingInit(this->decoder_1_, ClearConfig());

  this->SelectDecoderAndDestroy();
}

TYPED_TEST(DecoderSelectorTest, ClearStream_NoCdm_MultipleClearDecoder) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kNoCdm, 2);

  this->ExpectInit(this->decoder_1_, ClearConfig(), false);
  this->ExpectInit(this->decoder_2_, ClearConfig(), true);
  EXPECT_CALL(*this, OnDecoderSelected(this->decoder_2_, IsNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, Destroy_ClearStream_NoCdm_MultipleClearDecoder) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kNoCdm, 2);

  this->ExpectInit(this->decoder_1_, ClearConfig(), false);
  this->ExpectPendingInit(this->decoder_2_, ClearConfig());

  this->SelectDecoderAndDestroy();
}

// Nothing can decrypt, but a clear stream needs no decryption: the listed
// decoders get its clear config.
TYPED_TEST(DecoderSelectorTest, ClearStream_NoDecryptor_OneClearDecoder) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kNoDecryptor, 1);

  this->ExpectInit(this->decoder_1_, ClearConfig(), false);
  EXPECT_CALL(*this, OnDecoderSelected(IsNull(), IsNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, Destroy_ClearStream_NoDecryptor_OneClearDecoder) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kNoDecryptor, 1);

  this->ExpectPendingInit(this->decoder_1_, ClearConfig());

  this->SelectDecoderAndDestroy();
}

TYPED_TEST(DecoderSelectorTest, ClearStream_NoDecryptor_MultipleClearDecoder) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kNoDecryptor, 2);

  this->ExpectInit(this->decoder_1_, ClearConfig(), false);
  this->ExpectInit(this->decoder_2_, ClearConfig(), true);
  EXPECT_CALL(*this, OnDecoderSelected(this->decoder_2_, IsNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, Destroy_ClearStream_NoDecryptor_MultipleClearDecoder) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kNoDecryptor, 2);

  this->ExpectInit(this->decoder_1_, ClearConfig(), false);
  this->ExpectPendingInit(this->decoder_2_, ClearConfig());

  this->SelectDecoderAndDestroy();
}

TYPED_TEST(DecoderSelectorTest, ClearStream_DecryptOnly) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kDecryptOnly, 1);

  this->ExpectInit(this->decoder_1_, ClearConfig(), true);
  EXPECT_CALL(*this, OnDecoderSelected(this->decoder_1_, NotNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, Destroy_ClearStream_DecryptOnly) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kDecryptOnly, 1);

  this->ExpectPendingInit(this->decoder_1_, ClearConfig());

  this->SelectDecoderAndDestroy();
}

TYPED_TEST(DecoderSelectorTest, ClearStream_DecryptAndDecode) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kDecryptAndDecode, 1);

  // The decrypting decoder is taken; |decoder_1_| is never asked.
  EXPECT_CALL(*this, OnDecoderSelected(NotNull(), IsNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, EncryptedStream_NoDecryptor_OneClearDecoder) {
  this->UseEncryptedStream();
  this->InitializeDecoderSelector(kNoDecryptor, 1);

  this->ExpectInit(this->decoder_1_, EncryptedConfig(), false);
  EXPECT_CALL(*this, OnDecoderSelected(IsNull(), IsNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, Destroy_EncryptedStream_NoDecryptor_OneClearDecoder) {
  this->UseEncryptedStream();
  this->InitializeDecoderSelector(kNoDecryptor, 1);

  this->ExpectPendingInit(this->decoder_1_, EncryptedConfig());

  this->SelectDecoderAndDestroy();
}

TYPED_TEST(DecoderSelectorTest, EncryptedStream_NoDecryptor_MultipleDecoders) {
  this->UseEncryptedStream();
  this->InitializeDecoderSelector(kNoDecryptor, 2);

  this->ExpectInit(this->decoder_1_, EncryptedConfig(), false);
  this->ExpectInit(this->decoder_2_, EncryptedConfig(), true);
  EXPECT_CALL(*this, OnDecoderSelected(this->decoder_2_, IsNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, Destroy_EncryptedStream_NoDecryptor_MultipleDecoders) {
  this->UseEncryptedStream();
  this->InitializeDecoderSelector(kNoDecryptor, 2);

  this->ExpectInit(this->decoder_1_, EncryptedConfig(), false);
  this->ExpectPendingInit(this->decoder_2_, EncryptedConfig());

  this->SelectDecoderAndDestroy();
}

TYPED_TEST(DecoderSelectorTest, EncryptedStream_DecryptOnly_NoDecoder) {
  this->UseEncryptedStream();
  this->InitializeDecoderSelector(kDecryptOnly, 0);

  EXPECT_CALL(*this, OnDecoderSelected(IsNull(), IsNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, EncryptedStream_DecryptOnly_OneClearDecoder) {
  this->UseEncryptedStream();
  this->InitializeDecoderSelector(kDecryptOnly, 1);

  this->ExpectInit(this->decoder_1_, ClearConfig(), true);
  EXPECT_CALL(*this, OnDecoderSelected(this->decoder_1_, NotNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, Destroy_EncryptedStream_DecryptOnly_OneClearDecoder) {
  this->UseEncryptedStream();
  this->InitializeDecoderSelector(kDecryptOnly, 1);

  this->ExpectPendingInit(this->decoder_1_, ClearConfig());

  this->SelectDecoderAndDestroy();
}

TYPED_TEST(DecoderSelectorTest, EncryptedStream_DecryptOnly_MultipleClearDecoder) {
  this->UseEncryptedStream();
  this->InitializeDecoderSelector(kDecryptOnly, 2);

  this->ExpectInit(this->decoder_1_, ClearConfig(), false);
  this->ExpectInit(this->decoder_2_, ClearConfig(), true);
  EXPECT_CALL(*this, OnDecoderSelected(this->decoder_2_, NotNull()));

  this->SelectDecoder();
}

TYPED_TEST(DecoderSelectorTest, Destroy_EncryptedStream_DecryptOnly_MultipleClearDecoder) {
  this->UseEncryptedStream();
  this->InitializeDecoderSelector(kDecryptOnly, 2);

  this->ExpectInit(this->decoder_1_, ClearConfig(), false);
  this->ExpectPendingInit(this->decoder_2_, ClearConfig());

  this->SelectDecoderAndDestroy();
}

TYPED_TEST(DecoderSelectorTest, EncryptedStream_DecryptAndDecode) {
  this->UseEncryptedStream();
  this->InitializeDecoderSelector(kDecryptAndDecode, 1);

  // The decrypting decoder is taken; |decoder_1_| is never asked.
  EXPECT_CALL(*this, OnDecoderSelected(NotNull(), IsNull()));

  this->SelectDecoder();
}

// Candidates that were tried are gone: a second selection goes on with the
// rest, and an exhausted list selects nothing.
TYPED_TEST(DecoderSelectorTest, SecondSelectionContinuesWithUntriedDecoders) {
  this->UseClearStream();
  this->InitializeDecoderSelector(kNoCdm, 2);

  this->ExpectInit(this->decoder_1_, ClearConfig(), true);
  EXPECT_CALL(*this, OnDecoderSelected(this->decoder_1_, IsNull()));
  this->SelectDecoder();

  this->ExpectInit(this->decoder_2_, ClearConfig(), false);
  EXPECT_CALL(*this, OnDecoderSelected(IsNull(), IsNull()));
  this->SelectDecoder();
}

// An invalid config selects nothing without asking any decoder.
TYPED_TEST(DecoderSelectorTest, InvalidConfig_NoDecoderAsked) {
  this->InitializeDecoderSelector(kDecryptOnly, 2);

  EXPECT_CALL(*this, OnDecoderSelected(IsNull(), IsNull()));

  this->SelectDecoder();
}

}  // namespace media
