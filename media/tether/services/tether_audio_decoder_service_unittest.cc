/*
 * Drives the service through its message interface with a strict mock as the decoder, so a decoder
 * call that was not expected fails the test. Connect binds a fresh service to |service_|; the
 * Initialize and Decode helpers send a message, run the loop until idle and return the reply.
 * Payloads come from a buffer writer at the producer end of a data pipe, and destroying or
 * replacing that pipe produces the failures.
 */
#include "media/tether/services/tether_audio_decoder_service.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_util.h"
#include "media/base/mock_filters.h"
#include "media/base/test_helpers.h"
#include "media/tether/media_type_converters.h"
#include "tether/public/cpp/bindings/associated_binding.h"
#include "tether/public/cpp/bindings/strong_binding.h"

using testing::_;
using testing::Eq;
using testing::Return;
using testing::SaveArg;
using testing::StrictMock;

namespace media {
namespace {

// Only the encryption scheme varies: it decides whether the service looks for a CDM at all.
AudioDecoderConfig MakeConfig(const EncryptionScheme& scheme) {
  return AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 44100,
                            std::vector<uint8_t>(), scheme);
}

class FakeCdmService : public TetherCdmServiceContext::CdmService {
 public:
  explicit FakeCdmService(scoped_refptr<ContentDecryptionModule> cdm) : cdm_(std::move(cdm)) {}
  scoped_refptr<ContentDecryptionModule> GetCdm() override { return cdm_; }

 private:
  scoped_refptr<ContentDecryptionModule> cdm_;
};

class RecordingClient : public tetherm::AudioDecoderClient {
 public:
  void OnBufferDecoded(tetherm::AudioBufferPtr buffer) override { buffers.push_back(std::move(buffer)); }
  std::vector<tetherm::AudioBufferPtr> buffers;
};

// The service on the test thread, driven through a raw interface pointer,
// with a strict mock decoder behind it.
class TetherAudioDecoderServiceTest : public testing::Test {
 protected:
  // Closing the pipe is not enough: the loop must run for the strong binding to notice and delete
  // the service. That also deletes the mock, which is when its expectations are verified.
  ~TetherAudioDecoderServiceTest() override {
    service_.reset();
    RunUntilIdle();
  }

  void Connect(base::WeakPtr<TetherCdmServiceContext> context) {
    // Kept raw so that tests can set expectations, but the service owns the mock: the pointer
    // dangles once the service is deleted.
    decoder_ = new StrictMock<MockAudioDecoder>();
    tether::MakeStrongBinding(std::unique_ptr<TetherAudioDecoderService>(new TetherAudioDecoderService(
                                  std::move(context), std::unique_ptr<AudioDecoder>(decoder_))),
                              tether::MakeRequest(&service_));
  }

  void Construct(tether::AssociatedBinding<tetherm::AudioDecoderClient>* binding) {
    tether::AssociatedInterfacePtrInfo<tetherm::AudioDecoderClient> info;
    binding->Bind(&info);
    service_->Construct(std::move(info));
  }

  // Sends Initialize and returns the reply.
  std::pair<bool, bool> Initialize(const AudioDecoderConfig& config, int32_t cdm_id) {
    // The service never replies (false, true), so this starting pair cannot be mistaken for an
    // answer.
    std::pair<bool, bool> reply(false, true);
    bool replied = false;
    service_->Initialize(tether::ConvertTo<tetherm::AudioDecoderConfigPtr>(config), cdm_id,
                         base::Bind(
                             [](std::pair<bool, bool>* reply, bool* replied, bool success,
                                bool needs_conversion) {
                               *reply = std::make_pair(success, needs_conversion);
                               *replied = true;
                             },
                             &reply, &replied));
    // The callback writes to locals of this call, so the reply has to arrive before it returns.
    RunUntilIdle();
    EXPECT_TRUE(replied);
    return reply;
  }

  // Sends Decode and returns the status replied.
  DecodeStatus Decode(const scoped_refptr<DecoderBuffer>& buffer) {
    // Converts the metadata only and writes no payload to a pipe, so a buffer with data is
    // announced but not delivered.
    return Decode(tether::ConvertTo<tetherm::DecoderBufferPtr>(buffer));
  }
  DecodeStatus Decode(tetherm::DecoderBufferPtr buffer) {
    DecodeStatus status = DecodeStatus::OK;
    bool replied = false;
    service_->Decode(std::move(buffer),
                     base::Bind(
                         [](DecodeStatus* status, bool* replied, DecodeStatus s) {
                           *status = s;
                           *replied = true;
                         },
                         &status, &replied));
    RunUntilIdle();
    EXPECT_TRUE(replied);
    return status;
  }

  void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  // Declared first and so destroyed last, after the pipes and the context that are used on it.
  base::MessageLoop loop_;
  TetherCdmServiceContext context_;
  tether::InterfacePtr<tetherm::AudioDecoder> service_;
  MockAudioDecoder* decoder_ = nullptr;
};

// An encrypted config needs a registered CDM that offers a CDM context;
// anything less is answered (false, false) without asking the decoder.
TEST_F(TetherAudioDecoderServiceTest, EncryptedInitialisationNeedsAUsableCdm) {
  const int kCdmId = 3;
  StrictMock<MockCdmContext> cdm_context;
  scoped_refptr<MockCdm> cdm(new StrictMock<MockCdm>(
      SessionMessageCB(), SessionClosedCB(), SessionKeysChangeCB(),
      SessionExpirationUpdateCB()));
  FakeCdmService cdm_service(cdm);
  // Registered under 3, so the "unknown id" case asks for 4.
  context_.RegisterCdm(kCdmId, &cdm_service);

  const struct {
    const char* name;
    bool with_context;
    int32_t cdm_id;
    bool cdm_has_context;
  } kCases[] = {
      {"no service context", false, kCdmId, true},
      {"unknown id", true, kCdmId + 1, true},
      {"CDM without context", true, kCdmId, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A fresh service for each case. Its mock expects no Initialize, so a case that got as far as
    // the decoder would fail.
    Connect(c.with_context ? context_.GetWeakPtr() : base::WeakPtr<TetherCdmServiceContext>());
    // WillRepeatedly also accepts no call at all, as in the first two cases, which stop before
    // they have a CDM.
    EXPECT_CALL(*cdm, GetCdmContext())
        .WillRepeatedly(Return(c.cdm_has_context ? &cdm_context : nullptr));
    EXPECT_EQ(std::make_pair(false, false), Initialize(MakeConfig(AesCtrEncryptionScheme()), c.cdm_id));
    service_.reset();
    RunUntilIdle();
  }

  Connect(context_.GetWeakPtr());
  EXPECT_CALL(*cdm, GetCdmContext()).WillRepeatedly(Return(&cdm_context));
  // RunCallback<2> runs the third argument, the init callback, with true. The false in the reply
  // below is the mock's answer to NeedsBitstreamConversion.
  EXPECT_CALL(*decoder_, Initialize(_, Eq(&cdm_context), _, _)).WillOnce(RunCallback<2>(true));
  EXPECT_EQ(std::make_pair(true, false), Initialize(MakeConfig(AesCtrEncryptionScheme()), kCdmId));
  service_.reset();
  RunUntilIdle();
  // The context outlives this test body but |cdm_service| is a local, so the id must go before the
  // registered pointer dangles.
  context_.UnregisterCdm(kCdmId);
}

TEST_F(TetherAudioDecoderServiceTest, FailedDecoderInitialisationAnswersFalse) {
  Connect(context_.GetWeakPtr());
  // The first attempt fails and the second succeeds, which shows that a failure leaves the service
  // usable. The null context confirms that id 0 is not looked up for an unencrypted config.
  EXPECT_CALL(*decoder_, Initialize(_, Eq(nullptr), _, _))
      .WillOnce(RunCallback<2>(false))
      .WillOnce(RunCallback<2>(true));
  EXPECT_EQ(std::make_pair(false, false), Initialize(MakeConfig(Unencrypted()), 0));
  EXPECT_EQ(std::make_pair(true, false), Initialize(MakeConfig(Unencrypted()), 0));
}

// Without a payload there is nothing to decode: no data source, or a pipe
// whose producer went before the bytes came. End of stream needs no pipe.
TEST_F(TetherAudioDecoderServiceTest, DecodeReadsThePayloadFirst) {
  Connect(context_.GetWeakPtr());
  // SetDataSource has not been called, so the service answers by itself and the mock sees no
  // Decode.
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, Decode(new DecoderBuffer(100)));

  tether::ScopedDataPipeConsumerHandle consumer;
  std::unique_ptr<TetherDecoderBufferWriter> writer =
      TetherDecoderBufferWriter::Create(DemuxerStream::AUDIO, &consumer);
  service_->SetDataSource(std::move(consumer));

  scoped_refptr<DecoderBuffer> decoded;
  // ABORTED differs from both OK and the service's own DECODE_ERROR, so the reply must carry the
  // decoder's status.
  EXPECT_CALL(*decoder_, Decode(_, _))
      .WillOnce(testing::DoAll(SaveArg<0>(&decoded), RunCallback<1>(DecodeStatus::ABORTED)));
  EXPECT_EQ(DecodeStatus::ABORTED, Decode(DecoderBuffer::CreateEOSBuffer()));
  ASSERT_TRUE(decoded);
  EXPECT_TRUE(decoded->end_of_stream());

  // The struct announces 100 bytes that never come.
  tetherm::DecoderBufferPtr announced =
      tether::ConvertTo<tetherm::DecoderBufferPtr>(scoped_refptr<DecoderBuffer>(new DecoderBuffer(100)));
  DecodeStatus status = DecodeStatus::OK;
  // Sent without the helper, which insists on a reply once the loop is idle; this decode stays
  // open until the writer goes.
  service_->Decode(std::move(announced),
                   base::Bind([](DecodeStatus* out, DecodeStatus s) { *out = s; }, &status));
  // This run gets the service waiting for the bytes. Destroying the writer then closes the pipe,
  // and the next run brings the failure back.
  RunUntilIdle();
  writer.reset();
  RunUntilIdle();
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, status);
}

// A new data source answers the decode still waiting for bytes of the
// earlier pipe; the service stays connected and reads from the new one.
TEST_F(TetherAudioDecoderServiceTest, ANewDataSourceAnswersThePendingDecode) {
  Connect(context_.GetWeakPtr());
  tether::ScopedDataPipeConsumerHandle consumer;
  std::unique_ptr<TetherDecoderBufferWriter> first =
      TetherDecoderBufferWriter::Create(DemuxerStream::AUDIO, &consumer);
  service_->SetDataSource(std::move(consumer));

  // The struct announces 100 bytes that the first pipe never carries.
  DecodeStatus status = DecodeStatus::OK;
  bool replied = false;
  service_->Decode(
      tether::ConvertTo<tetherm::DecoderBufferPtr>(scoped_refptr<DecoderBuffer>(new DecoderBuffer(100))),
      base::Bind(
          [](DecodeStatus* status, bool* replied, DecodeStatus s) {
            *status = s;
            *replied = true;
          },
          &status, &replied));
  RunUntilIdle();
  // Confirms that the decode is still waiting, so the later reply is due to the new data source.
  ASSERT_FALSE(replied);

  // |first| is still alive here, so it is not a closed producer that ends the pending decode.
  std::unique_ptr<TetherDecoderBufferWriter> second =
      TetherDecoderBufferWriter::Create(DemuxerStream::AUDIO, &consumer);
  service_->SetDataSource(std::move(consumer));
  RunUntilIdle();
  EXPECT_TRUE(replied);
  EXPECT_EQ(DecodeStatus::DECODE_ERROR, status);

  // Getting exactly these three bytes back shows that the service reads the second pipe from its
  // start, with nothing left over from the 100 bytes announced earlier.
  const uint8_t kPayload[] = {7, 8, 9};
  scoped_refptr<DecoderBuffer> decoded;
  EXPECT_CALL(*decoder_, Decode(_, _))
      .WillOnce(testing::DoAll(SaveArg<0>(&decoded), RunCallback<1>(DecodeStatus::OK)));
  EXPECT_EQ(DecodeStatus::OK,
            Decode(second->WriteDecoderBuffer(DecoderBuffer::CopyFrom(kPayload, sizeof(kPayload)))));
  ASSERT_TRUE(decoded);
  EXPECT_EQ(std::vector<uint8_t>(kPayload, kPayload + sizeof(kPayload)),
            std::vector<uint8_t>(decoded->data(), decoded->data() + decoded->data_size()));
  EXPECT_FALSE(service_.encountered_error());
}

// Outputs go to the client bound last; before any Construct they are
// dropped. A second Construct is not fatal.
TEST_F(TetherAudioDecoderServiceTest, OutputsGoToTheLatestClient) {
  Connect(context_.GetWeakPtr());
  // Saved from the fourth argument of Initialize, so the test can produce output without a Decode.
  AudioDecoder::OutputCB output_cb;
  EXPECT_CALL(*decoder_, Initialize(_, _, _, _))
      .WillOnce(testing::DoAll(SaveArg<3>(&output_cb), RunCallback<2>(true)));
  Initialize(MakeConfig(Unencrypted()), 0);
  scoped_refptr<AudioBuffer> output = MakeAudioBuffer<float>(
      kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 2, 44100, 1.0f, 0.0f, 10, base::TimeDelta());
  // No client is bound yet, so this buffer must show up in neither count below.
  output_cb.Run(output);

  RecordingClient first;
  RecordingClient second;
  tether::AssociatedBinding<tetherm::AudioDecoderClient> first_binding(&first);
  tether::AssociatedBinding<tetherm::AudioDecoderClient> second_binding(&second);
  Construct(&first_binding);
  // Construct travels as a message while |output_cb| calls the service directly, so the loop must
  // deliver the client before the next output.
  RunUntilIdle();
  output_cb.Run(output);
  RunUntilIdle();
  Construct(&second_binding);
  RunUntilIdle();
  output_cb.Run(output);
  RunUntilIdle();
  // Of three outputs one was dropped and each client got one; 10 is the frame count given to
  // MakeAudioBuffer.
  EXPECT_EQ(1u, first.buffers.size());
  ASSERT_EQ(1u, second.buffers.size());
  EXPECT_EQ(10, second.buffers[0]->frame_count);
}

TEST_F(TetherAudioDecoderServiceTest, ResetAnswersWhenTheDecoderHasReset) {
  Connect(context_.GetWeakPtr());
  base::Closure decoder_reset_done;
  // The mock stores the completion callback instead of running it, which holds the reset open
  // while the test checks that no reply has come.
  EXPECT_CALL(*decoder_, Reset(_)).WillOnce(SaveArg<0>(&decoder_reset_done));
  bool replied = false;
  service_->Reset(base::Bind([](bool* replied) { *replied = true; }, &replied));
  RunUntilIdle();
  EXPECT_FALSE(replied);
  decoder_reset_done.Run();
  RunUntilIdle();
  EXPECT_TRUE(replied);
}

}  // namespace
}  // namespace media
