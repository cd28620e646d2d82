/*
 * Exercises the gMock-based media mocks: what they return before a test configures them, how calls
 * through the real interfaces reach the mocked methods, and when a mock reports a failure. Several
 * checks turn on object lifetime, because mock renderers and promises give their verdict as they
 * are destroyed, so inner scopes decide where a failure lands. The CDM tests share a fixture that
 * wires a factory to a strict client and records the outcome of the latest creation. They run no
 * message loop, so creation and session events must arrive before the triggering call returns.
 */
#include "media/base/mock_filters.h"

#include <memory>
#include <string>
#include <utility>

#include "base/bind.h"
#include "gmock/gmock.h"
#include "gtest/gtest-spi.h"
#include "gtest/gtest.h"
#include "media/base/cdm_config.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_util.h"
#include "url/vurl.h"

using ::testing::_;
using ::testing::Return;
using ::testing::StrictMock;

namespace media {

// Builds an equal config on each call, so a test can change its own copy and still have the
// original values to compare with.
AudioDecoderConfig TestAudioConfig() {
  return AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 44100,
                            EmptyExtraData(), Unencrypted());
}

TEST(MockDemuxerStreamTest, StateStartsEmptyAndConfigsAreCopies) {
  MockDemuxerStream stream(DemuxerStream::AUDIO);
  EXPECT_EQ(DemuxerStream::AUDIO, stream.type());
  EXPECT_EQ(DemuxerStream::LIVENESS_UNKNOWN, stream.liveness());
  EXPECT_EQ(VIDEO_ROTATION_0, stream.video_rotation());
  EXPECT_TRUE(stream.audio_decoder_config().Matches(AudioDecoderConfig()));

  AudioDecoderConfig config = TestAudioConfig();
  stream.set_audio_decoder_config(config);
  EXPECT_TRUE(stream.audio_decoder_config().Matches(config));
  // Overwrites the local config after it was handed over; the stream must still match the old
  // values, which fails if it kept a reference.
  config.Initialize(kCodecOpus, kSampleFormatS16, CHANNEL_LAYOUT_MONO, 48000, EmptyExtraData(),
                    Unencrypted(), base::TimeDelta(), 0);
  EXPECT_TRUE(stream.audio_decoder_config().Matches(TestAudioConfig()));

  stream.set_liveness(DemuxerStream::LIVENESS_LIVE);
  EXPECT_EQ(DemuxerStream::LIVENESS_LIVE, stream.liveness());
}

TEST(MockDemuxerStreamDeathTest, ConfigOfTheOtherTypeIsFatal) {
  MockDemuxerStream audio(DemuxerStream::AUDIO);
  MockDemuxerStream video(DemuxerStream::VIDEO);
  // EXPECT_DEATH runs its statement in a child process, so the parent carries on to the second
  // check.
  EXPECT_DEATH(audio.video_decoder_config(), "type_ == DemuxerStream::VIDEO");
  EXPECT_DEATH(video.set_audio_decoder_config(TestAudioConfig()),
               "type_ == DemuxerStream::AUDIO");
}

TEST(MockFiltersTest, DisplayNames) {
  EXPECT_EQ("MockDemuxer", MockDemuxer().GetDisplayName());
  EXPECT_EQ("MockVideoDecoder", MockVideoDecoder().GetDisplayName());
  EXPECT_EQ("MockAudioDecoder", MockAudioDecoder().GetDisplayName());
}

TEST(MockFiltersTest, DemuxerIsAStreamResource) {
  MockDemuxer demuxer;
  EXPECT_EQ(MediaResource::STREAM, demuxer.GetType());
}

TEST(MockFiltersTest, VideoDecoderCanReadWithoutStallingByDefault) {
  StrictMock<MockVideoDecoder> decoder;
  // No action is given here. gMock's built-in default for bool is false, so the true below has to
  // come from a default the mock sets up itself.
  EXPECT_CALL(decoder, CanReadWithoutStalling());
  EXPECT_TRUE(decoder.CanReadWithoutStalling());
  // gMock tries the newest expectation first, so this one answers the second call, not the used-up
  // one above.
  EXPECT_CALL(decoder, CanReadWithoutStalling()).WillOnce(Return(false));
  EXPECT_FALSE(decoder.CanReadWithoutStalling());
}

// Reports its own destruction through a flag, which must outlive the renderer.
class ObservedRenderer : public MockRenderer {
 public:
  explicit ObservedRenderer(bool* destroyed) : destroyed_(destroyed) {}
  ~ObservedRenderer() override { *destroyed_ = true; }

 private:
  bool* destroyed_;
};

TEST(MockFiltersTest, PipelineStartHandsTheRendererToTheAction) {
  StrictMock<MockPipeline> pipeline;
  std::unique_ptr<Renderer> taken;
  // The raw pointer serves for comparison only; ownership passes to the unique_ptr built in the
  // Start() call.
  MockRenderer* renderer = new StrictMock<MockRenderer>();
  // The mocked overload receives a pointer to the unique_ptr, which lets an action move the
  // renderer out.
  EXPECT_CALL(pipeline, Start(nullptr, _, nullptr, _))
      .WillOnce([&](Demuxer*, std::unique_ptr<Renderer>* holder, Pipeline::Client*,
                    const PipelineStatusCB&) {
        EXPECT_EQ(renderer, holder->get());
        taken = std::move(*holder);
      });
  // The cast selects the interface's overload, which takes the unique_ptr by value, instead of the
  // mocked one.
  static_cast<Pipeline&>(pipeline).Start(nullptr, std::unique_ptr<Renderer>(renderer), nullptr,
                                         PipelineStatusCB());
  EXPECT_EQ(renderer, taken.get());

  // A renderer that no action takes goes when the call returns.
  bool destroyed = false;
  EXPECT_CALL(pipeline, Resume(_, base::TimeDelta(), _));
  static_cast<Pipeline&>(pipeline).Resume(std::make_unique<ObservedRenderer>(&destroyed),
                                          base::TimeDelta(), PipelineStatusCB());
  EXPECT_TRUE(destroyed);
}

TEST(MockFiltersTest, UnmetExpectationFailsTheTestButReturns) {
  // The expectation is verified when |renderer| is destroyed at the inner brace, while the macro
  // is still collecting failures.
  EXPECT_NONFATAL_FAILURE(
      {
        MockRenderer renderer;
        EXPECT_CALL(renderer, StartPlayingFrom(_));
      },
      "Actual: never called");
}

TEST(MockCdmContextTest, CdmIdIsInvalidUntilSet) {
  MockCdmContext context;
  // The braces make a temporary int. EXPECT_EQ binds its arguments by reference, which could
  // otherwise require an out-of-line definition of the constant.
  EXPECT_EQ(int{CdmContext::kInvalidCdmId}, context.GetCdmId());
  context.set_cdm_id(7);
  EXPECT_EQ(7, context.GetCdmId());
}

// How a promise is settled, and whether its mock judges that a pass.
struct PromiseCase {
  bool expect_success;
  int resolves;
  int rejects;
  const char* reject_message;
  bool passes;
};

// In the third row a resolve followed by a reject fails although success was expected, so settling
// twice counts against the promise. The sixth row resolves a promise that expected rejection and
// fails as well.
const PromiseCase kPromiseCases[] = {
    {true, 1, 0, "", true},        {true, 0, 0, "", false},
    {true, 1, 1, "error", false},  {false, 0, 1, "error", true},
    {false, 0, 1, "", false},      {false, 1, 0, "", false},
    {false, 0, 0, "", false},
};

// Destroys the promise on return, so its verdict is reported inside the caller's reporter scope.
// Resolves run before rejects.
void SettleSimple(const PromiseCase& c) {
  std::unique_ptr<SimpleCdmPromise> promise(new MockCdmPromise(c.expect_success));
  for (int i = 0; i < c.resolves; ++i)
    promise->resolve();
  for (int i = 0; i < c.rejects; ++i)
    promise->reject(CdmPromise::NOT_SUPPORTED_ERROR, 5, c.reject_message);
}

TEST(MockCdmPromiseTest, OutcomeIsJudgedAtDestruction) {
  for (const PromiseCase& c : kPromiseCases) {
    SCOPED_TRACE(testing::Message() << "expect_success " << c.expect_success << " resolves "
                                    << c.resolves << " rejects " << c.rejects << " message '"
                                    << c.reject_message << "'");
    testing::TestPartResultArray failures;
    {
      // Diverts this thread's failures into |failures|. The block must close before the EXPECT_EQ
      // below, or a real mismatch would be swallowed too.
      testing::ScopedFakeTestPartResultReporter reporter(
          testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
      SettleSimple(c);
    }
    EXPECT_EQ(c.passes, failures.size() == 0);
  }
}

TEST(MockCdmPromiseTest, SessionPromiseStoresTheSessionId) {
  std::string session_id;
  {
    // The block destroys the promise before the id is read, so its verdict on the expected success
    // is already in.
    std::unique_ptr<NewSessionCdmPromise> promise(new MockCdmSessionPromise(true, &session_id));
    promise->resolve("session-1");
  }
  EXPECT_EQ("session-1", session_id);

  // A rejected promise yields no session id, so there is nowhere to store one; its verdict comes
  // at the end of the test.
  std::unique_ptr<NewSessionCdmPromise> rejected(new MockCdmSessionPromise(false, nullptr));
  rejected->reject(CdmPromise::INVALID_STATE_ERROR, 0, "no such session");
}

TEST(MockCdmClientTest, KeepsTheLatestKeyList) {
  StrictMock<MockCdmClient> client;
  // The mocked method sees just the id and the flag; the key list is read back through
  // keys_info().
  EXPECT_CALL(client, OnSessionKeysChangeCalled("s1", true));
  EXPECT_CALL(client, OnSessionKeysChangeCalled("s2", false));

  CdmKeysInfo keys;
  keys.push_back(new CdmKeyInformation("key1", CdmKeyInformation::USABLE, 0));
  keys.push_back(new CdmKeyInformation("key2", CdmKeyInformation::EXPIRED, 0));
  client.OnSessionKeysChange("s1", true, std::move(keys));
  ASSERT_EQ(2u, client.keys_info().size());
  EXPECT_EQ(CdmKeyInformation::EXPIRED, client.keys_info()[1]->status);

  // The second report replaces the two stored keys; appending would leave the list at size 2.
  client.OnSessionKeysChange("s2", false, CdmKeysInfo());
  EXPECT_TRUE(client.keys_info().empty());
}

// Binds callbacks to |client_| and to the fixture with base::Unretained, so neither may go away
// while a callback can still run. |client_| is declared first and thus destroyed last, after
// |last_cdm_| and |factory_|.
class MockCdmFactoryTest : public ::testing::Test {
 protected:
  // Runs for failures as well, with a null |cdm| and an error message. The call count tells a
  // reported failure from a callback that did not run.
  void OnCdmCreated(const scoped_refptr<ContentDecryptionModule>& cdm,
                    const std::string& error_message) {
    last_cdm_ = cdm;
    last_error_ = error_message;
    ++created_calls_;
  }

  void Create(const std::string& key_system) {
    factory_.Create(
        key_system, VURL(), CdmConfig(),
        base::Bind(&MockCdmClient::OnSessionMessage, base::Unretained(&client_)),
        base::Bind(&MockCdmClient::OnSessionClosed, base::Unretained(&client_)),
        base::Bind(&MockCdmClient::OnSessionKeysChange, base::Unretained(&client_)),
        base::Bind(&MockCdmClient::OnSessionExpirationUpdate, base::Unretained(&client_)),
        base::Bind(&MockCdmFactoryTest::OnCdmCreated, base::Unretained(this)));
  }

  StrictMock<MockCdmClient> client_;
  MockCdmFactory factory_;
  scoped_refptr<ContentDecryptionModule> last_cdm_;
  std::string last_error_;
  int created_calls_ = 0;
};

TEST_F(MockCdmFactoryTest, EmptyKeySystemFails) {
  int before_creation = 0;
  // base::Bind takes a lambda only without captures, so the counter is bound as a pointer
  // argument.
  factory_.SetBeforeCreationCB(base::Bind([](int* n) { ++*n; }, &before_creation));

  Create("");
  EXPECT_EQ(1, created_calls_);
  EXPECT_FALSE(last_cdm_);
  EXPECT_EQ("CDM creation failed", last_error_);
  EXPECT_EQ(0, before_creation);
  EXPECT_EQ(nullptr, factory_.GetCreatedCdm());

  Create("org.w3.clearkey");
  MockCdm* first = factory_.GetCreatedCdm();
  ASSERT_TRUE(first);
  EXPECT_EQ(nullptr, first->GetCdmContext());
  // The failed attempt sets |last_cdm_| to null, yet the factory still returns the CDM from the
  // earlier success, and the hook count stays at 1.
  Create("");
  EXPECT_EQ(first, factory_.GetCreatedCdm());
  EXPECT_EQ(1, before_creation);
}

TEST_F(MockCdmFactoryTest, EachCreationMakesANewCdm) {
  int before_creation = 0;
  factory_.SetBeforeCreationCB(base::Bind([](int* n) { ++*n; }, &before_creation));

  Create("org.w3.clearkey");
  // This reference keeps the first CDM alive, so the second cannot reuse its address and make the
  // EXPECT_NE below meaningless.
  scoped_refptr<ContentDecryptionModule> first = last_cdm_;
  ASSERT_TRUE(first);
  EXPECT_EQ("", last_error_);
  EXPECT_EQ(first.get(), factory_.GetCreatedCdm());

  Create("org.w3.clearkey");
  EXPECT_EQ(2, before_creation);
  EXPECT_NE(first.get(), last_cdm_.get());
  EXPECT_EQ(last_cdm_.get(), factory_.GetCreatedCdm());

  // Both CDMs expect to be asked for their context once.
  first->GetCdmContext();
  last_cdm_->GetCdmContext();

  // A null closure removes the hook: the third creation succeeds and the count stays at 2.
  factory_.SetBeforeCreationCB(base::Closure());
  last_cdm_ = nullptr;
  Create("org.w3.clearkey");
  EXPECT_EQ(2, before_creation);
  last_cdm_->GetCdmContext();
}

TEST_F(MockCdmFactoryTest, CdmReportsSessionEventsAndForwardsSessionCalls) {
  Create("org.w3.clearkey");
  MockCdm* cdm = factory_.GetCreatedCdm();
  // Meets the mock's expectation of one context request, which would otherwise fail this test.
  cdm->GetCdmContext();

  const std::vector<uint8_t> message = {1, 2, 3};
  // The client is strict, so each event has to arrive exactly once with these arguments.
  // Expectations are set before the calls that trigger them, as gMock requires.
  EXPECT_CALL(client_, OnSessionMessage("s", ContentDecryptionModule::LICENSE_REQUEST, message));
  EXPECT_CALL(client_, OnSessionClosed("s"));
  EXPECT_CALL(client_, OnSessionKeysChangeCalled("s", true));
  EXPECT_CALL(client_, OnSessionExpirationUpdate("s", base::Time()));
  cdm->CallSessionMessageCB("s", ContentDecryptionModule::LICENSE_REQUEST, message);
  cdm->CallSessionClosedCB("s");
  CdmKeysInfo keys;
  keys.push_back(new CdmKeyInformation("key", CdmKeyInformation::USABLE, 0));
  cdm->CallSessionKeysChangeCB("s", true, std::move(keys));
  EXPECT_EQ(1u, client_.keys_info().size());
  cdm->CallSessionExpirationUpdateCB("s", base::Time());

  // The action gets the promise by reference and must resolve it, because MockCdmPromise(true)
  // fails if destroyed unsettled.
  EXPECT_CALL(*cdm, OnUpdateSession("s", message, _))
      .WillOnce([](const std::string&, const std::vector<uint8_t>&,
                   std::unique_ptr<SimpleCdmPromise>& promise) { promise->resolve(); });
  cdm->UpdateSession("s", message, std::unique_ptr<SimpleCdmPromise>(new MockCdmPromise(true)));
}

}  // namespace media
