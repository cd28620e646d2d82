/*
 * Drives a PipelineController against a mocked pipeline and demuxer, with the test in charge of
 * when each operation finishes. The helpers make a request, capture the completion callback the
 * controller hands to the pipeline, and return it; passing it to Complete ends the operation and
 * lets the controller issue what was waiting. The pipeline mock is strict, so a call issued too
 * early or twice fails the test even where no expectation says so. The controller's own callbacks
 * set flags in the fixture, which the tests read and sometimes reset.
 */
#include "media/filters/pipeline_controller.h"

#include <memory>

#include "base/bind.h"
#include "base/logging.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "gmock/gmock.h"
#include "gtest/gtest.h"
#include "media/base/mock_filters.h"
#include "media/base/pipeline.h"

using ::testing::_;
using ::testing::AnyNumber;
using ::testing::DoAll;
using ::testing::Mock;
using ::testing::NiceMock;
using ::testing::Return;
using ::testing::SaveArg;
using ::testing::StrictMock;

namespace media {

class PipelineControllerTest : public ::testing::Test, public Pipeline::Client {
 public:
  // The controller takes ownership of the mock, and the fixture keeps a raw pointer to set
  // expectations on it. Unretained is enough for the callbacks because the controller is a member
  // and dies with the fixture.
  PipelineControllerTest()
      : pipeline_(new StrictMock<MockPipeline>()),
        pipeline_controller_(std::unique_ptr<Pipeline>(pipeline_),
                             base::Bind(&PipelineControllerTest::CreateRenderer,
                                        base::Unretained(this)),
                             base::Bind(&PipelineControllerTest::OnSeeked, base::Unretained(this)),
                             base::Bind(&PipelineControllerTest::OnSuspended,
                                        base::Unretained(this)),
                             base::Bind(&PipelineControllerTest::OnBeforeResume,
                                        base::Unretained(this)),
                             base::Bind(&PipelineControllerTest::OnResumed, base::Unretained(this)),
                             base::Bind(&PipelineControllerTest::OnError, base::Unretained(this))) {
  }

 protected:
  PipelineStatusCB StartPipeline(bool is_streaming, bool is_static) {
    EXPECT_FALSE(pipeline_controller_.IsStable());
    PipelineStatusCB start_cb;
    // Saves the fourth argument, the completion callback. The start stays in flight until the test
    // runs it.
    EXPECT_CALL(*pipeline_, Start(_, _, _, _)).WillOnce(SaveArg<3>(&start_cb));
    pipeline_controller_.Start(&demuxer_, this, is_streaming, is_static);
    // Verifies that the call has already been made and removes the expectation, so that a second
    // Start would fail the strict mock.
    Mock::VerifyAndClear(pipeline_);
    EXPECT_FALSE(pipeline_controller_.IsStable());
    return start_cb;
  }

  PipelineStatusCB StartPipeline() { return StartPipeline(false, true); }

  // Needs a stable controller, since otherwise the seek would wait and the mock would not be
  // called here. The returned callback completes the seek.
  PipelineStatusCB SeekPipeline(base::TimeDelta time) {
    EXPECT_TRUE(pipeline_controller_.IsStable());
    PipelineStatusCB seek_cb;
    EXPECT_CALL(*pipeline_, Seek(time, _)).WillOnce(SaveArg<1>(&seek_cb));
    pipeline_controller_.Seek(time, true);
    Mock::VerifyAndClear(pipeline_);
    EXPECT_FALSE(pipeline_controller_.IsStable());
    return seek_cb;
  }

  PipelineStatusCB SuspendPipeline() {
    EXPECT_TRUE(pipeline_controller_.IsStable());
    PipelineStatusCB suspend_cb;
    EXPECT_CALL(*pipeline_, Suspend(_)).WillOnce(SaveArg<0>(&suspend_cb));
    pipeline_controller_.Suspend();
    Mock::VerifyAndClear(pipeline_);
    // The request counts as suspended at once, but the pipeline counts as suspended only when the
    // returned callback has run.
    EXPECT_TRUE(pipeline_controller_.IsSuspended());
    EXPECT_FALSE(pipeline_controller_.IsStable());
    EXPECT_FALSE(pipeline_controller_.IsPipelineSuspended());
    return suspend_cb;
  }

  PipelineStatusCB ResumePipeline() {
    EXPECT_TRUE(pipeline_controller_.IsPipelineSuspended());
    PipelineStatusCB resume_cb;
    // Also records the start time given to the pipeline, which the resume tests compare.
    EXPECT_CALL(*pipeline_, Resume(_, _, _))
        .WillOnce(DoAll(SaveArg<1>(&last_resume_time_), SaveArg<2>(&resume_cb)));
    // The media time is asked for only when no seek is waiting, so any number of calls is
    // accepted, including none. Returning 0 makes a lost seek visible: the resume would start at
    // 0, not at the requested time.
    EXPECT_CALL(*pipeline_, GetMediaTime()).WillRepeatedly(Return(base::TimeDelta()));
    pipeline_controller_.Resume();
    Mock::VerifyAndClear(pipeline_);
    EXPECT_FALSE(pipeline_controller_.IsSuspended());
    EXPECT_FALSE(pipeline_controller_.IsStable());
    EXPECT_FALSE(pipeline_controller_.IsPipelineSuspended());
    return resume_cb;
  }

  // Runs the callback with success, which may make the controller issue its next operation before
  // this returns. Expectations for that operation must therefore be set before the call.
  void Complete(const PipelineStatusCB& done_cb) {
    done_cb.Run(PIPELINE_OK);
    base::RunLoop().RunUntilIdle();
  }

  // Start, complete, and forget the seeked notification of the start.
  void StartAndComplete(bool is_streaming = false, bool is_static = true) {
    Complete(StartPipeline(is_streaming, is_static));
    EXPECT_TRUE(was_seeked_);
    // Reset so that a later check sees only notifications caused by the test's own requests.
    was_seeked_ = false;
  }

  // An empty pointer is enough, as the mocked Start and Resume do not use the renderer.
  std::unique_ptr<Renderer> CreateRenderer() { return std::unique_ptr<Renderer>(); }

  void OnSeeked(bool time_updated) {
    was_seeked_ = true;
    last_seeked_time_updated_ = time_updated;
  }

  void OnSuspended() { was_suspended_ = true; }
  void OnBeforeResume() { was_resuming_ = true; }
  void OnResumed() { was_resumed_ = true; }

  // Pipeline::Client overrides; an error fails the test unless expected.
  void OnError(PipelineStatus status) override {
    // Serves both as the client override and as the controller's error callback.
    EXPECT_TRUE(expect_error_) << "unexpected error " << status;
    last_error_ = status;
  }
  void OnEnded() override {}
  void OnMetadata(PipelineMetadata) override {}
  void OnBufferingStateChange(BufferingState) override {}
  void OnDurationChange() override {}
  void OnAddTextTrack(const TextTrackConfig&, const AddTextTrackDoneCB&) override {}
  void OnWaitingForDecryptionKey() override {}
  void OnVideoNaturalSizeChange(const gfx::Size&) override {}
  void OnVideoOpacityChange(bool) override {}
  void OnVideoAverageKeyframeDistanceUpdate() override {}

  base::MessageLoop message_loop_;

  // A nice mock ignores unexpected calls, so tests that do not care about seek notices need no
  // expectations for them.
  NiceMock<MockDemuxer> demuxer_;
  // Declared before the controller, whose initializer wraps this pointer.
  StrictMock<MockPipeline>* pipeline_;
  PipelineController pipeline_controller_;

  bool was_seeked_ = false;
  bool last_seeked_time_updated_ = false;
  bool was_suspended_ = false;
  bool was_resuming_ = false;
  bool was_resumed_ = false;
  base::TimeDelta last_resume_time_;
  bool expect_error_ = false;
  PipelineStatus last_error_ = PIPELINE_OK;
};

TEST_F(PipelineControllerTest, Startup) {
  PipelineStatusCB start_cb = StartPipeline();
  EXPECT_FALSE(was_seeked_);

  Complete(start_cb);
  EXPECT_TRUE(was_seeked_);
  // The start owes a seeked notification although nobody asked for a seek, so its time-updated
  // flag is false.
  EXPECT_FALSE(last_seeked_time_updated_);
  EXPECT_FALSE(was_suspended_);
  EXPECT_TRUE(pipeline_controller_.IsStable());
}

TEST_F(PipelineControllerTest, SuspendResume) {
  StartAndComplete();

  Complete(SuspendPipeline());
  EXPECT_TRUE(was_suspended_);
  EXPECT_FALSE(pipeline_controller_.IsStable());

  PipelineStatusCB resume_cb = ResumePipeline();
  // The before-resume callback runs while the request is being issued; the resumed callback has to
  // wait for completion.
  EXPECT_TRUE(was_resuming_);
  EXPECT_FALSE(was_resumed_);

  Complete(resume_cb);
  EXPECT_TRUE(was_resumed_);
  EXPECT_TRUE(pipeline_controller_.IsStable());

  // No seeked notification was owed.
  EXPECT_FALSE(was_seeked_);
}

TEST_F(PipelineControllerTest, Seek) {
  // A lone seek withdraws nothing.
  EXPECT_CALL(demuxer_, CancelPendingSeek(_)).Times(0);
  StartAndComplete();

  base::TimeDelta seek_time = base::TimeDelta::FromSeconds(5);
  // Set before the request, because the demuxer is told of the seek before the pipeline gets it.
  EXPECT_CALL(demuxer_, StartWaitingForSeek(seek_time));
  PipelineStatusCB seek_cb = SeekPipeline(seek_time);
  base::RunLoop().RunUntilIdle();
  EXPECT_FALSE(was_seeked_);

  Complete(seek_cb);
  EXPECT_TRUE(was_seeked_);
  EXPECT_TRUE(pipeline_controller_.IsStable());
}

// A seek while suspended becomes the resume time.
TEST_F(PipelineControllerTest, SuspendResumeTime) {
  StartAndComplete();
  Complete(SuspendPipeline());
  // No operation can be issued for this while suspended; the time just waits for the resume.
  pipeline_controller_.Seek(base::TimeDelta::FromSeconds(5), true);
  base::RunLoop().RunUntilIdle();

  Complete(ResumePipeline());
  EXPECT_EQ(base::TimeDelta::FromSeconds(5), last_resume_time_);
}

// Streaming media always resumes from 0.
TEST_F(PipelineControllerTest, SuspendResumeTime_WithStreamingData) {
  StartAndComplete(true, false);
  Complete(SuspendPipeline());
  pipeline_controller_.Seek(base::TimeDelta::FromSeconds(5), true);
  base::RunLoop().RunUntilIdle();

  Complete(ResumePipeline());
  // The requested 5 s is replaced by 0.
  EXPECT_EQ(base::TimeDelta(), last_resume_time_);
  EXPECT_TRUE(last_seeked_time_updated_);
}

TEST_F(PipelineControllerTest, SeekAborted) {
  StartAndComplete();

  // The second seek withdraws the first one's notice and is issued only
  // once the first completes.
  base::TimeDelta time_1 = base::TimeDelta::FromSeconds(5);
  EXPECT_CALL(demuxer_, StartWaitingForSeek(time_1));
  PipelineStatusCB seek_cb_1 = SeekPipeline(time_1);
  base::RunLoop().RunUntilIdle();
  Mock::VerifyAndClear(&demuxer_);

  base::TimeDelta time_2 = base::TimeDelta::FromSeconds(10);
  // The demuxer is given the new target, 10 s, not the abandoned 5 s.
  EXPECT_CALL(demuxer_, CancelPendingSeek(time_2));
  // No pipeline seek is expected yet, so issuing this one now would fail the strict mock.
  pipeline_controller_.Seek(time_2, true);
  base::RunLoop().RunUntilIdle();
  Mock::VerifyAndClear(&demuxer_);

  EXPECT_CALL(demuxer_, StartWaitingForSeek(time_2));
  // No action saves this callback, so the second seek simply remains in flight when the test ends.
  EXPECT_CALL(*pipeline_, Seek(time_2, _));
  Complete(seek_cb_1);
}

TEST_F(PipelineControllerTest, PendingSuspend) {
  StartAndComplete();

  base::TimeDelta seek_time = base::TimeDelta::FromSeconds(5);
  PipelineStatusCB seek_cb = SeekPipeline(seek_time);
  base::RunLoop().RunUntilIdle();

  // The strict pipeline takes no suspend while the seek is in flight.
  pipeline_controller_.Suspend();
  base::RunLoop().RunUntilIdle();

  // The suspend also queued the 5 s target again. The strict mock shows that the suspend goes
  // first: a second Seek on completion would fail.
  EXPECT_CALL(*pipeline_, Suspend(_));
  Complete(seek_cb);
}

TEST_F(PipelineControllerTest, SeekMergesWithResume) {
  StartAndComplete();
  Complete(SuspendPipeline());

  base::TimeDelta seek_time = base::TimeDelta::FromSeconds(5);
  pipeline_controller_.Seek(seek_time, true);
  base::RunLoop().RunUntilIdle();

  Complete(ResumePipeline());
  EXPECT_EQ(seek_time, last_resume_time_);
  // The merged seek has no operation of its own, yet the end of the resume still reports it.
  EXPECT_TRUE(was_seeked_);
  EXPECT_TRUE(last_seeked_time_updated_);
}

TEST_F(PipelineControllerTest, SeekMergesWithSeek) {
  StartAndComplete();

  base::TimeDelta seek_time_1 = base::TimeDelta::FromSeconds(5);
  PipelineStatusCB seek_cb_1 = SeekPipeline(seek_time_1);
  base::RunLoop().RunUntilIdle();

  pipeline_controller_.Seek(base::TimeDelta::FromSeconds(10), true);
  base::RunLoop().RunUntilIdle();

  base::TimeDelta seek_time_3 = base::TimeDelta::FromSeconds(15);
  // Replaces the waiting 10 s, which never reaches the pipeline.
  pipeline_controller_.Seek(seek_time_3, true);
  base::RunLoop().RunUntilIdle();

  // One seek, to the latest time.
  EXPECT_CALL(*pipeline_, Seek(seek_time_3, _));
  Complete(seek_cb_1);
}

// A seek to the time in flight is dropped for static media only.
TEST_F(PipelineControllerTest, SeekToSeekTimeElided) {
  StartAndComplete();

  base::TimeDelta seek_time = base::TimeDelta::FromSeconds(5);
  PipelineStatusCB seek_cb_1 = SeekPipeline(seek_time);
  base::RunLoop().RunUntilIdle();

  pipeline_controller_.Seek(seek_time, true);
  base::RunLoop().RunUntilIdle();

  // With nothing pending, completion goes straight to the seeked notification. A repeated seek to
  // 5 s would fail the strict mock.
  Complete(seek_cb_1);
  EXPECT_TRUE(was_seeked_);
  EXPECT_TRUE(pipeline_controller_.IsStable());
}

TEST_F(PipelineControllerTest, SeekToSeekTimeNotElided) {
  // The second argument makes the media non-static, the one difference from the elided case.
  StartAndComplete(false, false);

  base::TimeDelta seek_time = base::TimeDelta::FromSeconds(5);
  PipelineStatusCB seek_cb_1 = SeekPipeline(seek_time);
  base::RunLoop().RunUntilIdle();

  pipeline_controller_.Seek(seek_time, true);
  base::RunLoop().RunUntilIdle();

  // The same time is sought again once the first seek is done.
  EXPECT_CALL(*pipeline_, Seek(seek_time, _));
  Complete(seek_cb_1);
}

// A seek requested during start-up follows the start; one seeked
// notification, for that seek.
TEST_F(PipelineControllerTest, SeekDuringStartupFollowsStart) {
  PipelineStatusCB start_cb = StartPipeline();
  base::TimeDelta seek_time = base::TimeDelta::FromSeconds(5);
  // While starting, the request is only stored.
  pipeline_controller_.Seek(seek_time, true);

  PipelineStatusCB seek_cb;
  EXPECT_CALL(*pipeline_, Seek(seek_time, _)).WillOnce(SaveArg<1>(&seek_cb));
  Complete(start_cb);
  // The start's own notification is held back, since a waiting seek is issued before any
  // notification. The flag raised by the start is then settled by the end of this seek.
  EXPECT_FALSE(was_seeked_);

  Complete(seek_cb);
  EXPECT_TRUE(was_seeked_);
  EXPECT_TRUE(last_seeked_time_updated_);
}

// A suspend and a resume before either could be issued cancel out.
TEST_F(PipelineControllerTest, SuspendThenResumeDuringStartupCancelOut) {
  PipelineStatusCB start_cb = StartPipeline();
  // Sets only the pending flag, and that is enough for IsSuspended to answer true.
  pipeline_controller_.Suspend();
  EXPECT_TRUE(pipeline_controller_.IsSuspended());
  // Clears that flag. Because no suspend was issued, no resume is queued either, and the strict
  // mock sees neither call.
  pipeline_controller_.Resume();
  EXPECT_FALSE(pipeline_controller_.IsSuspended());

  Complete(start_cb);
  EXPECT_TRUE(pipeline_controller_.IsStable());
  EXPECT_FALSE(was_suspended_);
}

// A failed operation is reported once; nothing further is issued.
TEST_F(PipelineControllerTest, ErrorStopsDispatch) {
  StartAndComplete();
  PipelineStatusCB seek_cb = SeekPipeline(base::TimeDelta::FromSeconds(5));
  // Left waiting behind the seek, so that there is something a wrong dispatch could issue after
  // the error.
  pipeline_controller_.Suspend();

  expect_error_ = true;
  // Run directly, because Complete reports success.
  seek_cb.Run(PIPELINE_ERROR_READ);
  base::RunLoop().RunUntilIdle();
  EXPECT_EQ(PIPELINE_ERROR_READ, last_error_);
  // The state remains that of the failed seek, so the controller does not become stable and the
  // owed seeked notification is not sent.
  EXPECT_FALSE(pipeline_controller_.IsStable());
  EXPECT_FALSE(was_seeked_);
}

}  // namespace media
