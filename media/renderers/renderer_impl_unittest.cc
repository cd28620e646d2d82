/*
 * Runs a RendererImpl against strict mocks of its audio and video renderers, demuxer, clock and
 * client, and checks which calls it makes and when. A test adds streams, sets the renderers'
 * initialisation expectations, initialises, usually plays, and then stages its scenario. While
 * initialising, the mocks save the RendererClient given to each renderer, and tests push
 * buffering, end and error reports back in through those pointers. Most steps then drain the
 * message loop so that posted work is seen. Because the mocks are strict, a call nobody expected
 * fails the test, so many checks consist of an expectation deliberately left out.
 */
#include "media/renderers/renderer_impl.h"

#include <limits>
#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/mock_filters.h"
#include "media/base/test_helpers.h"

using ::testing::_;
using ::testing::DoAll;
using ::testing::InSequence;
using ::testing::Mock;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

namespace {

// Differs from zero so that a start at this time cannot be mistaken for one at the default
// base::TimeDelta(), which the stream switches pass.
const int64_t kStartPlayingTimeInMs = 100;

// Takes the address of the fixture's client pointer and reads it when the action runs. The action
// is built before Initialize() has filled that pointer in, so passing its value would capture
// null. The report is made inside the mocked call.
ACTION_P2(SetBufferingState, renderer_client, buffering_state) {
  (*renderer_client)->OnBufferingStateChange(buffering_state);
}

// Reads the client pointer late, as SetBufferingState does; the renderer concerned must have been
// given its client by the time the action runs.
ACTION_P2(SetError, renderer_client, error) {
  (*renderer_client)->OnError(error);
}

// Answers a mocked Flush() from a later task, whereas RunClosure<0> answers inside the call. Until
// that task runs the flush counts as pending, which lets a test act in the middle of it.
ACTION(PostCallback) {
  base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE, arg0);
}

// Ends a RunLoop().Run() once the loop has nothing left to do. Attach it to the last call a test
// waits for: if that call does not come, Run() has nothing to end it.
ACTION(PostQuitWhenIdle) {
  base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE,
                                                base::MessageLoop::QuitWhenIdleClosure());
}

// Starts without streams; a test creates them before it initialises, and the helpers look at which
// ones exist to decide what to expect.
class RendererImplTest : public testing::Test {
 public:
  // Serves both as the renderer's client and as the target of the completion callbacks, so one
  // strict mock sees every answer given to the outside.
  class CallbackHelper : public MockRendererClient {
   public:
    MOCK_METHOD(void, OnInitialize, (PipelineStatus));
    MOCK_METHOD(void, OnFlushed, ());
    MOCK_METHOD(void, OnCdmAttached, (bool));
    MOCK_METHOD(void, OnDurationChange, (base::TimeDelta), (override));
  };

  // The renderer mocks are created as raw pointers and then handed over to the RendererImpl, which
  // owns them. Their fields must stay declared before renderer_impl_, since members are
  // initialised in declaration order and its initialiser reads them.
  RendererImplTest()
      : demuxer_(new StrictMock<MockDemuxer>()),
        video_renderer_(new StrictMock<MockVideoRenderer>()),
        audio_renderer_(new StrictMock<MockAudioRenderer>()),
        renderer_impl_(new RendererImpl(message_loop_.task_runner(),
                                        std::unique_ptr<AudioRenderer>(audio_renderer_),
                                        std::unique_ptr<VideoRenderer>(video_renderer_))),
        cdm_context_(new StrictMock<MockCdmContext>()) {
    // Return() copies the vector as it is now, here empty. Adding to streams_ later does not
    // change the answer, so each helper that creates a stream sets this expectation again.
    EXPECT_CALL(*demuxer_, GetAllStreams()).WillRepeatedly(Return(streams_));
  }

  ~RendererImplTest() override {
    // Whatever the renderer answers on destruction must meet the mocks.
    renderer_impl_.reset();
    // Members are destroyed after this body, so callbacks bound with base::Unretained still have a
    // live target while the loop drains.
    base::RunLoop().RunUntilIdle();
  }

 protected:
  // The caller owns the stream and must put it in streams_ for the demuxer to return it.
  std::unique_ptr<StrictMock<MockDemuxerStream>> CreateStream(DemuxerStream::Type type) {
    std::unique_ptr<StrictMock<MockDemuxerStream>> stream(
        new StrictMock<MockDemuxerStream>(type));
    // Lets tests that do not care about stream switches ignore the registration, which the strict
    // demuxer would otherwise reject.
    EXPECT_CALL(*demuxer_, SetStreamStatusChangeCB(_)).Times(testing::AnyNumber());
    return stream;
  }

  void CreateAudioStream() {
    audio_stream_ = CreateStream(DemuxerStream::AUDIO);
    streams_.push_back(audio_stream_.get());
    EXPECT_CALL(*demuxer_, GetAllStreams()).WillRepeatedly(Return(streams_));
  }

  // An encrypted configuration makes initialisation wait for SetCdm(); a clear one lets it run
  // through at once.
  void CreateVideoStream(bool encrypted) {
    video_stream_ = CreateStream(DemuxerStream::VIDEO);
    video_stream_->set_video_decoder_config(encrypted ? TestVideoConfig::NormalEncrypted()
                                                      : TestVideoConfig::Normal());
    streams_.push_back(video_stream_.get());
    EXPECT_CALL(*demuxer_, GetAllStreams()).WillRepeatedly(Return(streams_));
  }

  // Call this after CreateAudioStream(): the stream pointer is read here, so without a stream the
  // expectation would be for null.
  void SetAudioRendererInitializeExpectations(PipelineStatus status) {
    // The client is saved before the answer is given, so it is usable by whatever the answer sets
    // off.
    EXPECT_CALL(*audio_renderer_, Initialize(audio_stream_.get(), _, _, _))
        .WillOnce(DoAll(SaveArg<2>(&audio_renderer_client_), RunCallback<3>(status)));
  }

  void SetVideoRendererInitializeExpectations(PipelineStatus status) {
    // The video renderer takes one argument more than the audio renderer, the wall clock callback
    // at index 3, so its completion callback is at index 4.
    EXPECT_CALL(*video_renderer_, Initialize(video_stream_.get(), _, _, _, _))
        .WillOnce(DoAll(SaveArg<2>(&video_renderer_client_), RunCallback<4>(status)));
  }

  // The status is the one initialisation finally answers with, and that may come after this helper
  // returns. Where a test holds initialisation open, the expectation set here is met later, by
  // SetCdm() or by destroying the renderer.
  void InitializeAndExpect(PipelineStatus start_status) {
    EXPECT_CALL(callbacks_, OnInitialize(start_status))
        .WillOnce(SaveArg<0>(&initialization_status_));
    EXPECT_CALL(callbacks_, OnWaitingForDecryptionKey()).Times(0);

    // With audio and a successful outcome the clock must be fetched from the audio renderer, once.
    // In the other cases a test clock is put in beforehand, and fetching one from the audio
    // renderer would fail the test.
    if (start_status == PIPELINE_OK && audio_stream_)
      EXPECT_CALL(*audio_renderer_, GetTimeSource()).WillOnce(Return(&time_source_));
    else
      renderer_impl_->set_time_source_for_testing(&time_source_);

    renderer_impl_->Initialize(
        demuxer_.get(), &callbacks_,
        base::Bind(&CallbackHelper::OnInitialize, base::Unretained(&callbacks_)));
    base::RunLoop().RunUntilIdle();
  }

  // The exact count replaces the looser expectation of CreateAudioStream(): gmock tries the newest
  // match first and does not fall back once it is used up, so a fourth look-up anywhere in the
  // test fails.
  void InitializeWithAudio() {
    CreateAudioStream();
    SetAudioRendererInitializeExpectations(PIPELINE_OK);
    // Encryption check, then one look-up per renderer.
    EXPECT_CALL(*demuxer_, GetAllStreams()).Times(3).WillRepeatedly(Return(streams_));
    InitializeAndExpect(PIPELINE_OK);
  }

  void InitializeWithVideo() {
    CreateVideoStream(false);
    SetVideoRendererInitializeExpectations(PIPELINE_OK);
    // The same three look-ups as with audio alone, because the search for an audio stream takes
    // place even when there is none to find.
    EXPECT_CALL(*demuxer_, GetAllStreams()).Times(3).WillRepeatedly(Return(streams_));
    InitializeAndExpect(PIPELINE_OK);
  }

  void InitializeWithAudioAndVideo() {
    CreateAudioStream();
    CreateVideoStream(false);
    SetAudioRendererInitializeExpectations(PIPELINE_OK);
    SetVideoRendererInitializeExpectations(PIPELINE_OK);
    InitializeAndExpect(PIPELINE_OK);
  }

  // The expected value may be delivered after this helper returns, when initialisation is still
  // held up by a renderer that has not answered.
  void SetCdmAndExpect(bool expected_result) {
    EXPECT_CALL(callbacks_, OnCdmAttached(expected_result));
    renderer_impl_->SetCdm(cdm_context_.get(), base::Bind(&CallbackHelper::OnCdmAttached,
                                                          base::Unretained(&callbacks_)));
    base::RunLoop().RunUntilIdle();
  }

  // May be called again after a completed flush, since it sets fresh expectations each time.
  void Play() {
    // With no stream there is no renderer to report data, and the expectations below could not be
    // met.
    CHECK(audio_stream_ || video_stream_);
    const base::TimeDelta start_time =
        base::TimeDelta::FromMilliseconds(kStartPlayingTimeInMs);
    // One report for the client even with two streams: the first renderer to have enough data
    // changes nothing outside, and the second one starts the clock and tells the client.
    EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
    EXPECT_CALL(time_source_, SetMediaTime(start_time));
    EXPECT_CALL(time_source_, StartTicking());

    if (audio_stream_) {
      // StartPlaying() has no time argument; the start position goes to the clock through
      // SetMediaTime(), while the video renderer is given it directly.
      EXPECT_CALL(*audio_renderer_, StartPlaying())
          .WillOnce(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_ENOUGH));
    }
    if (video_stream_) {
      EXPECT_CALL(*video_renderer_, StartPlayingFrom(start_time))
          .WillOnce(SetBufferingState(&video_renderer_client_, BUFFERING_HAVE_ENOUGH));
    }

    renderer_impl_->StartPlayingFrom(start_time);
    base::RunLoop().RunUntilIdle();
  }

  // Audio and video playing, with the stream status callback captured in
  // |stream_status_change_cb_| for the test to switch streams.
  void PlayAudioAndVideoWithStreamStatusCallback() {
    CreateAudioStream();
    CreateVideoStream(false);
    // Must follow the creation of the streams. gmock prefers the newest expectation, so
    // CreateStream()'s looser one would otherwise take the registration and leave the saved
    // callback null.
    ExpectStreamStatusRegistration();
    SetAudioRendererInitializeExpectations(PIPELINE_OK);
    SetVideoRendererInitializeExpectations(PIPELINE_OK);
    InitializeAndExpect(PIPELINE_OK);
    Play();
  }

  // For moments when the rate goes straight to the clock. During a flush or before initialisation
  // the rate is held back, so tests of those cases call the renderer directly.
  void SetPlaybackRate(double playback_rate) {
    EXPECT_CALL(time_source_, SetPlaybackRate(playback_rate));
    renderer_impl_->SetPlaybackRate(playback_rate);
    base::RunLoop().RunUntilIdle();
  }

  // |underflowed|: the clock has already stopped.
  void Flush(bool underflowed) {
    // Pass true also when the clock has not been started yet, as after initialisation alone; a
    // StopTicking() would then be unexpected.
    if (!underflowed)
      EXPECT_CALL(time_source_, StopTicking());

    // Each renderer reports an empty buffer before it answers the flush. No client expectation
    // goes with that, so a buffering report made during a flush must stay inside the renderer.
    if (audio_stream_) {
      EXPECT_CALL(*audio_renderer_, Flush(_))
          .WillOnce(DoAll(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_NOTHING),
                          RunClosure<0>()));
    }
    if (video_stream_) {
      EXPECT_CALL(*video_renderer_, Flush(_))
          .WillOnce(DoAll(SetBufferingState(&video_renderer_client_, BUFFERING_HAVE_NOTHING),
                          RunClosure<0>()));
    }

    // A single answer, due once every existing renderer has finished its own flush.
    EXPECT_CALL(callbacks_, OnFlushed());
    renderer_impl_->Flush(base::Bind(&CallbackHelper::OnFlushed, base::Unretained(&callbacks_)));
    base::RunLoop().RunUntilIdle();
  }

  // Saves the stream status callback the renderer registers, exactly once.
  void ExpectStreamStatusRegistration() {
    EXPECT_CALL(*demuxer_, SetStreamStatusChangeCB(_))
        .WillOnce(SaveArg<0>(&stream_status_change_cb_));
  }

  // Declared first, so it is destroyed last and its task runner is there for the constructor of
  // the renderer and for the final drain.
  base::MessageLoop message_loop_;
  StrictMock<CallbackHelper> callbacks_;
  std::unique_ptr<StrictMock<MockDemuxer>> demuxer_;
  // Both renderer mocks belong to renderer_impl_ and dangle once it is reset; they are kept to set
  // expectations on.
  StrictMock<MockVideoRenderer>* video_renderer_;
  StrictMock<MockAudioRenderer>* audio_renderer_;
  std::unique_ptr<RendererImpl> renderer_impl_;
  std::unique_ptr<StrictMock<MockCdmContext>> cdm_context_;
  // The renderer holds a raw pointer to this clock, yet the clock is declared after it and so
  // destroyed sooner. The fixture's destructor makes that work by resetting the renderer first.
  // The streams below rely on the same order.
  StrictMock<MockTimeSource> time_source_;
  std::unique_ptr<StrictMock<MockDemuxerStream>> audio_stream_;
  std::unique_ptr<StrictMock<MockDemuxerStream>> video_stream_;
  // Does not own the streams; audio_stream_ and video_stream_ do.
  std::vector<DemuxerStream*> streams_;
  // The two clients are null until the mocked Initialize() saves them, and belong to the renderer,
  // so they must not be used after it is reset.
  RendererClient* video_renderer_client_ = nullptr;
  RendererClient* audio_renderer_client_ = nullptr;
  StreamStatusChangeCB stream_status_change_cb_;
  // Starts as PIPELINE_OK. In a test that expects a failure, finding PIPELINE_OK here therefore
  // means that initialisation has not answered yet.
  PipelineStatus initialization_status_ = PIPELINE_OK;
};

// No callback has been handed over, so destruction has nothing to answer; any call to the mocks
// would fail.
TEST_F(RendererImplTest, Destroy_BeforeInitialize) {
  renderer_impl_.reset();
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, Destroy_PendingInitialize) {
  CreateAudioStream();
  CreateVideoStream(false);
  SetAudioRendererInitializeExpectations(PIPELINE_OK);
  // The video renderer never answers.
  EXPECT_CALL(*video_renderer_, Initialize(video_stream_.get(), _, _, _, _));
  // The abort is due at the reset below, not in this call. The audio renderer has already
  // succeeded, yet its clock must not be fetched while video is outstanding.
  InitializeAndExpect(PIPELINE_ERROR_ABORT);
  EXPECT_EQ(PIPELINE_OK, initialization_status_);

  renderer_impl_.reset();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(PIPELINE_ERROR_ABORT, initialization_status_);
}

TEST_F(RendererImplTest, Destroy_PendingInitializeWithoutCdm) {
  CreateAudioStream();
  CreateVideoStream(true);
  // An encrypted stream waits for a CDM: no renderer is initialised.
  InitializeAndExpect(PIPELINE_ERROR_ABORT);
  EXPECT_EQ(PIPELINE_OK, initialization_status_);

  // Destruction answers the waiting initialisation with the abort expected above.
  renderer_impl_.reset();
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, Destroy_PendingInitializeAfterSetCdm) {
  CreateAudioStream();
  CreateVideoStream(true);
  InitializeAndExpect(PIPELINE_ERROR_ABORT);
  EXPECT_EQ(PIPELINE_OK, initialization_status_);

  // Set only after initialisation was asked for: had a renderer been initialised without the CDM,
  // its strict mock would have failed already.
  SetAudioRendererInitializeExpectations(PIPELINE_OK);
  // With no action given, the completion callback is dropped, which keeps initialisation open
  // until the reset.
  EXPECT_CALL(*video_renderer_, Initialize(video_stream_.get(), _, _, _, _));
  // The attachment answers with the initialisation: false on destruction.
  SetCdmAndExpect(false);
  EXPECT_EQ(PIPELINE_OK, initialization_status_);

  renderer_impl_.reset();
  base::RunLoop().RunUntilIdle();
}

// The checks are in the helper: three stream look-ups, one fetch of the audio clock and one
// successful answer.
TEST_F(RendererImplTest, InitializeWithAudio) {
  InitializeWithAudio();
}

TEST_F(RendererImplTest, InitializeWithVideo) {
  InitializeWithVideo();
}

TEST_F(RendererImplTest, InitializeWithAudioVideo) {
  InitializeWithAudioAndVideo();
}

TEST_F(RendererImplTest, InitializeWithAudio_Failed) {
  CreateAudioStream();
  SetAudioRendererInitializeExpectations(PIPELINE_ERROR_INITIALIZATION_FAILED);
  InitializeAndExpect(PIPELINE_ERROR_INITIALIZATION_FAILED);
}

TEST_F(RendererImplTest, InitializeWithVideo_Failed) {
  CreateVideoStream(false);
  SetVideoRendererInitializeExpectations(PIPELINE_ERROR_INITIALIZATION_FAILED);
  InitializeAndExpect(PIPELINE_ERROR_INITIALIZATION_FAILED);
}

// The video renderer has no Initialize() expectation, so a failed audio renderer must end
// initialisation before video is touched.
TEST_F(RendererImplTest, InitializeWithAudioVideo_AudioRendererFailed) {
  CreateAudioStream();
  CreateVideoStream(false);
  SetAudioRendererInitializeExpectations(PIPELINE_ERROR_INITIALIZATION_FAILED);
  InitializeAndExpect(PIPELINE_ERROR_INITIALIZATION_FAILED);
}

// Audio succeeds first, but its clock may be fetched only when both renderers have succeeded; here
// a GetTimeSource() call would fail the test.
TEST_F(RendererImplTest, InitializeWithAudioVideo_VideoRendererFailed) {
  CreateAudioStream();
  CreateVideoStream(false);
  SetAudioRendererInitializeExpectations(PIPELINE_OK);
  SetVideoRendererInitializeExpectations(PIPELINE_ERROR_INITIALIZATION_FAILED);
  InitializeAndExpect(PIPELINE_ERROR_INITIALIZATION_FAILED);
}

// Video only and no preset clock: the renderer makes its own wall clock.
TEST_F(RendererImplTest, InitializeWithVideoUsesWallClock) {
  CreateVideoStream(false);
  SetVideoRendererInitializeExpectations(PIPELINE_OK);
  EXPECT_CALL(callbacks_, OnInitialize(PIPELINE_OK));
  renderer_impl_->Initialize(demuxer_.get(), &callbacks_,
                             base::Bind(&CallbackHelper::OnInitialize,
                                        base::Unretained(&callbacks_)));
  base::RunLoop().RunUntilIdle();
  // The time can be read before StartPlayingFrom(); the new clock stands at zero.
  EXPECT_EQ(base::TimeDelta(), renderer_impl_->GetMediaTime());
}

// A CDM that comes before any stream is known is accepted and answered straight away.
TEST_F(RendererImplTest, SetCdmBeforeInitialize) {
  SetCdmAndExpect(true);
}

// The renderers are already initialised and their expectations used up, so attaching the CDM must
// not initialise them a second time.
TEST_F(RendererImplTest, SetCdmAfterInitialize_ClearStream) {
  InitializeWithAudioAndVideo();
  EXPECT_EQ(PIPELINE_OK, initialization_status_);
  SetCdmAndExpect(true);
}

TEST_F(RendererImplTest, SetCdmAfterInitialize_EncryptedStream_Success) {
  CreateAudioStream();
  CreateVideoStream(true);
  SetAudioRendererInitializeExpectations(PIPELINE_OK);
  SetVideoRendererInitializeExpectations(PIPELINE_OK);
  InitializeAndExpect(PIPELINE_OK);
  EXPECT_EQ(PIPELINE_OK, initialization_status_);

  SetCdmAndExpect(true);
  EXPECT_EQ(PIPELINE_OK, initialization_status_);
}

TEST_F(RendererImplTest, SetCdmAfterInitialize_EncryptedStream_Failure) {
  CreateAudioStream();
  CreateVideoStream(true);
  SetAudioRendererInitializeExpectations(PIPELINE_OK);
  SetVideoRendererInitializeExpectations(PIPELINE_ERROR_INITIALIZATION_FAILED);
  InitializeAndExpect(PIPELINE_ERROR_INITIALIZATION_FAILED);
  EXPECT_EQ(PIPELINE_OK, initialization_status_);

  // The attachment shares the outcome of the initialisation it releases. The status thus moves
  // from its starting PIPELINE_OK to the failure only in this call.
  SetCdmAndExpect(false);
  EXPECT_EQ(PIPELINE_ERROR_INITIALIZATION_FAILED, initialization_status_);
}

// A second attachment is refused, even with the very same context.
TEST_F(RendererImplTest, SetCdmMultipleTimes) {
  SetCdmAndExpect(true);
  SetCdmAndExpect(false);
}

TEST_F(RendererImplTest, StartPlayingFrom) {
  InitializeWithAudioAndVideo();
  Play();
}

TEST_F(RendererImplTest, StartPlayingFromWithPlaybackRate) {
  InitializeWithAudioAndVideo();
  Play();
  Mock::VerifyAndClearExpectations(video_renderer_);

  // The clock has been started by Play(), but with no rate set time stands still. The video
  // renderer hears of progress only when the clock ticks and the rate is above zero.
  EXPECT_CALL(*video_renderer_, OnTimeProgressing());
  SetPlaybackRate(1.0);
  Mock::VerifyAndClearExpectations(video_renderer_);

  // A repeated rate tells the video renderer nothing.
  SetPlaybackRate(1.0);
  Mock::VerifyAndClearExpectations(video_renderer_);

  EXPECT_CALL(*video_renderer_, OnTimeStopped());
  SetPlaybackRate(0);
  Mock::VerifyAndClearExpectations(video_renderer_);

  SetPlaybackRate(0);
  Mock::VerifyAndClearExpectations(video_renderer_);

  // The flush stops time; a rate set afterwards finds the clock stopped.
  EXPECT_CALL(*video_renderer_, OnTimeProgressing());
  // One call each: going from 0 to 1.0 starts time and the flush stops it, while the final 1.0
  // reaches the clock alone.
  EXPECT_CALL(*video_renderer_, OnTimeStopped());
  SetPlaybackRate(1.0);
  Flush(false);
  SetPlaybackRate(1.0);
}

// A resource with neither an audio nor a video stream cannot render; the
// renderer stays answerable.
TEST_F(RendererImplTest, NoAudioOrVideoStreamCannotRender) {
  InitializeAndExpect(PIPELINE_ERROR_COULD_NOT_RENDER);
  EXPECT_CALL(callbacks_, OnFlushed());
  renderer_impl_->Flush(base::Bind(&CallbackHelper::OnFlushed, base::Unretained(&callbacks_)));
  base::RunLoop().RunUntilIdle();
}

// Reports a test failure if it is asked for its streams, so the resource type has to be checked
// first.
class UrlResource : public MediaResource {
 public:
  MediaResource::Type GetType() const override { return MediaResource::URL; }
  std::vector<DemuxerStream*> GetAllStreams() override {
    ADD_FAILURE() << "a URL resource has no streams";
    return {};
  }
  void SetStreamStatusChangeCB(const StreamStatusChangeCB&) override {}
};

// A URL resource is not read for streams; its time stands at zero.
TEST_F(RendererImplTest, UrlResourceCannotRender) {
  // Null renderers will do, because initialisation must end before either is needed.
  RendererImpl renderer(message_loop_.task_runner(), nullptr, nullptr);
  UrlResource resource;
  EXPECT_CALL(callbacks_, OnInitialize(PIPELINE_ERROR_COULD_NOT_RENDER));
  renderer.Initialize(&resource, &callbacks_,
                      base::Bind(&CallbackHelper::OnInitialize, base::Unretained(&callbacks_)));
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(base::TimeDelta(), renderer.GetMediaTime());
}

// The clock has not started, so the flush must not stop it.
TEST_F(RendererImplTest, FlushAfterInitialization) {
  InitializeWithAudioAndVideo();
  Flush(true);
}

TEST_F(RendererImplTest, FlushAfterPlay) {
  InitializeWithAudioAndVideo();
  Play();
  Flush(false);
}

TEST_F(RendererImplTest, FlushAfterUnderflow) {
  InitializeWithAudioAndVideo();
  Play();

  EXPECT_CALL(time_source_, StopTicking());
  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  audio_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);

  Flush(true);
}

TEST_F(RendererImplTest, SetPlaybackRate) {
  InitializeWithAudioAndVideo();
  // An initialised renderer passes rates on at once; StartPlayingFrom() need not have been called.
  SetPlaybackRate(1.0);
  SetPlaybackRate(2.0);
  // Rates no clock can run at never reach it (the strict mock would fail).
  for (double rate : {-1.0, std::numeric_limits<double>::quiet_NaN(),
                      std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()})
    renderer_impl_->SetPlaybackRate(rate);
  // The refused rates leave no trace: the next valid one goes through as usual.
  SetPlaybackRate(0.5);
}

// A rate set before the renderer plays is kept and applied once it does.
TEST_F(RendererImplTest, SetPlaybackRateBeforeInitializeIsApplied) {
  CreateAudioStream();
  SetAudioRendererInitializeExpectations(PIPELINE_OK);
  // The clock is obtained from the audio renderer during initialisation, so there is nothing to
  // give the rate to yet.
  renderer_impl_->SetPlaybackRate(1.5);
  EXPECT_CALL(time_source_, SetPlaybackRate(1.5));
  InitializeAndExpect(PIPELINE_OK);
}

// A rate set during a flush is applied when the flush completes.
TEST_F(RendererImplTest, SetPlaybackRateDuringFlushIsApplied) {
  InitializeWithAudio();
  Play();

  // Holding the completion callback keeps the flush open for as long as the test needs.
  base::Closure audio_flush_done;
  EXPECT_CALL(time_source_, StopTicking());
  EXPECT_CALL(*audio_renderer_, Flush(_))
      .WillOnce(DoAll(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_NOTHING),
                      SaveArg<0>(&audio_flush_done)));
  renderer_impl_->Flush(base::Bind(&CallbackHelper::OnFlushed, base::Unretained(&callbacks_)));
  renderer_impl_->SetPlaybackRate(2.0);
  // Confirms that the clock was stopped and that the rate of 2.0 has not reached it while the
  // flush is open.
  Mock::VerifyAndClearExpectations(&time_source_);

  EXPECT_CALL(time_source_, SetPlaybackRate(2.0));
  EXPECT_CALL(callbacks_, OnFlushed());
  audio_flush_done.Run();
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, SetVolume) {
  InitializeWithAudioAndVideo();
  // The volume is handed on unchanged, even above 1.
  EXPECT_CALL(*audio_renderer_, SetVolume(2.0f));
  renderer_impl_->SetVolume(2.0f);
}

// Destroying the renderer mid-flush still answers the flush.
TEST_F(RendererImplTest, DestroyDuringFlushRunsFlushCallback) {
  InitializeWithAudio();
  Play();

  EXPECT_CALL(time_source_, StopTicking());
  // The flush callback is dropped here, so the flush stays pending until the renderer is
  // destroyed.
  EXPECT_CALL(*audio_renderer_, Flush(_))
      .WillOnce(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_NOTHING));
  renderer_impl_->Flush(base::Bind(&CallbackHelper::OnFlushed, base::Unretained(&callbacks_)));
  base::RunLoop().RunUntilIdle();

  // Set after the drain, so an answer before the destruction would count as unexpected.
  EXPECT_CALL(callbacks_, OnFlushed());
  renderer_impl_.reset();
  base::RunLoop().RunUntilIdle();
}

// Once the clock ticks, underflows are recorded but neither pause nor
// reach the client.
TEST_F(RendererImplTest, UnderflowDisabledForTesting) {
  // Chosen before playback; the first report of enough data still starts the clock as usual.
  renderer_impl_->DisableUnderflowForTesting();
  InitializeWithAudio();
  Play();
  audio_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
  base::RunLoop().RunUntilIdle();
}

// Without a clock, frames are due at their own timestamps.
TEST_F(RendererImplTest, ClocklessVideoPlayback) {
  // Comes first because clockless playback requires it.
  renderer_impl_->DisableUnderflowForTesting();
  renderer_impl_->EnableClocklessVideoPlaybackForTesting();
  CreateVideoStream(false);
  VideoRenderer::WallClockTimeCB wall_clock_time_cb;
  EXPECT_CALL(*video_renderer_, Initialize(video_stream_.get(), _, _, _, _))
      .WillOnce(DoAll(SaveArg<2>(&video_renderer_client_), SaveArg<3>(&wall_clock_time_cb),
                      RunCallback<4>(PIPELINE_OK)));
  InitializeAndExpect(PIPELINE_OK);

  std::vector<base::TimeTicks> wall_clock_times;
  // An empty list asks for a single time and yields one entry, not none.
  EXPECT_TRUE(wall_clock_time_cb.Run(std::vector<base::TimeDelta>(), &wall_clock_times));
  EXPECT_EQ(1u, wall_clock_times.size());

  const base::TimeDelta kFrameTime = base::TimeDelta::FromMilliseconds(40);
  // Timestamps of 0 and 40 ms give a null TimeTicks and one 40 ms later. The result has exactly
  // two entries, so the one left from the previous call is replaced, not added to.
  EXPECT_TRUE(wall_clock_time_cb.Run({base::TimeDelta(), kFrameTime}, &wall_clock_times));
  EXPECT_EQ(std::vector<base::TimeTicks>({base::TimeTicks(), base::TimeTicks() + kFrameTime}),
            wall_clock_times);
}

TEST_F(RendererImplTest, AudioStreamEnded) {
  InitializeWithAudio();
  Play();

  EXPECT_CALL(time_source_, StopTicking());
  EXPECT_CALL(callbacks_, OnEnded());
  audio_renderer_client_->OnEnded();
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, VideoStreamEnded) {
  InitializeWithVideo();
  Play();

  EXPECT_CALL(time_source_, StopTicking());
  EXPECT_CALL(callbacks_, OnEnded());
  // The end tells the video renderer that time has stopped although no rate was set. A flush in
  // the same state does not, as FlushAfterPlay shows.
  EXPECT_CALL(*video_renderer_, OnTimeStopped());
  video_renderer_client_->OnEnded();
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, AudioVideoStreamsEnded) {
  InitializeWithAudioAndVideo();
  Play();

  // Nothing ends while video still plays.
  audio_renderer_client_->OnEnded();
  base::RunLoop().RunUntilIdle();

  // These are set only now, so stopping the clock or announcing the end after audio alone would
  // have failed.
  EXPECT_CALL(time_source_, StopTicking());
  EXPECT_CALL(callbacks_, OnEnded());
  EXPECT_CALL(*video_renderer_, OnTimeStopped());
  video_renderer_client_->OnEnded();
  base::RunLoop().RunUntilIdle();
}

// Initialisation has already been answered, so the error goes to the client's OnError() instead.
TEST_F(RendererImplTest, ErrorAfterInitialize) {
  InitializeWithAudio();
  EXPECT_CALL(callbacks_, OnError(PIPELINE_ERROR_DECODE));
  audio_renderer_client_->OnError(PIPELINE_ERROR_DECODE);
  base::RunLoop().RunUntilIdle();
}

// The clock keeps its state: no StopTicking.
TEST_F(RendererImplTest, ErrorDuringPlaying) {
  InitializeWithAudio();
  Play();
  EXPECT_CALL(callbacks_, OnError(PIPELINE_ERROR_DECODE));
  audio_renderer_client_->OnError(PIPELINE_ERROR_DECODE);
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, ErrorDuringFlush) {
  InitializeWithAudio();
  Play();

  // Fixes the order: the client hears of the error before the flush is answered.
  InSequence s;
  EXPECT_CALL(time_source_, StopTicking());
  // The error is raised inside the flush and the renderer then still completes it. Both must get
  // through, and the flush must be answered once.
  EXPECT_CALL(*audio_renderer_, Flush(_))
      .WillOnce(DoAll(SetError(&audio_renderer_client_, PIPELINE_ERROR_DECODE),
                      RunClosure<0>()));
  EXPECT_CALL(callbacks_, OnError(PIPELINE_ERROR_DECODE));
  EXPECT_CALL(callbacks_, OnFlushed());
  renderer_impl_->Flush(base::Bind(&CallbackHelper::OnFlushed, base::Unretained(&callbacks_)));
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, ErrorAfterFlush) {
  InitializeWithAudio();
  Play();
  Flush(false);

  EXPECT_CALL(callbacks_, OnError(PIPELINE_ERROR_DECODE));
  audio_renderer_client_->OnError(PIPELINE_ERROR_DECODE);
  base::RunLoop().RunUntilIdle();
}

// A flush after an error answers, from a task, touching no renderer.
TEST_F(RendererImplTest, FlushAfterErrorAnswers) {
  InitializeWithAudio();
  EXPECT_CALL(callbacks_, OnError(PIPELINE_ERROR_DECODE));
  audio_renderer_client_->OnError(PIPELINE_ERROR_DECODE);
  base::RunLoop().RunUntilIdle();

  renderer_impl_->Flush(base::Bind(&CallbackHelper::OnFlushed, base::Unretained(&callbacks_)));
  // Set after the flush was asked for, so an answer given within Flush() itself would fail.
  EXPECT_CALL(callbacks_, OnFlushed());
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, ErrorDuringInitialize) {
  CreateAudioStream();
  CreateVideoStream(false);
  SetAudioRendererInitializeExpectations(PIPELINE_OK);
  // The error comes through the audio client, already saved because audio is initialised first,
  // and precedes the video renderer's own success. That error must become the one answer to
  // initialisation, and the later PIPELINE_OK must not add another.
  EXPECT_CALL(*video_renderer_, Initialize(video_stream_.get(), _, _, _, _))
      .WillOnce(DoAll(SetError(&audio_renderer_client_, PIPELINE_ERROR_DECODE),
                      SaveArg<2>(&video_renderer_client_), RunCallback<4>(PIPELINE_OK)));
  InitializeAndExpect(PIPELINE_ERROR_DECODE);
}

// Underflows stop the clock and reach the client within the report.
TEST_F(RendererImplTest, AudioUnderflow) {
  InitializeWithAudio();
  Play();
  EXPECT_CALL(time_source_, StopTicking());
  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  audio_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
}

// Video still has data, yet the clock stops at once; only the reverse case, video running dry
// while audio plays, is given time.
TEST_F(RendererImplTest, AudioUnderflowWithVideo) {
  InitializeWithAudioAndVideo();
  Play();
  EXPECT_CALL(time_source_, StopTicking());
  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  audio_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
}

// Without audio there is nothing to keep playing, so the underflow is not deferred.
TEST_F(RendererImplTest, VideoUnderflow) {
  InitializeWithVideo();
  Play();
  EXPECT_CALL(time_source_, StopTicking());
  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  video_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
}

// With audio playing a video underflow waits, even for a threshold of 0.
TEST_F(RendererImplTest, VideoUnderflowWithAudio) {
  InitializeWithAudioAndVideo();
  Play();
  renderer_impl_->set_video_underflow_threshold_for_testing(base::TimeDelta());

  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  video_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
  // StopTicking() has not been expected so far, so the clock must still be running here. The
  // deferred underflow stops it in the drain below.
  Mock::VerifyAndClearExpectations(&time_source_);

  EXPECT_CALL(time_source_, StopTicking());
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, VideoUnderflowWithAudioVideoRecovers) {
  InitializeWithAudioAndVideo();
  Play();
  renderer_impl_->set_video_underflow_threshold_for_testing(base::TimeDelta());

  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING)).Times(0);
  video_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
  Mock::VerifyAndClearExpectations(&time_source_);

  // Recovering before the loop runs cancels the deferred underflow, so neither the clock nor the
  // client notices.
  video_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_ENOUGH);
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, VideoAndAudioUnderflow) {
  InitializeWithAudioAndVideo();
  Play();
  renderer_impl_->set_video_underflow_threshold_for_testing(base::TimeDelta());

  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING)).Times(0);
  video_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
  Mock::VerifyAndClearExpectations(&time_source_);
  Mock::VerifyAndClearExpectations(&callbacks_);

  // Exactly one pause and one report: the audio underflow takes effect at once, and the video
  // underflow still waiting must not repeat it.
  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  EXPECT_CALL(time_source_, StopTicking());
  audio_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, VideoUnderflowWithAudioFlush) {
  InitializeWithAudioAndVideo();
  Play();
  // Long enough that the deferral cannot run out during the test.
  renderer_impl_->set_video_underflow_threshold_for_testing(base::TimeDelta::FromSeconds(100));

  EXPECT_CALL(time_source_, StopTicking());
  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  audio_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
  video_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
  Mock::VerifyAndClearExpectations(&time_source_);

  // Neither flush reports an empty buffer, since both renderers have already done so.
  EXPECT_CALL(*audio_renderer_, Flush(_)).WillOnce(RunClosure<0>());
  EXPECT_CALL(*video_renderer_, Flush(_)).WillOnce(RunClosure<0>());
  EXPECT_CALL(callbacks_, OnFlushed());
  renderer_impl_->Flush(base::Bind(&CallbackHelper::OnFlushed, base::Unretained(&callbacks_)));
  base::RunLoop().RunUntilIdle();

  // Only audio is ready: the renderer waits for video.
  const base::TimeDelta kStartTime;
  EXPECT_CALL(time_source_, SetMediaTime(kStartTime));
  EXPECT_CALL(*audio_renderer_, StartPlaying())
      .WillOnce(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_ENOUGH));
  // The video renderer starts but reports no data, so StartTicking() would be unexpected even
  // though audio is ready.
  EXPECT_CALL(*video_renderer_, StartPlayingFrom(kStartTime));
  renderer_impl_->StartPlayingFrom(kStartTime);
  base::RunLoop().RunUntilIdle();
}

TEST_F(RendererImplTest, StreamStatusNotificationHandling) {
  PlayAudioAndVideoWithStreamStatusCallback();

  // An audio switch stops the clock and restarts the audio renderer.
  EXPECT_CALL(time_source_, StopTicking());
  // This flush is answered without an empty-buffer report, so the buffering state does not change
  // and no new StartTicking() is expected. PostponedStreamStatusNotificationHandling goes through
  // the full round.
  EXPECT_CALL(*audio_renderer_, Flush(_)).WillOnce(RunClosure<0>());
  EXPECT_CALL(*audio_renderer_, StartPlaying())
      .WillOnce(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_ENOUGH));
  // A disabled stream restarts its renderer just as an enabled one does; later tests pass both
  // values.
  stream_status_change_cb_.Run(audio_stream_.get(), false, base::TimeDelta());

  // A video switch restarts the video renderer only.
  EXPECT_CALL(*video_renderer_, Flush(_)).WillOnce(RunClosure<0>());
  EXPECT_CALL(*video_renderer_, StartPlayingFrom(_))
      .WillOnce(DoAll(SetBufferingState(&video_renderer_client_, BUFFERING_HAVE_ENOUGH),
                      PostQuitWhenIdle()));
  stream_status_change_cb_.Run(video_stream_.get(), false, base::TimeDelta());
  base::RunLoop().Run();
}

// A second switch of a stream during its restart waits for that restart.
TEST_F(RendererImplTest, PostponedStreamStatusNotificationHandling) {
  PlayAudioAndVideoWithStreamStatusCallback();

  // Each of the two audio restarts stops the clock, starts it again and tells the client that data
  // is back. The empty buffer in between is not reported to the client.
  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH)).Times(2);
  EXPECT_CALL(time_source_, StopTicking()).Times(2);
  EXPECT_CALL(time_source_, StartTicking()).Times(2);
  // The answer is posted, so the first restart is still open when the second switch arrives and
  // has to be queued.
  EXPECT_CALL(*audio_renderer_, Flush(_))
      .Times(2)
      .WillRepeatedly(DoAll(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_NOTHING),
                            PostCallback()));
  EXPECT_CALL(*audio_renderer_, StartPlaying())
      .Times(2)
      .WillOnce(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_ENOUGH))
      .WillOnce(DoAll(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_ENOUGH),
                      PostQuitWhenIdle()));
  stream_status_change_cb_.Run(audio_stream_.get(), false, base::TimeDelta());
  stream_status_change_cb_.Run(audio_stream_.get(), true, base::TimeDelta());
  // Returns after the second StartPlaying(), which posts the quit.
  base::RunLoop().Run();

  // Neither the clock nor the client gets new expectations: restarting video twice must go
  // unnoticed by both.
  EXPECT_CALL(*video_renderer_, Flush(_))
      .Times(2)
      .WillRepeatedly(DoAll(SetBufferingState(&video_renderer_client_, BUFFERING_HAVE_NOTHING),
                            PostCallback()));
  // The restart uses the time passed with the switch, zero, and not the 100 ms playback began at.
  EXPECT_CALL(*video_renderer_, StartPlayingFrom(base::TimeDelta()))
      .Times(2)
      .WillOnce(SetBufferingState(&video_renderer_client_, BUFFERING_HAVE_ENOUGH))
      .WillOnce(DoAll(SetBufferingState(&video_renderer_client_, BUFFERING_HAVE_ENOUGH),
                      PostQuitWhenIdle()));
  stream_status_change_cb_.Run(video_stream_.get(), false, base::TimeDelta());
  stream_status_change_cb_.Run(video_stream_.get(), true, base::TimeDelta());
  base::RunLoop().Run();
}

// A flush asked for while a stream restarts waits until the restarted
// renderer plays again, then flushes both; the next start plays them from
// the new time.
TEST_F(RendererImplTest, FlushDuringStreamRestart) {
  PlayAudioAndVideoWithStreamStatusCallback();

  {
    // The restart's flush answers later, as a real renderer's does.
    testing::InSequence in_sequence;
    EXPECT_CALL(*video_renderer_, Flush(_))
        .WillOnce(DoAll(SetBufferingState(&video_renderer_client_, BUFFERING_HAVE_NOTHING),
                        PostCallback()));
    // No buffering report follows, so the waiting flush must go ahead as soon as the renderer has
    // been started, without holding out for data.
    EXPECT_CALL(*video_renderer_, StartPlayingFrom(base::TimeDelta()));
    // The clock keeps ticking through the video restart and stops only when the delayed flush
    // begins.
    EXPECT_CALL(time_source_, StopTicking());
    EXPECT_CALL(*audio_renderer_, Flush(_))
        .WillOnce(DoAll(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_NOTHING),
                        RunClosure<0>()));
    EXPECT_CALL(*video_renderer_, Flush(_)).WillOnce(RunClosure<0>());
    EXPECT_CALL(callbacks_, OnFlushed());
    stream_status_change_cb_.Run(video_stream_.get(), false, base::TimeDelta());
    // The video renderer's own flush has been posted but not answered at this point, so it must
    // not be flushed again yet.
    renderer_impl_->Flush(base::Bind(&CallbackHelper::OnFlushed, base::Unretained(&callbacks_)));
    base::RunLoop().RunUntilIdle();
  }
  // A full start at 100 ms shows that nothing of the restart or the delayed flush is left over.
  Play();
}

// Video recovering from an underflow while the audio renderer flushes for
// its restart must not start the clock on the flushed renderer; the audio
// renderer's recovery after the restart starts it.
TEST_F(RendererImplTest, VideoRecoveryDuringAudioRestartWaitsForAudio) {
  PlayAudioAndVideoWithStreamStatusCallback();
  renderer_impl_->set_video_underflow_threshold_for_testing(base::TimeDelta());

  // Keeps the audio restart open until the test runs this callback.
  base::Closure audio_flushed;
  EXPECT_CALL(time_source_, StopTicking());
  EXPECT_CALL(*audio_renderer_, Flush(_)).WillOnce(SaveArg<0>(&audio_flushed));
  stream_status_change_cb_.Run(audio_stream_.get(), false, base::TimeDelta());

  // A threshold of zero lets the deferred underflow fire in the next drain. The client is told,
  // but the clock was already stopped for the switch and is not stopped again.
  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  video_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
  base::RunLoop().RunUntilIdle();
  // Video has enough data and audio last reported enough as well, but that was before its flush.
  // Starting the clock or telling the client now would be unexpected.
  video_renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_ENOUGH);
  base::RunLoop().RunUntilIdle();
  Mock::VerifyAndClearExpectations(&time_source_);
  Mock::VerifyAndClearExpectations(&callbacks_);

  EXPECT_CALL(*audio_renderer_, StartPlaying())
      .WillOnce(SetBufferingState(&audio_renderer_client_, BUFFERING_HAVE_ENOUGH));
  // Set only after the check above, so the clock may start no sooner than the audio renderer's
  // answer and its fresh report.
  EXPECT_CALL(time_source_, StartTicking());
  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  audio_flushed.Run();
  base::RunLoop().RunUntilIdle();
}

// An error while a stream restarts ends the restart: the renderer is not
// started again.
TEST_F(RendererImplTest, ErrorDuringStreamRestart) {
  PlayAudioAndVideoWithStreamStatusCallback();

  // The flush answer is posted and thus arrives after the error. No StartPlayingFrom() is expected
  // for it, so it must be dropped.
  EXPECT_CALL(*video_renderer_, Flush(_)).WillOnce(PostCallback());
  EXPECT_CALL(callbacks_, OnError(PIPELINE_ERROR_DECODE));
  stream_status_change_cb_.Run(video_stream_.get(), false, base::TimeDelta());
  // The error comes from the audio renderer, the one not restarting, and still ends the video
  // restart.
  audio_renderer_client_->OnError(PIPELINE_ERROR_DECODE);
  base::RunLoop().RunUntilIdle();
}

}  // namespace

}  // namespace media
