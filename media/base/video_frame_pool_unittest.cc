#include "media/base/video_frame_pool.h"

#include <stdint.h>
#include <string.h>

#include <memory>

#include "base/bind.h"
#include "base/location.h"
#include "base/single_thread_task_runner.h"
#include "base/synchronization/waitable_event.h"
#include "base/threading/thread.h"
#include "gtest/gtest.h"

namespace media {

namespace {

void ReleaseAndSignal(VideoFrame* frame, base::WaitableEvent* done) {
  frame->Release();
  done->Signal();
}

}  // namespace

class VideoFramePoolTest : public ::testing::Test {
 public:
  VideoFramePoolTest() : pool_(new VideoFramePool()) {}

  scoped_refptr<VideoFrame> CreateFrame(VideoPixelFormat format, int timestamp_ms) {
    const gfx::Size coded_size(320, 240);
    const gfx::Rect visible_rect(coded_size);
    const gfx::Size natural_size(coded_size);

    scoped_refptr<VideoFrame> frame = pool_->CreateFrame(
        format, coded_size, visible_rect, natural_size,
        base::TimeDelta::FromMilliseconds(timestamp_ms));
    EXPECT_EQ(format, frame->format());
    EXPECT_EQ(base::TimeDelta::FromMilliseconds(timestamp_ms), frame->timestamp());
    EXPECT_EQ(coded_size, frame->coded_size());
    EXPECT_EQ(visible_rect, frame->visible_rect());
    EXPECT_EQ(natural_size, frame->natural_size());

    return frame;
  }

  void CheckPoolSize(size_t size) const { EXPECT_EQ(size, pool_->GetPoolSizeForTesting()); }

 protected:
  std::unique_ptr<VideoFramePool> pool_;
};

TEST_F(VideoFramePoolTest, FrameInitializedAndZeroed) {
  scoped_refptr<VideoFrame> frame = CreateFrame(PIXEL_FORMAT_YV12, 10);

  // Verify that frame is initialized with zeros.
  for (size_t i = 0; i < VideoFrame::NumPlanes(frame->format()); ++i)
    EXPECT_EQ(0, frame->data(i)[0]);
}

TEST_F(VideoFramePoolTest, SimpleFrameReuse) {
  scoped_refptr<VideoFrame> frame = CreateFrame(PIXEL_FORMAT_YV12, 10);
  const uint8_t* old_y_data = frame->data(VideoFrame::kYPlane);
  frame->metadata()->SetBoolean(VideoFrameMetadata::END_OF_STREAM, true);

  // Clear frame reference to return the frame to the pool.
  frame = nullptr;

  // Verify that the next frame from the pool uses the same memory and starts
  // with fresh metadata.
  scoped_refptr<VideoFrame> new_frame = CreateFrame(PIXEL_FORMAT_YV12, 20);
  EXPECT_EQ(old_y_data, new_frame->data(VideoFrame::kYPlane));
  EXPECT_FALSE(new_frame->metadata()->HasKey(VideoFrameMetadata::END_OF_STREAM));
}

TEST_F(VideoFramePoolTest, SimpleFormatChange) {
  scoped_refptr<VideoFrame> frame_a = CreateFrame(PIXEL_FORMAT_YV12, 10);
  scoped_refptr<VideoFrame> frame_b = CreateFrame(PIXEL_FORMAT_YV12, 10);

  // Clear frame references to return the frames to the pool.
  frame_a = nullptr;
  frame_b = nullptr;

  // Verify that both frames are in the pool.
  CheckPoolSize(2u);

  // Verify that requesting a frame with a different format causes the pool
  // to get drained.
  scoped_refptr<VideoFrame> new_frame = CreateFrame(PIXEL_FORMAT_YV12A, 10);
  CheckPoolSize(0u);
}

// A padded frame is laid out for its padding: it serves no request of
// another padding, nor one without (strides tell the frames apart; freed
// memory may come back at the same address).
TEST_F(VideoFramePoolTest, PaddedFramesAreReusedOnlyForTheirPadding) {
  const gfx::Size size(320, 240);
  VideoFrame::Padding padding;
  padding.size = gfx::Size(384, 256);
  padding.alignment = 64;
  padding.tail = 79;
  auto create_padded = [&]() {
    return pool_->CreateFrame(PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, base::TimeDelta(),
                              padding);
  };
  scoped_refptr<VideoFrame> frame = create_padded();
  ASSERT_TRUE(frame);
  EXPECT_EQ(384, frame->stride(VideoFrame::kYPlane));
  frame = nullptr;

  frame = CreateFrame(PIXEL_FORMAT_YV12, 10);
  EXPECT_EQ(320, frame->stride(VideoFrame::kYPlane));
  CheckPoolSize(0u);
  frame = nullptr;

  frame = create_padded();
  EXPECT_EQ(384, frame->stride(VideoFrame::kYPlane));
  CheckPoolSize(0u);
  const uint8_t* padded_y_data = frame->data(VideoFrame::kYPlane);
  frame = nullptr;
  frame = create_padded();
  EXPECT_EQ(padded_y_data, frame->data(VideoFrame::kYPlane));
}

TEST_F(VideoFramePoolTest, FrameValidAfterPoolDestruction) {
  scoped_refptr<VideoFrame> frame = CreateFrame(PIXEL_FORMAT_YV12, 10);

  // Destroy the pool.
  pool_.reset();

  // Write to the Y plane. The memory tools should detect a use-after-free if
  // the storage was actually removed by pool destruction.
  memset(frame->data(VideoFrame::kYPlane), 0xff,
         frame->rows(VideoFrame::kYPlane) * frame->stride(VideoFrame::kYPlane));
}

TEST_F(VideoFramePoolTest, FrameReleasedOnAnotherThreadReturnsToPool) {
  scoped_refptr<VideoFrame> frame = CreateFrame(PIXEL_FORMAT_YV12, 10);
  const uint8_t* old_y_data = frame->data(VideoFrame::kYPlane);

  base::Thread thread("FrameReleaser");
  ASSERT_TRUE(thread.Start());
  base::WaitableEvent released(base::WaitableEvent::ResetPolicy::MANUAL,
                               base::WaitableEvent::InitialState::NOT_SIGNALED);
  VideoFrame* raw = frame.get();
  raw->AddRef();
  frame = nullptr;
  thread.task_runner()->PostTask(FROM_HERE, base::Bind(&ReleaseAndSignal, raw, &released));
  released.Wait();
  thread.Stop();

  CheckPoolSize(1u);
  EXPECT_EQ(old_y_data, CreateFrame(PIXEL_FORMAT_YV12, 20)->data(VideoFrame::kYPlane));
}

}  // namespace media
