/*
 * Scripts the decoder and the clock around a VideoRendererImpl and checks what reaches the sink
 * and the client. In the fixture a test queues decode results, the mock decoder hands them out one
 * per Decode() call, the renderer passes the frames on to a NullVideoSink, and painted frames and
 * client reports both end in one strict mock. One message loop runs it all, so posted work waits
 * until a helper spins the loop, and expectations must be set before that. Media time is moved by
 * hand over a tick clock that stands still. The last test uses a fake decoder and real clocks
 * instead.
 */
#include "media/renderers/video_renderer_impl.h"

#include <stdint.h>

#include <memory>
#include <string>
#include <utility>
#include <deque>
#include <vector>

#include "base/bind.h"
#include "base/callback_helpers.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/strings/string_number_conversions.h"
#include "base/strings/string_split.h"
#include "base/strings/stringprintf.h"
#include "base/synchronization/lock.h"
#include "base/test/simple_test_tick_clock.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/data_buffer.h"
#include "media/base/fake_demuxer_stream.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/media_log.h"
#include "media/base/mock_filters.h"
#include "media/base/null_video_sink.h"
#include "media/base/test_helpers.h"
#include "media/base/video_frame.h"
#include "media/base/wall_clock_time_source.h"
#include "media/filters/fake_video_decoder.h"
#include "media/renderers/mock_gpu_memory_buffer_video_frame_pool.h"

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::DoAll;
using ::testing::Invoke;
using ::testing::Mock;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

// Compares whole milliseconds, the unit in which QueueFrames() takes its timestamps. The listener
// text puts the actual timestamp into the failure message.
MATCHER_P(HasTimestampMatcher, ms, "") {
  *result_listener << "has timestamp " << arg->timestamp().InMilliseconds();
  return arg->timestamp().InMilliseconds() == ms;
}

// Tests that initialize the renderer end with Destroy(). Without it the renderer, declared first
// and so destroyed last, would outlive the sink, the stream and the message loop it works with.
class VideoRendererImplTest : public testing::Test {
 public:
  // The renderer, the sink and the time source share one tick clock, so their notions of now can't
  // drift apart. The renderer owns that clock and, through |decoders|, the mock decoder; the raw
  // pointers kept here serve only to steer them.
  VideoRendererImplTest()
      : tick_clock_(new base::SimpleTestTickClock()),
        decoder_(new NiceMock<MockVideoDecoder>()),
        demuxer_stream_(DemuxerStream::VIDEO) {
    ScopedVector<VideoDecoder> decoders;
    decoders.push_back(decoder_);

    // Asks for a frame about every 16.7 ms. Unretained is fine for |mock_cb_| because it is
    // declared before the sink and therefore destroyed after it.
    null_video_sink_.reset(new NullVideoSink(
        false, base::TimeDelta::FromSecondsD(1.0 / 60),
        base::Bind(&MockCB::FrameReceived, base::Unretained(&mock_cb_)),
        message_loop_.task_runner()));

    // Media and worker tasks go to the same loop, which keeps the whole test on one thread. Late
    // frames may be dropped here, and there are no GPU factories.
    renderer_.reset(new VideoRendererImpl(message_loop_.task_runner(), message_loop_.task_runner(),
                                          null_video_sink_.get(), std::move(decoders), true,
                                          nullptr, new MediaLog()));
    renderer_->SetTickClockForTesting(std::unique_ptr<base::TickClock>(tick_clock_));
    null_video_sink_->set_tick_clock(tick_clock_);
    time_source_.set_tick_clock_for_testing(tick_clock_);

    // Wall-clock time starts away from zero.
    AdvanceWallclockTimeInMs(12345);

    demuxer_stream_.set_video_decoder_config(TestVideoConfig::Normal());

    // Every read is answered at once with an empty buffer.
    EXPECT_CALL(demuxer_stream_, Read(_))
        .WillRepeatedly(RunCallback<0>(DemuxerStream::kOk, scoped_refptr<DecoderBuffer>(
                                                               new DecoderBuffer(0))));
  }

  ~VideoRendererImplTest() override {}

  void Initialize() { InitializeWithLowDelay(false); }

  // The handlers are installed here and not in the constructor, so tests that call
  // InitializeRenderer() or CallInitialize() directly get a decoder that answers neither Decode()
  // nor Reset().
  void InitializeWithLowDelay(bool low_delay) {
    ON_CALL(*decoder_, Decode(_, _))
        .WillByDefault(Invoke(this, &VideoRendererImplTest::DecodeRequested));
    ON_CALL(*decoder_, Reset(_))
        .WillByDefault(Invoke(this, &VideoRendererImplTest::FlushRequested));
    InitializeRenderer(low_delay, true);
  }

  // |expect_success| decides both what the decoder answers and which status is awaited. The mock
  // is the sole decoder, so its refusal leaves nothing to fall back on and ends in
  // DECODER_ERROR_NOT_SUPPORTED.
  void InitializeRenderer(bool low_delay, bool expect_success) {
    SCOPED_TRACE(base::StringPrintf("InitializeRenderer(%d)", expect_success));
    WaitableMessageLoopEvent event;
    CallInitialize(event.GetPipelineStatusCB(), low_delay, expect_success);
    event.RunAndWaitForStatus(expect_success ? PIPELINE_OK : DECODER_ERROR_NOT_SUPPORTED);
  }

  // Starts initialization without running the loop, so a caller can step in before it completes,
  // as DestroyWhileInitializing does.
  void CallInitialize(const PipelineStatusCB& status_cb, bool low_delay, bool expect_success) {
    if (low_delay)
      demuxer_stream_.set_liveness(DemuxerStream::LIVENESS_LIVE);
    // The output callback is saved for SatisfyPendingDecode(), which delivers frames through it
    // later. WillOnce makes a second initialization of the decoder a failure.
    EXPECT_CALL(*decoder_, Initialize(_, _, _, _, _))
        .WillOnce(DoAll(SaveArg<4>(&output_cb_), RunCallback<3>(expect_success)));
    EXPECT_CALL(mock_cb_, OnWaitingForDecryptionKey()).Times(0);
    renderer_->Initialize(
        &demuxer_stream_, nullptr, &mock_cb_,
        base::Bind(&WallClockTimeSource::GetWallClockTimes, base::Unretained(&time_source_)),
        status_cb);
  }

  void StartPlayingFrom(int milliseconds) {
    SCOPED_TRACE(base::StringPrintf("StartPlayingFrom(%d)", milliseconds));
    const base::TimeDelta media_time = base::TimeDelta::FromMilliseconds(milliseconds);
    // Must precede the renderer's start, because the renderer turns frame timestamps into
    // wall-clock times through this source. The source must not be ticking at this point.
    time_source_.SetMediaTime(media_time);
    renderer_->StartPlayingFrom(media_time);
    // Works through the chain of queued decodes. When the queue runs dry, the next decode stays
    // unanswered, which is why tests can check IsReadPending() right after this call.
    base::RunLoop().RunUntilIdle();
  }

  // Discards decode results that are still queued, through FlushRequested(). Frames meant for the
  // next start have to be queued after this returns.
  void Flush() {
    SCOPED_TRACE("Flush()");
    WaitableMessageLoopEvent event;
    renderer_->Flush(event.GetClosure());
    event.RunAndWait();
  }

  // Tears the renderer down while the sink, the stream and the client still exist, then drains the
  // tasks it left behind. |tick_clock_| and |decoder_| dangle afterwards.
  void Destroy() {
    SCOPED_TRACE("Destroy()");
    renderer_.reset();
    base::RunLoop().RunUntilIdle();
  }

  // "0 10 20": frames at those milliseconds; "abort" and "error": decode
  // results without a frame.
  void QueueFrames(const std::string& str) {
    // Queueing alone doesn't answer a decode that is already waiting; that takes
    // SatisfyPendingDecode(). Later decodes pick up the rest by themselves in DecodeRequested().
    // Empty pieces are kept, so a doubled space yields an empty token and ends in the CHECK below.
    for (const std::string& token :
         base::SplitString(str, " ", base::kTrimWhitespace, base::kSplitAll)) {
      if (token == "abort") {
        decode_results_.push_back(std::make_pair(DecodeStatus::ABORTED, nullptr));
        continue;
      }
      if (token == "error") {
        decode_results_.push_back(std::make_pair(DecodeStatus::DECODE_ERROR, nullptr));
        continue;
      }
      int timestamp_in_ms = 0;
      if (base::StringToInt(token, &timestamp_in_ms)) {
        const gfx::Size natural_size = TestVideoConfig::NormalCodedSize();
        scoped_refptr<VideoFrame> frame = VideoFrame::CreateFrame(
            PIXEL_FORMAT_YV12, natural_size, gfx::Rect(natural_size), natural_size,
            base::TimeDelta::FromMilliseconds(timestamp_in_ms));
        decode_results_.push_back(std::make_pair(DecodeStatus::OK, frame));
        continue;
      }
      CHECK(false) << "Unrecognized decoder buffer token: " << token;
    }
  }

  // Coded size, visible area and natural size are all |size|, so a change of |size| is a change of
  // natural size.
  void QueueFrame(VideoPixelFormat format, const gfx::Size& size, int timestamp_ms) {
    decode_results_.push_back(std::make_pair(
        DecodeStatus::OK,
        VideoFrame::CreateFrame(format, size, gfx::Rect(size), size,
                                base::TimeDelta::FromMilliseconds(timestamp_ms))));
  }

  bool IsReadPending() { return !decode_cb_.is_null(); }
  void QueueFramesForTest(const std::string& str) { QueueFrames(str); }

  // The expectation is set here, so the error must not have been delivered yet. Calling this after
  // SatisfyPendingDecode() works because that function only posts the result.
  void WaitForError(PipelineStatus expected) {
    SCOPED_TRACE(base::StringPrintf("WaitForError(%d)", expected));
    WaitableMessageLoopEvent event;
    PipelineStatusCB error_cb = event.GetPipelineStatusCB();
    EXPECT_CALL(mock_cb_, OnError(_))
        .WillOnce(Invoke([error_cb](PipelineStatus status) { error_cb.Run(status); }));
    event.RunAndWaitForStatus(expected);
  }

  // As with WaitForError(), the end must still be on its way: an OnEnded() that arrived earlier
  // would hit the strict mock unexpected.
  void WaitForEnded() {
    SCOPED_TRACE("WaitForEnded()");
    WaitableMessageLoopEvent event;
    EXPECT_CALL(mock_cb_, OnEnded()).WillOnce(RunClosure(event.GetClosure()));
    event.RunAndWait();
  }

  void WaitForPendingDecode() {
    SCOPED_TRACE("WaitForPendingDecode()");
    if (!decode_cb_.is_null())
      return;
    // One waiter at a time: DecodeRequested() clears this callback as it runs it, so a leftover
    // would mean a wait that was never woken.
    CHECK(wait_for_pending_decode_cb_.is_null());
    WaitableMessageLoopEvent event;
    wait_for_pending_decode_cb_ = event.GetClosure();
    event.RunAndWait();
    // Holds only if no results were queued. DecodeRequested() wakes this wait first, but with a
    // result at hand it would go on to answer the decode and clear |decode_cb_| before control
    // returns here.
    CHECK(!decode_cb_.is_null());
    CHECK(wait_for_pending_decode_cb_.is_null());
  }

  void SatisfyPendingDecode() {
    CHECK(!decode_cb_.is_null());
    CHECK(!decode_results_.empty());
    // The frame is always delivered ahead of its decode status.
    const auto result = decode_results_.front();
    // Aborted and failed decodes carry a null frame, so they produce a status and no output.
    if (result.second)
      message_loop_.task_runner()->PostTask(FROM_HERE, base::Bind(output_cb_, result.second));
    // Posting keeps the answer from running inside the decoder's Decode() call. |decode_cb_| is
    // cleared right here, not when the task runs, so the next Decode() finds it empty as
    // DecodeRequested() demands.
    message_loop_.task_runner()->PostTask(
        FROM_HERE, base::Bind(base::ResetAndReturn(&decode_cb_), result.first));
    decode_results_.pop_front();
  }

  // The end takes two decodes. The waiting one is finished without a frame, which makes the stream
  // read the end-of-stream buffer, and the decode of that buffer is then answered as well. The
  // result queue must be empty, or WaitForPendingDecode() fails its check.
  void SatisfyPendingDecodeWithEndOfStream() {
    CHECK(!decode_cb_.is_null());
    // Newer, so it takes the next read; a second one would be an excess call.
    EXPECT_CALL(demuxer_stream_, Read(_))
        .WillOnce(RunCallback<0>(DemuxerStream::kOk, DecoderBuffer::CreateEOSBuffer()));
    message_loop_.task_runner()->PostTask(
        FROM_HERE, base::Bind(base::ResetAndReturn(&decode_cb_), DecodeStatus::OK));
    WaitForPendingDecode();
    // Posted but not yet run: the end reaches the renderer once the caller spins the loop, so
    // expectations about it can still be set after this function. Calls made during the wait above
    // need theirs set beforehand.
    message_loop_.task_runner()->PostTask(
        FROM_HERE, base::Bind(base::ResetAndReturn(&decode_cb_), DecodeStatus::OK));
  }

  // Moves the clock shared by the renderer, the sink and the time source. The constructor is its
  // one caller, so during a fixture test now stays put.
  void AdvanceWallclockTimeInMs(int time_ms) {
    CHECK_EQ(&message_loop_, base::MessageLoop::current());
    base::AutoLock l(lock_);
    tick_clock_->Advance(base::TimeDelta::FromMilliseconds(time_ms));
  }

  // Moves media time and leaves the tick clock alone, so frames slide into the past: after a jump
  // from 0 to 91, frame 90 lies 1 ms before now. The source has to be stopped while its time is
  // set, and it is left ticking even if it was stopped before.
  void AdvanceTimeInMs(int time_ms) {
    CHECK_EQ(&message_loop_, base::MessageLoop::current());
    base::AutoLock l(lock_);
    // Sums the advances from zero and takes no notice of StartPlayingFrom(). After a start at 10,
    // an advance of 20 gives media time 20, not 30.
    time_ += base::TimeDelta::FromMilliseconds(time_ms);
    time_source_.StopTicking();
    time_source_.SetMediaTime(time_);
    time_source_.StartTicking();
  }

  // LOW_DELAY marks the stream as live. CANT_READ_WITHOUT_STALLING keeps a normal stream but has
  // the decoder say that reading on may stall.
  enum UnderflowTestType { NORMAL, LOW_DELAY, CANT_READ_WITHOUT_STALLING };

  // Starts playing |frames| from 0 and waits for the first frame.
  void StartUnderflowTest(UnderflowTestType type, const std::string& frames) {
    InitializeWithLowDelay(type == LOW_DELAY);
    if (type == CANT_READ_WITHOUT_STALLING)
      ON_CALL(*decoder_, CanReadWithoutStalling()).WillByDefault(Return(false));

    QueueFrames(frames);
    WaitableMessageLoopEvent event;
    ExpectStart(0, event.GetClosure());
    StartPlayingFrom(0);
    event.RunAndWait();
    // Also removes the allowance for statistics. The mock is strict, so later steps have to permit
    // those reports again wherever they may occur.
    Mock::VerifyAndClearExpectations(&mock_cb_);
  }

  // Runs through a whole underflow: start, a jump that skips frames, a jump past the last frame,
  // and an end of stream that gets the renderer out of the empty state.
  void BasicUnderflowTest(UnderflowTestType type) {
    StartUnderflowTest(type, "0 30 60 90");

    renderer_->OnTimeProgressing();

    // Late frames are skipped without reporting an underflow.
    {
      SCOPED_TRACE("Waiting for frame drops");
      WaitableMessageLoopEvent event;
      time_source_.StartTicking();
      EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(30))).Times(0);
      EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(60))).Times(0);
      EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(90)))
          .WillOnce(RunClosure(event.GetClosure()));
      EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
      // At 91 ms frames 30 and 60 are over and frame 90 is current. A BUFFERING_HAVE_NOTHING in
      // this step would fail as an unexpected call.
      AdvanceTimeInMs(91);
      event.RunAndWait();
      Mock::VerifyAndClearExpectations(&mock_cb_);
    }

    // Past the last frame.
    {
      SCOPED_TRACE("Waiting for BUFFERING_HAVE_NOTHING");
      WaitableMessageLoopEvent event;
      EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING))
          .WillOnce(RunClosure(event.GetClosure()));
      // Makes media time 91 + 30 = 121. At 30 ms spacing frame 90 lasts until 120, so nothing is
      // left to show.
      AdvanceTimeInMs(30);
      event.RunAndWait();
      Mock::VerifyAndClearExpectations(&mock_cb_);
    }

    // Time stops and resumes while the renderer is out of frames. Recovery in the next step has to
    // work after that.
    renderer_->OnTimeStopped();
    renderer_->OnTimeProgressing();

    // The end of the stream alone is enough data, and ends playback.
    {
      SCOPED_TRACE("Waiting for BUFFERING_HAVE_ENOUGH");
      WaitableMessageLoopEvent event;
      EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
      EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH))
          .WillOnce(RunClosure(event.GetClosure()));
      // Not waited for: the event fires on BUFFERING_HAVE_ENOUGH, and a missing OnEnded() shows up
      // when the mock is verified at its destruction.
      EXPECT_CALL(mock_cb_, OnEnded());
      SatisfyPendingDecodeWithEndOfStream();
      event.RunAndWait();
    }
    Destroy();
  }

  // Unlike BasicUnderflowTest(), recovery here comes from new frames and not from the end of the
  // stream.
  void UnderflowRecoveryTest(UnderflowTestType type) {
    StartUnderflowTest(type, "0 20 40 60");

    renderer_->OnTimeProgressing();
    time_source_.StartTicking();
    {
      SCOPED_TRACE("Waiting for BUFFERING_HAVE_NOTHING");
      WaitableMessageLoopEvent event;
      EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING))
          .WillOnce(RunClosure(event.GetClosure()));
      EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(20)));
      EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
      AdvanceTimeInMs(20);
      event.RunAndWait();
      Mock::VerifyAndClearExpectations(&mock_cb_);
    }

    // Media time is now 20 + 59 = 79. The loop doesn't run between here and OnTimeStopped(), so
    // the drop from three queued frames to none is the direct work of that call.
    AdvanceTimeInMs(59);
    EXPECT_EQ(3u, renderer_->frames_queued_for_testing());

    // Stopping in underflow clears out every frame that can't be shown.
    time_source_.StopTicking();
    renderer_->OnTimeStopped();
    EXPECT_EQ(0u, renderer_->frames_queued_for_testing());
    // The next step answers this decode, and SatisfyPendingDecode() would crash without it.
    ASSERT_TRUE(IsReadPending());

    {
      SCOPED_TRACE("Waiting for BUFFERING_HAVE_ENOUGH");
      WaitableMessageLoopEvent event;
      // Frame 80 is the first one painted with either list. NORMAL gets five frames where four
      // were enough at the start, because the required minimum grows after an underflow.
      EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(80)));
      EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
      EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH))
          .WillOnce(RunClosure(event.GetClosure()));
      // Frames before the media time must not be shown.
      QueueFrames(type == NORMAL ? "80 100 120 140 160" : "40 60 80 90");
      // Answers just the waiting decode, with the first frame. The remaining frames follow as the
      // renderer asks for more.
      SatisfyPendingDecode();
      event.RunAndWait();
    }
    Destroy();
  }

 protected:
  // Adds the sink's frames to the client's calls, so a single strict mock judges both.
  class MockCB : public MockRendererClient {
   public:
    MOCK_METHOD1(FrameReceived, void(const scoped_refptr<VideoFrame>&));
  };

  // Frame |timestamp_ms| is painted first; |wake| runs with
  // BUFFERING_HAVE_ENOUGH when given.
  void ExpectStart(int timestamp_ms, const base::Closure& wake = base::Closure()) {
    EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(timestamp_ms)));
    if (wake.is_null()) {
      EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
    } else {
      EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH))
          .WillOnce(RunClosure(wake));
    }
    EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
    // Exactly one size and one opacity report is accepted for the start; a repeat for the
    // following frames fails the test.
    EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(_));
    EXPECT_CALL(mock_cb_, OnVideoOpacityChange(_));
  }

  // Starts on "0 30 60 90 100"; any frame and statistics are allowed from
  // here on.
  void StartWithFramesForEviction() {
    Initialize();
    QueueFrames("0 30 60 90 100");
    SCOPED_TRACE("Waiting for BUFFERING_HAVE_ENOUGH");
    WaitableMessageLoopEvent event;
    EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH))
        .WillOnce(RunClosure(event.GetClosure()));
    // These allowances are not cleared and stay in force for the calling test.
    // BUFFERING_HAVE_ENOUGH is used up, however, and a second one needs a new expectation.
    EXPECT_CALL(mock_cb_, FrameReceived(_)).Times(AnyNumber());
    EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(_));
    EXPECT_CALL(mock_cb_, OnVideoOpacityChange(_));
    EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
    StartPlayingFrom(0);
    event.RunAndWait();
  }

  // Waits for frame |timestamp_ms| after moving media time by |advance_ms|.
  void AdvanceAndWaitForFrame(int advance_ms, int timestamp_ms) {
    // |advance_ms| is relative and |timestamp_ms| absolute: three steps of 10 wait for frames 10,
    // 20 and 30. The clock is left ticking.
    WaitableMessageLoopEvent event;
    EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(timestamp_ms)))
        .WillOnce(RunClosure(event.GetClosure()));
    AdvanceTimeInMs(advance_ms);
    event.RunAndWait();
  }

  std::unique_ptr<VideoRendererImpl> renderer_;
  base::SimpleTestTickClock* tick_clock_;  // Owned by |renderer_|.
  NiceMock<MockVideoDecoder>* decoder_;    // Owned by |renderer_|.
  // Nice, so stream and decoder calls without an expectation pass silently.
  NiceMock<MockDemuxerStream> demuxer_stream_;
  // Strict, so a call nobody expected fails the test. Many tests rely on this to prove that
  // something is not reported.
  StrictMock<MockCB> mock_cb_;
  std::unique_ptr<NullVideoSink> null_video_sink_;
  WallClockTimeSource time_source_;
  base::MessageLoop message_loop_;

 private:
  void DecodeRequested(const scoped_refptr<DecoderBuffer>& /* buffer */,
                       const VideoDecoder::DecodeCB& decode_cb) {
    CHECK_EQ(&message_loop_, base::MessageLoop::current());
    // One decode may be outstanding at a time. A second request before the first is answered is a
    // failure.
    CHECK(decode_cb_.is_null());
    decode_cb_ = decode_cb;
    if (!wait_for_pending_decode_cb_.is_null())
      base::ResetAndReturn(&wait_for_pending_decode_cb_).Run();
    // The automatic answer that lets one QueueFrames() call feed a series of decodes.
    if (!decode_results_.empty())
      SatisfyPendingDecode();
  }

  // A reset has to finish the waiting decode before it reports done. Old results are cleared first
  // so that "abort" is the one at the front, and since both tasks go to the same loop in this
  // order, the aborted status arrives ahead of |callback|.
  void FlushRequested(const base::Closure& callback) {
    CHECK_EQ(&message_loop_, base::MessageLoop::current());
    decode_results_.clear();
    if (!decode_cb_.is_null()) {
      QueueFrames("abort");
      SatisfyPendingDecode();
    }
    message_loop_.task_runner()->PostTask(FROM_HERE, callback);
  }

  // Guards |time_| and the tick clock.
  base::Lock lock_;
  // Media time as the sum of the AdvanceTimeInMs() calls.
  base::TimeDelta time_;

  VideoDecoder::OutputCB output_cb_;
  // Null when no decode is waiting; IsReadPending() reads just this.
  VideoDecoder::DecodeCB decode_cb_;
  // Set only while WaitForPendingDecode() is waiting.
  base::Closure wait_for_pending_decode_cb_;
  // Results not yet handed out, oldest first. The frame is null for "abort" and "error".
  std::deque<std::pair<DecodeStatus, scoped_refptr<VideoFrame>>> decode_results_;
};

TEST_F(VideoRendererImplTest, DoNothing) {
  // The renderer is destroyed last, uninitialized.
}

TEST_F(VideoRendererImplTest, DestroyWithoutInitialize) {
  Destroy();
}

TEST_F(VideoRendererImplTest, Initialize) {
  Initialize();
  Destroy();
}

// A flush before playing has nothing to drop and is answered.
TEST_F(VideoRendererImplTest, FlushBeforePlayingIsAnswered) {
  Initialize();
  Flush();
  Flush();
  Destroy();
}

TEST_F(VideoRendererImplTest, VideoDecoder_InitFailure) {
  InitializeRenderer(false, false);
  Destroy();
}

// The loop hasn't run when the renderer goes away, so the init callback is still owed. It must be
// answered, with PIPELINE_ERROR_ABORT.
TEST_F(VideoRendererImplTest, DestroyWhileInitializing) {
  CallInitialize(NewExpectedStatusCB(PIPELINE_ERROR_ABORT), false, false);
  Destroy();
}

// |frames| uses the QueueFrames() syntax; the other two are media times in milliseconds.
struct StartCase {
  const char* frames;
  int start_ms;
  int first_frame_ms;
};

class VideoRendererImplStartTest : public VideoRendererImplTest,
                                   public testing::WithParamInterface<StartCase> {};

// The first frame shown is the one covering the start time.
TEST_P(VideoRendererImplStartTest, FirstFrameCoversStartTime) {
  Initialize();
  QueueFrames(GetParam().frames);
  ExpectStart(GetParam().first_frame_ms);
  StartPlayingFrom(GetParam().start_ms);
  Destroy();
}

// Frames 10 ms apart cover 10 ms each. Time 59 still belongs to frame 50, 61 belongs to frame 60,
// and 60, on the border, belongs to the later frame.
INSTANTIATE_TEST_SUITE_P(,
                         VideoRendererImplStartTest,
                         testing::Values(StartCase{"0 10 20 30", 0, 0},
                                         StartCase{"50 60 70 80 90", 60, 60},
                                         StartCase{"50 60 70 80 90", 59, 50},
                                         StartCase{"50 60 70 80 90", 61, 60}));

TEST_F(VideoRendererImplTest, StartPlayingFrom_LowDelay) {
  InitializeWithLowDelay(true);
  QueueFrames("0 10");
  EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(10)));
  EXPECT_CALL(mock_cb_, OnBufferingStateChange(_)).Times(AnyNumber());
  EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
  EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(_));
  EXPECT_CALL(mock_cb_, OnVideoOpacityChange(_));
  // Frame 0 ends before the start.
  StartPlayingFrom(10);

  // The first two frames are consumed and a decode is waiting, so queueing must be followed by an
  // explicit answer.
  QueueFrames("20");
  SatisfyPendingDecode();
  renderer_->OnTimeProgressing();
  time_source_.StartTicking();
  AdvanceAndWaitForFrame(20, 20);
  Destroy();
}

// The stream ends without a single frame. No painting, size, opacity or statistics calls are
// expected, so one would fail the test.
TEST_F(VideoRendererImplTest, InitializeAndEndOfStream) {
  Initialize();
  StartPlayingFrom(0);
  WaitForPendingDecode();
  {
    SCOPED_TRACE("Waiting for BUFFERING_HAVE_ENOUGH");
    WaitableMessageLoopEvent event;
    EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH))
        .WillOnce(RunClosure(event.GetClosure()));
    EXPECT_CALL(mock_cb_, OnEnded());
    SatisfyPendingDecodeWithEndOfStream();
    event.RunAndWait();
  }
  // Playback has ended: time progressing must not start the sink.
  renderer_->OnTimeProgressing();
  EXPECT_FALSE(null_video_sink_->is_started());
  Destroy();
}

// Nothing was buffered, so the flush has no state change to report; a BUFFERING_HAVE_NOTHING would
// be unexpected here. The waiting decode is aborted by the reset.
TEST_F(VideoRendererImplTest, FlushWithNothingBuffered) {
  Initialize();
  StartPlayingFrom(0);
  Flush();
  Destroy();
}

TEST_F(VideoRendererImplTest, DestroyWhileFlushing) {
  Initialize();
  QueueFrames("0 10 20 30");
  ExpectStart(0);
  StartPlayingFrom(0);
  // The BUFFERING_HAVE_NOTHING the flush posts must not reach the client.
  renderer_->Flush(NewExpectedClosure());
  // The loop hasn't run since Flush(), so the flush is unfinished. Its closure must still run
  // exactly once, during destruction or the drain after it.
  Destroy();
}

// base::Lock isn't recursive, so restarting playback from the callback works only if the renderer
// has released its lock by then. The frames queued in the callback survive because the reset
// cleared the queue earlier.
TEST_F(VideoRendererImplTest, FlushCallbackNoLock) {
  Initialize();
  EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(0)));
  EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
  EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(_));
  EXPECT_CALL(mock_cb_, OnVideoOpacityChange(_));
  StartPlayingFrom(0);

  // The flush-done callback restarts playback from inside the renderer.
  WaitableMessageLoopEvent event;
  VideoRenderer* renderer = renderer_.get();
  base::Closure done = event.GetClosure();
  renderer_->Flush(base::Bind(
      [](VideoRendererImplTest* test, VideoRenderer* renderer, const base::Closure& done) {
        test->QueueFramesForTest("0 10 20 30");
        renderer->StartPlayingFrom(base::TimeDelta());
        done.Run();
      },
      base::Unretained(this), base::Unretained(renderer), done));
  event.RunAndWait();
  Destroy();
}

TEST_F(VideoRendererImplTest, DecodeError_Playing) {
  Initialize();
  QueueFrames("0 10 20 30");
  EXPECT_CALL(mock_cb_, FrameReceived(_)).Times(testing::AtLeast(1));
  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING)).Times(testing::AtMost(1));
  EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
  EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(_));
  EXPECT_CALL(mock_cb_, OnVideoOpacityChange(_));
  StartPlayingFrom(0);
  renderer_->OnTimeProgressing();
  time_source_.StartTicking();
  AdvanceTimeInMs(10);

  // The four frames are used up and a fifth decode waits, so this error answers it at once. It is
  // delivered when WaitForError() runs the loop.
  QueueFrames("error");
  SatisfyPendingDecode();
  WaitForError(PIPELINE_ERROR_DECODE);
  Destroy();
}

// The error arrives while StartPlayingFrom() runs the loop, hence the expectation before it. No
// frame and no buffering change may be reported.
TEST_F(VideoRendererImplTest, DecodeError_DuringStartPlayingFrom) {
  Initialize();
  QueueFrames("error");
  EXPECT_CALL(mock_cb_, OnError(PIPELINE_ERROR_DECODE));
  StartPlayingFrom(0);
  Destroy();
}

TEST_F(VideoRendererImplTest, DestroyDuringOutstandingRead) {
  Initialize();
  QueueFrames("0 10 20 30");
  ExpectStart(0);
  StartPlayingFrom(0);
  // The fifth decode can't be answered.
  EXPECT_TRUE(IsReadPending());
  Destroy();
}

TEST_F(VideoRendererImplTest, Underflow) {
  BasicUnderflowTest(NORMAL);
}

TEST_F(VideoRendererImplTest, Underflow_LowDelay) {
  BasicUnderflowTest(LOW_DELAY);
}

TEST_F(VideoRendererImplTest, Underflow_CantReadWithoutStalling) {
  BasicUnderflowTest(CANT_READ_WITHOUT_STALLING);
}

TEST_F(VideoRendererImplTest, UnderflowRecovery) {
  UnderflowRecoveryTest(NORMAL);
}

TEST_F(VideoRendererImplTest, UnderflowRecovery_LowDelay) {
  UnderflowRecoveryTest(LOW_DELAY);
}

TEST_F(VideoRendererImplTest, UnderflowRecovery_CantReadWithoutStalling) {
  UnderflowRecoveryTest(CANT_READ_WITHOUT_STALLING);
}

// A lone low-delay frame is painted without time moving, and the end of the
// stream doesn't end playback while time stands still.
TEST_F(VideoRendererImplTest, RenderingStopsAfterFirstFrame) {
  InitializeWithLowDelay(true);
  QueueFrames("0");
  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
  EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(_));
  EXPECT_CALL(mock_cb_, OnVideoOpacityChange(_));
  EXPECT_CALL(mock_cb_, OnEnded()).Times(0);
  {
    SCOPED_TRACE("Waiting for first frame to be painted.");
    WaitableMessageLoopEvent event;
    EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(0)))
        .WillOnce(RunClosure(event.GetClosure()));
    StartPlayingFrom(0);
    EXPECT_TRUE(IsReadPending());
    SatisfyPendingDecodeWithEndOfStream();
    event.RunAndWait();
  }
  Destroy();
}

TEST_F(VideoRendererImplTest, RenderingStopsAfterOneFrameWithEOS) {
  InitializeWithLowDelay(true);
  QueueFrames("0");
  ExpectStart(0);
  {
    SCOPED_TRACE("Waiting for sink to stop.");
    WaitableMessageLoopEvent event;
    // Installed before playback starts so that the stop can't be missed. The final wait can't
    // complete while the sink keeps rendering.
    null_video_sink_->set_stop_callback(event.GetClosure());
    StartPlayingFrom(0);
    renderer_->OnTimeProgressing();
    EXPECT_TRUE(IsReadPending());
    SatisfyPendingDecodeWithEndOfStream();
    WaitForEnded();
    renderer_->OnTimeStopped();
    event.RunAndWait();
  }
  Destroy();
}

// Statistics carry changes, not totals; background drops are not counted.
TEST_F(VideoRendererImplTest, RenderingStartedThenStopped) {
  Initialize();
  QueueFrames("0 30 60 90");
  PipelineStatistics last_pipeline_statistics;
  // Starts at a wrong value, so the zero expected below proves that a report came in and overwrote
  // it.
  last_pipeline_statistics.video_frames_dropped = 1;
  {
    WaitableMessageLoopEvent event;
    EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH))
        .WillOnce(RunClosure(event.GetClosure()));
    // Four frames give four reports.
    EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_))
        .Times(4)
        .WillRepeatedly(SaveArg<0>(&last_pipeline_statistics));
    EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(0)));
    EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(_));
    EXPECT_CALL(mock_cb_, OnVideoOpacityChange(_));
    StartPlayingFrom(0);
    event.RunAndWait();
    Mock::VerifyAndClearExpectations(&mock_cb_);
  }
  // The last report covers the last frame alone: one decoded, not four. Memory is also a
  // difference, 320 * 240 * 3 / 2 = 115200 bytes.
  EXPECT_EQ(0u, last_pipeline_statistics.video_frames_dropped);
  EXPECT_EQ(1u, last_pipeline_statistics.video_frames_decoded);
  // One 320x240 YV12 frame.
  EXPECT_EQ(115200, last_pipeline_statistics.video_memory_usage);

  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH)).Times(testing::AtMost(1));
  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING)).Times(testing::AtMost(1));
  renderer_->OnTimeProgressing();
  time_source_.StartTicking();
  // The jump to 91 skips frames 30 and 60. From here on no statistics report is expected, so
  // counting those two as dropped would fail the test.
  null_video_sink_->set_background_rendering(true);
  AdvanceTimeInMs(91);
  EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(90)));
  WaitForPendingDecode();
  SatisfyPendingDecodeWithEndOfStream();
  // 91 + 30 = 121 passes the end of frame 90 at 120, so playback can end.
  AdvanceTimeInMs(30);
  WaitForEnded();
  Destroy();
}

TEST_F(VideoRendererImplTest, UnderflowEvictionBeforeEOS) {
  StartWithFramesForEviction();
  {
    SCOPED_TRACE("Waiting for BUFFERING_HAVE_NOTHING");
    WaitableMessageLoopEvent event;
    EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING))
        .WillOnce(RunClosure(event.GetClosure()));
    renderer_->OnTimeProgressing();
    time_source_.StartTicking();
    AdvanceTimeInMs(1000);
    event.RunAndWait();
  }
  WaitForPendingDecode();
  // Time stays stopped from here on, yet the end must still be reported, as the expired frames are
  // of no more use.
  renderer_->OnTimeStopped();
  time_source_.StopTicking();
  SatisfyPendingDecodeWithEndOfStream();
  // Still in time, because the end-of-stream answer is posted and hasn't run.
  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  WaitForEnded();
  Destroy();
}

TEST_F(VideoRendererImplTest, UnderflowEvictionWhileHaveEnough) {
  StartWithFramesForEviction();
  // Background rendering holds BUFFERING_HAVE_ENOUGH over expired frames.
  {
    SCOPED_TRACE("Waiting for zero effective frames.");
    WaitableMessageLoopEvent event;
    null_video_sink_->set_background_rendering(true);
    time_source_.StartTicking();
    AdvanceTimeInMs(1000);
    renderer_->OnTimeProgressing();
    // Being newer, this takes precedence over the allowance for any number of frames, so a second
    // frame in this step would be one too many.
    EXPECT_CALL(mock_cb_, FrameReceived(_)).WillOnce(RunClosure(event.GetClosure()));
    event.RunAndWait();
    ASSERT_EQ(0u, renderer_->effective_frames_queued_for_testing());
  }
  {
    SCOPED_TRACE("Waiting for BUFFERING_HAVE_NOTHING");
    WaitableMessageLoopEvent event;
    EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING))
        .WillOnce(RunClosure(event.GetClosure()));
    // Once time stops, the expired frames no longer count as enough, and the state that background
    // rendering held back is reported.
    renderer_->OnTimeStopped();
    event.RunAndWait();
  }
  Destroy();
}

TEST_F(VideoRendererImplTest, StartPlayingFromThenFlushThenEOS) {
  Initialize();
  QueueFrames("0 30 60 90");
  {
    WaitableMessageLoopEvent event;
    ExpectStart(0, event.GetClosure());
    StartPlayingFrom(0);
    event.RunAndWait();
  }
  time_source_.StartTicking();
  // The source has to be stopped before StartPlayingFrom(200) sets its time. The tick clock stands
  // still, so this short run doesn't move media time.
  time_source_.StopTicking();

  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_NOTHING));
  Flush();

  // Nothing is queued after the flush. The end of the stream must complete this second run by
  // itself, with its own BUFFERING_HAVE_ENOUGH.
  StartPlayingFrom(200);
  WaitForPendingDecode();
  SatisfyPendingDecodeWithEndOfStream();
  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  WaitForEnded();
  Destroy();
}

TEST_F(VideoRendererImplTest, FramesAreNotExpiredDuringPreroll) {
  Initialize();
  ON_CALL(*decoder_, CanReadWithoutStalling()).WillByDefault(Return(false));
  null_video_sink_->set_background_rendering(true);
  QueueFrames("0 10 20");
  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH)).Times(testing::AtMost(1));
  EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(0)));
  EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
  EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(_));
  EXPECT_CALL(mock_cb_, OnVideoOpacityChange(_));
  StartPlayingFrom(0);
  renderer_->OnTimeProgressing();
  time_source_.StartTicking();
  // Frame 10 must still be there when its time comes, although rendering is in the background and
  // few frames are queued.
  AdvanceAndWaitForFrame(10, 10);
  Destroy();
}

// Size and opacity are reported when a changed frame is shown, once per
// change.
TEST_F(VideoRendererImplTest, NaturalSizeChange) {
  Initialize();
  const gfx::Size initial_size(8, 8);
  const gfx::Size larger_size(16, 16);
  QueueFrame(PIXEL_FORMAT_YV12, initial_size, 0);
  QueueFrame(PIXEL_FORMAT_YV12, larger_size, 10);
  QueueFrame(PIXEL_FORMAT_YV12, larger_size, 20);
  QueueFrame(PIXEL_FORMAT_YV12, initial_size, 30);

  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
  EXPECT_CALL(mock_cb_, OnVideoOpacityChange(_));
  EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(initial_size));
  EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(0)));
  StartPlayingFrom(0);
  renderer_->OnTimeProgressing();
  time_source_.StartTicking();

  // The frames were decoded during the start, so a size reported at decoding time would have come
  // too early and failed. It is due when frame 10 is shown.
  EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(larger_size));
  AdvanceAndWaitForFrame(10, 10);
  // Same size as frame 10. The expectation above is used up, so a second report would fail.
  AdvanceAndWaitForFrame(10, 20);
  EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(initial_size));
  AdvanceAndWaitForFrame(10, 30);
  Destroy();
}

TEST_F(VideoRendererImplTest, OpacityChange) {
  Initialize();
  const gfx::Size frame_size(8, 8);
  // YV12A has an alpha plane and counts as not opaque; YV12 counts as opaque. The one change
  // therefore falls on frame 20.
  QueueFrame(PIXEL_FORMAT_YV12A, frame_size, 0);
  QueueFrame(PIXEL_FORMAT_YV12A, frame_size, 10);
  QueueFrame(PIXEL_FORMAT_YV12, frame_size, 20);
  QueueFrame(PIXEL_FORMAT_YV12, frame_size, 30);

  EXPECT_CALL(mock_cb_, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH));
  EXPECT_CALL(mock_cb_, OnStatisticsUpdate(_)).Times(AnyNumber());
  EXPECT_CALL(mock_cb_, OnVideoNaturalSizeChange(frame_size));
  EXPECT_CALL(mock_cb_, OnVideoOpacityChange(false));
  EXPECT_CALL(mock_cb_, FrameReceived(HasTimestampMatcher(0)));
  StartPlayingFrom(0);
  renderer_->OnTimeProgressing();
  time_source_.StartTicking();

  AdvanceAndWaitForFrame(10, 10);
  EXPECT_CALL(mock_cb_, OnVideoOpacityChange(true));
  AdvanceAndWaitForFrame(10, 20);
  AdvanceAndWaitForFrame(10, 30);
  Destroy();
}

// Frames reach the renderer only after an asynchronous copy.
class VideoRendererImplAsyncAddFrameReadyTest : public VideoRendererImplTest {
 public:
  VideoRendererImplAsyncAddFrameReadyTest() {
    // The mock pool parks a callback for each frame in |frame_ready_cbs_|, and the frame goes on
    // to the renderer when the test runs it.
    renderer_->SetGpuMemoryBufferVideoForTesting(std::unique_ptr<GpuMemoryBufferVideoFramePool>(
        new MockGpuMemoryBufferVideoFramePool(&frame_ready_cbs_)));
  }

 protected:
  // The pool keeps a pointer to this vector, which is destroyed before the base class's
  // |renderer_|; Destroy() in each test settles the order.
  std::vector<base::Closure> frame_ready_cbs_;
};

TEST_F(VideoRendererImplAsyncAddFrameReadyTest, InitializeAndStartPlayingFrom) {
  Initialize();
  QueueFrames("0 10 20 30");
  ExpectStart(0);
  StartPlayingFrom(0);
  // One and not four: the renderer doesn't read on while a frame is being copied.
  ASSERT_EQ(1u, frame_ready_cbs_.size());

  // Each delivered frame lets the renderer read the next one.
  for (size_t i = 0; i < frame_ready_cbs_.size(); ++i) {
    frame_ready_cbs_[i].Run();
    // May append to the vector, which is why the loop goes by index and checks the size anew on
    // each pass.
    base::RunLoop().RunUntilIdle();
  }
  Destroy();
}

TEST_F(VideoRendererImplAsyncAddFrameReadyTest, WeakFactoryDiscardsOneFrame) {
  Initialize();
  QueueFrames("0 10 20 30");
  StartPlayingFrom(0);
  // Completes although the copy is still outstanding, so a copy that takes long can't hold up a
  // flush.
  Flush();
  ASSERT_EQ(1u, frame_ready_cbs_.size());
  // Parked before the flush: discarded unseen.
  frame_ready_cbs_[0].Run();
  Destroy();
}

// A real decoder stream over a scripted stream, real clocks and a timed
// sink: playback starts, frames reach the sink and the end is reported.
TEST(VideoRendererImplPlaybackTest, PlaysStreamToTheEnd) {
  // Declared first so that it outlives the renderer, the sink and the client, all of which may
  // still have tasks on it.
  base::MessageLoop message_loop;
  FakeDemuxerStream stream(1, 10, false);
  ScopedVector<VideoDecoder> decoders;
  decoders.push_back(new FakeVideoDecoder(0, 1, base::Bind([](int) {})));
  StrictMock<MockRendererClient> client;
  NullVideoSink sink(false, base::TimeDelta::FromSecondsD(1.0 / 60),
                     NullVideoSink::NewFrameCB(), message_loop.task_runner());
  WallClockTimeSource time_source;
  std::unique_ptr<VideoRendererImpl> renderer(
      new VideoRendererImpl(message_loop.task_runner(), message_loop.task_runner(), &sink,
                            std::move(decoders), true, nullptr, new MediaLog()));

  WaitableMessageLoopEvent init_event;
  renderer->Initialize(
      &stream, nullptr, &client,
      base::Bind(&WallClockTimeSource::GetWallClockTimes, base::Unretained(&time_source)),
      init_event.GetPipelineStatusCB());
  init_event.RunAndWaitForStatus(PIPELINE_OK);

  WaitableMessageLoopEvent have_enough;
  EXPECT_CALL(client, OnBufferingStateChange(BUFFERING_HAVE_ENOUGH))
      .WillOnce(RunClosure(have_enough.GetClosure()));
  EXPECT_CALL(client, OnStatisticsUpdate(_)).Times(AnyNumber());
  // The stream has one configuration, so size and opacity are reported once for the whole
  // playback.
  EXPECT_CALL(client, OnVideoNaturalSizeChange(gfx::Size(320, 240)));
  EXPECT_CALL(client, OnVideoOpacityChange(true));
  renderer->StartPlayingFrom(base::TimeDelta());
  have_enough.RunAndWait();

  // A loaded machine may underflow on the way; the end must come anyway.
  EXPECT_CALL(client, OnBufferingStateChange(_)).Times(AnyNumber());
  WaitableMessageLoopEvent ended;
  EXPECT_CALL(client, OnEnded()).WillOnce(RunClosure(ended.GetClosure()));
  time_source.StartTicking();
  renderer->OnTimeProgressing();
  ended.RunAndWait();
  // One configuration of ten buffers was read to the end.
  EXPECT_EQ(10, stream.num_buffers_returned());

  renderer->OnTimeStopped();
  time_source.StopTicking();
  renderer.reset();
  // Runs what the renderer left on the loop while the client and the sink still exist.
  base::RunLoop().RunUntilIdle();
}

}  // namespace media
