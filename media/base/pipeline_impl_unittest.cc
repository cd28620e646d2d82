/*
 * Drives a PipelineImpl against mocks of its demuxer, renderer and client, mostly on one message
 * loop that serves as both the owner's and the media thread. A test writes its expectations, calls
 * the pipeline and runs the loop until idle; the mocks save the host and renderer client the
 * pipeline hands them, and the tests raise errors, buffering changes and ends through those
 * pointers. The demuxer, renderer and client mocks are strict, so a call nobody expected fails the
 * test, and leaving an expectation out is itself a check. Two parameterised suites reuse the
 * fixture: one stops or fails the pipeline at chosen stages, the other makes calls its state does
 * not allow.
 */
#include "media/base/pipeline_impl.h"

#include <limits>
#include <memory>
#include <utility>
#include <vector>
#include <ostream>

#include "base/bind.h"
#include "base/location.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/single_thread_task_runner.h"
#include "base/threading/thread.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/fake_text_track_stream.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_log.h"
#include "media/base/media_url_demuxer.h"
#include "media/base/mock_filters.h"
#include "media/base/mock_media_log.h"
#include "media/base/test_helpers.h"
#include "media/base/text_track_config.h"

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::DoAll;
using ::testing::Invoke;
using ::testing::InvokeWithoutArgs;
using ::testing::HasSubstr;
using ::testing::Mock;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

// Answers a mocked call asynchronously: argument number k is a completion callback, and it runs
// with p0 from a later task, after the mocked method has returned. RunCallback, used for seeks,
// answers inline instead.
ACTION_TEMPLATE(PostCallback, HAS_1_TEMPLATE_PARAMS(int, k), AND_1_VALUE_PARAMS(p0)) {
  // The task goes to the thread the mocked method runs on, so that thread needs a message loop.
  // Bind() keeps its own copy of the callback, because the argument tuple is gone by the time the
  // task runs.
  base::ThreadTaskRunnerHandle::Get()->PostTask(FROM_HERE,
                                                base::Bind(::std::get<k>(args), p0));
}

// arg0 is the first argument of the mocked Initialize(), the demuxer host. Used ahead of
// PostCallback, it makes the duration known before initialisation completes.
ACTION_P(SetDemuxerProperties, duration) {
  arg0->SetDuration(duration);
}

// Takes the address of the client pointer, not its value. When StartPipelineAndExpect() writes the
// expectation, renderer_client_ is still null; Initialize() fills it later, and the pointer is
// read only when the action runs.
ACTION_P2(SetBufferingState, renderer_client, buffering_state) {
  (*renderer_client)->OnBufferingStateChange(buffering_state);
}

// Raises a renderer error from inside a mocked call, with the same late read of the client pointer
// as SetBufferingState.
ACTION_P2(SetError, renderer_client, status) {
  (*renderer_client)->OnError(status);
}

// Stops the pipeline from within a mocked demuxer or renderer call, that is, in the middle of the
// pipeline's own work. This cannot deadlock here because the media task runner belongs to the
// calling thread, where Stop() does not wait.
ACTION_P(Stop, pipeline) {
  pipeline->Stop();
}

// The client hears of an error only once nothing else is pending, and
// requests made from inside it post nothing.
void TestNoCallsAfterError(PipelineImpl* pipeline,
                           base::MessageLoop* message_loop,
                           PipelineStatus /* status */) {
  CHECK(pipeline);
  CHECK(message_loop);
  EXPECT_TRUE(message_loop->IsIdleForTesting());
  // Both values are ones the pipeline accepts. A refused value would leave the loop idle as well,
  // and the second check would then prove nothing about accepted ones.
  pipeline->SetPlaybackRate(0.5);
  pipeline->SetVolume(0.5f);
  EXPECT_TRUE(message_loop->IsIdleForTesting());
}

// Common ground for the tests: owns the mocks and the pipeline, and offers pairs of helpers in
// which an Expect or Set method states what a step should cause and a Do or Start method performs
// it and runs the loop. The expectation half has to come first, since the strict mocks fail on the
// call itself.
class PipelineImplTest : public ::testing::Test {
 public:
  // Joins the client's reports and the completion callbacks in one strict mock. Each kind of
  // request has its own method, so a test can tell which request was answered and with what
  // status.
  class CallbackHelper : public MockPipelineClient {
   public:
    MOCK_METHOD(void, OnStart, (PipelineStatus));
    MOCK_METHOD(void, OnSeek, (PipelineStatus));
    MOCK_METHOD(void, OnSuspend, (PipelineStatus));
    MOCK_METHOD(void, OnResume, (PipelineStatus));
    // Kept apart from the other callbacks so that the answer to a refused call cannot be mistaken
    // for the answer to the request still pending.
    MOCK_METHOD(void, OnRefused, (PipelineStatus));
  };

  // Takes the raw renderer_ pointer while the fixture still owns the mock, because Start() moves
  // the renderer into the pipeline and the tests go on setting expectations on it.
  PipelineImplTest()
      : media_log_(new NiceMock<MockMediaLog>()),
        pipeline_(new PipelineImpl(message_loop_.task_runner(), media_log_.get())),
        demuxer_(new StrictMock<MockDemuxer>()),
        demuxer_host_(nullptr),
        scoped_renderer_(new StrictMock<MockRenderer>()),
        renderer_(scoped_renderer_.get()),
        renderer_client_(nullptr) {
    // These four defaults allow any number of reads. gmock tries the newest matching expectation
    // first, so a test overrides one simply by writing another EXPECT_CALL for the same method.
    EXPECT_CALL(*demuxer_, GetAllStreams()).WillRepeatedly(Return(std::vector<DemuxerStream*>()));
    EXPECT_CALL(*demuxer_, GetTimelineOffset()).WillRepeatedly(Return(base::Time()));
    EXPECT_CALL(*renderer_, GetMediaTime()).WillRepeatedly(Return(base::TimeDelta()));
    // Return() copies start_time_ now, while it is zero. A test that changes the member must also
    // write this expectation again, as PositiveStartTime does.
    EXPECT_CALL(*demuxer_, GetStartTime()).WillRepeatedly(Return(start_time_));
  }

  // Stops a pipeline the test left running, announcing the demuxer's Stop() first because the
  // strict mock would otherwise fail. Tests that end in a stopped pipeline skip this branch, so
  // their own count of one Stop() stands.
  ~PipelineImplTest() override {
    if (pipeline_->IsRunning()) {
      ExpectDemuxerStop();
      // The mock demuxer does not stop its streams.
      if (text_stream_)
        text_stream_->Stop();
      pipeline_->Stop();
    }
    pipeline_.reset();
    // The pipeline's wrapper is deleted by a task on this loop, so the loop has to run once more
    // while the mocks it refers to still exist.
    base::RunLoop().RunUntilIdle();
  }

  void CreateAudioStream() {
    audio_stream_.reset(new StrictMock<MockDemuxerStream>(DemuxerStream::AUDIO));
  }

  void CreateVideoStream() {
    video_stream_.reset(new StrictMock<MockDemuxerStream>(DemuxerStream::VIDEO));
    // The config is handed over here, so a test that wants a particular one has to assign
    // video_decoder_config_ before calling this.
    video_stream_->set_video_decoder_config(video_decoder_config_);
  }

  // Prepares a text stream that may be read any number of times. It is not among the streams the
  // demuxer lists; the pipeline learns of it only through AddTextStream(), so a test that merely
  // creates it plays without text.
  void CreateTextStream() {
    std::unique_ptr<FakeTextTrackStream> text_stream(new FakeTextTrackStream());
    EXPECT_CALL(*text_stream, OnRead()).Times(AnyNumber());
    text_stream_ = std::move(text_stream);
  }

  // Expects one initialisation that saves the host, reports the duration and then posts success,
  // in that order. Setting the duration is what brings the single OnDurationChange(); the stream
  // list given here overrides the constructor's empty one.
  void SetDemuxerExpectations(std::vector<DemuxerStream*> streams,
                              const base::TimeDelta& duration = base::TimeDelta::FromSeconds(10)) {
    EXPECT_CALL(callbacks_, OnDurationChange());
    EXPECT_CALL(*demuxer_, Initialize(_, _, _))
        .WillOnce(DoAll(SaveArg<0>(&demuxer_host_), SetDemuxerProperties(duration),
                        PostCallback<1>(PIPELINE_OK)));
    EXPECT_CALL(*demuxer_, GetAllStreams()).WillRepeatedly(Return(streams));
  }

  // Applies to whatever renderer_ points to now, so for a resume it has to run after DoSuspend()
  // has put the new mock in place. The client is saved at once, but success arrives in a later
  // task.
  void SetRendererExpectations() {
    EXPECT_CALL(*renderer_, Initialize(_, _, _))
        .WillOnce(DoAll(SaveArg<1>(&renderer_client_), PostCallback<2>(PIPELINE_OK)));
  }

  // Hands over scoped_renderer_, which is null afterwards, and does not run the loop: on return
  // the start is still pending. The refusal tests rely on that to make a call in the middle of a
  // start.
  void StartPipeline() {
    EXPECT_CALL(callbacks_, OnWaitingForDecryptionKey()).Times(0);
    pipeline_->Start(demuxer_.get(), std::move(scoped_renderer_), &callbacks_,
                     base::Bind(&CallbackHelper::OnStart, base::Unretained(&callbacks_)));
  }

  // Starts and runs the loop until the start is answered. For a failing status only OnStart() is
  // expected here; the caller adds the rest, such as the demuxer's Stop() and the metadata report
  // in NoStreams.
  void StartPipelineAndExpect(PipelineStatus start_status) {
    EXPECT_CALL(callbacks_, OnStart(start_status));

    if (start_status == PIPELINE_OK) {
      EXPECT_CALL(callbacks_, OnMetadata(_)).WillOnce(SaveArg<0>(&metadata_));
      // A rate of 0.0 and a volume of 1.0 are what an untouched pipeline holds. A test that sets
      // either before starting cannot use this helper and writes its own expectations, as
      // PlaybackRateSetBeforeStart does.
      EXPECT_CALL(*renderer_, SetPlaybackRate(0.0));
      EXPECT_CALL(*renderer_, SetVolume(1.0f));
      EXPECT_CALL(*renderer_, StartPlayingFrom(start_time_))
          .WillOnce(SetBufferingState(&renderer_client_, BUFFERING_HAVE_ENOUGH));
      EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
    }

    StartPipeline();
    base::RunLoop().RunUntilIdle();
  }

  // Leaves the pipeline playing from start_time_, with the client told that enough is buffered and
  // demuxer_host_ and renderer_client_ filled in. Tests that raise events through those two
  // pointers depend on this having run.
  void StandardStart(std::vector<DemuxerStream*> streams,
                     const base::TimeDelta& duration = base::TimeDelta::FromSeconds(10)) {
    SetDemuxerExpectations(streams, duration);
    SetRendererExpectations();
    StartPipelineAndExpect(PIPELINE_OK);
  }

  // Takes no arguments so that it can serve as a mock action through InvokeWithoutArgs. The host
  // pointer is null until the demuxer has been initialised.
  void OnDemuxerError() { demuxer_host_->OnDemuxerError(PIPELINE_ERROR_ABORT); }

  // Adds the text stream the way a demuxer does, through its host, and runs the loop so that the
  // client is asked for a track and answers. Needs CreateTextStream() and a completed start; the
  // fixture keeps ownership of the stream.
  void AddTextStream() {
    EXPECT_CALL(callbacks_, OnAddTextTrack(_, _))
        .WillOnce(Invoke(this, &PipelineImplTest::DoOnAddTextTrack));
    demuxer_host_->AddTextStream(text_stream_.get(), TextTrackConfig(kTextSubtitles, "", "", ""));
    base::RunLoop().RunUntilIdle();
  }

  // Answers the request for a text track at once, passing ownership of a new mock track to whoever
  // asked.
  void DoOnAddTextTrack(const TextTrackConfig& /* config */, const AddTextTrackDoneCB& done_cb) {
    done_cb.Run(std::unique_ptr<TextTrack>(new MockTextTrack()));
  }

  // Expects one whole seek: reads aborted, renderer flushed, demuxer moved, then rate, volume and
  // playback set again at the target. Flush reports an empty buffer and the restart a full one, so
  // the client hears both. No sequence is declared, so gmock checks that these calls happen, not
  // their order.
  void ExpectSeek(const base::TimeDelta& seek_time) {
    EXPECT_CALL(*demuxer_, AbortPendingReads());
    EXPECT_CALL(*demuxer_, Seek(seek_time, _)).WillOnce(RunCallback<1>(PIPELINE_OK));
    EXPECT_CALL(*renderer_, Flush(_))
        .WillOnce(DoAll(SetBufferingState(&renderer_client_, BUFFERING_HAVE_NOTHING),
                        RunClosure<0>()));
    EXPECT_CALL(*renderer_, SetPlaybackRate(_));
    EXPECT_CALL(*renderer_, SetVolume(_));
    EXPECT_CALL(*renderer_, StartPlayingFrom(seek_time))
        .WillOnce(SetBufferingState(&renderer_client_, BUFFERING_HAVE_ENOUGH));
    EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
    EXPECT_CALL(callbacks_, OnSeek(PIPELINE_OK));
    EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  }

  // Returns once the seek has finished. Tests that look at the pipeline in mid-seek call Seek()
  // themselves and run the loop later.
  void DoSeek(const base::TimeDelta& seek_time) {
    pipeline_->Seek(seek_time, base::Bind(&CallbackHelper::OnSeek, base::Unretained(&callbacks_)));
    base::RunLoop().RunUntilIdle();
  }

  // A suspend sets the renderer's rate to zero and aborts the demuxer's reads. No Flush() is
  // expected, so the strict renderer would fail if the pipeline flushed on the way to a suspend.
  void ExpectSuspend() {
    EXPECT_CALL(*demuxer_, AbortPendingReads());
    EXPECT_CALL(*renderer_, SetPlaybackRate(0));
    EXPECT_CALL(callbacks_, OnSuspend(PIPELINE_OK));
  }

  void DoSuspend() {
    pipeline_->Suspend(base::Bind(&CallbackHelper::OnSuspend, base::Unretained(&callbacks_)));
    base::RunLoop().RunUntilIdle();

    // The suspend destroyed the renderer.
    scoped_renderer_.reset(new StrictMock<MockRenderer>());
    // The old pointer would dangle from here on. The new mock lacks the constructor's
    // GetMediaTime() default, so a test that has the pipeline read the clock after a resume must
    // add that expectation.
    renderer_ = scoped_renderer_.get();
  }

  // Call after DoSuspend(), since the expectations belong to the new renderer. Unlike a seek, a
  // resume initialises the renderer and has nothing to flush or abort, so the client hears of a
  // full buffer but not of an empty one.
  void ExpectResume(const base::TimeDelta& seek_time) {
    SetRendererExpectations();
    EXPECT_CALL(*demuxer_, Seek(seek_time, _)).WillOnce(RunCallback<1>(PIPELINE_OK));
    EXPECT_CALL(*renderer_, SetPlaybackRate(_));
    EXPECT_CALL(*renderer_, SetVolume(_));
    EXPECT_CALL(*renderer_, StartPlayingFrom(seek_time))
        .WillOnce(SetBufferingState(&renderer_client_, BUFFERING_HAVE_ENOUGH));
    EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
    EXPECT_CALL(callbacks_, OnResume(PIPELINE_OK));
  }

  // Hands over the renderer that DoSuspend() created; a second resume therefore needs another
  // DoSuspend() first.
  void DoResume(const base::TimeDelta& seek_time) {
    pipeline_->Resume(std::move(scoped_renderer_), seek_time,
                      base::Bind(&CallbackHelper::OnResume, base::Unretained(&callbacks_)));
    base::RunLoop().RunUntilIdle();
  }

  // Expects exactly one Stop(). Further stops of the same pipeline must not reach the demuxer, or
  // the strict mock fails.
  void ExpectDemuxerStop() {
    if (demuxer_)
      EXPECT_CALL(*demuxer_, Stop());
  }

  // Reports the range from zero to the given duration through the host and reads it back. It needs
  // demuxer_host_ to be set and no range reported so far, since it first checks that there is
  // none.
  void RunBufferedTimeRangesTest(const base::TimeDelta duration) {
    EXPECT_EQ(0u, pipeline_->GetBufferedTimeRanges().size());
    EXPECT_FALSE(pipeline_->DidLoadingProgress());

    Ranges<base::TimeDelta> ranges;
    ranges.Add(base::TimeDelta(), duration);
    demuxer_host_->OnBufferedTimeRangesChanged(ranges);
    base::RunLoop().RunUntilIdle();

    // Asking for progress also clears it: the first call after new data says true, the second
    // false, and it stays false until more arrives.
    EXPECT_TRUE(pipeline_->DidLoadingProgress());
    EXPECT_FALSE(pipeline_->DidLoadingProgress());
    // Asserted rather than expected, because the next lines index range 0, which must exist.
    ASSERT_EQ(1u, pipeline_->GetBufferedTimeRanges().size());
    EXPECT_EQ(base::TimeDelta(), pipeline_->GetBufferedTimeRanges().start(0));
    EXPECT_EQ(duration, pipeline_->GetBufferedTimeRanges().end(0));
  }

  // Turns a braced list of mock streams into the vector type the demuxer returns. The order is
  // kept, and it matters: the metadata describes the first video stream.
  std::vector<DemuxerStream*> Streams(std::initializer_list<DemuxerStream*> streams) {
    return std::vector<DemuxerStream*>(streams);
  }

  // Declared first and so destroyed last: the callbacks bound with Unretained() and the client
  // pointer held by the pipeline refer to it without owning it.
  StrictMock<CallbackHelper> callbacks_;
  // Has to stay above pipeline_. Members are built in the order of declaration, and the pipeline's
  // constructor is given this loop's task runner.
  base::MessageLoop message_loop_;
  scoped_refptr<NiceMock<MockMediaLog>> media_log_;
  std::unique_ptr<PipelineImpl> pipeline_;

  std::unique_ptr<StrictMock<MockDemuxer>> demuxer_;
  // Saved when the demuxer is initialised and null before that. It remains usable after Stop(), as
  // BufferedTimeRangesCanChangeAfterStop shows, but not after the pipeline is destroyed.
  DemuxerHost* demuxer_host_;
  // Holds the next renderer to hand over; null between a start or resume and the following
  // DoSuspend().
  std::unique_ptr<StrictMock<MockRenderer>> scoped_renderer_;
  // Refers to the renderer without owning it, both before and after the pipeline takes it over. It
  // is valid only as long as that renderer lives.
  StrictMock<MockRenderer>* renderer_;
  std::unique_ptr<StrictMock<MockDemuxerStream>> audio_stream_;
  std::unique_ptr<StrictMock<MockDemuxerStream>> video_stream_;
  std::unique_ptr<FakeTextTrackStream> text_stream_;
  // Saved by the mock renderer's Initialize(), and null until then; SetCdmBeforeStart uses the
  // null to prove an order of calls.
  RendererClient* renderer_client_;
  VideoDecoderConfig video_decoder_config_;
  PipelineMetadata metadata_;
  // Where playback is expected to begin. Set it before StandardStart(), together with a matching
  // GetStartTime() expectation.
  base::TimeDelta start_time_;
};

TEST_F(PipelineImplTest, NotStarted) {
  EXPECT_FALSE(pipeline_->IsRunning());

  // A negative rate is dropped and the old value kept: after -1.0 the rate still reads 0.0, while
  // 1.0 is taken.
  EXPECT_EQ(0.0, pipeline_->GetPlaybackRate());
  pipeline_->SetPlaybackRate(-1.0);
  EXPECT_EQ(0.0, pipeline_->GetPlaybackRate());
  pipeline_->SetPlaybackRate(1.0);
  EXPECT_EQ(1.0, pipeline_->GetPlaybackRate());

  EXPECT_EQ(1.0f, pipeline_->GetVolume());
  // Each of these lies outside the range 0 to 1 or is not a number, and leaves the volume at 1.0.
  // NaN is listed because it compares false with everything, so a check that only looked for
  // values below 0 or above 1 would let it through. The 0.0 that follows shows that the lower
  // bound itself is accepted.
  for (float volume : {-1.0f, 1.5f, std::numeric_limits<float>::quiet_NaN(),
                       std::numeric_limits<float>::infinity()})
    pipeline_->SetVolume(volume);
  EXPECT_EQ(1.0f, pipeline_->GetVolume());
  pipeline_->SetVolume(0.0f);
  EXPECT_EQ(0.0f, pipeline_->GetVolume());

  EXPECT_EQ(base::TimeDelta(), pipeline_->GetMediaTime());
  EXPECT_EQ(0u, pipeline_->GetBufferedTimeRanges().size());
  EXPECT_EQ(base::TimeDelta(), pipeline_->GetMediaDuration());
}

TEST_F(PipelineImplTest, NeverInitializes) {
  // With no action given, the mock drops the completion callback, so the start stays pending for
  // the rest of the test and the fixture's destructor has to stop it.
  EXPECT_CALL(*demuxer_, Initialize(_, _, _));
  StartPipeline();
  base::RunLoop().RunUntilIdle();

  // The stop at tear-down reports nothing.
  Mock::VerifyAndClear(&callbacks_);
}

// Until the renderer is initialised it has no clock to ask.
TEST_F(PipelineImplTest, MediaTimeDuringStartIsZero) {
  EXPECT_CALL(*demuxer_, Initialize(_, _, _));
  // Overrides the constructor's permissive default, so that even one read of the renderer's clock
  // during the start fails the test.
  EXPECT_CALL(*renderer_, GetMediaTime()).Times(0);
  StartPipeline();
  base::RunLoop().RunUntilIdle();

  EXPECT_EQ(base::TimeDelta(), pipeline_->GetMediaTime());
  Mock::VerifyAndClear(&callbacks_);
}

// Nothing is expected of the demuxer, so the strict mock proves that stopping a pipeline that was
// never started does not reach it.
TEST_F(PipelineImplTest, StopWithoutStart) {
  pipeline_->Stop();
  base::RunLoop().RunUntilIdle();
}

// The demuxer lists no streams, so the start fails by itself while the loop runs, as in NoStreams,
// and the demuxer is stopped then. The explicit Stop() comes afterwards and must not stop it a
// second time.
TEST_F(PipelineImplTest, StartThenStopImmediately) {
  EXPECT_CALL(*demuxer_, Initialize(_, _, _)).WillOnce(PostCallback<1>(PIPELINE_OK));
  EXPECT_CALL(*demuxer_, Stop());
  EXPECT_CALL(callbacks_, OnMetadata(_));
  EXPECT_CALL(callbacks_, OnStart(_));
  StartPipeline();
  base::RunLoop().RunUntilIdle();

  pipeline_->Stop();
}

TEST_F(PipelineImplTest, DemuxerErrorDuringStop) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));
  base::RunLoop().RunUntilIdle();

  // The demuxer raises an error while it is being stopped. No OnError() is expected, so the client
  // must not hear of it.
  EXPECT_CALL(*demuxer_, Stop())
      .WillOnce(InvokeWithoutArgs(this, &PipelineImplTest::OnDemuxerError));
  pipeline_->Stop();
  base::RunLoop().RunUntilIdle();
}

// The constructor's empty stream list stands here. The client still gets the metadata, the start
// is answered with an error, and the pipeline stops the demuxer without being asked.
TEST_F(PipelineImplTest, NoStreams) {
  EXPECT_CALL(*demuxer_, Initialize(_, _, _)).WillOnce(PostCallback<1>(PIPELINE_OK));
  EXPECT_CALL(*demuxer_, Stop());
  EXPECT_CALL(callbacks_, OnMetadata(_));
  StartPipelineAndExpect(PIPELINE_ERROR_COULD_NOT_RENDER);
}

TEST_F(PipelineImplTest, AudioStream) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));
  EXPECT_TRUE(metadata_.has_audio);
  EXPECT_FALSE(metadata_.has_video);
}

TEST_F(PipelineImplTest, VideoStream) {
  CreateVideoStream();
  StandardStart(Streams({video_stream_.get()}));
  EXPECT_FALSE(metadata_.has_audio);
  EXPECT_TRUE(metadata_.has_video);
}

TEST_F(PipelineImplTest, AudioVideoStream) {
  CreateAudioStream();
  CreateVideoStream();
  StandardStart(Streams({audio_stream_.get(), video_stream_.get()}));
  EXPECT_TRUE(metadata_.has_audio);
  EXPECT_TRUE(metadata_.has_video);
}

TEST_F(PipelineImplTest, VideoTextStream) {
  CreateVideoStream();
  CreateTextStream();
  StandardStart(Streams({video_stream_.get()}));
  EXPECT_FALSE(metadata_.has_audio);
  EXPECT_TRUE(metadata_.has_video);

  // Text joins a pipeline that is already playing and is not part of the metadata, which was
  // reported during the start.
  AddTextStream();
}

TEST_F(PipelineImplTest, VideoAudioTextStream) {
  CreateVideoStream();
  CreateAudioStream();
  CreateTextStream();
  StandardStart(Streams({video_stream_.get(), audio_stream_.get()}));
  EXPECT_TRUE(metadata_.has_audio);
  EXPECT_TRUE(metadata_.has_video);

  AddTextStream();
}

// A rotated first video stream reports its displayed size; later video
// streams are not described.
TEST_F(PipelineImplTest, MetadataDescribesFirstVideoStream) {
  video_decoder_config_ = TestVideoConfig::Normal();
  CreateVideoStream();
  StrictMock<MockDemuxerStream> second_video(DemuxerStream::VIDEO);
  second_video.set_video_decoder_config(TestVideoConfig::Large());
  EXPECT_CALL(*demuxer_, GetTimelineOffset()).WillRepeatedly(Return(base::Time()));

  // The mock has no setting for rotation, so a local subclass overrides the getter.
  class RotatedStream : public StrictMock<MockDemuxerStream> {
   public:
    RotatedStream() : StrictMock<MockDemuxerStream>(DemuxerStream::VIDEO) {}
    VideoRotation video_rotation() override { return VIDEO_ROTATION_90; }
  } rotated;
  rotated.set_video_decoder_config(TestVideoConfig::Normal());

  StandardStart(Streams({&rotated, &second_video}));
  EXPECT_TRUE(metadata_.has_video);
  EXPECT_EQ(VIDEO_ROTATION_90, metadata_.video_rotation);
  // A quarter turn swaps width and height, so the displayed size is 240 by 320, while the decoder
  // config keeps the coded size of the unrotated stream.
  EXPECT_EQ(gfx::Size(240, 320), metadata_.natural_size);
  EXPECT_EQ(TestVideoConfig::Normal().coded_size(), metadata_.video_decoder_config.coded_size());
}

// A URL resource is taken to have both audio and video; without a valid
// URL there is nothing to render.
TEST_F(PipelineImplTest, UrlResourceWithoutValidUrlCannotRender) {
  // A real demuxer stands in for the mock here, so Start() is called directly instead of through
  // StartPipeline(). The strict renderer expects no Initialize(): the start has to fail before
  // reaching it.
  MediaUrlDemuxer url_demuxer(message_loop_.task_runner(), VURL("not a url"),
                              VURL("http://example.com/"));
  EXPECT_CALL(callbacks_, OnMetadata(_)).WillOnce(SaveArg<0>(&metadata_));
  EXPECT_CALL(callbacks_, OnStart(PIPELINE_ERROR_COULD_NOT_RENDER));
  pipeline_->Start(&url_demuxer, std::move(scoped_renderer_), &callbacks_,
                   base::Bind(&CallbackHelper::OnStart, base::Unretained(&callbacks_)));
  base::RunLoop().RunUntilIdle();

  EXPECT_TRUE(metadata_.has_audio);
  EXPECT_TRUE(metadata_.has_video);
  EXPECT_FALSE(pipeline_->IsRunning());
}

TEST_F(PipelineImplTest, Seek) {
  CreateAudioStream();
  CreateVideoStream();
  CreateTextStream();
  StandardStart(Streams({audio_stream_.get(), video_stream_.get()}),
                base::TimeDelta::FromSeconds(3000));

  // The target, 2000 s, lies after the start time of zero, so the demuxer and the renderer are
  // both expected to receive it unchanged.
  base::TimeDelta expected = base::TimeDelta::FromSeconds(2000);
  ExpectSeek(expected);
  DoSeek(expected);
}

// The seek after the error-induced stop reaches nothing, but its caller
// hears that it could not run.
TEST_F(PipelineImplTest, SeekAfterError) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}), base::TimeDelta::FromSeconds(3000));

  EXPECT_CALL(*demuxer_, Stop());
  EXPECT_CALL(callbacks_, OnError(_));
  OnDemuxerError();
  base::RunLoop().RunUntilIdle();

  pipeline_->Seek(base::TimeDelta::FromMilliseconds(100),
                  base::Bind(&CallbackHelper::OnSeek, base::Unretained(&callbacks_)));
  // Written after the Seek() call, and still in time: the refusal is delivered as a task, not
  // inline. An inline answer would already have hit the strict mock.
  EXPECT_CALL(callbacks_, OnSeek(PIPELINE_ERROR_INVALID_STATE));
  base::RunLoop().RunUntilIdle();
}

TEST_F(PipelineImplTest, SuspendResume) {
  CreateAudioStream();
  CreateVideoStream();
  CreateTextStream();
  StandardStart(Streams({audio_stream_.get(), video_stream_.get()}),
                base::TimeDelta::FromSeconds(3000));

  PipelineStatistics stats;
  stats.audio_memory_usage = 12345;
  stats.video_memory_usage = 67890;
  renderer_client_->OnStatisticsUpdate(stats);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(stats.audio_memory_usage, pipeline_->GetStatistics().audio_memory_usage);
  EXPECT_EQ(stats.video_memory_usage, pipeline_->GetStatistics().video_memory_usage);

  ExpectSuspend();
  DoSuspend();
  // Memory usage drops to zero with the suspend, because the renderer that reported it has been
  // destroyed.
  EXPECT_EQ(0, pipeline_->GetStatistics().audio_memory_usage);
  EXPECT_EQ(0, pipeline_->GetStatistics().video_memory_usage);

  base::TimeDelta expected = base::TimeDelta::FromSeconds(2000);
  ExpectResume(expected);
  DoResume(expected);
}

// An error raised while the suspend is in flight is the suspend's outcome,
// not a success.
TEST_F(PipelineImplTest, ErrorWhileSuspendingReachesSuspendCallback) {
  CreateAudioStream();
  CreateTextStream();
  StandardStart(Streams({audio_stream_.get()}));
  // A text read stays outstanding, so the text renderer's pause waits.
  AddTextStream();

  EXPECT_CALL(*demuxer_, AbortPendingReads());
  EXPECT_CALL(*renderer_, SetPlaybackRate(0));
  pipeline_->Suspend(base::Bind(&CallbackHelper::OnSuspend, base::Unretained(&callbacks_)));
  base::RunLoop().RunUntilIdle();
  // The suspend is still waiting for the text read, so the error arrives in the middle of it.
  // Running the loop here shows that the client hears nothing yet, neither an error nor the end of
  // the suspend.
  renderer_client_->OnError(PIPELINE_ERROR_DECODE);
  base::RunLoop().RunUntilIdle();

  EXPECT_CALL(callbacks_, OnSuspend(PIPELINE_ERROR_DECODE));
  // Ends the outstanding read, which lets the text renderer finish pausing; only then does the
  // suspend complete, carrying the decode error recorded earlier.
  text_stream_->AbortPendingRead();
  base::RunLoop().RunUntilIdle();
}

TEST_F(PipelineImplTest, SetVolume) {
  CreateAudioStream();
  SetDemuxerExpectations(Streams({audio_stream_.get()}));
  SetRendererExpectations();

  // The volume set after the start reaches the renderer too.
  EXPECT_CALL(*renderer_, SetVolume(0.5f));
  // Adds its own expectation of SetVolume(1.0f) beside the one for 0.5f. The arguments tell the
  // two calls apart, so both must arrive.
  StartPipelineAndExpect(PIPELINE_OK);
  pipeline_->SetVolume(0.5f);
  base::RunLoop().RunUntilIdle();
}

// A rate set before the start reaches the renderer once it plays.
TEST_F(PipelineImplTest, PlaybackRateSetBeforeStart) {
  CreateAudioStream();
  // Nothing is running yet, so the pipeline has to keep the value until the start has a renderer
  // to give it to.
  pipeline_->SetPlaybackRate(1.5);
  SetDemuxerExpectations(Streams({audio_stream_.get()}));
  SetRendererExpectations();
  EXPECT_CALL(callbacks_, OnStart(PIPELINE_OK));
  EXPECT_CALL(callbacks_, OnMetadata(_));
  EXPECT_CALL(*renderer_, SetPlaybackRate(1.5));
  EXPECT_CALL(*renderer_, SetVolume(1.0f));
  // No buffering change is attached to this call, which is why no OnBufferingStateChange() is
  // expected.
  EXPECT_CALL(*renderer_, StartPlayingFrom(start_time_));
  StartPipeline();
  base::RunLoop().RunUntilIdle();
}

// Rates the clocks cannot use are refused with a log entry, running or not.
TEST_F(PipelineImplTest, NonFinitePlaybackRateRefused) {
  const double kRates[] = {std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity()};
  // The general expectation has to come before the specific one. gmock tries the newest first:
  // entries about invalid rates count towards the two, and other entries fall through to this one.
  // In reverse order this one would swallow everything.
  EXPECT_CALL(*media_log_, DoAddEventLogString(_)).Times(AnyNumber());
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Invalid playback rate"))).Times(2);
  for (double rate : {kRates[0], kRates[1]})
    pipeline_->SetPlaybackRate(rate);
  EXPECT_EQ(0.0, pipeline_->GetPlaybackRate());
  // Closes the count for the stopped pipeline, so that the second half starts again from zero. It
  // also drops the general expectation, which is therefore written anew.
  Mock::VerifyAndClearExpectations(media_log_.get());
  EXPECT_CALL(*media_log_, DoAddEventLogString(_)).Times(AnyNumber());

  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));
  // An accepted rate of 1.0 gives the second half a value other than the initial 0.0 to keep.
  EXPECT_CALL(*renderer_, SetPlaybackRate(1.0));
  pipeline_->SetPlaybackRate(1.0);
  base::RunLoop().RunUntilIdle();

  // The renderer hears of none of them.
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Invalid playback rate"))).Times(2);
  // Three rates but two log entries: the first half shows that NaN and positive infinity log one
  // each, which leaves negative infinity refused without this message.
  for (double rate : kRates)
    pipeline_->SetPlaybackRate(rate);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(1.0, pipeline_->GetPlaybackRate());
}

TEST_F(PipelineImplTest, Properties) {
  CreateVideoStream();
  const base::TimeDelta kDuration = base::TimeDelta::FromSeconds(100);
  StandardStart(Streams({video_stream_.get()}), kDuration);

  EXPECT_EQ(kDuration.ToInternalValue(), pipeline_->GetMediaDuration().ToInternalValue());
  // Starting playback alone is not loading progress; only a report of buffered ranges is.
  EXPECT_FALSE(pipeline_->DidLoadingProgress());
}

TEST_F(PipelineImplTest, GetBufferedTimeRanges) {
  CreateVideoStream();
  const base::TimeDelta kDuration = base::TimeDelta::FromSeconds(100);
  StandardStart(Streams({video_stream_.get()}), kDuration);

  // An eighth of 100 s, so the buffered range runs from 0 to 12.5 s.
  RunBufferedTimeRangesTest(kDuration / 8);

  base::TimeDelta kSeekTime = kDuration / 2;
  ExpectSeek(kSeekTime);
  DoSeek(kSeekTime);

  // The seek to 50 s leaves the buffered range behind, but moving the position is not new data, so
  // no progress is reported.
  EXPECT_FALSE(pipeline_->DidLoadingProgress());
}

// Without streams the start fails and stops the demuxer, and Stop() follows. The host must
// nevertheless accept a range reported afterwards and show it to the owner.
TEST_F(PipelineImplTest, BufferedTimeRangesCanChangeAfterStop) {
  EXPECT_CALL(*demuxer_, Initialize(_, _, _))
      .WillOnce(DoAll(SaveArg<0>(&demuxer_host_), PostCallback<1>(PIPELINE_OK)));
  EXPECT_CALL(*demuxer_, Stop());
  EXPECT_CALL(callbacks_, OnMetadata(_));
  EXPECT_CALL(callbacks_, OnStart(_));
  StartPipeline();
  base::RunLoop().RunUntilIdle();

  pipeline_->Stop();
  RunBufferedTimeRangesTest(base::TimeDelta::FromSeconds(5));
}

TEST_F(PipelineImplTest, StatisticsAccumulate) {
  CreateVideoStream();
  StandardStart(Streams({video_stream_.get()}));

  PipelineStatistics stats;
  stats.audio_bytes_decoded = 1000;
  stats.video_bytes_decoded = 2000;
  stats.video_frames_decoded = 30;
  stats.video_frames_dropped = 2;
  stats.audio_memory_usage = 5000;
  stats.video_memory_usage = 6000;
  stats.video_average_keyframe_distance = base::TimeDelta::FromSeconds(10);
  // The same key-frame distance again is no news.
  EXPECT_CALL(callbacks_, OnVideoAverageKeyframeDistanceUpdate());
  renderer_client_->OnStatisticsUpdate(stats);
  renderer_client_->OnStatisticsUpdate(stats);
  base::RunLoop().RunUntilIdle();

  // The same update was sent twice. Counts add up, 1000 and 1000 bytes of audio making 2000, and
  // so do the memory figures, which act as changes: 5000 twice gives 10000. The key-frame distance
  // is replaced instead and stays at 10 s.
  PipelineStatistics totals = pipeline_->GetStatistics();
  EXPECT_EQ(2000u, totals.audio_bytes_decoded);
  EXPECT_EQ(4000u, totals.video_bytes_decoded);
  EXPECT_EQ(60u, totals.video_frames_decoded);
  EXPECT_EQ(4u, totals.video_frames_dropped);
  EXPECT_EQ(10000, totals.audio_memory_usage);
  EXPECT_EQ(12000, totals.video_memory_usage);
  EXPECT_EQ(base::TimeDelta::FromSeconds(10), totals.video_average_keyframe_distance);
}

TEST_F(PipelineImplTest, EndedCallback) {
  CreateAudioStream();
  CreateVideoStream();
  CreateTextStream();
  StandardStart(Streams({audio_stream_.get(), video_stream_.get()}));

  // From here the end of playback depends on two sources, the renderer and the text stream;
  // without this call the renderer's end alone would be reported.
  AddTextStream();

  // Playback ends only once the text stream has ended too.
  renderer_client_->OnEnded();
  base::RunLoop().RunUntilIdle();

  EXPECT_CALL(callbacks_, OnEnded());
  text_stream_->SendEosNotification();
  base::RunLoop().RunUntilIdle();
}

// A renderer that ends again, as one does when a track switched on after its
// end plays out: the client hears of the end once.
TEST_F(PipelineImplTest, SecondRendererEndIsIgnored) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  // An EXPECT_CALL without a count means exactly once, so a second report to the client would fail
  // the test.
  EXPECT_CALL(callbacks_, OnEnded());
  renderer_client_->OnEnded();
  renderer_client_->OnEnded();
  base::RunLoop().RunUntilIdle();
}

// A renderer that ends after the demuxer's error, before the stop that
// error brings: the client hears of the error only.
TEST_F(PipelineImplTest, EndAfterErrorIsNotReported) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  EXPECT_CALL(*demuxer_, Stop());
  EXPECT_CALL(callbacks_, OnError(PIPELINE_ERROR_READ));
  demuxer_host_->OnDemuxerError(PIPELINE_ERROR_READ);
  // Posted instead of called, so that the end takes its place behind the work the demuxer's error
  // has just queued. A direct call would come before that error had been dealt with.
  message_loop_.task_runner()->PostTask(
      FROM_HERE, base::Bind(&RendererClient::OnEnded, base::Unretained(renderer_client_)));
  base::RunLoop().RunUntilIdle();
}

TEST_F(PipelineImplTest, ErrorDuringSeek) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  double playback_rate = 1.0;
  EXPECT_CALL(*renderer_, SetPlaybackRate(playback_rate));
  pipeline_->SetPlaybackRate(playback_rate);
  base::RunLoop().RunUntilIdle();

  base::TimeDelta seek_time = base::TimeDelta::FromSeconds(5);

  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  EXPECT_CALL(*renderer_, Flush(_))
      .WillOnce(DoAll(SetBufferingState(&renderer_client_, BUFFERING_HAVE_NOTHING),
                      RunClosure<0>()));

  EXPECT_CALL(*demuxer_, AbortPendingReads());
  // The demuxer's seek fails inline. No StartPlayingFrom() is expected, so the strict renderer
  // checks that playback is not taken up again.
  EXPECT_CALL(*demuxer_, Seek(seek_time, _)).WillOnce(RunCallback<1>(PIPELINE_ERROR_READ));
  EXPECT_CALL(*demuxer_, Stop());

  pipeline_->Seek(seek_time, base::Bind(&CallbackHelper::OnSeek, base::Unretained(&callbacks_)));
  // The error is the seek's answer. OnError() is not expected as well, so the client must not be
  // told of the same failure twice.
  EXPECT_CALL(callbacks_, OnSeek(PIPELINE_ERROR_READ));
  base::RunLoop().RunUntilIdle();
}

TEST_F(PipelineImplTest, NoMessageDuringTearDownFromError) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  // Any OnError() would check that nothing more is pending.
  ON_CALL(callbacks_, OnError(_))
      .WillByDefault(Invoke([this](PipelineStatus status) {
        TestNoCallsAfterError(pipeline_.get(), &message_loop_, status);
      }));

  base::TimeDelta seek_time = base::TimeDelta::FromSeconds(5);

  EXPECT_CALL(*renderer_, Flush(_))
      .WillOnce(DoAll(SetBufferingState(&renderer_client_, BUFFERING_HAVE_NOTHING),
                      RunClosure<0>()));
  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));

  EXPECT_CALL(*demuxer_, AbortPendingReads());
  EXPECT_CALL(*demuxer_, Seek(seek_time, _)).WillOnce(RunCallback<1>(PIPELINE_ERROR_READ));
  EXPECT_CALL(*demuxer_, Stop());

  pipeline_->Seek(seek_time, base::Bind(&CallbackHelper::OnSeek, base::Unretained(&callbacks_)));
  EXPECT_CALL(callbacks_, OnSeek(PIPELINE_ERROR_READ));
  base::RunLoop().RunUntilIdle();
}

// The test's own Stop() is the only one: the fixture's destructor finds the pipeline not running
// and goes straight to destroying it.
TEST_F(PipelineImplTest, DestroyAfterStop) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  ExpectDemuxerStop();
  pipeline_->Stop();
  base::RunLoop().RunUntilIdle();
}

// The renderer runs dry outside a seek, and the client is told. The seek that follows flushes and
// reports an empty buffer once more; the client is expected to hear that too, so repeated states
// are passed on.
TEST_F(PipelineImplTest, Underflow) {
  CreateAudioStream();
  CreateVideoStream();
  StandardStart(Streams({audio_stream_.get(), video_stream_.get()}));

  EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  renderer_client_->OnBufferingStateChange(BUFFERING_HAVE_NOTHING);
  base::RunLoop().RunUntilIdle();

  base::TimeDelta expected = base::TimeDelta::FromSeconds(5);
  ExpectSeek(expected);
  DoSeek(expected);
}

TEST_F(PipelineImplTest, PositiveStartTime) {
  // Two places need the value: the member tells the helpers where playback should begin, and the
  // new GetStartTime() expectation tells the pipeline.
  start_time_ = base::TimeDelta::FromSeconds(1);
  EXPECT_CALL(*demuxer_, GetStartTime()).WillRepeatedly(Return(start_time_));
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  ExpectDemuxerStop();
  pipeline_->Stop();
  base::RunLoop().RunUntilIdle();
}

// A seek before the start time goes to the start time.
TEST_F(PipelineImplTest, SeekBeforeStartTimeSeeksToStartTime) {
  start_time_ = base::TimeDelta::FromSeconds(5);
  EXPECT_CALL(*demuxer_, GetStartTime()).WillRepeatedly(Return(start_time_));
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  ExpectSeek(start_time_);
  // Asks for 2 s where the media starts at 5 s; the expectations above want 5 s in both the
  // demuxer and the renderer.
  DoSeek(base::TimeDelta::FromSeconds(2));
}

TEST_F(PipelineImplTest, GetMediaTime) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  // The media time never goes backwards.
  EXPECT_CALL(*renderer_, GetMediaTime()).WillRepeatedly(Return(base::TimeDelta::FromSeconds(2)));
  EXPECT_EQ(base::TimeDelta::FromSeconds(2), pipeline_->GetMediaTime());
  // The renderer's clock now goes back from 2 s to 1 s. The pipeline remembers the last time it
  // gave out and answers 2 s again.
  EXPECT_CALL(*renderer_, GetMediaTime()).WillRepeatedly(Return(base::TimeDelta::FromSeconds(1)));
  EXPECT_EQ(base::TimeDelta::FromSeconds(2), pipeline_->GetMediaTime());
}

// The media time is the renderer's even past the duration, also when read
// at the end notification: clamping to the duration is the caller's, with
// the duration the pipeline reports beside it.
TEST_F(PipelineImplTest, GetMediaTimeIsNotClampedToTheDuration) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  const base::TimeDelta kDuration = base::TimeDelta::FromSeconds(2);
  const base::TimeDelta kRendererTime = base::TimeDelta::FromSeconds(30);
  EXPECT_CALL(callbacks_, OnDurationChange());
  // Shortens the duration from the 10 s set at the start to 2 s, far below the 30 s the renderer
  // is about to report.
  demuxer_host_->SetDuration(kDuration);
  base::RunLoop().RunUntilIdle();

  EXPECT_CALL(*renderer_, GetMediaTime()).WillRepeatedly(Return(kRendererTime));
  base::TimeDelta time_at_end;
  base::TimeDelta duration_at_end;
  // Reads both values inside the notification, as a client would. The lambda writes to locals by
  // reference, which holds because the loop runs before the test returns.
  EXPECT_CALL(callbacks_, OnEnded()).WillOnce(Invoke([&]() {
    time_at_end = pipeline_->GetMediaTime();
    duration_at_end = pipeline_->GetMediaDuration();
  }));
  renderer_client_->OnEnded();
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(kRendererTime, time_at_end);
  EXPECT_EQ(kDuration, duration_at_end);
}

TEST_F(PipelineImplTest, GetMediaTimeAfterSeek) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  const base::TimeDelta kSeekTime = base::TimeDelta::FromSeconds(1);
  EXPECT_CALL(*renderer_, GetMediaTime()).WillRepeatedly(Return(base::TimeDelta::FromSeconds(2)));
  // Makes the pipeline remember 2 s, so that the seek to 1 s also shows that a seek may move the
  // media time back.
  EXPECT_EQ(base::TimeDelta::FromSeconds(2), pipeline_->GetMediaTime());

  // While the seek is pending the media time is its target.
  ExpectSeek(kSeekTime);
  pipeline_->Seek(kSeekTime, base::Bind(&CallbackHelper::OnSeek, base::Unretained(&callbacks_)));
  EXPECT_EQ(kSeekTime, pipeline_->GetMediaTime());
  // The mock itself still says 2 s, which proves that the 1 s came from the pending seek and not
  // from the renderer. Once the seek is done, the renderer's 2 s counts again.
  EXPECT_EQ(base::TimeDelta::FromSeconds(2), renderer_->GetMediaTime());

  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(base::TimeDelta::FromSeconds(2), pipeline_->GetMediaTime());
}

// A CDM set before the start answers at once and reaches the renderer
// before its initialisation.
TEST_F(PipelineImplTest, SetCdmBeforeStart) {
  StrictMock<MockCdmContext> cdm_context;
  bool attached = false;
  // The lambda captures nothing, as base::Bind() requires, so the flag's address is passed in as a
  // bound argument.
  pipeline_->SetCdm(&cdm_context, base::Bind([](bool* a, bool success) { *a = success; },
                                             &attached));
  base::RunLoop().RunUntilIdle();
  EXPECT_TRUE(attached);

  CreateAudioStream();
  // The renderer's Initialize() has not yet saved its client.
  EXPECT_CALL(*renderer_, SetCdm(&cdm_context, _))
      .WillOnce(InvokeWithoutArgs([this] { EXPECT_FALSE(renderer_client_); }));
  StandardStart(Streams({audio_stream_.get()}));
}

// Track changes pass the current time to the demuxer: the renderer's while
// playing, the start time while suspended, and nothing before the start.
TEST_F(PipelineImplTest, EnabledAudioTracksChanged) {
  const std::vector<MediaTrack::Id> ids = {"1"};
  // No call is expected on the strict demuxer, so a change made before the start must not reach
  // it.
  pipeline_->OnEnabledAudioTracksChanged(ids);
  base::RunLoop().RunUntilIdle();

  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));

  EXPECT_CALL(*renderer_, GetMediaTime()).WillRepeatedly(Return(base::TimeDelta::FromSeconds(3)));
  EXPECT_CALL(*demuxer_, OnEnabledAudioTracksChanged(ids, base::TimeDelta::FromSeconds(3)));
  pipeline_->OnEnabledAudioTracksChanged(ids);
  base::RunLoop().RunUntilIdle();

  ExpectSuspend();
  DoSuspend();
  EXPECT_CALL(*demuxer_, OnSelectedVideoTrackChanged(_, start_time_));
  pipeline_->OnSelectedVideoTrackChanged(MediaTrack::Id("2"));
  base::RunLoop().RunUntilIdle();
}

// With the media side on its own thread, Stop() returns only once the
// demuxer has stopped there.
TEST(PipelineImplThreadTest, StopWaitsForMediaThread) {
  base::MessageLoop message_loop;
  base::Thread media_thread("PipelineImplThreadTest");
  ASSERT_TRUE(media_thread.Start());

  StrictMock<MockDemuxer> demuxer;
  StrictMock<MockPipelineClient> client;
  // Initialize() drops its callback, so the start is still open when Stop() comes, and the start
  // callback reports a failure if it is ever run.
  EXPECT_CALL(demuxer, Initialize(_, _, _));
  EXPECT_CALL(demuxer, Stop());

  std::unique_ptr<PipelineImpl> pipeline(
      new PipelineImpl(media_thread.task_runner(), new MediaLog()));
  pipeline->Start(&demuxer, std::unique_ptr<Renderer>(new StrictMock<MockRenderer>()), &client,
                  base::Bind([](PipelineStatus) { ADD_FAILURE() << "start never completes"; }));
  pipeline->Stop();
  // Verified straight after Stop() returns, without running a loop or waiting. The demuxer's
  // Stop() must therefore have run on the media thread before Stop() came back.
  Mock::VerifyAndClearExpectations(&demuxer);
  EXPECT_FALSE(pipeline->IsRunning());

  // The pipeline goes before the thread: its wrapper is deleted by a task on the media thread,
  // which has to be still running to take it. Joining the thread next makes sure nothing there
  // outlives the mocks.
  pipeline.reset();
  media_thread.Stop();
}

// Where the teardown strikes, and how.
enum TeardownState {
  // The values index kStates in TeardownCaseName(), so a new state has to be added in the same
  // place in both.
  kInitDemuxer,
  kInitRenderer,
  kFlushing,
  kSeeking,
  kPlaying,
  kSuspending,
  kSuspended,
  kResuming,
};

enum StopOrError {
  // The values index kWays in TeardownCaseName() and have to keep the same order.
  kStop,
  kError,
  kErrorAndStop,
};

struct TeardownCase {
  TeardownState state;
  StopOrError stop_or_error;
};

// Printed as its values rather than gtest's byte dump, which every process
// of the suite pays at start-up.
void PrintTo(const TeardownCase& c, std::ostream* os) {
  *os << "state " << static_cast<int>(c.state) << " " << static_cast<int>(c.stop_or_error);
}

// Runs one TeardownCase: brings the pipeline to a state, then stops it or makes it fail there. For
// initialisation, flush, seek and resume the blow is built into a mock action and lands in the
// middle of the call; for the other states DoStopOrError() delivers it from outside.
class PipelineTeardownTest : public PipelineImplTest,
                             public ::testing::WithParamInterface<TeardownCase> {
 protected:
  // The expectations go in before the start, because for the two initialisation states the
  // teardown happens during the start itself and nothing is left to do after it.
  void RunTest(TeardownState state, StopOrError stop_or_error) {
    SetInitializeExpectations(state, stop_or_error);
    StartPipeline();
    base::RunLoop().RunUntilIdle();

    switch (state) {
      case kInitDemuxer:
      case kInitRenderer:
        break;
      case kFlushing:
      case kSeeking:
        DoSeek(state, stop_or_error);
        break;
      case kPlaying:
        DoStopOrError(stop_or_error, true);
        break;
      // In both cases DoSuspend() runs the loop, so the suspend has completed before the stop or
      // error arrives. The false says that the client is not to hear of an error then.
      case kSuspending:
      case kSuspended:
        SetSuspendExpectations(state, stop_or_error);
        DoSuspend();
        DoStopOrError(stop_or_error, false);
        break;
      case kResuming:
        SetSuspendExpectations(state, stop_or_error);
        // The resume ends in a stop either way, by the action inside the demuxer's Seek() or
        // through the error it returns, so this one expectation covers both and DoStopOrError() is
        // not needed.
        EXPECT_CALL(*demuxer_, Stop());
        DoSuspend();
        DoResume(base::TimeDelta());
        break;
    }
  }

 private:
  void SetInitializeExpectations(TeardownState state, StopOrError stop_or_error) {
    if (state == kInitDemuxer) {
      // Stop() runs inside Initialize(), and success is still posted afterwards. No OnStart() is
      // expected, so that late success has to be ignored.
      if (stop_or_error == kStop) {
        EXPECT_CALL(*demuxer_, Initialize(_, _, _))
            .WillOnce(DoAll(Stop(pipeline_.get()), PostCallback<1>(PIPELINE_OK)));
      } else {
        EXPECT_CALL(*demuxer_, Initialize(_, _, _))
            .WillOnce(PostCallback<1>(DEMUXER_ERROR_COULD_NOT_OPEN));
        // The pipeline stops itself.
        EXPECT_CALL(callbacks_, OnStart(DEMUXER_ERROR_COULD_NOT_OPEN));
      }
      EXPECT_CALL(*demuxer_, Stop());
      return;
    }

    CreateAudioStream();
    CreateVideoStream();
    SetDemuxerExpectations(Streams({audio_stream_.get(), video_stream_.get()}),
                           base::TimeDelta::FromSeconds(3000));

    if (state == kInitRenderer) {
      if (stop_or_error == kStop) {
        EXPECT_CALL(*renderer_, Initialize(_, _, _))
            .WillOnce(DoAll(Stop(pipeline_.get()), PostCallback<2>(PIPELINE_OK)));
      } else {
        EXPECT_CALL(*renderer_, Initialize(_, _, _))
            .WillOnce(PostCallback<2>(PIPELINE_ERROR_INITIALIZATION_FAILED));
        EXPECT_CALL(callbacks_, OnStart(PIPELINE_ERROR_INITIALIZATION_FAILED));
      }
      // Expected even when the renderer's Initialize() stops the pipeline. As no report follows a
      // stop, the metadata must have reached the client before the renderer was initialised.
      EXPECT_CALL(callbacks_, OnMetadata(_));
      EXPECT_CALL(*demuxer_, Stop());
      return;
    }

    // The remaining states set out from a playing pipeline, so for them the start succeeds
    // whatever comes later.
    EXPECT_CALL(*renderer_, Initialize(_, _, _))
        .WillOnce(DoAll(SaveArg<1>(&renderer_client_), PostCallback<2>(PIPELINE_OK)));
    EXPECT_CALL(callbacks_, OnStart(PIPELINE_OK));
    EXPECT_CALL(callbacks_, OnMetadata(_));
    EXPECT_CALL(*renderer_, SetPlaybackRate(0.0));
    EXPECT_CALL(*renderer_, SetVolume(1.0f));
    EXPECT_CALL(*renderer_, StartPlayingFrom(base::TimeDelta()))
        .WillOnce(SetBufferingState(&renderer_client_, BUFFERING_HAVE_ENOUGH));
    EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  }

  // Hides the fixture's DoSeek() of the same name inside this class. The demuxer is stopped once
  // in each variant, by the explicit stop or by the error.
  void DoSeek(TeardownState state, StopOrError stop_or_error) {
    SetSeekExpectations(state, stop_or_error);
    EXPECT_CALL(*demuxer_, AbortPendingReads());
    EXPECT_CALL(*demuxer_, Stop());
    pipeline_->Seek(base::TimeDelta::FromSeconds(10),
                    base::Bind(&CallbackHelper::OnSeek, base::Unretained(&callbacks_)));
    base::RunLoop().RunUntilIdle();
  }

  void SetSeekExpectations(TeardownState state, StopOrError stop_or_error) {
    // The blow falls inside Flush(), whose completion still runs afterwards. No demuxer Seek() is
    // expected, so neither a stop nor an error may let the seek go on to its next step.
    if (state == kFlushing) {
      if (stop_or_error == kStop) {
        // The buffering change raised before the stop never arrives.
        EXPECT_CALL(*renderer_, Flush(_))
            .WillOnce(DoAll(SetBufferingState(&renderer_client_, BUFFERING_HAVE_NOTHING),
                            Stop(pipeline_.get()), RunClosure<0>()));
      } else {
        EXPECT_CALL(*renderer_, Flush(_))
            .WillOnce(DoAll(SetBufferingState(&renderer_client_, BUFFERING_HAVE_NOTHING),
                            SetError(&renderer_client_, PIPELINE_ERROR_READ), RunClosure<0>()));
        EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
        EXPECT_CALL(callbacks_, OnSeek(PIPELINE_ERROR_READ));
      }
      return;
    }

    ASSERT_EQ(kSeeking, state) << "State not supported: " << state;
    EXPECT_CALL(*renderer_, Flush(_))
        .WillOnce(DoAll(SetBufferingState(&renderer_client_, BUFFERING_HAVE_NOTHING),
                        RunClosure<0>()));
    EXPECT_CALL(callbacks_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
    // The stop comes before the demuxer reports a successful seek. OnSeek() is not expected, so
    // that success must be dropped.
    if (stop_or_error == kStop) {
      EXPECT_CALL(*demuxer_, Seek(_, _))
          .WillOnce(DoAll(Stop(pipeline_.get()), RunCallback<1>(PIPELINE_OK)));
    } else {
      EXPECT_CALL(*demuxer_, Seek(_, _)).WillOnce(RunCallback<1>(PIPELINE_ERROR_READ));
      EXPECT_CALL(callbacks_, OnSeek(PIPELINE_ERROR_READ));
    }
  }

  void SetSuspendExpectations(TeardownState state, StopOrError stop_or_error) {
    EXPECT_CALL(*renderer_, SetPlaybackRate(0));
    EXPECT_CALL(*demuxer_, AbortPendingReads());
    // The suspend itself succeeds in each variant; the stop or error comes later.
    EXPECT_CALL(callbacks_, OnSuspend(PIPELINE_OK));
    if (state != kResuming)
      return;

    // The fresh renderer expects nothing: the resume never reaches it.
    if (stop_or_error == kStop) {
      EXPECT_CALL(*demuxer_, Seek(_, _))
          .WillOnce(DoAll(Stop(pipeline_.get()), RunCallback<1>(PIPELINE_OK)));
    } else {
      EXPECT_CALL(*demuxer_, Seek(_, _)).WillOnce(RunCallback<1>(PIPELINE_ERROR_READ));
      EXPECT_CALL(callbacks_, OnResume(PIPELINE_ERROR_READ));
    }
  }

  // Delivers the teardown from outside. When expect_errors is false the pipeline is suspended, and
  // an error from the former renderer must change nothing: no report and no stop, so the fixture's
  // destructor stops the pipeline.
  void DoStopOrError(StopOrError stop_or_error, bool expect_errors) {
    switch (stop_or_error) {
      case kStop:
        EXPECT_CALL(*demuxer_, Stop());
        pipeline_->Stop();
        break;
      case kError:
        if (expect_errors) {
          EXPECT_CALL(*demuxer_, Stop());
          EXPECT_CALL(callbacks_, OnError(PIPELINE_ERROR_READ));
        }
        renderer_client_->OnError(PIPELINE_ERROR_READ);
        break;
      case kErrorAndStop:
        // One Stop() for both events. While playing, the error stops the demuxer and the later
        // call adds nothing; while suspended, the error is ignored and the explicit call does it.
        EXPECT_CALL(*demuxer_, Stop());
        if (expect_errors)
          EXPECT_CALL(callbacks_, OnError(PIPELINE_ERROR_READ));
        renderer_client_->OnError(PIPELINE_ERROR_READ);
        // Lets the error arrive before the stop. Without this run, Stop() would come first and the
        // report would not be delivered.
        base::RunLoop().RunUntilIdle();
        pipeline_->Stop();
        break;
    }
    base::RunLoop().RunUntilIdle();
  }
};

TEST_P(PipelineTeardownTest, Teardown) {
  RunTest(GetParam().state, GetParam().stop_or_error);
}

// Error followed by stop is listed for playing and suspended only, where DoStopOrError() treats it
// separately. The helpers for initialisation, flush, seek and resume take anything but kStop as
// the plain error, so the combination would repeat a case there.
const TeardownCase kTeardownCases[] = {
    {kInitDemuxer, kStop},  {kInitRenderer, kStop},    {kFlushing, kStop},
    {kSeeking, kStop},      {kPlaying, kStop},         {kSuspending, kStop},
    {kSuspended, kStop},    {kResuming, kStop},        {kInitDemuxer, kError},
    {kInitRenderer, kError}, {kFlushing, kError},      {kSeeking, kError},
    {kPlaying, kError},     {kSuspending, kError},     {kSuspended, kError},
    {kResuming, kError},    {kPlaying, kErrorAndStop}, {kSuspended, kErrorAndStop},
};

// Builds the test name from the two enum values: {kPlaying, kErrorAndStop} picks entry 2 of kWays
// and entry 4 of kStates and gives "ErrorAndStop_Playing".
std::string TeardownCaseName(const ::testing::TestParamInfo<TeardownCase>& info) {
  static const char* const kStates[] = {"InitDemuxer", "InitRenderer", "Flushing", "Seeking",
                                        "Playing",     "Suspending",   "Suspended", "Resuming"};
  static const char* const kWays[] = {"Stop", "Error", "ErrorAndStop"};
  return std::string(kWays[info.param.stop_or_error]) + "_" + kStates[info.param.state];
}

INSTANTIATE_TEST_SUITE_P(, PipelineTeardownTest, ::testing::ValuesIn(kTeardownCases),
                         TeardownCaseName);

// Client calls the pipeline's state does not allow are refused: the caller
// hears PIPELINE_ERROR_INVALID_STATE, the media log says why, and what was
// under way completes as if the call had not been made.
enum class Before { kNotStarted, kStarting, kFailedStart, kPlaying, kSeeking,
                   kSuspending, kSuspended, kStopped };
// kStartWithoutRenderer differs from the others: it is refused for a missing argument, not for its
// timing.
enum class Call { kStart, kStartWithoutRenderer, kSeek, kSuspend, kResume };

struct RefusalCase {
  // Becomes part of the test's name, so it must be unique in the table and hold only characters
  // gtest allows there.
  const char* name;
  Before before;
  Call call;
  // Matched as a part of the log entry, so the entry may carry more text around it.
  const char* log;
};

// Parameters print as their meaning, not as gtest's byte dump, which costs
// every process of the suite at start-up.
void PrintTo(const RefusalCase& c, std::ostream* os) {
  *os << c.name;
}

// Every refusal gives the same status, so the log text is what tells the reasons apart. Where
// several could apply, the table fixes which one is named: a resume after a stop says "not
// running", and one during a suspend says that the suspend is pending, not merely "not suspended".
const RefusalCase kRefusalCases[] = {
    {"StartTwice", Before::kPlaying, Call::kStart, "Start refused: already started"},
    {"StartWhileStarting", Before::kStarting, Call::kStart, "Start refused: already started"},
    {"RestartAfterStop", Before::kStopped, Call::kStart,
     "Start refused: a stopped pipeline is not restarted"},
    {"RestartAfterFailedStart", Before::kFailedStart, Call::kStart,
     "Start refused: a stopped pipeline is not restarted"},
    {"StartWithoutRenderer", Before::kNotStarted, Call::kStartWithoutRenderer,
     "Start refused: a demuxer, a renderer and a client are needed"},
    {"SeekWhileStarting", Before::kStarting, Call::kSeek,
     "Seek refused: a start, seek or resume is pending"},
    {"SeekDuringSeek", Before::kSeeking, Call::kSeek,
     "Seek refused: a start, seek or resume is pending"},
    {"SeekWhileSuspending", Before::kSuspending, Call::kSeek, "Seek refused: a suspend is pending"},
    {"SeekWhileSuspended", Before::kSuspended, Call::kSeek, "Seek refused: suspended"},
    {"SuspendBeforeStart", Before::kNotStarted, Call::kSuspend, "Suspend refused: not running"},
    {"SuspendWhileStarting", Before::kStarting, Call::kSuspend,
     "Suspend refused: a start, seek or resume is pending"},
    {"SuspendDuringSeek", Before::kSeeking, Call::kSuspend,
     "Suspend refused: a start, seek or resume is pending"},
    {"SuspendTwice", Before::kSuspending, Call::kSuspend, "Suspend refused: a suspend is pending"},
    {"SuspendWhileSuspended", Before::kSuspended, Call::kSuspend,
     "Suspend refused: already suspended"},
    {"SuspendAfterFailedStart", Before::kFailedStart, Call::kSuspend,
     "Suspend refused: not running"},
    {"ResumeWithoutSuspend", Before::kPlaying, Call::kResume, "Resume refused: not suspended"},
    {"ResumeWhileSuspending", Before::kSuspending, Call::kResume,
     "Resume refused: a suspend is pending"},
    {"ResumeAfterStop", Before::kStopped, Call::kResume, "Resume refused: not running"},
    {"ResumeAfterFailedStart", Before::kFailedStart, Call::kResume,
     "Resume refused: not running"},
};

// Brings the pipeline to a state, makes one call that state forbids and lets the loop finish. The
// expectations written for the earlier request stay in force, so they also check that the refused
// call did not disturb it.
class PipelineRefusalTest : public PipelineImplTest,
                            public ::testing::WithParamInterface<RefusalCase> {
 public:
  // Brings the pipeline to |before|; what is still pending completes in the
  // loop run after the refused call.
  void Prepare(Before before) {
    // Different from the 1 s that MakeCall() asks for, so a refused seek that got through would
    // show up as a wrong target.
    const base::TimeDelta kSeekTime = base::TimeDelta::FromSeconds(5);
    switch (before) {
      case Before::kNotStarted:
        return;
      case Before::kStarting:
        SetDemuxerExpectations(Streams({audio_stream_.get()}));
        SetRendererExpectations();
        EXPECT_CALL(callbacks_, OnStart(PIPELINE_OK));
        EXPECT_CALL(callbacks_, OnMetadata(_));
        EXPECT_CALL(*renderer_, SetPlaybackRate(0.0));
        EXPECT_CALL(*renderer_, SetVolume(1.0f));
        // Without a buffering action, so no buffering report is expected; the start only has to
        // complete.
        EXPECT_CALL(*renderer_, StartPlayingFrom(start_time_));
        StartPipeline();
        return;
      case Before::kFailedStart:
        EXPECT_CALL(*demuxer_, Initialize(_, _, _)).WillOnce(PostCallback<1>(PIPELINE_OK));
        EXPECT_CALL(*demuxer_, Stop());
        EXPECT_CALL(callbacks_, OnMetadata(_));
        // Having no streams makes the start fail and the pipeline stop itself, which is why a
        // later Start() is refused as a restart.
        StartPipelineAndExpect(PIPELINE_ERROR_COULD_NOT_RENDER);
        return;
      case Before::kStopped:
        StandardStart(Streams({audio_stream_.get()}));
        ExpectDemuxerStop();
        pipeline_->Stop();
        base::RunLoop().RunUntilIdle();
        return;
      case Before::kPlaying:
      case Before::kSeeking:
      case Before::kSuspending:
      case Before::kSuspended:
        StandardStart(Streams({audio_stream_.get()}));
        break;
    }
    if (before == Before::kSeeking) {
      // Seek() and Suspend() are called here without running the loop, so they are still pending
      // when the refused call comes. DoSuspend() below does run it and leaves a finished suspend.
      ExpectSeek(kSeekTime);
      pipeline_->Seek(kSeekTime,
                      base::Bind(&CallbackHelper::OnSeek, base::Unretained(&callbacks_)));
    } else if (before == Before::kSuspending) {
      ExpectSuspend();
      pipeline_->Suspend(base::Bind(&CallbackHelper::OnSuspend, base::Unretained(&callbacks_)));
    } else if (before == Before::kSuspended) {
      ExpectSuspend();
      DoSuspend();
    }
  }

  void MakeCall(Call call) {
    const PipelineStatusCB refused =
        base::Bind(&CallbackHelper::OnRefused, base::Unretained(&callbacks_));
    // A strict mock without expectations: if a refused Start() or Resume() used the renderer it
    // was given, the test would fail.
    std::unique_ptr<Renderer> renderer(new StrictMock<MockRenderer>());
    switch (call) {
      case Call::kStart:
        pipeline_->Start(demuxer_.get(), std::move(renderer), &callbacks_, refused);
        break;
      case Call::kStartWithoutRenderer:
        pipeline_->Start(demuxer_.get(), nullptr, &callbacks_, refused);
        break;
      case Call::kSeek:
        pipeline_->Seek(base::TimeDelta::FromSeconds(1), refused);
        break;
      case Call::kSuspend:
        pipeline_->Suspend(refused);
        break;
      case Call::kResume:
        pipeline_->Resume(std::move(renderer), base::TimeDelta::FromSeconds(1), refused);
        break;
    }
  }
};

TEST_P(PipelineRefusalTest, CallOutOfOrder) {
  const RefusalCase& c = GetParam();
  // Has to come before Prepare(), which puts this stream into the demuxer's list.
  CreateAudioStream();
  Prepare(c.before);
  const bool was_running = pipeline_->IsRunning();

  // General expectation first, specific one second, so that the entry being looked for is counted
  // by the second and unrelated entries are let through by this one.
  EXPECT_CALL(*media_log_, DoAddEventLogString(_)).Times(AnyNumber());
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr(c.log)));
  EXPECT_CALL(callbacks_, OnRefused(PIPELINE_ERROR_INVALID_STATE));
  MakeCall(c.call);
  // Delivers the refusal and also finishes whatever Prepare() left pending. A pipeline that was
  // running, even one still starting, has to be running afterwards, and a stopped one has to stay
  // stopped.
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(was_running, pipeline_->IsRunning());
}

INSTANTIATE_TEST_SUITE_P(,
                         PipelineRefusalTest,
                         ::testing::ValuesIn(kRefusalCases),
                         [](const ::testing::TestParamInfo<RefusalCase>& info) {
                           return std::string(info.param.name);
                         });

// An owner that destroys a running pipeline has it stopped first.
TEST_F(PipelineImplTest, DestroyWhileRunningStops) {
  CreateAudioStream();
  StandardStart(Streams({audio_stream_.get()}));
  EXPECT_CALL(*media_log_, DoAddEventLogString(_)).Times(AnyNumber());
  EXPECT_CALL(*media_log_, DoAddEventLogString(HasSubstr("Pipeline destroyed while running")));
  // The demuxer must be stopped by the destruction itself, since the test makes no Stop() call.
  ExpectDemuxerStop();
  pipeline_.reset();
  base::RunLoop().RunUntilIdle();
  // The fixture's destructor asks pipeline_ whether it is running, so the pointer must not be left
  // null. The new pipeline has not been started, and nothing is stopped again.
  pipeline_.reset(new PipelineImpl(message_loop_.task_runner(), media_log_.get()));
}

}  // namespace media
