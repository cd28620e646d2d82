/*
 * Tests the sink's timer loop with the fixture acting as both the render callback and the receiver
 * of new frames. The sink reads time from a test clock that moves only when a test advances it,
 * while tasks run either on a real message loop or on a runner stepped by hand. The message loop
 * tests check which frames are reported and which windows are requested; the stepped test moves
 * the clock during rendering to imitate late calls.
 */
#include "media/base/null_video_sink.h"

#include <memory>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/test/simple_test_tick_clock.h"
#include "base/test/test_simple_task_runner.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/gmock_callback_support.h"
#include "media/base/test_helpers.h"

using testing::_;
using testing::DoAll;
using testing::InvokeWithoutArgs;
using testing::Return;

namespace media {

class NullVideoSinkTest : public testing::Test, public VideoRendererSink::RenderCallback {
 public:
  // Moves the clock off zero, so that its times can't be mistaken for a null TimeTicks.
  NullVideoSinkTest() { tick_clock_.Advance(base::TimeDelta::FromMicroseconds(12345)); }

  std::unique_ptr<NullVideoSink> ConstructSink(bool clockless, base::TimeDelta interval) {
    std::unique_ptr<NullVideoSink> sink(new NullVideoSink(
        clockless, interval,
        base::Bind(&NullVideoSinkTest::FrameReceived, base::Unretained(this)),
        message_loop_.task_runner()));
    // Must precede Start(), which takes its first render time from this clock.
    sink->set_tick_clock(&tick_clock_);
    return sink;
  }

  scoped_refptr<VideoFrame> CreateFrame(base::TimeDelta timestamp) {
    const gfx::Size size(8, 8);
    return VideoFrame::CreateFrame(PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, timestamp);
  }

  // VideoRendererSink::RenderCallback implementation.
  MOCK_METHOD3(Render, scoped_refptr<VideoFrame>(base::TimeTicks, base::TimeTicks, bool));
  MOCK_METHOD0(OnFrameDropped, void());

  MOCK_METHOD1(FrameReceived, void(const scoped_refptr<VideoFrame>&));

 protected:
  base::MessageLoop message_loop_;
  base::SimpleTestTickClock tick_clock_;
};

TEST_F(NullVideoSinkTest, BasicFunctionality) {
  const base::TimeDelta kInterval = base::TimeDelta::FromMilliseconds(25);
  std::unique_ptr<NullVideoSink> sink = ConstructSink(false, kInterval);
  scoped_refptr<VideoFrame> test_frame = CreateFrame(base::TimeDelta());

  {
    SCOPED_TRACE("Waiting for sink startup.");
    // Start() just posts the first render, so expectations set after it are still in time: nothing
    // runs until the loop does.
    sink->Start(this);
    const base::TimeTicks current_time = tick_clock_.NowTicks();
    WaitableMessageLoopEvent event;
    EXPECT_CALL(*this, Render(current_time, current_time + kInterval, false))
        .WillOnce(Return(test_frame));
    EXPECT_CALL(*this, FrameReceived(test_frame)).WillOnce(RunClosure(event.GetClosure()));
    event.RunAndWait();
  }

  // The flag reaches the next call; a repeated frame is not new.
  sink->set_background_rendering(true);
  {
    SCOPED_TRACE("Waiting for second render call.");
    scoped_refptr<VideoFrame> test_frame_2 = CreateFrame(kInterval);
    WaitableMessageLoopEvent event;
    // The first call returns the frame already reported, which must stay silent; the second
    // returns a new one, whose arrival ends the wait. The window is left open here because the
    // flag is the point.
    EXPECT_CALL(*this, Render(_, _, true))
        .WillOnce(Return(test_frame))
        .WillOnce(Return(test_frame_2));
    EXPECT_CALL(*this, FrameReceived(test_frame)).Times(0);
    EXPECT_CALL(*this, FrameReceived(test_frame_2)).WillOnce(RunClosure(event.GetClosure()));
    event.RunAndWait();
  }

  {
    SCOPED_TRACE("Waiting for stop event.");
    WaitableMessageLoopEvent event;
    sink->set_stop_callback(event.GetClosure());
    // Stop() runs the closure before it returns, so the event is already signalled when the wait
    // begins.
    sink->Stop();
    event.RunAndWait();
  }

  // Works on a stopped sink; the last frame was test_frame_2.
  EXPECT_CALL(*this, FrameReceived(test_frame));
  sink->PaintSingleFrame(test_frame, false);
  // Verifying here keeps the three paint steps apart; otherwise a call from one step could be
  // counted against the expectation of another.
  testing::Mock::VerifyAndClearExpectations(this);
  EXPECT_CALL(*this, FrameReceived(test_frame)).Times(0);
  sink->PaintSingleFrame(test_frame, false);
  testing::Mock::VerifyAndClearExpectations(this);
  // The same frame for the third time, but with repainting requested, so it must be passed on.
  EXPECT_CALL(*this, FrameReceived(test_frame));
  sink->PaintSingleFrame(test_frame, true);
}

TEST_F(NullVideoSinkTest, ClocklessFunctionality) {
  // Long enough that waiting on real time would time the test out.
  const base::TimeDelta kInterval = base::TimeDelta::FromSeconds(10);
  const int kTestRuns = 6;
  std::unique_ptr<NullVideoSink> sink = ConstructSink(true, kInterval);
  scoped_refptr<VideoFrame> test_frame = CreateFrame(base::TimeDelta());
  scoped_refptr<VideoFrame> test_frame_2 = CreateFrame(kInterval);
  sink->Start(this);

  // Render returns this frame five times in a row, yet it may be reported just once.
  EXPECT_CALL(*this, FrameReceived(test_frame)).Times(1);
  EXPECT_CALL(*this, FrameReceived(test_frame_2)).Times(1);

  // Real time, unlike |current_time|, which comes from the test clock and stands still here.
  const base::TimeTicks now = base::TimeTicks::Now();
  const base::TimeTicks current_time = tick_clock_.NowTicks();
  SCOPED_TRACE("Waiting for multiple render callbacks");
  WaitableMessageLoopEvent event;
  // The windows must follow one another although the clock doesn't move: run 0 covers 0 to 10 s
  // after the start and run 5 covers 50 to 60 s.
  for (int i = 0; i < kTestRuns; ++i) {
    if (i < kTestRuns - 1) {
      EXPECT_CALL(*this,
                  Render(current_time + kInterval * i, current_time + kInterval * (i + 1), false))
          .WillOnce(Return(test_frame));
    } else {
      EXPECT_CALL(*this,
                  Render(current_time + kInterval * i, current_time + kInterval * (i + 1), false))
          .WillOnce(DoAll(RunClosure(event.GetClosure()), Return(test_frame_2)));
    }
  }
  event.RunAndWait();
  // Waiting out the intervals would take 60 s.
  ASSERT_LT(base::TimeTicks::Now() - now, kInterval * kTestRuns);
  sink->Stop();
}

// A late step resumes on the interval grid instead of bunching up calls.
TEST_F(NullVideoSinkTest, LateRenderSkipsToNextIntervalBoundary) {
  const base::TimeDelta kInterval = base::TimeDelta::FromMilliseconds(25);
  // This runner ignores delays and runs what is pending when told to, so the test observes the
  // planned windows rather than the waits.
  scoped_refptr<base::TestSimpleTaskRunner> task_runner(new base::TestSimpleTaskRunner());
  // The null callback also covers rendering with nobody to report new frames to.
  NullVideoSink sink(false, kInterval, NullVideoSink::NewFrameCB(), task_runner);
  sink.set_tick_clock(&tick_clock_);
  scoped_refptr<VideoFrame> frame = CreateFrame(base::TimeDelta());
  const base::TimeTicks start = tick_clock_.NowTicks();
  sink.Start(this);

  // 30 ms late, 5 ms late, then a clock that stood still: the window
  // restarts at now.
  const struct {
    int64_t clock_advance_ms;
    // Counted from |start|, whereas the advance is relative to the row before. In the first row
    // the call due at 25 finds the clock at 55 and moves to 75. In the second the clock reaches
    // 105 with the call due at 100, so the next grid point is 125.
    int64_t next_window_start_ms;
  } kSteps[] = {{55, 75}, {50, 125}, {0, 105}};
  base::TimeTicks window_start = start;
  for (const auto& s : kSteps) {
    EXPECT_CALL(*this, Render(window_start, window_start + kInterval, false))
        .WillOnce(DoAll(InvokeWithoutArgs([&] {
                          tick_clock_.Advance(base::TimeDelta::FromMilliseconds(s.clock_advance_ms));
                        }),
                        Return(frame)));
    // Runs one render; the task it posts waits for the next call.
    task_runner->RunPendingTasks();
    testing::Mock::VerifyAndClearExpectations(this);
    window_start = start + base::TimeDelta::FromMilliseconds(s.next_window_start_ms);
  }
  sink.Stop();
  // The task still posted is a no-op now.
  EXPECT_CALL(*this, Render(_, _, _)).Times(0);
  task_runner->RunPendingTasks();
}

}  // namespace media
