/*
 * Drives a decryptor client and its service against each other over real message and data pipes on
 * a single thread, so nothing crosses until a test runs the message loop to idle. Most tests
 * script a mock decryptor behind the service, call the client, run the loop and then inspect a
 * result struct that the bound callbacks filled in. Others leave the service end unbound, or talk
 * to the service through a raw interface pointer, to reach failures a healthy pair would not
 * produce. The last test uses no mocks: it creates a Clear Key CDM, gives it a key and decrypts a
 * payload encrypted here with AES-CTR.
 */
#include "media/tether/clients/tether_decryptor.h"

#include <stdint.h>

#include <string.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <openssl/evp.h>

#include "base/base64url.h"
#include "base/bind.h"
#include "base/run_loop.h"
#include "base/test/test_message_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/cdm_config.h"
#include "media/base/decrypt_config.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/decoder_buffer.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/mock_filters.h"
#include "media/base/test_helpers.h"
#include "media/base/video_decoder_config.h"
#include "media/base/video_frame.h"
#include "media/cdm/default_cdm_factory.h"
#include "media/cdm/json_web_key.h"
#include "media/tether/clients/tether_cdm.h"
#include "media/tether/services/tether_cdm_service.h"
#include "media/tether/services/tether_cdm_service_context.h"
#include "media/tether/services/tether_decryptor_service.h"
#include "media/tether/tether_shared_buffer_video_frame.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/bindings/interface_request.h"
#include "url/vurl.h"

using testing::_;
using testing::Return;
using testing::StrictMock;

namespace media {
namespace {

// One struct serves all four callback types; each callback fills in its own fields and leaves the
// others at their defaults. The defaults are the success values, so a test that expects kError or
// false cannot pass unless the callback really ran.
struct DecryptResult {
  int calls = 0;
  Decryptor::Status status = Decryptor::kSuccess;
  scoped_refptr<DecoderBuffer> buffer;
  Decryptor::AudioFrames audio;
  scoped_refptr<VideoFrame> frame;
  bool success = true;
  // Position among all answers, to check their order.
  int order = -1;
};

// Shared by the whole test binary and not reset between tests, so only the difference between two
// recorded positions means anything, not their absolute values.
int g_answers = 0;

// Binds a raw pointer, so the result must outlive any callback that can still run. Counting the
// calls instead of setting a flag lets a test catch a callback that runs twice.
void SaveDecrypt(DecryptResult* out, Decryptor::Status status,
                 const scoped_refptr<DecoderBuffer>& buffer) {
  ++out->calls;
  out->status = status;
  out->buffer = buffer;
  out->order = g_answers++;
}

void SaveAudio(DecryptResult* out, Decryptor::Status status, const Decryptor::AudioFrames& audio) {
  ++out->calls;
  out->status = status;
  out->audio = audio;
  out->order = g_answers++;
}

void SaveVideo(DecryptResult* out, Decryptor::Status status, const scoped_refptr<VideoFrame>& f) {
  ++out->calls;
  out->status = status;
  out->frame = f;
  out->order = g_answers++;
}

void SaveInit(DecryptResult* out, bool success) {
  ++out->calls;
  out->success = success;
  out->order = g_answers++;
}

// The bytes are copied into the new buffer, so the vector passed by value may go away on return.
scoped_refptr<DecoderBuffer> Payload(std::vector<uint8_t> bytes, int64_t timestamp_ms) {
  scoped_refptr<DecoderBuffer> buffer = DecoderBuffer::CopyFrom(bytes.data(), bytes.size());
  buffer->set_timestamp(base::TimeDelta::FromMilliseconds(timestamp_ms));
  return buffer;
}

// Needs a non-null buffer; tests check the result before calling this.
std::vector<uint8_t> BytesOf(const scoped_refptr<DecoderBuffer>& buffer) {
  return std::vector<uint8_t>(buffer->data(), buffer->data() + buffer->data_size());
}

// TetherDecryptor and TetherDecryptorService over real pipes on one
// thread, with a strict mock decryptor behind the service.
class TetherDecryptorTest : public testing::Test {
 public:
  // The service is handed only the CDM, so the mock decryptor has to be reachable through the
  // CDM's context. These are defaults rather than expectations: any number of lookups is fine,
  // including none.
  TetherDecryptorTest()
      : cdm_(new testing::NiceMock<MockCdm>(SessionMessageCB(), SessionClosedCB(), SessionKeysChangeCB(),
                         SessionExpirationUpdateCB())) {
    ON_CALL(*cdm_, GetCdmContext()).WillByDefault(Return(&cdm_context_));
    ON_CALL(cdm_context_, GetDecryptor()).WillByDefault(Return(&decryptor_));
  }

  // Both ends go first, then the loop runs once more, so that tasks posted by the teardown execute
  // while the mocks and the message loop still exist. Members are destroyed only after this body.
  ~TetherDecryptorTest() override {
    client_.reset();
    service_.reset();
    base::RunLoop().RunUntilIdle();
  }

  // Serves |request| with the mock decryptor behind it.
  void Serve(tether::InterfaceRequest<tetherm::Decryptor> request) {
    // The new service is built before reset destroys the one it replaces, which matters to the
    // tests that call this once per round.
    service_.reset(new TetherDecryptorService(
        cdm_, std::move(request),
        base::Bind([](bool* lost) { *lost = true; }, &service_connection_lost_)));
  }

  // The closing idle run delivers whatever the client sent while it was being set up, so that each
  // test starts with an empty queue.
  void ConnectClient() {
    tetherm::DecryptorPtr ptr;
    Serve(tether::MakeRequest(&ptr));
    client_.reset(new TetherDecryptor(std::move(ptr)));
    base::RunLoop().RunUntilIdle();
  }

  // Declared first so that it is destroyed last, after everything that may post tasks to it.
  base::TestMessageLoop message_loop_;
  // Strict, so a call without an expectation fails the test. Tests rely on this to prove that a
  // request never got as far as the decryptor.
  StrictMock<MockDecryptor> decryptor_;
  testing::NiceMock<MockCdmContext> cdm_context_;
  scoped_refptr<testing::NiceMock<MockCdm>> cdm_;
  std::unique_ptr<TetherDecryptorService> service_;
  std::unique_ptr<TetherDecryptor> client_;
  // Set by the service's connection callback and never cleared by it; a test that runs several
  // rounds has to clear it itself.
  bool service_connection_lost_ = false;
};

// All three cases share one connection, which shows that a failed status without a buffer is a
// valid answer: the mock must still be reached in the round after kNoKey.
TEST_F(TetherDecryptorTest, DecryptAnswersCrossWithTheirPayload) {
  ConnectClient();
  const struct {
    Decryptor::Status status;
    bool with_buffer;
  } kCases[] = {
      {Decryptor::kSuccess, true},
      {Decryptor::kNoKey, false},
      {Decryptor::kError, false},
  };
  for (const auto& test_case : kCases) {
    SCOPED_TRACE(test_case.status);
    // Differs from the input in length, bytes and timestamp (5 bytes at 40 ms against 3 bytes at
    // 20 ms), so an echo of the request cannot pass for the answer.
    const scoped_refptr<DecoderBuffer> decrypted = Payload({9, 8, 7, 6, 5}, 40);
    // gMock tries the newest expectation first, so each round's call meets its own lambda and not
    // one from an earlier round, whose captured references are gone. The checks inside the lambda
    // cover the way in, those after the idle run the way back.
    EXPECT_CALL(decryptor_, Decrypt(Decryptor::kVideo, _, _))
        .WillOnce(testing::Invoke([&](Decryptor::StreamType,
                                      const scoped_refptr<DecoderBuffer>& encrypted,
                                      const Decryptor::DecryptCB& decrypt_cb) {
          EXPECT_EQ(std::vector<uint8_t>({1, 2, 3}), BytesOf(encrypted));
          EXPECT_EQ(base::TimeDelta::FromMilliseconds(20), encrypted->timestamp());
          decrypt_cb.Run(test_case.status, test_case.with_buffer ? decrypted : nullptr);
        }));
    DecryptResult result;
    client_->Decrypt(Decryptor::kVideo, Payload({1, 2, 3}, 20), base::Bind(&SaveDecrypt, &result));
    base::RunLoop().RunUntilIdle();

    ASSERT_EQ(1, result.calls);
    EXPECT_EQ(test_case.status, result.status);
    ASSERT_EQ(test_case.with_buffer, !!result.buffer);
    if (result.buffer) {
      EXPECT_EQ(BytesOf(decrypted), BytesOf(result.buffer));
      EXPECT_EQ(decrypted->timestamp(), result.buffer->timestamp());
    }
  }
}

TEST_F(TetherDecryptorTest, DecodedAudioCrossesInOrder) {
  ConnectClient();
  Decryptor::AudioFrames frames;
  // The timestamps 0, 10 and 20 ms identify the buffers, which is how the loop at the end detects
  // a reordering.
  for (int i = 0; i < 3; ++i) {
    frames.push_back(MakeAudioBuffer<float>(kSampleFormatF32, CHANNEL_LAYOUT_STEREO, 2, 48000,
                                            static_cast<float>(i), 0.0f, 16,
                                            base::TimeDelta::FromMilliseconds(10 * i)));
  }
  // The template argument of RunCallback is the index of the callback parameter: 1 here, but 2 for
  // Decrypt, which takes a stream type first.
  EXPECT_CALL(decryptor_, DecryptAndDecodeAudio(_, _))
      .WillOnce(RunCallback<1>(Decryptor::kSuccess, frames));
  DecryptResult result;
  client_->DecryptAndDecodeAudio(Payload({1}, 0), base::Bind(&SaveAudio, &result));
  base::RunLoop().RunUntilIdle();

  ASSERT_EQ(1, result.calls);
  EXPECT_EQ(Decryptor::kSuccess, result.status);
  ASSERT_EQ(3u, result.audio.size());
  int i = 0;
  for (const scoped_refptr<AudioBuffer>& buffer : result.audio) {
    EXPECT_EQ(base::TimeDelta::FromMilliseconds(10 * i), buffer->timestamp());
    EXPECT_EQ(16, buffer->frame_count());
    ++i;
  }
}

// The service holds a decoded frame's shared buffer until the client's
// last reference goes and ReleaseSharedBuffer names it by its token.
TEST_F(TetherDecryptorTest, ASharedBufferFrameIsHeldUntilReleased) {
  ConnectClient();
  bool service_frame_gone = false;
  {
    // The inner scope drops the test's own reference to the frame. The mock's action keeps another
    // one until its expectation is cleared.
    scoped_refptr<TetherSharedBufferVideoFrame> frame =
        TetherSharedBufferVideoFrame::CreateDefaultI420(gfx::Size(16, 8),
                                                        base::TimeDelta::FromMilliseconds(33));
    ASSERT_TRUE(frame);
    memset(frame->data(VideoFrame::kYPlane), 0x42, 16 * 8);
    // Runs when the frame itself is destroyed, so the flag tells whether anyone on the service
    // side still refers to it.
    frame->AddDestructionObserver(
        base::Bind([](bool* gone) { *gone = true; }, &service_frame_gone));
    EXPECT_CALL(decryptor_, DecryptAndDecodeVideo(_, _))
        .WillOnce(RunCallback<1>(Decryptor::kSuccess, scoped_refptr<VideoFrame>(frame)));
  }

  DecryptResult result;
  client_->DecryptAndDecodeVideo(Payload({1, 2}, 0), base::Bind(&SaveVideo, &result));
  base::RunLoop().RunUntilIdle();
  // Also destroys the action and the frame reference stored in it. Without this the frame would
  // outlive the release and the final check on service_frame_gone would fail.
  testing::Mock::VerifyAndClearExpectations(&decryptor_);

  ASSERT_EQ(1, result.calls);
  ASSERT_TRUE(result.frame);
  EXPECT_EQ(VideoFrame::STORAGE_TETHER_SHARED_BUFFER, result.frame->storage_type());
  EXPECT_EQ(0x42, result.frame->data(VideoFrame::kYPlane)[0]);
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(33), result.frame->timestamp());
  EXPECT_EQ(1u, service_->FramesInUseForTesting());
  EXPECT_FALSE(service_frame_gone);

  // Dropping the client's last reference starts the release, but the service learns of it only
  // when the loop runs; the count then goes from 1 to 0.
  result.frame = nullptr;
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0u, service_->FramesInUseForTesting());
  EXPECT_TRUE(service_frame_gone);
}

// The input is an end-of-stream buffer too, so this also covers a request that has no payload to
// put through the pipe.
TEST_F(TetherDecryptorTest, AnEndOfStreamFrameCrossesAndIsNotHeld) {
  ConnectClient();
  EXPECT_CALL(decryptor_, DecryptAndDecodeVideo(_, _))
      .WillOnce(RunCallback<1>(Decryptor::kSuccess, VideoFrame::CreateEOSFrame()));
  DecryptResult result;
  client_->DecryptAndDecodeVideo(DecoderBuffer::CreateEOSBuffer(), base::Bind(&SaveVideo, &result));
  base::RunLoop().RunUntilIdle();

  ASSERT_EQ(1, result.calls);
  ASSERT_TRUE(result.frame);
  EXPECT_TRUE(result.frame->metadata()->IsTrue(VideoFrameMetadata::END_OF_STREAM));
  EXPECT_EQ(0u, service_->FramesInUseForTesting());
}

// An answer whose status and result disagree ends the connection: the
// call fails instead of reaching a caller that relies on them agreeing.
TEST_F(TetherDecryptorTest, StatusAndResultThatDisagreeEndTheConnection) {
  // The cases are lambdas without captures, since only those convert to a plain function pointer.
  // That is why the fixture and the result come in as arguments, and why the fixture's members
  // have to be public.
  const struct {
    const char* name;
    void (*run)(TetherDecryptorTest* test, DecryptResult* result);
  } kCases[] = {
      {"Decrypt success without a buffer",
       [](TetherDecryptorTest* test, DecryptResult* result) {
         EXPECT_CALL(test->decryptor_, Decrypt(_, _, _))
             .WillOnce(RunCallback<2>(Decryptor::kSuccess, scoped_refptr<DecoderBuffer>()));
         test->client_->Decrypt(Decryptor::kAudio, Payload({1}, 0),
                                base::Bind(&SaveDecrypt, result));
       }},
      {"Decrypt needing more data",
       [](TetherDecryptorTest* test, DecryptResult* result) {
         // With Decrypt, kNeedMoreData counts as a broken answer even though no buffer comes with
         // it. For audio, in a later case, it is the frames sent along that make it one.
         EXPECT_CALL(test->decryptor_, Decrypt(_, _, _))
             .WillOnce(RunCallback<2>(Decryptor::kNeedMoreData, scoped_refptr<DecoderBuffer>()));
         test->client_->Decrypt(Decryptor::kVideo, Payload({1}, 0),
                                base::Bind(&SaveDecrypt, result));
       }},
      {"Decrypt error with a buffer",
       [](TetherDecryptorTest* test, DecryptResult* result) {
         EXPECT_CALL(test->decryptor_, Decrypt(_, _, _))
             .WillOnce(RunCallback<2>(Decryptor::kError, Payload({9}, 0)));
         test->client_->Decrypt(Decryptor::kVideo, Payload({1}, 0),
                                base::Bind(&SaveDecrypt, result));
       }},
      {"audio success without frames",
       [](TetherDecryptorTest* test, DecryptResult* result) {
         EXPECT_CALL(test->decryptor_, DecryptAndDecodeAudio(_, _))
             .WillOnce(RunCallback<1>(Decryptor::kSuccess, Decryptor::AudioFrames()));
         test->client_->DecryptAndDecodeAudio(Payload({1}, 0), base::Bind(&SaveAudio, result));
       }},
      {"audio needing more data with frames",
       [](TetherDecryptorTest* test, DecryptResult* result) {
         Decryptor::AudioFrames frames(
             1,
             AudioBuffer::CreateEmptyBuffer(CHANNEL_LAYOUT_MONO, 1, 48000, 10, base::TimeDelta()));
         EXPECT_CALL(test->decryptor_, DecryptAndDecodeAudio(_, _))
             .WillOnce(RunCallback<1>(Decryptor::kNeedMoreData, frames));
         test->client_->DecryptAndDecodeAudio(Payload({1}, 0), base::Bind(&SaveAudio, result));
       }},
      {"video success without a frame",
       [](TetherDecryptorTest* test, DecryptResult* result) {
         EXPECT_CALL(test->decryptor_, DecryptAndDecodeVideo(_, _))
             .WillOnce(RunCallback<1>(Decryptor::kSuccess, scoped_refptr<VideoFrame>()));
         test->client_->DecryptAndDecodeVideo(Payload({1}, 0), base::Bind(&SaveVideo, result));
       }},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // A broken answer ends the connection for good, so every round needs a fresh client and
    // service and a cleared flag.
    service_connection_lost_ = false;
    ConnectClient();
    DecryptResult result;
    c.run(this, &result);
    base::RunLoop().RunUntilIdle();
    EXPECT_EQ(1, result.calls);
    // The caller sees kError whatever status the mock gave, and none of the result that came with
    // it.
    EXPECT_EQ(Decryptor::kError, result.status);
    EXPECT_FALSE(result.buffer);
    EXPECT_TRUE(result.audio.empty());
    EXPECT_FALSE(result.frame);
    EXPECT_TRUE(service_connection_lost_);
    testing::Mock::VerifyAndClearExpectations(&decryptor_);
    // Finishes this round's teardown before the next one clears the flag, so a late report cannot
    // be counted there.
    client_.reset();
    base::RunLoop().RunUntilIdle();
  }
}

// Its connection lost, the client answers what was pending, in call order,
// and every later call at once.
TEST_F(TetherDecryptorTest, ALostConnectionAnswersEveryPendingCall) {
  // The request is kept here and not bound to a service, so messages just wait in the pipe. No
  // reply can arrive, and all five calls stay pending.
  tetherm::DecryptorPtr ptr;
  tether::InterfaceRequest<tetherm::Decryptor> request = tether::MakeRequest(&ptr);
  client_.reset(new TetherDecryptor(std::move(ptr)));

  DecryptResult decrypt, audio, video, audio_init, video_init;
  client_->Decrypt(Decryptor::kAudio, Payload({1}, 0), base::Bind(&SaveDecrypt, &decrypt));
  client_->DecryptAndDecodeAudio(Payload({2}, 0), base::Bind(&SaveAudio, &audio));
  client_->DecryptAndDecodeVideo(Payload({3}, 0), base::Bind(&SaveVideo, &video));
  client_->InitializeAudioDecoder(
      AudioDecoderConfig(kCodecVorbis, kSampleFormatPlanarF32, CHANNEL_LAYOUT_STEREO, 44100,
                         std::vector<uint8_t>(), EncryptionScheme()), base::Bind(&SaveInit, &audio_init));
  client_->InitializeVideoDecoder(TestVideoConfig::Normal(), base::Bind(&SaveInit, &video_init));
  base::RunLoop().RunUntilIdle();
  // Nothing may be answered early; otherwise the order checks below would not be about the lost
  // connection.
  EXPECT_EQ(0, decrypt.calls + audio.calls + video.calls + audio_init.calls + video_init.calls);

  // Assigning an empty request closes the service's end of the pipe. The client notices during the
  // next idle run.
  request = tether::InterfaceRequest<tetherm::Decryptor>();
  base::RunLoop().RunUntilIdle();

  const DecryptResult* const in_order[] = {&decrypt, &audio, &video, &audio_init, &video_init};
  for (size_t i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(1, in_order[i]->calls);
    if (i > 0) {
      // Positions must be consecutive, not merely rising: if the first call was answered at 7, the
      // next ones must be at 8, 9, 10 and 11.
      EXPECT_EQ(in_order[i - 1]->order + 1, in_order[i]->order);
    }
  }
  EXPECT_EQ(Decryptor::kError, decrypt.status);
  EXPECT_EQ(Decryptor::kError, audio.status);
  EXPECT_EQ(Decryptor::kError, video.status);
  EXPECT_FALSE(audio_init.success);
  EXPECT_FALSE(video_init.success);

  DecryptResult later;
  // The loop is not run before the check, so the callback has to run inside Decrypt itself.
  // Callers must therefore cope with being answered before the call returns.
  client_->Decrypt(Decryptor::kVideo, Payload({4}, 0), base::Bind(&SaveDecrypt, &later));
  EXPECT_EQ(1, later.calls);
  EXPECT_EQ(Decryptor::kError, later.status);
}

TEST_F(TetherDecryptorTest, DestroyingTheClientDropsItsPendingCallbacks) {
  ConnectClient();
  Decryptor::DecryptCB kept;
  // Saving the callback instead of running it leaves the request unanswered, with its reply in the
  // test's hands.
  EXPECT_CALL(decryptor_, Decrypt(_, _, _)).WillOnce(testing::SaveArg<2>(&kept));
  DecryptResult result;
  client_->Decrypt(Decryptor::kAudio, Payload({1}, 0), base::Bind(&SaveDecrypt, &result));
  base::RunLoop().RunUntilIdle();
  client_.reset();
  // The service is still alive and gets its answer, but the client that asked is gone. The
  // callback bound to the result must not run.
  kept.Run(Decryptor::kSuccess, Payload({2}, 0));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(0, result.calls);
}

TEST_F(TetherDecryptorTest, NewKeyCallbacksRunAudioThenVideo) {
  ConnectClient();
  std::string ran;
  // With nothing registered this must be harmless.
  client_->OnKeyAdded();
  EXPECT_EQ("", ran);
  client_->RegisterNewKeyCB(Decryptor::kVideo,
                            base::Bind([](std::string* ran) { *ran += "v"; }, &ran));
  client_->OnKeyAdded();
  EXPECT_EQ("v", ran);
  // Audio is registered after video and still runs first: "v" grows by "av" to "vav", so the order
  // is fixed and does not follow registration.
  client_->RegisterNewKeyCB(Decryptor::kAudio,
                            base::Bind([](std::string* ran) { *ran += "a"; }, &ran));
  client_->OnKeyAdded();
  EXPECT_EQ("vav", ran);
  // Registering a null callback removes the earlier one, so only video runs and "vav" becomes
  // "vavv".
  client_->RegisterNewKeyCB(Decryptor::kAudio, Decryptor::NewKeyCB());
  client_->OnKeyAdded();
  EXPECT_EQ("vavv", ran);
}

// The service's own failures, driven through a raw pointer: no pipes yet,
// a payload that cannot be read, an answer that cannot be written, new
// pipes while a payload is awaited on the earlier ones.
TEST_F(TetherDecryptorTest, TheServiceAnswersPipeFailuresWithError) {
  enum Setup { kNoInitialize, kReceivePipeClosed, kTransmitPipeClosed, kInitializedAgain };
  for (Setup setup : {kNoInitialize, kReceivePipeClosed, kTransmitPipeClosed, kInitializedAgain}) {
    SCOPED_TRACE(setup);
    tetherm::DecryptorPtr ptr;
    Serve(tether::MakeRequest(&ptr));
    // Cleared after Serve has replaced the previous round's service, so that only a loss reported
    // in this round counts.
    service_connection_lost_ = false;
    tether::DataPipe to_service(64), from_service(64);
    if (setup != kNoInitialize) {
      // With the writing end closed and no byte written, the payload the request announces can
      // never arrive. Closing the reading end of the other pipe lets the request through and makes
      // the answer fail instead.
      if (setup == kReceivePipeClosed)
        to_service.producer_handle.reset();
      else if (setup == kTransmitPipeClosed)
        from_service.consumer_handle.reset();
      ptr->Initialize(std::move(to_service.consumer_handle),
                      std::move(from_service.producer_handle));
    }
    if (setup == kTransmitPipeClosed) {
      // Only this setup supplies the announced byte, so it is the only one in which the decryptor
      // is reached. In the others no expectation is set, and the strict mock would report a call.
      uint32_t size = 1;
      const uint8_t byte = 7;
      tether::WriteDataRaw(to_service.producer_handle.get(), &byte, &size,
                           TETHER_WRITE_DATA_FLAG_NONE);
      EXPECT_CALL(decryptor_, Decrypt(_, _, _))
          .WillOnce(RunCallback<2>(Decryptor::kSuccess, Payload({1, 2}, 0)));
    }

    tetherm::DecoderBufferPtr encrypted = tetherm::DecoderBuffer::New();
    // The message carries only the size. The service has to fetch that one byte from the pipe
    // before it can decrypt.
    encrypted->data_size = 1;
    bool answered = false;
    ptr->Decrypt(Decryptor::kAudio, std::move(encrypted),
                 base::Bind(
                     [](bool* answered, Decryptor::Status status, tetherm::DecoderBufferPtr buffer) {
                       *answered = true;
                       EXPECT_EQ(Decryptor::kError, status);
                       EXPECT_TRUE(buffer.is_null());
                     },
                     &answered));
    // Declared outside the condition so that the far ends stay open through the idle run. The
    // first pair stays open as well, so the pending read fails because its pipes were replaced,
    // not because one was closed.
    tether::DataPipe second_to_service(64), second_from_service(64);
    if (setup == kInitializedAgain) {
      ptr->Initialize(std::move(second_to_service.consumer_handle),
                      std::move(second_from_service.producer_handle));
    }
    base::RunLoop().RunUntilIdle();
    EXPECT_TRUE(answered);
    // A pipe failure costs only the call concerned; unlike an inconsistent answer, it leaves the
    // connection up.
    EXPECT_FALSE(service_connection_lost_);
    testing::Mock::VerifyAndClearExpectations(&decryptor_);
  }
}


// Written as a list of characters so that sizeof gives the 10 bytes of the id, with no terminating
// zero.
const uint8_t kClearKeyId[] = {'r', 'o', 'u', 'n', 'd', '-', 't', 'r', 'i', 'p'};
const uint8_t kClearKey[16] = {0x5e, 0x11, 0xa7, 0x3c, 0x90, 0x04, 0xd2, 0x6b,
                               0x38, 0xef, 0x71, 0x0a, 0xc4, 0x29, 0x86, 0xfd};
// The initial counter block for CTR mode, one AES block long. The same bytes go into the
// DecryptConfig, since decryption has to start from the same counter.
const uint8_t kClearKeyIv[16] = {0xa1, 0xb2, 0xc3, 0xd4, 0xe5, 0xf6, 0x07, 0x18,
                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00};

// Produces what the CDM is expected to undo. CTR turns AES into a stream cipher, so there is no
// padding and the output is as long as the input.
std::vector<uint8_t> AesCtrEncrypt(const std::vector<uint8_t>& plaintext) {
  // The extra block is only headroom for the EVP calls; the final resize cuts it off. For 3000
  // bytes the vector starts at 3016, length comes back as 3000 and tail as 0.
  std::vector<uint8_t> encrypted(plaintext.size() + 16);
  EVP_CIPHER_CTX* context = EVP_CIPHER_CTX_new();
  int length = 0, tail = 0;
  EXPECT_EQ(1, EVP_EncryptInit_ex(context, EVP_aes_128_ctr(), nullptr, kClearKey, kClearKeyIv));
  EXPECT_EQ(1, EVP_EncryptUpdate(context, encrypted.data(), &length, plaintext.data(),
                                 static_cast<int>(plaintext.size())));
  EXPECT_EQ(1, EVP_EncryptFinal_ex(context, encrypted.data() + length, &tail));
  EVP_CIPHER_CTX_free(context);
  encrypted.resize(length + tail);
  return encrypted;
}

// Turns the outcome of session creation into something the test can check: the id on success, a
// test failure on rejection. Each outcome has to mark the promise settled, because the destructor
// rejects one that is not.
class RecordingSessionPromise : public NewSessionCdmPromise {
 public:
  explicit RecordingSessionPromise(std::string* session_id) : session_id_(session_id) {}
  ~RecordingSessionPromise() override {
    // Done in this destructor because virtual calls made here still reach this class's reject; by
    // the time a base destructor runs, that override is gone.
    if (!IsPromiseSettled())
      RejectPromiseOnDestruction();
  }
  void resolve(const std::string& session_id) override {
    MarkPromiseSettled();
    *session_id_ = session_id;
  }
  void reject(CdmPromise::Exception, uint32_t, const std::string& message) override {
    MarkPromiseSettled();
    ADD_FAILURE() << message;
  }

 private:
  // Not owned. The CDM takes the promise, so the string must outlive it.
  std::string* const session_id_;
};

// The counterpart for calls that return no value. A promise that is dropped unanswered leaves the
// flag false.
class RecordingPromise : public SimpleCdmPromise {
 public:
  explicit RecordingPromise(bool* resolved) : resolved_(resolved) {}
  ~RecordingPromise() override {
    if (!IsPromiseSettled())
      RejectPromiseOnDestruction();
  }
  void resolve() override {
    MarkPromiseSettled();
    *resolved_ = true;
  }
  void reject(CdmPromise::Exception, uint32_t, const std::string& message) override {
    MarkPromiseSettled();
    ADD_FAILURE() << message;
  }

 private:
  bool* const resolved_;
};

// Clear Key end to end: TetherCdm and its decryptor over real pipes to the
// services, the built-in CDM behind them.
TEST(TetherDecryptorClearKeyTest, DecryptsOverPipes) {
  base::TestMessageLoop message_loop;
  // The service receives a raw pointer to the factory and a weak pointer to the context, so both
  // are declared before it and destroyed after it.
  DefaultCdmFactory cdm_factory;
  TetherCdmServiceContext context;
  TetherCdmService service(context.GetWeakPtr(), &cdm_factory);
  tetherm::ContentDecryptionModulePtr remote_cdm;
  tether::Binding<tetherm::ContentDecryptionModule> binding(&service,
                                                            tether::MakeRequest(&remote_cdm));

  scoped_refptr<ContentDecryptionModule> cdm;
  // The result comes back through the last callback, so cdm stays null until the loop has run. An
  // empty message there means that creation succeeded.
  TetherCdm::Create(
      "org.w3.clearkey", VURL("https://example.org"), CdmConfig(), std::move(remote_cdm),
      base::Bind([](const std::string&, ContentDecryptionModule::MessageType,
                    const std::vector<uint8_t>&) {}),
      base::Bind([](const std::string&) {}),
      base::Bind([](const std::string&, bool, CdmKeysInfo) {}),
      base::Bind([](const std::string&, base::Time) {}),
      base::Bind(
          [](scoped_refptr<ContentDecryptionModule>* out,
             const scoped_refptr<ContentDecryptionModule>& cdm, const std::string& message) {
            EXPECT_EQ("", message);
            *out = cdm;
          },
          &cdm));
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(cdm);
  Decryptor* decryptor = cdm->GetCdmContext()->GetDecryptor();
  ASSERT_TRUE(decryptor);
  // Repeated lookups must give the same object; otherwise the key callback registered next could
  // sit on a different decryptor from the one used later.
  EXPECT_EQ(decryptor, cdm->GetCdmContext()->GetDecryptor());
  int new_keys = 0;
  decryptor->RegisterNewKeyCB(Decryptor::kVideo,
                              base::Bind([](int* new_keys) { ++*new_keys; }, &new_keys));

  std::string encoded_key_id;
  // Key ids in this init data are base64url without padding: the 10 bytes become 14 characters,
  // where padding would make them 16.
  base::Base64UrlEncode(
      base::StringPiece(reinterpret_cast<const char*>(kClearKeyId), sizeof(kClearKeyId)),
      base::Base64UrlEncodePolicy::OMIT_PADDING, &encoded_key_id);
  const std::string init_data = "{\"kids\":[\"" + encoded_key_id + "\"]}";
  std::string session_id;
  // The session id is known only once the promise resolves, and UpdateSession needs it, hence the
  // idle run and the check in between.
  cdm->CreateSessionAndGenerateRequest(
      TEMPORARY_SESSION, EmeInitDataType::KEYIDS,
      std::vector<uint8_t>(init_data.begin(), init_data.end()),
      std::unique_ptr<NewSessionCdmPromise>(new RecordingSessionPromise(&session_id)));
  base::RunLoop().RunUntilIdle();
  ASSERT_FALSE(session_id.empty());

  const std::string jwk_set =
      GenerateJWKSet(kClearKey, sizeof(kClearKey), kClearKeyId, sizeof(kClearKeyId));
  bool updated = false;
  cdm->UpdateSession(session_id, std::vector<uint8_t>(jwk_set.begin(), jwk_set.end()),
                     std::unique_ptr<SimpleCdmPromise>(new RecordingPromise(&updated)));
  base::RunLoop().RunUntilIdle();
  ASSERT_TRUE(updated);
  // The key's arrival reaches the decryptor's new-key callback.
  EXPECT_EQ(1, new_keys);

  // 3000 is not a multiple of 16: it makes 187 full blocks and 8 bytes, so the partial last block
  // is covered too.
  std::vector<uint8_t> plaintext(3000);
  // The cast keeps the low byte: index 0 gives 5, index 1 gives 18, and index 20 gives 265, stored
  // as 9. Neighbouring bytes differ, so lost or shifted data shows up.
  for (size_t i = 0; i < plaintext.size(); ++i)
    plaintext[i] = static_cast<uint8_t>(i * 13 + 5);
  scoped_refptr<DecoderBuffer> encrypted = Payload(AesCtrEncrypt(plaintext), 80);
  // The strings are built with explicit lengths because the counter block contains zero bytes, at
  // which a plain C string would end. An empty subsample list means the whole payload is
  // encrypted.
  encrypted->set_decrypt_config(std::unique_ptr<DecryptConfig>(new DecryptConfig(
      std::string(reinterpret_cast<const char*>(kClearKeyId), sizeof(kClearKeyId)),
      std::string(reinterpret_cast<const char*>(kClearKeyIv), sizeof(kClearKeyIv)),
      std::vector<SubsampleEntry>())));

  DecryptResult result;
  decryptor->Decrypt(Decryptor::kVideo, encrypted, base::Bind(&SaveDecrypt, &result));
  base::RunLoop().RunUntilIdle();
  ASSERT_EQ(1, result.calls);
  EXPECT_EQ(Decryptor::kSuccess, result.status);
  ASSERT_TRUE(result.buffer);
  EXPECT_EQ(plaintext, BytesOf(result.buffer));
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(80), result.buffer->timestamp());

  // Drops the test's reference while the service, the binding and the loop still exist, then lets
  // the resulting teardown run. The raw decryptor pointer must not be used after this.
  cdm = nullptr;
  base::RunLoop().RunUntilIdle();
}

}  // namespace
}  // namespace media
