/*
 * Runs DecoderSelector against mock decoders, a mock demuxer stream and a mock CDM, once for audio
 * and once for video. Each table row goes through SelectorHarness::Run, which sets the stream's
 * config, builds the selector, records which decoders must be asked and what must come out, and
 * then starts the selection. The traits structs hide the differences between audio and video, so
 * one harness serves both. The mock decoders, the demuxer stream and the CDM context are strict,
 * so a call on them that no expectation covers fails the test.
 */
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

// Together with ClearConfig this lets an expectation tell whether a decoder was offered the
// encrypted config or a clear one.
MATCHER(EncryptedConfig, "") {
  return arg.is_encrypted();
}
MATCHER(ClearConfig, "") {
  return !arg.is_encrypted();
}

// InitializeDecoderSelector turns the value into mocks. The last two values differ just in what
// the decryptor answers when asked to initialise as a decoder: false for kDecryptOnly, true for
// kDecryptAndDecode.
enum DecryptorCapability {
  kNoCdm,             // No CDM. Only possible for clear stream.
  kNoDecryptor,       // CDM is available but Decryptor is not supported.
  kDecryptOnly,       // CDM and Decryptor are available; decryptor only decrypts.
  kDecryptAndDecode,  // CDM and Decryptor are available; decryptor also decodes.
};

// With kNotAsked, ExpectInit sets no expectation, so the strict mock fails the test if that
// decoder is initialised after all.
enum ConfigKind { kNotAsked, kClear, kEncrypted };
// kPending means that the init callback is not run, which keeps the selection open until the
// selector is destroyed.
enum Answer { kFalse, kTrue, kPending };
// kAny stands for a decoder that is not one of the two listed mocks. The harness has no pointer to
// compare it with, so it is only checked for non-null.
enum SelectedDecoder { kNone, kAny, kDecoder1, kDecoder2 };

// One listed decoder's part in a selection.
struct Ask {
  // The config the decoder must be offered, which can differ from the stream's: an encrypted
  // stream under kDecryptOnly reaches the listed decoders as kClear.
  ConfigKind config;
  Answer answer;
};

// One row of the table. For example, an encrypted stream with kDecryptOnly, 2 decoders, answers
// kFalse and kTrue, kDecoder2 and true means: decoder 1 is offered a clear config and refuses,
// decoder 2 accepts, and the selection hands out decoder 2 together with a decrypting stream.
struct SelectorCase {
  const char* name;
  bool encrypted;
  DecryptorCapability capability;
  // From 0 to 2. Mocks beyond this number are deleted before the selection, so a decoder that is
  // not listed must be given as kNo.
  int num_decoders;
  Ask decoder_1;
  Ask decoder_2;
  SelectedDecoder selected;
  // Also true for a clear stream under kDecryptOnly. Not read when an answer is kPending.
  bool with_decrypting_stream;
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
  // WillRepeatedly also allows zero calls, so rows in which the decryptor is not asked to decode
  // pass too.
  static void ExpectDecryptorInitialize(MockDecryptor* decryptor, bool answer) {
    EXPECT_CALL(*decryptor, InitializeAudioDecoder(_, _)).WillRepeatedly(RunCallback<1>(answer));
  }
  // Returns a reference to the expectation itself, so that the caller can still attach an action
  // to it or leave it without one.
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

// One selector with its mocks; a case builds a fresh one.
template <typename TestTraits>
class SelectorHarness {
 public:
  static constexpr DemuxerStream::Type kStreamType = TestTraits::kStreamType;
  typedef DecoderSelector<kStreamType> Selector;
  typedef typename Selector::Decoder Decoder;
  typedef typename TestTraits::MockDecoder MockDecoder;

  SelectorHarness()
      : media_log_(new MediaLog()),
        traits_(media_log_),
        demuxer_stream_(new StrictMock<MockDemuxerStream>(kStreamType)),
        decoder_1_(new StrictMock<MockDecoder>()),
        decoder_2_(new StrictMock<MockDecoder>()) {
    // The vector takes ownership, while decoder_1_ and decoder_2_ stay behind as plain pointers
    // for setting expectations and comparing results.
    all_decoders_.push_back(decoder_1_);
    all_decoders_.push_back(decoder_2_);
  }

  // Runs before any member is destroyed, so tasks still queued find the mocks and the message loop
  // alive.
  ~SelectorHarness() { base::RunLoop().RunUntilIdle(); }

  MOCK_METHOD(void, OnDecoderSelected, (Decoder*, DecryptingDemuxerStream*));

  // The real callback. It passes plain pointers to the mocked method, where matchers can compare
  // them, and does so before the move, which would leave the decoder pointer null. The decoder is
  // kept, whereas the decrypting stream is destroyed on return.
  void MockOnDecoderSelected(std::unique_ptr<Decoder> decoder,
                             std::unique_ptr<DecryptingDemuxerStream> stream) {
    OnDecoderSelected(decoder.get(), stream.get());
    selected_decoder_ = std::move(decoder);
  }

  void UseClearStream() { TestTraits::UseClearStream(demuxer_stream_.get()); }
  void UseEncryptedStream() { TestTraits::UseEncryptedStream(demuxer_stream_.get()); }

  // Call once per harness, before SelectDecoder: the decoder list is moved into the selector. With
  // kNoCdm the CDM context stays null and is passed on like that.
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

    // Without this check a number above 2 would make the erase below start past the end of the
    // list.
    CHECK_GE(all_decoders_.size(), static_cast<size_t>(num_decoders));
    // ScopedVector deletes what it erases. With num_decoders 1, decoder 2 is gone and decoder_2_
    // must not be dereferenced from here on.
    all_decoders_.erase(all_decoders_.begin() + num_decoders, all_decoders_.end());

    decoder_selector_.reset(
        new Selector(message_loop_.task_runner(), std::move(all_decoders_), media_log_));
  }

  // Expectations have to be in place before this call, since the loop is run until idle and the
  // result may arrive before it returns.
  void SelectDecoder() {
    decoder_selector_->SelectDecoder(
        &traits_, demuxer_stream_.get(), cdm_context_.get(),
        base::Bind(&SelectorHarness::MockOnDecoderSelected, base::Unretained(this)),
        base::Bind(&SelectorHarness::OnDecoderOutput),
        base::Bind(&SelectorHarness::OnWaitingForDecryptionKey));
    base::RunLoop().RunUntilIdle();
  }

  // Destroying the selector while an initialisation is pending selects
  // nothing.
  void SelectDecoderAndDestroy() {
    SelectDecoder();

    // Set after the selection has stalled, so that it is the destruction of the selector that has
    // to deliver the null result.
    EXPECT_CALL(*this, OnDecoderSelected(IsNull(), IsNull()));
    decoder_selector_.reset();
    base::RunLoop().RunUntilIdle();
  }

  // Neither may run during a selection.
  static void OnDecoderOutput(const scoped_refptr<typename TestTraits::Output>&) { CHECK(false); }
  static void OnWaitingForDecryptionKey() { CHECK(false); }

  // Expects |decoder|'s one initialisation, with a config of |config|,
  // answered |answer| or left pending.
  void ExpectInit(MockDecoder* decoder, ConfigKind config, Answer answer) {
    if (config == kNotAsked)
      return;
    // The two config matchers have different types, so both are converted to one Matcher type that
    // the conditional can yield.
    auto matcher = testing::Matcher<const typename Selector::DecoderConfig&>(
        config == kClear ? testing::Matcher<const typename Selector::DecoderConfig&>(ClearConfig())
                         : EncryptedConfig());
    auto& expectation = TestTraits::ExpectInitialize(decoder, matcher);
    // Without an action the call is still expected exactly once, but the mock returns without
    // running the init callback, which leaves the initialisation pending.
    if (answer != kPending)
      expectation.WillOnce(TestTraits::Answer(answer == kTrue));
  }

  // Turns the expected result into a matcher on the plain pointer. The listed mocks are compared
  // by address, so selecting the wrong one of the two is noticed.
  testing::Matcher<Decoder*> DecoderMatcher(SelectedDecoder selected) {
    switch (selected) {
      case kNone:
        return IsNull();
      case kAny:
        return NotNull();
      case kDecoder1:
        return decoder_1_;
      case kDecoder2:
        return decoder_2_;
    }
    return IsNull();
  }

  // Plays one row. The stream's config and the expectations are set before the selection starts,
  // because the selection reads the first and is checked against the second.
  void Run(const SelectorCase& c) {
    if (c.encrypted)
      UseEncryptedStream();
    else
      UseClearStream();
    InitializeDecoderSelector(c.capability, c.num_decoders);

    // Harmless for a deleted decoder as long as the row says kNotAsked: ExpectInit then returns
    // before it touches the pointer.
    ExpectInit(decoder_1_, c.decoder_1.config, c.decoder_1.answer);
    ExpectInit(decoder_2_, c.decoder_2.config, c.decoder_2.answer);

    // One pending answer is enough to keep the selection from finishing. The row's expected result
    // is not used on this path, as destruction has its own expectation of two nulls.
    if (c.decoder_1.answer == kPending || c.decoder_2.answer == kPending) {
      SelectDecoderAndDestroy();
      return;
    }

    if (c.with_decrypting_stream)
      EXPECT_CALL(*this, OnDecoderSelected(DecoderMatcher(c.selected), NotNull()));
    else
      EXPECT_CALL(*this, OnDecoderSelected(DecoderMatcher(c.selected), IsNull()));
    SelectDecoder();
  }

  scoped_refptr<MediaLog> media_log_;

  DecoderStreamTraits<kStreamType> traits_;

  std::unique_ptr<StrictMock<MockDemuxerStream>> demuxer_stream_;

  // Null under kNoCdm.
  std::unique_ptr<StrictMock<MockCdmContext>> cdm_context_;

  // Use NiceMock since we don't care about most of calls on the decryptor.
  std::unique_ptr<NiceMock<MockDecryptor>> decryptor_;

  std::unique_ptr<Selector> decoder_selector_;

  // Not owned. Ownership goes from all_decoders_ to the selector and, for a decoder that is
  // selected, on to selected_decoder_.
  StrictMock<MockDecoder>* decoder_1_;
  StrictMock<MockDecoder>* decoder_2_;
  ScopedVector<Decoder> all_decoders_;
  // Keeps the latest selected decoder alive. A further selection replaces it and so destroys the
  // one before.
  std::unique_ptr<Decoder> selected_decoder_;

  // Supplies the selector's task runner and is what the RunLoop calls drive.
  base::MessageLoop message_loop_;
};

// Holds no state: a fixture is created once per test, whereas SelectionTable needs a new harness
// for each row.
template <typename TestTraits>
class DecoderSelectorTest : public testing::Test {};

// Makes the test names end in Audio or Video instead of the index of the type.
class SelectorTypeNames {
 public:
  template <typename T>
  static std::string GetName(int) {
    return T::kStreamType == DemuxerStream::AUDIO ? "Audio" : "Video";
  }
};

typedef ::testing::Types<AudioTestTraits, VideoTestTraits> SelectorTypes;
TYPED_TEST_SUITE(DecoderSelectorTest, SelectorTypes, SelectorTypeNames);

// For a decoder that is not asked. The answer must not be kPending, because Run looks at it even
// when the config is kNotAsked and would take the destroy path.
const Ask kNo = {kNotAsked, kFalse};

// Which decoders a selection asks, with which config, and what it selects.
// A case that leaves an initialisation pending destroys the selector then.
// Nothing can decrypt under kNoDecryptor, but a clear stream needs no
// decryption: the listed decoders get its clear config. Under
// kDecryptAndDecode the decrypting decoder is taken and no listed decoder is
// asked.
const SelectorCase kSelectorCases[] = {
    {"ClearStream_NoDecryptor_NoClearDecoder", false, kNoDecryptor, 0, kNo, kNo, kNone, false},
    {"ClearStream_NoCdm_OneClearDecoder", false, kNoCdm, 1, {kClear, kTrue}, kNo, kDecoder1,
     false},
    {"Destroy_ClearStream_NoCdm_OneClearDecoder", false, kNoCdm, 1, {kClear, kPending}, kNo,
     kNone, false},
    {"ClearStream_NoCdm_MultipleClearDecoder", false, kNoCdm, 2, {kClear, kFalse},
     {kClear, kTrue}, kDecoder2, false},
    {"Destroy_ClearStream_NoCdm_MultipleClearDecoder", false, kNoCdm, 2, {kClear, kFalse},
     {kClear, kPending}, kNone, false},
    {"ClearStream_NoDecryptor_OneClearDecoder", false, kNoDecryptor, 1, {kClear, kFalse}, kNo,
     kNone, false},
    {"Destroy_ClearStream_NoDecryptor_OneClearDecoder", false, kNoDecryptor, 1,
     {kClear, kPending}, kNo, kNone, false},
    {"ClearStream_NoDecryptor_MultipleClearDecoder", false, kNoDecryptor, 2, {kClear, kFalse},
     {kClear, kTrue}, kDecoder2, false},
    {"Destroy_ClearStream_NoDecryptor_MultipleClearDecoder", false, kNoDecryptor, 2,
     {kClear, kFalse}, {kClear, kPending}, kNone, false},
    {"ClearStream_DecryptOnly", false, kDecryptOnly, 1, {kClear, kTrue}, kNo, kDecoder1, true},
    {"Destroy_ClearStream_DecryptOnly", false, kDecryptOnly, 1, {kClear, kPending}, kNo, kNone,
     false},
    {"ClearStream_DecryptAndDecode", false, kDecryptAndDecode, 1, kNo, kNo, kAny, false},
    {"EncryptedStream_NoDecryptor_OneClearDecoder", true, kNoDecryptor, 1, {kEncrypted, kFalse},
     kNo, kNone, false},
    {"Destroy_EncryptedStream_NoDecryptor_OneClearDecoder", true, kNoDecryptor, 1,
     {kEncrypted, kPending}, kNo, kNone, false},
    {"EncryptedStream_NoDecryptor_MultipleDecoders", true, kNoDecryptor, 2, {kEncrypted, kFalse},
     {kEncrypted, kTrue}, kDecoder2, false},
    {"Destroy_EncryptedStream_NoDecryptor_MultipleDecoders", true, kNoDecryptor, 2,
     {kEncrypted, kFalse}, {kEncrypted, kPending}, kNone, false},
    {"EncryptedStream_DecryptOnly_NoDecoder", true, kDecryptOnly, 0, kNo, kNo, kNone, false},
    {"EncryptedStream_DecryptOnly_OneClearDecoder", true, kDecryptOnly, 1, {kClear, kTrue}, kNo,
     kDecoder1, true},
    {"Destroy_EncryptedStream_DecryptOnly_OneClearDecoder", true, kDecryptOnly, 1,
     {kClear, kPending}, kNo, kNone, false},
    {"EncryptedStream_DecryptOnly_MultipleClearDecoder", true, kDecryptOnly, 2, {kClear, kFalse},
     {kClear, kTrue}, kDecoder2, true},
    {"Destroy_EncryptedStream_DecryptOnly_MultipleClearDecoder", true, kDecryptOnly, 2,
     {kClear, kFalse}, {kClear, kPending}, kNone, false},
    {"EncryptedStream_DecryptAndDecode", true, kDecryptAndDecode, 1, kNo, kNo, kAny, false},
};

TYPED_TEST(DecoderSelectorTest, SelectionTable) {
  for (const SelectorCase& c : kSelectorCases) {
    // All rows share one test, so a failure message needs the row's name to be traceable.
    SCOPED_TRACE(c.name);
    // Destroyed at the end of each round, at which point gMock verifies the row's expectations.
    SelectorHarness<TypeParam> harness;
    harness.Run(c);
  }
}

// Candidates that were tried are gone: a second selection goes on with the
// rest, and an exhausted list selects nothing.
TYPED_TEST(DecoderSelectorTest, SecondSelectionContinuesWithUntriedDecoders) {
  SelectorHarness<TypeParam> h;
  h.UseClearStream();
  h.InitializeDecoderSelector(kNoCdm, 2);

  // Decoder 2 has no expectation yet, so asking it during the first selection would fail the test.
  h.ExpectInit(h.decoder_1_, kClear, kTrue);
  EXPECT_CALL(h, OnDecoderSelected(h.decoder_1_, IsNull()));
  h.SelectDecoder();

  h.ExpectInit(h.decoder_2_, kClear, kFalse);
  // The second result is null, so storing it destroys decoder 1; decoder_1_ must not be used after
  // the selection below.
  EXPECT_CALL(h, OnDecoderSelected(IsNull(), IsNull()));
  h.SelectDecoder();
}

// An invalid config selects nothing without asking any decoder.
TYPED_TEST(DecoderSelectorTest, InvalidConfig_NoDecoderAsked) {
  SelectorHarness<TypeParam> h;
  // The stream is given no config by the test. A decryptor and two decoders are available, so a
  // null result cannot come from a lack of candidates.
  h.InitializeDecoderSelector(kDecryptOnly, 2);

  EXPECT_CALL(h, OnDecoderSelected(IsNull(), IsNull()));

  h.SelectDecoder();
}

}  // namespace media
