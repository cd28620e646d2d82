/*
 * Drives the URL demuxer through the Demuxer interface on a message loop owned by the fixture. A
 * test calls InitializeTest() first, since |demuxer_| is null until then. Status callbacks count
 * into |ok_count_|, which lets a test tell a posted answer from one given inside the call.
 */
#include "media/base/media_url_demuxer.h"

#include <memory>

#include "base/bind.h"
#include "base/message_loop/message_loop.h"
#include "base/run_loop.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gtest/gtest.h"

namespace media {

class MediaUrlDemuxerTest : public testing::Test {
 public:
  MediaUrlDemuxerTest()
      : default_media_url_(VURL("http://example.com/file.mp4")),
        default_first_party_url_(VURL("http://example.com/")) {}

  void InitializeTest(const VURL& media_url, const VURL& first_party) {
    // Get() needs a live message loop on this thread, so this must not be called from a member
    // initialiser: |message_loop_| is built last.
    demuxer_.reset(
        new MediaUrlDemuxer(base::ThreadTaskRunnerHandle::Get(), media_url, first_party));
  }

  void InitializeTest() { InitializeTest(default_media_url_, default_first_party_url_); }

  void VerifyCallbackOk(PipelineStatus status) {
    EXPECT_EQ(PIPELINE_OK, status);
    ++ok_count_;
  }

  PipelineStatusCB OkCallback() {
    // Unretained is enough because the fixture owns the loop that runs the callback.
    return base::Bind(&MediaUrlDemuxerTest::VerifyCallbackOk, base::Unretained(this));
  }

  const VURL default_media_url_;
  const VURL default_first_party_url_;
  std::unique_ptr<Demuxer> demuxer_;
  int ok_count_ = 0;

  // Declared last and so destroyed first: tasks still queued are dropped while the other members
  // exist.
  base::MessageLoop message_loop_;
};

TEST_F(MediaUrlDemuxerTest, BaseCase) {
  InitializeTest();

  EXPECT_EQ(MediaResource::Type::URL, demuxer_->GetType());

  MediaUrlParams params = demuxer_->GetMediaUrlParams();
  EXPECT_EQ(default_media_url_, params.media_url);
  EXPECT_EQ(default_first_party_url_, params.first_party_for_cookies);
}

TEST_F(MediaUrlDemuxerTest, AcceptsEmptyStrings) {
  InitializeTest(VURL(), VURL());

  MediaUrlParams params = demuxer_->GetMediaUrlParams();
  // Empty URLs are passed through without being rejected.
  EXPECT_EQ(VURL::EmptyVURL(), params.media_url);
  EXPECT_EQ(VURL::EmptyVURL(), params.first_party_for_cookies);
}

// Both answer once, from the loop, never inside the call; a later stop
// cancels nothing.
TEST_F(MediaUrlDemuxerTest, InitializeAndSeekReturnPipelineOk) {
  InitializeTest();
  // A null host will do, as Initialize() ignores it.
  demuxer_->Initialize(nullptr, OkCallback(), false);
  demuxer_->Seek(base::TimeDelta(), OkCallback());
  demuxer_->Stop();
  EXPECT_EQ(0, ok_count_);

  base::RunLoop().RunUntilIdle();
  // One answer from Initialize() and one from Seek().
  EXPECT_EQ(2, ok_count_);
}

TEST_F(MediaUrlDemuxerTest, FixedAnswers) {
  InitializeTest();
  demuxer_->AbortPendingReads();
  EXPECT_EQ(base::TimeDelta(), demuxer_->GetStartTime());
  EXPECT_TRUE(demuxer_->GetTimelineOffset().is_null());
  EXPECT_EQ(0, demuxer_->GetMemoryUsage());
  EXPECT_EQ("MediaUrlDemuxer", static_cast<MediaUrlDemuxer*>(demuxer_.get())->GetDisplayName());
}

}  // namespace media
