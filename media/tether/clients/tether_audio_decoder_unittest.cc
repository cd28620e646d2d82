/*
 * Checks the client decoder from two sides. TetherAudioDecoderTest runs it against the real
 * service on a second thread, with a mock decoder that emits buffers, and waits in a run loop for
 * each answer. TetherAudioDecoderClientTest puts a scripted service on the test's own thread; it
 * stores the reply callbacks, and a test runs them in the order it wants and then drains the loop.
 * Both report through a strict mock, so expectations have to be set before the loop runs, and an
 * unplanned callback fails the test.
 */
#include "media/tether/clients/tether_audio_decoder.h"

#include <memory>
#include <utility>
#include <vector>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/audio_buffer.h"
#include "media/base/audio_bus.h"
#include "media/base/audio_decoder_config.h"
#include "media/base/audio_timestamp_helper.h"
#include "media/base/decoder_buffer.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_util.h"
#include "media/base/mock_filters.h"
#include "media/base/test_helpers.h"
#include "media/tether/media_type_converters.h"
#include "media/tether/services/tether_audio_decoder_service.h"
#include "media/tether/services/tether_cdm_service_context.h"
#include "tether/public/cpp/bindings/associated_interface_ptr.h"
#include "tether/public/cpp/bindings/binding.h"
#include "tether/public/cpp/bindings/strong_binding.h"

using testing::_;
using testing::DoAll;
using testing::InSequence;
using testing::Invoke;
using testing::InvokeWithoutArgs;
using testing::SaveArg;
using testing::StrictMock;

namespace media {
namespace {

// At this rate one 100-frame output lasts about 2.27 ms, so the three outputs of a decode advance
// the timestamps by 300 frames, about 6.8 ms.
const int kSampleRate = 44100;
const int kOutputPerDecode = 3;
const int kFramesPerOutput = 100;
const int kInputBufferSize = 100;
const SampleFormat kSampleFormat = kSampleFormatPlanarF32;
const ChannelLayout kChannelLayout = CHANNEL_LAYOUT_STEREO;
const int kChannels = 2;

AudioDecoderConfig ClearConfig() {
  return AudioDecoderConfig(kCodecVorbis, kSampleFormat, kChannelLayout, kSampleRate,
                            std::vector<uint8_t>(), Unencrypted());
}

AudioDecoderConfig EncryptedConfig() {
  return AudioDecoderConfig(kCodecVorbis, kSampleFormat, kChannelLayout, kSampleRate,
                            std::vector<uint8_t>(), AesCtrEncryptionScheme());
}

// What the client reports; strict, so nothing unexpected goes unnoticed.
class ClientCallbacks {
 public:
  MOCK_METHOD(void, OnInitialized, (bool));
  MOCK_METHOD(void, OnOutput, (const scoped_refptr<AudioBuffer>&));
  MOCK_METHOD(void, OnDecoded, (DecodeStatus));
  MOCK_METHOD(void, OnReset, ());
};

// The client and the real service, each on a thread of its own, with a mock
// decoder behind the service that answers every decode with three buffers.
class TetherAudioDecoderTest : public testing::Test {
 public:
  // Makes both pipe ends here, binds the client end to the test's loop and posts the service end
  // to the service thread. The client may send before ConnectToService has run, as the pipe holds
  // messages until its other end is bound. Unretained is enough because the destructor waits for
  // the service to go, which cannot happen before that task has run.
  TetherAudioDecoderTest()
      : service_gone_(base::WaitableEvent::ResetPolicy::MANUAL,
                      base::WaitableEvent::InitialState::NOT_SIGNALED),
        input_timestamp_helper_(kSampleRate),
        service_thread_("Service Thread") {
    // The helper counts frames from a base, so the first output is stamped 0 and the second 100 /
    // 44100 s, about 2267 us.
    input_timestamp_helper_.SetBaseTimestamp(base::TimeDelta());
    service_thread_.Start();
    service_task_runner_ = service_thread_.task_runner();

    tether::InterfacePtr<tetherm::AudioDecoder> remote_audio_decoder;
    tether::InterfaceRequest<tetherm::AudioDecoder> request =
        tether::MakeRequest(&remote_audio_decoder, message_loop_.task_runner());
    service_task_runner_->PostTask(
        FROM_HERE, base::Bind(&TetherAudioDecoderTest::ConnectToService, base::Unretained(this),
                              base::Passed(&request)));
    tether_audio_decoder_.reset(
        new TetherAudioDecoder(message_loop_.task_runner(), std::move(remote_audio_decoder)));
  }

  ~TetherAudioDecoderTest() override {
    // Closing the client's pipe ends the service on its thread; wait for it
    // so that the mock decoder is gone before the thread stops.
    tether_audio_decoder_.reset();
    // Blocks the test thread until the binding's error handler signals; Stop then joins the
    // thread, so the task that signalled runs to its end first.
    service_gone_.Wait();
    service_thread_.Stop();
    base::RunLoop().RunUntilIdle();
  }

  // Runs on the service thread. The mock's behaviour is set up before the binding exists, since
  // messages can be dispatched once the request is bound.
  void ConnectToService(tether::InterfaceRequest<tetherm::AudioDecoder> request) {
    ASSERT_TRUE(service_task_runner_->BelongsToCurrentThread());
    mock_audio_decoder_ = new StrictMock<MockAudioDecoder>();
    EXPECT_CALL(*mock_audio_decoder_, Initialize(_, _, _, _))
        .WillRepeatedly(DoAll(SaveArg<3>(&output_cb_), RunCallback<2>(true)));
    // DoAll runs its actions left to right: the outputs are emitted before argument 1, the decode
    // callback, is run, so they enter the pipe ahead of the status.
    EXPECT_CALL(*mock_audio_decoder_, Decode(_, _))
        .WillRepeatedly(DoAll(InvokeWithoutArgs(this, &TetherAudioDecoderTest::ReturnOutput),
                              RunCallback<1>(DecodeStatus::OK)));
    EXPECT_CALL(*mock_audio_decoder_, Reset(_)).WillRepeatedly(RunClosure<0>());

    base::WeakPtr<tether::StrongBinding<tetherm::AudioDecoder>> binding =
        tether::MakeStrongBinding(
            std::unique_ptr<TetherAudioDecoderService>(new TetherAudioDecoderService(
                tether_cdm_service_context_.GetWeakPtr(),
                std::unique_ptr<media::AudioDecoder>(mock_audio_decoder_))),
            std::move(request));
    // The binding owns the service, and the service the mock, so the client's closed pipe takes
    // down both; this handler tells the waiting destructor.
    binding->set_connection_error_handler(
        base::Bind(&base::WaitableEvent::Signal, base::Unretained(&service_gone_)));
  }

  // Emits kOutputPerDecode buffers with back-to-back timestamps, each either full of 1.0 samples
  // or an empty buffer that carries a frame count but no samples. Runs on the service thread,
  // inside the mock's Decode.
  void ReturnOutput() {
    for (int i = 0; i < kOutputPerDecode; ++i) {
      scoped_refptr<AudioBuffer> audio_buffer =
          empty_output_ ? AudioBuffer::CreateEmptyBuffer(kChannelLayout, kChannels, kSampleRate,
                                                         kFramesPerOutput,
                                                         input_timestamp_helper_.GetTimestamp())
                        : MakeAudioBuffer<float>(kSampleFormat, kChannelLayout, kChannels,
                                                 kSampleRate, 1.0f, 0.0f, kFramesPerOutput,
                                                 input_timestamp_helper_.GetTimestamp());
      input_timestamp_helper_.AddFrames(kFramesPerOutput);
      output_cb_.Run(audio_buffer);
    }
  }

  // Sends one Initialize and spins until its answer. Like Reset below, it sets its expectation
  // before the call and relies on the callback's QuitLoop to end RunLoop.
  void InitializeAndExpect(bool success) {
    EXPECT_CALL(callbacks_, OnInitialized(success))
        .WillOnce(InvokeWithoutArgs(this, &TetherAudioDecoderTest::QuitLoop));
    tether_audio_decoder_->Initialize(
        ClearConfig(), nullptr,
        base::Bind(&ClientCallbacks::OnInitialized, base::Unretained(&callbacks_)),
        base::Bind(&ClientCallbacks::OnOutput, base::Unretained(&callbacks_)));
    RunLoop();
  }

  // Starts the next decode, or ends the loop once enough are done. With num_of_decodes_ at 10, the
  // direct call from the test raises decode_count_ to 1, the callbacks of the first nine decodes
  // raise it to 10, and the tenth callback finds the counts equal and quits. The test must set
  // num_of_decodes_ above decode_count_ first, or QuitLoop would act on a loop that has already
  // finished.
  void KeepDecodingOrQuit() {
    if (decode_count_ == num_of_decodes_) {
      QuitLoop();
      return;
    }
    ++decode_count_;

    // Puts the three outputs and the status of this decode in a sequence of their own. gmock tries
    // newer expectations first, so the used-up ones from earlier decodes do not get in the way.
    InSequence s;
    EXPECT_CALL(callbacks_, OnOutput(_)).Times(kOutputPerDecode);
    EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::OK))
        .WillOnce(InvokeWithoutArgs(this, &TetherAudioDecoderTest::KeepDecodingOrQuit));
    Decode();
  }

  void Decode() {
    scoped_refptr<DecoderBuffer> buffer(new DecoderBuffer(kInputBufferSize));
    tether_audio_decoder_->Decode(
        buffer, base::Bind(&ClientCallbacks::OnDecoded, base::Unretained(&callbacks_)));
  }

  void Reset() {
    EXPECT_CALL(callbacks_, OnReset())
        .WillOnce(InvokeWithoutArgs(this, &TetherAudioDecoderTest::QuitLoop));
    tether_audio_decoder_->Reset(
        base::Bind(&ClientCallbacks::OnReset, base::Unretained(&callbacks_)));
    RunLoop();
  }

  // A base::RunLoop can run only once, hence a new one for each wait.
  void RunLoop() {
    run_loop_.reset(new base::RunLoop());
    run_loop_->Run();
  }

  // QuitWhenIdle lets tasks that are already queued finish first, so a stray extra callback among
  // them would still reach the strict mock inside the test.
  void QuitLoop() { run_loop_->QuitWhenIdle(); }

  StrictMock<ClientCallbacks> callbacks_;
  base::MessageLoop message_loop_;
  std::unique_ptr<base::RunLoop> run_loop_;
  // Signalled on the service thread as the service goes.
  base::WaitableEvent service_gone_;
  std::unique_ptr<TetherAudioDecoder> tether_audio_decoder_;
  TetherCdmServiceContext tether_cdm_service_context_;
  AudioDecoder::OutputCB output_cb_;
  AudioTimestampHelper input_timestamp_helper_;
  base::Thread service_thread_;
  scoped_refptr<base::SingleThreadTaskRunner> service_task_runner_;
  // Owned by the service, so it dangles once the service is gone; used on the service thread
  // alone.
  MockAudioDecoder* mock_audio_decoder_ = nullptr;
  int num_of_decodes_ = 0;
  int decode_count_ = 0;
  // Set before a decode is sent: the decoder then outputs silence without
  // storage.
  bool empty_output_ = false;
};

TEST_F(TetherAudioDecoderTest, Initialize_Success) {
  InitializeAndExpect(true);
}

TEST_F(TetherAudioDecoderTest, Reinitialize_Success) {
  InitializeAndExpect(true);
  num_of_decodes_ = 10;
  KeepDecodingOrQuit();
  RunLoop();
  Reset();
  // The data pipe of the first initialisation is reused.
  InitializeAndExpect(true);
}

// Each decode is started from inside the previous one's callback, and its
// three outputs must arrive strictly before its status.
TEST_F(TetherAudioDecoderTest, Decode_MultipleTimes) {
  InitializeAndExpect(true);
  num_of_decodes_ = 100;
  KeepDecodingOrQuit();
  RunLoop();
}

// A decoder's silence without storage reaches the client as that much
// silence, and the decode succeeds.
TEST_F(TetherAudioDecoderTest, EmptyOutputArrivesAsSilence) {
  InitializeAndExpect(true);
  empty_output_ = true;
  std::vector<scoped_refptr<AudioBuffer>> outputs;
  {
    InSequence s;
    EXPECT_CALL(callbacks_, OnOutput(_))
        .Times(kOutputPerDecode)
        .WillRepeatedly(Invoke(
            [&outputs](const scoped_refptr<AudioBuffer>& buffer) { outputs.push_back(buffer); }));
    EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::OK))
        .WillOnce(InvokeWithoutArgs(this, &TetherAudioDecoderTest::QuitLoop));
  }
  Decode();
  RunLoop();
  ASSERT_EQ(static_cast<size_t>(kOutputPerDecode), outputs.size());
  for (const auto& buffer : outputs) {
    EXPECT_FALSE(buffer->end_of_stream());
    EXPECT_EQ(kFramesPerOutput, buffer->frame_count());
    std::unique_ptr<AudioBus> bus = AudioBus::Create(kChannels, kFramesPerOutput);
    bus->Zero();
    // Without this mark an all-zero bus would pass even if ReadFrames wrote nothing; the check
    // below shows that it overwrote the 1.0 with silence.
    bus->channel(0)[0] = 1.0f;
    buffer->ReadFrames(kFramesPerOutput, 0, 0, bus.get());
    EXPECT_TRUE(bus->AreFramesZero());
  }
}

// A service on the test thread whose replies each test gives by hand, in
// any order, to reach the client's edge cases.
class ScriptedAudioDecoderService : public tetherm::AudioDecoder {
 public:
  explicit ScriptedAudioDecoderService(tether::InterfaceRequest<tetherm::AudioDecoder> request)
      : binding_(this, std::move(request)) {
    binding_.set_connection_error_handler(
        base::Bind([](bool* lost) { *lost = true; }, &connection_lost));
  }

  // The associated pointer shares the main pipe, so calls on |client| and replies run from the
  // stored callbacks reach the decoder in the order the test makes them.
  void Construct(tether::AssociatedInterfacePtrInfo<tetherm::AudioDecoderClient> info) override {
    ++construct_count;
    client.Bind(std::move(info));
  }
  void Initialize(tetherm::AudioDecoderConfigPtr /* config */,
                  int32_t cdm_id,
                  const base::Callback<void(bool, bool)>& callback) override {
    cdm_ids.push_back(cdm_id);
    init_cbs.push_back(callback);
  }
  void SetDataSource(tether::ScopedDataPipeConsumerHandle receive_pipe) override {
    ++set_data_source_count;
    data_source = std::move(receive_pipe);
  }
  void Decode(tetherm::DecoderBufferPtr /* buffer */,
              const base::Callback<void(DecodeStatus)>& callback) override {
    decode_cbs.push_back(callback);
  }
  void Reset(const base::Callback<void()>& callback) override { reset_cbs.push_back(callback); }

  // As if the service's process had gone.
  void Close() { binding_.Close(); }

  int construct_count = 0;
  int set_data_source_count = 0;
  bool connection_lost = false;
  std::vector<int32_t> cdm_ids;
  // Callbacks pile up in call order: index 0 is the first call that reached the service, back()
  // the latest.
  std::vector<base::Callback<void(bool, bool)>> init_cbs;
  std::vector<base::Callback<void(DecodeStatus)>> decode_cbs;
  std::vector<base::Callback<void()>> reset_cbs;
  tether::ScopedDataPipeConsumerHandle data_source;
  tether::AssociatedInterfacePtr<tetherm::AudioDecoderClient> client;

 private:
  tether::Binding<tetherm::AudioDecoder> binding_;
};

// Drives the client and the scripted service on one thread and one loop, so no message is
// delivered until RunUntilIdle, and a test can look at the state between two steps.
class TetherAudioDecoderClientTest : public testing::Test {
 protected:
  TetherAudioDecoderClientTest() {
    tether::InterfacePtr<tetherm::AudioDecoder> remote_audio_decoder;
    service_.reset(new ScriptedAudioDecoderService(tether::MakeRequest(&remote_audio_decoder)));
    decoder_.reset(new TetherAudioDecoder(loop_.task_runner(), std::move(remote_audio_decoder)));
  }

  ~TetherAudioDecoderClientTest() override {
    // The service learns of the closed pipe before it drops its unanswered
    // reply callbacks.
    decoder_.reset();
    RunUntilIdle();
    service_.reset();
  }

  void RunUntilIdle() { base::RunLoop().RunUntilIdle(); }

  void Initialize(const AudioDecoderConfig& config, CdmContext* cdm_context) {
    decoder_->Initialize(config, cdm_context,
                         base::Bind(&ClientCallbacks::OnInitialized, base::Unretained(&callbacks_)),
                         base::Bind(&ClientCallbacks::OnOutput, base::Unretained(&callbacks_)));
  }

  // Initialises with a clear config and answers (true, false).
  void InitializeClear() {
    Initialize(ClearConfig(), nullptr);
    RunUntilIdle();
    // Holds for the first Initialize that reaches this service, so a test can call this helper
    // once per service.
    ASSERT_EQ(1u, service_->init_cbs.size());
    EXPECT_CALL(callbacks_, OnInitialized(true));
    service_->init_cbs.back().Run(true, false);
    RunUntilIdle();
    testing::Mock::VerifyAndClearExpectations(&callbacks_);
  }

  void Decode() {
    decoder_->Decode(new DecoderBuffer(kInputBufferSize),
                     base::Bind(&ClientCallbacks::OnDecoded, base::Unretained(&callbacks_)));
  }

  void Reset() {
    decoder_->Reset(base::Bind(&ClientCallbacks::OnReset, base::Unretained(&callbacks_)));
  }

  // Declared first so that it outlives the binding and pointers that post to it; callbacks_
  // likewise outlives decoder_, which holds unretained pointers to it.
  base::MessageLoop loop_;
  StrictMock<ClientCallbacks> callbacks_;
  std::unique_ptr<ScriptedAudioDecoderService> service_;
  std::unique_ptr<TetherAudioDecoder> decoder_;
};

// Refused before anything goes out: the pipe is bound and Construct sent,
// but no Initialize, and the answer comes in a later task.
TEST_F(TetherAudioDecoderClientTest, EncryptedConfigWithoutCdmIsRefused) {
  StrictMock<MockCdmContext> no_id_context;  // Its id is kInvalidCdmId.
  for (CdmContext* cdm_context : {static_cast<CdmContext*>(nullptr),
                                  static_cast<CdmContext*>(&no_id_context)}) {
    bool answered = false;
    decoder_->Initialize(EncryptedConfig(), cdm_context,
                         base::Bind([](bool* answered, bool success) {
                           EXPECT_FALSE(success);
                           *answered = true;
                         }, &answered),
                         base::Bind(&ClientCallbacks::OnOutput, base::Unretained(&callbacks_)));
    EXPECT_FALSE(answered);
    RunUntilIdle();
    EXPECT_TRUE(answered);
  }
  // Two calls to Initialize, yet one Construct: the first call bound the pipe and the second found
  // it bound.
  EXPECT_EQ(1, service_->construct_count);
  EXPECT_TRUE(service_->init_cbs.empty());
}

TEST_F(TetherAudioDecoderClientTest, CdmIdIsSentForEncryptedConfigsOnly) {
  StrictMock<MockCdmContext> cdm_context;
  cdm_context.set_cdm_id(7);
  // The context offers id 7, but a clear config must not pass it on, so the first recorded id is
  // kInvalidCdmId.
  Initialize(ClearConfig(), &cdm_context);
  RunUntilIdle();
  EXPECT_CALL(callbacks_, OnInitialized(true)).Times(2);
  service_->init_cbs.back().Run(true, false);
  RunUntilIdle();
  Initialize(EncryptedConfig(), &cdm_context);
  RunUntilIdle();
  service_->init_cbs.back().Run(true, false);
  RunUntilIdle();
  EXPECT_EQ((std::vector<int32_t>{CdmContext::kInvalidCdmId, 7}), service_->cdm_ids);
}

// The data pipe is made once, after the first success; the bitstream flag
// follows every reply, failed ones included.
TEST_F(TetherAudioDecoderClientTest, ReinitialisationKeepsThePipeAndTracksTheFlag) {
  EXPECT_FALSE(decoder_->NeedsBitstreamConversion());
  // In turn: a failure sets the flag but makes no pipe; the first success makes it; the next
  // success clears the flag and reuses the pipe; a last failure sets the flag again and leaves the
  // pipe in place.
  const struct {
    bool success;
    bool needs_conversion;
    int set_data_source_count;
  } kReplies[] = {{false, true, 0}, {true, true, 1}, {true, false, 1}, {false, true, 1}};
  for (const auto& reply : kReplies) {
    Initialize(ClearConfig(), nullptr);
    RunUntilIdle();
    EXPECT_CALL(callbacks_, OnInitialized(reply.success));
    service_->init_cbs.back().Run(reply.success, reply.needs_conversion);
    RunUntilIdle();
    EXPECT_EQ(reply.needs_conversion, decoder_->NeedsBitstreamConversion());
    EXPECT_EQ(reply.set_data_source_count, service_->set_data_source_count);
  }
}

// Outputs sent before a decode's reply reach the caller before its status.
TEST_F(TetherAudioDecoderClientTest, OutputsPrecedeTheirDecodeStatus) {
  InitializeClear();
  Decode();
  RunUntilIdle();
  ASSERT_EQ(1u, service_->decode_cbs.size());
  {
    InSequence s;
    EXPECT_CALL(callbacks_, OnOutput(_)).Times(2);
    // ABORTED is a status the client does not produce itself, so seeing it proves that the reply's
    // value was passed through.
    EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::ABORTED));
  }
  for (int i = 0; i < 2; ++i) {
    service_->client->OnBufferDecoded(tether::ConvertTo<tetherm::AudioBufferPtr>(
        MakeAudioBuffer<float>(kSampleFormat, kChannelLayout, kChannels, kSampleRate, 1.0f, 0.0f,
                               kFramesPerOutput, base::TimeDelta())));
  }
  service_->decode_cbs[0].Run(DecodeStatus::ABORTED);
  RunUntilIdle();
}

// Calls the AudioDecoder contract forbids are answered, never fatal: a
// decode before a successful initialisation, a decode without a buffer, a
// second decode at once, a second initialisation at once, and a second
// reset at once, which completes after the first.
TEST_F(TetherAudioDecoderClientTest, OutOfOrderCallsAreAnswered) {
  EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::DECODE_ERROR));
  Decode();
  RunUntilIdle();
  testing::Mock::VerifyAndClearExpectations(&callbacks_);

  InitializeClear();
  EXPECT_CALL(callbacks_, OnInitialized(false));
  // The first call goes out and waits; the second finds init_cb_ set and gets the single false.
  // The first is still answered with true by the reply below.
  Initialize(ClearConfig(), nullptr);
  Initialize(ClearConfig(), nullptr);
  RunUntilIdle();
  testing::Mock::VerifyAndClearExpectations(&callbacks_);
  EXPECT_CALL(callbacks_, OnInitialized(true));
  service_->init_cbs.back().Run(true, false);
  RunUntilIdle();
  testing::Mock::VerifyAndClearExpectations(&callbacks_);

  // The null buffer and the second of the two decodes are refused; the one between them is sent,
  // hence the single entry in decode_cbs.
  EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::DECODE_ERROR)).Times(2);
  decoder_->Decode(nullptr, base::Bind(&ClientCallbacks::OnDecoded, base::Unretained(&callbacks_)));
  Decode();
  Decode();
  RunUntilIdle();
  testing::Mock::VerifyAndClearExpectations(&callbacks_);
  ASSERT_EQ(1u, service_->decode_cbs.size());

  int resets_done = 0;
  for (int i = 0; i < 2; ++i) {
    // The post-increment yields the count before this reset: the first closure must see 0 and the
    // second 1, which pins their order.
    decoder_->Reset(base::Bind([](int* done, int expected) { EXPECT_EQ(expected, (*done)++); },
                               &resets_done, i));
  }
  RunUntilIdle();
  ASSERT_EQ(1u, service_->reset_cbs.size());
  EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::OK));
  // The decode is answered before the reset; the other way round OnResetDone would close the
  // connection.
  service_->decode_cbs[0].Run(DecodeStatus::OK);
  service_->reset_cbs[0].Run();
  RunUntilIdle();
  EXPECT_EQ(2, resets_done);
}

// Every call pending when the service goes is answered at once, whatever
// else is pending: an initialisation with false, a decode with
// DECODE_ERROR, then a reset.
TEST_F(TetherAudioDecoderClientTest, LostServiceAnswersEveryPendingCall) {
  InitializeClear();
  Decode();
  Reset();
  // Made last but answered first: the abort order is fixed and does not follow the order of the
  // calls.
  Initialize(ClearConfig(), nullptr);
  RunUntilIdle();
  {
    InSequence s;
    EXPECT_CALL(callbacks_, OnInitialized(false));
    EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::DECODE_ERROR));
    EXPECT_CALL(callbacks_, OnReset());
  }
  service_->Close();
  RunUntilIdle();
  testing::Mock::VerifyAndClearExpectations(&callbacks_);

  // Afterwards every call fails in a later task, in call order.
  InSequence s;
  EXPECT_CALL(callbacks_, OnInitialized(false));
  EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::DECODE_ERROR));
  EXPECT_CALL(callbacks_, OnReset());
  Initialize(ClearConfig(), nullptr);
  Decode();
  Reset();
  RunUntilIdle();
}

// A service that answers a reset before the decode sent ahead of it is
// broken: the client closes the pipe and answers both.
TEST_F(TetherAudioDecoderClientTest, ResetAnsweredBeforeDecodeEndsTheConnection) {
  InitializeClear();
  Decode();
  Reset();
  RunUntilIdle();
  {
    InSequence s;
    EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::DECODE_ERROR));
    EXPECT_CALL(callbacks_, OnReset());
  }
  service_->reset_cbs[0].Run();
  RunUntilIdle();
  // The client's pointer is destroyed in a posted task; the service sees the close because
  // RunUntilIdle runs that task as well.
  EXPECT_TRUE(service_->connection_lost);
  testing::Mock::VerifyAndClearExpectations(&callbacks_);

  EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::DECODE_ERROR));
  Decode();
  RunUntilIdle();
}

// A decoded buffer that does not describe its own data ends the connection
// instead of reaching the caller.
TEST_F(TetherAudioDecoderClientTest, MalformedOutputEndsTheConnection) {
  InitializeClear();
  Decode();
  RunUntilIdle();
  tetherm::AudioBufferPtr bad = tether::ConvertTo<tetherm::AudioBufferPtr>(
      MakeAudioBuffer<float>(kSampleFormat, kChannelLayout, kChannels, kSampleRate, 1.0f, 0.0f,
                             kFramesPerOutput, base::TimeDelta()));
  // Damaged after the conversion, so the samples are still there but the description no longer
  // fits them, and the client's own conversion gives null.
  bad->channel_count = 0;
  EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::DECODE_ERROR));
  service_->client->OnBufferDecoded(std::move(bad));
  RunUntilIdle();
  EXPECT_TRUE(service_->connection_lost);
}

// Replies already read behind a message the client refuses are not
// dispatched: every pending call is answered once, as failed.
TEST_F(TetherAudioDecoderClientTest, NothingAfterARefusedMessageIsDispatched) {
  enum Step { kBadOutput, kInitReply, kDecodeReply, kResetReply };
  // initialize_first decides which calls are pending: with it a decode, and with |reset| a reset
  // as well; without it the Initialize itself. Batches run in the order listed, and in the last
  // case the Reset reply is itself the refused message.
  const struct {
    const char* name;
    bool initialize_first;
    bool reset;
    std::vector<Step> batch;
  } kCases[] = {
      {"bad output, then the Initialize reply", false, false, {kBadOutput, kInitReply}},
      {"bad output, then the Decode reply", true, false, {kBadOutput, kDecodeReply}},
      {"bad output, then the Reset and Decode replies",
       true,
       true,
       {kBadOutput, kResetReply, kDecodeReply}},
      {"the Reset reply before the Decode reply", true, true, {kResetReply, kDecodeReply}},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.name);
    // The old decoder goes first and the loop is drained, so the old service knows its pipe is
    // closed before it is replaced with reply callbacks still unanswered.
    decoder_.reset();
    RunUntilIdle();
    tether::InterfacePtr<tetherm::AudioDecoder> remote_audio_decoder;
    service_.reset(new ScriptedAudioDecoderService(tether::MakeRequest(&remote_audio_decoder)));
    decoder_.reset(new TetherAudioDecoder(loop_.task_runner(), std::move(remote_audio_decoder)));
    if (c.initialize_first) {
      InitializeClear();
      Decode();
      if (c.reset)
        Reset();
    } else {
      Initialize(ClearConfig(), nullptr);
    }
    RunUntilIdle();

    {
      InSequence s;
      // The answers come from AbortPendingCallbacks, so the decode precedes the reset even where
      // the batch sends the Reset reply first.
      if (c.initialize_first) {
        EXPECT_CALL(callbacks_, OnDecoded(DecodeStatus::DECODE_ERROR));
        if (c.reset)
          EXPECT_CALL(callbacks_, OnReset());
      } else {
        EXPECT_CALL(callbacks_, OnInitialized(false));
      }
    }
    // All of it reaches the client's pipe before the client reads any.
    for (Step step : c.batch) {
      switch (step) {
        case kBadOutput: {
          tetherm::AudioBufferPtr bad = tether::ConvertTo<tetherm::AudioBufferPtr>(
              MakeAudioBuffer<float>(kSampleFormat, kChannelLayout, kChannels, kSampleRate, 1.0f,
                                     0.0f, kFramesPerOutput, base::TimeDelta()));
          bad->channel_count = 0;
          service_->client->OnBufferDecoded(std::move(bad));
          break;
        }
        case kInitReply:
          // Reports success, yet OnInitialized(false) is expected: the bad output ahead of it has
          // already failed the call, and the reply is dropped.
          service_->init_cbs[0].Run(true, false);
          break;
        case kDecodeReply:
          service_->decode_cbs[0].Run(DecodeStatus::OK);
          break;
        case kResetReply:
          service_->reset_cbs[0].Run();
          break;
      }
    }
    RunUntilIdle();
    EXPECT_TRUE(service_->connection_lost);
    // InitializeClear accounts for the 1. With Initialize still pending the count stays 0, since
    // the dropped reply must not create a data pipe.
    EXPECT_EQ(c.initialize_first ? 1 : 0, service_->set_data_source_count);
    testing::Mock::VerifyAndClearExpectations(&callbacks_);
  }
}

// Nothing is expected of the strict callbacks_, so a decode or reset callback run by the
// destructor or afterwards would fail the test.
TEST_F(TetherAudioDecoderClientTest, DestructionRunsNoPendingCallback) {
  InitializeClear();
  Decode();
  Reset();
  RunUntilIdle();
  decoder_.reset();
  RunUntilIdle();
  EXPECT_TRUE(service_->connection_lost);
}

}  // namespace
}  // namespace media
