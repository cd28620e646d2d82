/*
 * Drives the frame pool through a fixture whose media and worker runners are fake queues, so a
 * conversion advances when the test pumps them. A GL stub counts textures and numbers mailboxes
 * and fences, and those counts show whether a request made new resources, reused old ones or
 * deleted them. Most fixture tests push a software frame through the whole round trip and compare
 * the result with the input: the same pointer means it was passed through, a different one that it
 * was converted. The closing tests bypass the pool and call the band copies and their row
 * arithmetic directly.
 */
#include "media/video/gpu_memory_buffer_video_frame_pool.h"

#include <stdint.h>
#include <string.h>

#include <memory>
#include <vector>

#include "base/bind.h"
#include "base/test/test_simple_task_runner.h"
#include "base/threading/thread_task_runner_handle.h"
#include "gpu/command_buffer/client/gles2_interface_stub.h"
#include "gtest/gtest.h"
#include "media/base/video_frame.h"
#include "media/renderers/mock_gpu_video_accelerator_factories.h"

namespace media {

namespace {

using OutputFormat = GpuVideoAcceleratorFactories::OutputFormat;

// Counts textures and hands out numbered mailboxes and fences.
class TestGLES2Interface : public gpu::gles2::GLES2InterfaceStub {
 public:
  // Doubles as the source of texture names: it is incremented before use, so the first name is 1
  // and never 0, which GL does not use for a generated texture.
  unsigned gen_textures = 0u;
  unsigned deleted_textures = 0u;

  void GenTextures(GLsizei n, GLuint* textures) override {
    // One name is written per call, so a larger n would leave the rest of the caller's array
    // unset.
    DCHECK_EQ(1, n);
    *textures = ++gen_textures;
  }
  void DeleteTextures(GLsizei n, const GLuint* /*textures*/) override {
    deleted_textures += static_cast<unsigned>(n);
  }
  // Marks every fence inserted so far as flushed. After one insert next_fence_ is 2, so
  // flushed_fence_ becomes 1; with no insert it stays 0.
  void ShallowFlushORBELLE() override { flushed_fence_ = next_fence_ - 1; }
  void OrderingBarrierORBELLE() override { flushed_fence_ = next_fence_ - 1; }
  void GenMailboxORBELLE(GLbyte* mailbox) override {
    ++mailbox_counter_;
    // Fills only the first four bytes of the mailbox name. The counter is bumped beforehand, so
    // successive mailboxes differ and tests can tell resource sets apart by comparing them.
    memcpy(mailbox, &mailbox_counter_, sizeof(mailbox_counter_));
  }
  GLuint64 InsertFenceSyncORBELLE() override { return next_fence_++; }
  // Writes a whole gpu::SyncToken through the byte pointer, so the caller's storage must be at
  // least that large. Only a token with data is marked verified; an unflushed fence yields an
  // empty one.
  void GenSyncTokenORBELLE(GLuint64 fence_sync, GLbyte* sync_token) override {
    gpu::SyncToken token = TokenFor(fence_sync);
    if (token.HasData())
      token.SetVerifyFlush();
    memcpy(sync_token, &token, sizeof(token));
  }
  void GenUnverifiedSyncTokenORBELLE(GLuint64 fence_sync, GLbyte* sync_token) override {
    gpu::SyncToken token = TokenFor(fence_sync);
    memcpy(sync_token, &token, sizeof(token));
  }

 private:
  // Yields an empty token until the fence has been flushed, so the order insert, flush, generate
  // matters. Fence 1 with flushed_fence_ at 0 gives no data; after a flush the same call gives a
  // token that releases at 1.
  gpu::SyncToken TokenFor(GLuint64 fence_sync) const {
    if (fence_sync > flushed_fence_)
      return gpu::SyncToken();
    return gpu::SyncToken(gpu::CommandBufferNamespace::GPU_IO, 0, gpu::CommandBufferId(),
                          fence_sync);
  }

  // Starts at 1 so that a flushed_fence_ of 0 can mean that nothing has been flushed yet.
  uint64_t next_fence_ = 1u;
  uint64_t flushed_fence_ = 0u;
  uint32_t mailbox_counter_ = 0u;
};

// Bound with a pointer to a test's local variable, which must still exist when the callback runs.
// The assignment takes a reference, so the frame and its textures stay in use until that variable
// is cleared.
void StoreFrame(scoped_refptr<VideoFrame>* video_frame_output,
                const scoped_refptr<VideoFrame>& video_frame) {
  *video_frame_output = video_frame;
}

}  // namespace

// Owns the fakes and the pool under test. Table-driven tests call TearDown and SetUp themselves to
// get a fresh pool and zeroed counters for each row, so both must work repeatedly within one test.
class GpuMemoryBufferVideoFramePoolTest : public ::testing::Test {
 protected:
  static const int kDimension = 10;

  void SetUp() override {
    // Replacing the stub is possible here because TearDown has already destroyed the factories
    // that held a raw pointer to the previous one.
    gles2_.reset(new TestGLES2Interface);
    media_task_runner_ = new base::TestSimpleTaskRunner;
    copy_task_runner_ = new base::TestSimpleTaskRunner;
    // Makes the media runner the current thread's default runner. A thread may have only one such
    // handle at a time, so a second SetUp needs the TearDown before it.
    media_task_runner_handle_.reset(new base::ThreadTaskRunnerHandle(media_task_runner_));
    mock_factories_.reset(new MockGpuVideoAcceleratorFactories(gles2_.get()));
    buffer_pool_.reset(new GpuMemoryBufferVideoFramePool(media_task_runner_, copy_task_runner_,
                                                         mock_factories_.get()));
  }

  // The pool goes first, then the queues are drained while the factories still exist, because they
  // must outlive every task of the pool. Resetting the factories before the drain would leave
  // pending tasks with a dangling pointer.
  void TearDown() override {
    buffer_pool_.reset();
    RunUntilIdle();
    mock_factories_.reset();
    media_task_runner_handle_.reset();
  }

  // Follows one round trip: the request starts on the media runner, the copies run on the worker
  // runner, and the result returns to the media runner. Work posted to the worker runner during
  // the last step would stay queued.
  void RunUntilIdle() {
    media_task_runner_->RunUntilIdle();
    copy_task_runner_->RunUntilIdle();
    media_task_runner_->RunUntilIdle();
  }

  // A YV12 frame over zeroed static planes, |dimension| square.
  static scoped_refptr<VideoFrame> CreateTestYUVVideoFrame(int dimension) {
    // The static planes are sized for kDimension, and the strides follow the dimension, so a
    // larger frame would read past their ends. At 10 the Y plane uses all 100 bytes and each
    // chroma plane 25 of its 50.
    DCHECK_LE(dimension, kDimension);
    // Static because the frame wraps this memory without copying it, and a frame can outlive this
    // function.
    static uint8_t y_data[kDimension * kDimension] = {0};
    static uint8_t u_data[kDimension * kDimension / 2] = {0};
    static uint8_t v_data[kDimension * kDimension / 2] = {0};
    const gfx::Size size(dimension, dimension);
    scoped_refptr<VideoFrame> video_frame = VideoFrame::WrapExternalYuvData(
        PIXEL_FORMAT_YV12, size, gfx::Rect(size), size, dimension, dimension / 2,
        dimension / 2, y_data, u_data, v_data, base::TimeDelta());
    EXPECT_TRUE(video_frame);
    return video_frame;
  }

  // Runs one request for |software_frame| through every hop.
  scoped_refptr<VideoFrame> Convert(const scoped_refptr<VideoFrame>& software_frame) {
    scoped_refptr<VideoFrame> frame;
    // The callback writes into the local above, so it has to run before this method returns. If it
    // has not run by the end of the pumping, the result is null.
    buffer_pool_->MaybeCreateHardwareFrame(software_frame, base::Bind(StoreFrame, &frame));
    RunUntilIdle();
    return frame;
  }

  // Members are destroyed in reverse order, which would take gles2_ away before the factories that
  // point to it; TearDown avoids this by resetting the pool and the factories explicitly.
  std::unique_ptr<MockGpuVideoAcceleratorFactories> mock_factories_;
  std::unique_ptr<GpuMemoryBufferVideoFramePool> buffer_pool_;
  scoped_refptr<base::TestSimpleTaskRunner> media_task_runner_;
  scoped_refptr<base::TestSimpleTaskRunner> copy_task_runner_;
  std::unique_ptr<base::ThreadTaskRunnerHandle> media_task_runner_handle_;
  std::unique_ptr<TestGLES2Interface> gles2_;
};

// The first request is deliberately not pumped: the callback has to run inside the call itself for
// the frame to be set.
TEST_F(GpuMemoryBufferVideoFramePoolTest, VideoFrameOutputFormatUnknown) {
  scoped_refptr<VideoFrame> software_frame = CreateTestYUVVideoFrame(10);
  mock_factories_->set_video_frame_output_format(OutputFormat::UNKNOWN);
  scoped_refptr<VideoFrame> frame;
  buffer_pool_->MaybeCreateHardwareFrame(software_frame, base::Bind(StoreFrame, &frame));
  // Answered at once, without any task.
  EXPECT_EQ(software_frame.get(), frame.get());

  // The factories are asked again on the next request.
  mock_factories_->set_video_frame_output_format(OutputFormat::I420);
  EXPECT_NE(software_frame.get(), Convert(software_frame).get());
}

// Each layout's frame format, texture count and metadata.
TEST_F(GpuMemoryBufferVideoFramePoolTest, OutputLayouts) {
  const struct {
    OutputFormat output_format;
    VideoPixelFormat frame_format;
    unsigned textures;
    bool overlay_candidate;
  } kCases[] = {
      {OutputFormat::I420, PIXEL_FORMAT_I420, 3u, false},
      {OutputFormat::UYVY, PIXEL_FORMAT_UYVY, 1u, true},
      {OutputFormat::NV12_SINGLE_BUFFER, PIXEL_FORMAT_XRGB, 1u, true},
      {OutputFormat::NV12_DUAL_BUFFER, PIXEL_FORMAT_NV12, 2u, false},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.output_format));
    // The framework has already run SetUp once, so each pass first undoes the previous one.
    // Starting with a new stub lets the texture count be compared as an absolute number instead of
    // a running total.
    TearDown();
    SetUp();
    mock_factories_->set_video_frame_output_format(c.output_format);
    scoped_refptr<VideoFrame> software_frame = CreateTestYUVVideoFrame(10);
    scoped_refptr<VideoFrame> frame = Convert(software_frame);
    ASSERT_TRUE(frame);
    EXPECT_NE(software_frame.get(), frame.get());
    EXPECT_TRUE(frame->HasTextures());
    EXPECT_EQ(c.frame_format, frame->format());
    EXPECT_EQ(c.textures, gles2_->gen_textures);
    EXPECT_TRUE(frame->metadata()->IsTrue(VideoFrameMetadata::READ_LOCK_FENCES_ENABLED));
    EXPECT_EQ(c.overlay_candidate,
              frame->metadata()->IsTrue(VideoFrameMetadata::OVERLAY_CANDIDATE));
  }
}

// OutputLayouts shows that an I420 conversion does not set OVERLAY_CANDIDATE by itself, so finding
// it here proves that it came from the input.
TEST_F(GpuMemoryBufferVideoFramePoolTest, CopiesInputMetadataForI420) {
  scoped_refptr<VideoFrame> software_frame = CreateTestYUVVideoFrame(10);
  const base::TimeTicks ticks = base::TimeTicks::FromInternalValue(1337);
  software_frame->metadata()->SetBoolean(VideoFrameMetadata::OVERLAY_CANDIDATE, true);
  software_frame->metadata()->SetTimeTicks(VideoFrameMetadata::FRAME_TICKS, ticks);
  scoped_refptr<VideoFrame> frame = Convert(software_frame);
  ASSERT_TRUE(frame);
  EXPECT_TRUE(frame->metadata()->IsTrue(VideoFrameMetadata::OVERLAY_CANDIDATE));
  base::TimeTicks copied;
  EXPECT_TRUE(frame->metadata()->GetTimeTicks(VideoFrameMetadata::FRAME_TICKS, &copied));
  EXPECT_EQ(ticks, copied);

  // An input without ticks must give an output without ticks, so nothing may carry over from the
  // first conversion.
  scoped_refptr<VideoFrame> frame2 = Convert(CreateTestYUVVideoFrame(10));
  ASSERT_TRUE(frame2);
  EXPECT_FALSE(frame2->metadata()->GetTimeTicks(VideoFrameMetadata::FRAME_TICKS, &copied));
}

// Two frames alive together need two sets of three textures, hence 6. Once both are released, a
// third request must leave the count at 6 and show the first mailbox again.
TEST_F(GpuMemoryBufferVideoFramePoolTest, ReuseFirstResource) {
  scoped_refptr<VideoFrame> software_frame = CreateTestYUVVideoFrame(10);
  scoped_refptr<VideoFrame> frame = Convert(software_frame);
  ASSERT_TRUE(frame);
  EXPECT_NE(software_frame.get(), frame.get());
  const gpu::Mailbox mailbox = frame->mailbox_holder(0).mailbox;
  const gpu::SyncToken sync_token = frame->mailbox_holder(0).sync_token;
  EXPECT_EQ(3u, gles2_->gen_textures);

  scoped_refptr<VideoFrame> frame2 = Convert(software_frame);
  ASSERT_TRUE(frame2);
  EXPECT_NE(software_frame.get(), frame2.get());
  EXPECT_NE(mailbox, frame2->mailbox_holder(0).mailbox);
  EXPECT_EQ(6u, gles2_->gen_textures);

  frame = nullptr;
  frame2 = nullptr;
  // Lets any work triggered by the releases finish, so that the sets are available before the next
  // request.
  RunUntilIdle();

  frame = Convert(software_frame);
  ASSERT_TRUE(frame);
  EXPECT_NE(software_frame.get(), frame.get());
  EXPECT_EQ(6u, gles2_->gen_textures);
  EXPECT_EQ(mailbox, frame->mailbox_holder(0).mailbox);
  // Reused textures still need a new token, since the new contents are guarded by a later fence.
  // The stub's fence numbers only go up, so an equal token would mean a stale one was handed out.
  EXPECT_NE(sync_token, frame->mailbox_holder(0).sync_token);
}

// The released set for 10x10 cannot serve a 4x4 request: three new textures bring the count to 6,
// and the three idle ones are deleted instead of being kept.
TEST_F(GpuMemoryBufferVideoFramePoolTest, DropResourceWhenSizeIsDifferent) {
  scoped_refptr<VideoFrame> frame = Convert(CreateTestYUVVideoFrame(10));
  EXPECT_EQ(3u, gles2_->gen_textures);
  frame = nullptr;
  RunUntilIdle();

  frame = Convert(CreateTestYUVVideoFrame(4));
  EXPECT_EQ(6u, gles2_->gen_textures);
  EXPECT_EQ(3u, gles2_->deleted_textures);
}

// A frame may outlive the pool that made it, so its textures must survive the pool's destruction
// and be deleted once the frame is released.
TEST_F(GpuMemoryBufferVideoFramePoolTest, DestroyingPoolKeepsResourcesUntilFrameReleased) {
  scoped_refptr<VideoFrame> frame = Convert(CreateTestYUVVideoFrame(10));
  ASSERT_TRUE(frame);
  buffer_pool_.reset();
  RunUntilIdle();
  EXPECT_EQ(0u, gles2_->deleted_textures);
  frame = nullptr;
  RunUntilIdle();
  EXPECT_EQ(3u, gles2_->deleted_textures);
}

// A buffer that cannot be had gives the input frame back, and the broken set
// is not kept.
TEST_F(GpuMemoryBufferVideoFramePoolTest, CreateGpuMemoryBufferFail) {
  scoped_refptr<VideoFrame> software_frame = CreateTestYUVVideoFrame(10);
  mock_factories_->set_fail_to_allocate_gpu_memory_buffer(true);
  EXPECT_EQ(software_frame.get(), Convert(software_frame).get());
  // Textures are generated even though no buffer can be had, so the failure path has to delete all
  // three. The later count of 6 shows that the retry built a new set.
  EXPECT_EQ(3u, gles2_->gen_textures);
  EXPECT_EQ(3u, gles2_->deleted_textures);

  mock_factories_->set_fail_to_allocate_gpu_memory_buffer(false);
  scoped_refptr<VideoFrame> frame = Convert(software_frame);
  EXPECT_NE(software_frame.get(), frame.get());
  EXPECT_EQ(6u, gles2_->gen_textures);
}

// YV24 has full-resolution chroma, unlike the formats the pool converts, so the input comes back
// before a single texture is generated.
TEST_F(GpuMemoryBufferVideoFramePoolTest, OtherPixelFormatsPassThrough) {
  const gfx::Size size(10, 10);
  scoped_refptr<VideoFrame> software_frame =
      VideoFrame::CreateFrame(PIXEL_FORMAT_YV24, size, gfx::Rect(size), size, base::TimeDelta());
  ASSERT_TRUE(software_frame);
  EXPECT_EQ(software_frame.get(), Convert(software_frame).get());
  EXPECT_EQ(0u, gles2_->gen_textures);
}

// Odd visible sizes round up to the layout's subsampling; crops the copies
// cannot honour hand the frame back instead of ending the process.
TEST_F(GpuMemoryBufferVideoFramePoolTest, VisibleRectangles) {
  // I420 and NV12 halve chroma both ways, so 9x7 becomes 10x8; UYVY shares chroma only between
  // horizontal neighbours, so it becomes 10x7. In the last row the width 7 rounds up to 8, and 2 +
  // 8 = 10 exceeds the coded width of 9.
  const struct {
    OutputFormat output_format;
    gfx::Size coded_size;
    gfx::Rect visible_rect;
    bool converted;
    gfx::Size buffer_size;
  } kCases[] = {
      {OutputFormat::I420, gfx::Size(10, 8), gfx::Rect(0, 0, 9, 7), true, gfx::Size(10, 8)},
      {OutputFormat::NV12_DUAL_BUFFER, gfx::Size(10, 8), gfx::Rect(0, 0, 9, 7), true,
       gfx::Size(10, 8)},
      {OutputFormat::UYVY, gfx::Size(10, 8), gfx::Rect(0, 0, 9, 7), true, gfx::Size(10, 7)},
      {OutputFormat::UYVY, gfx::Size(10, 8), gfx::Rect(2, 1, 8, 7), true, gfx::Size(8, 7)},
      {OutputFormat::I420, gfx::Size(10, 8), gfx::Rect(1, 0, 8, 8), false, gfx::Size()},
      {OutputFormat::I420, gfx::Size(10, 8), gfx::Rect(0, 1, 8, 6), false, gfx::Size()},
      // Rounded up from the visible origin the area leaves the coded size.
      {OutputFormat::I420, gfx::Size(9, 7), gfx::Rect(2, 2, 7, 5), false, gfx::Size()},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.visible_rect.ToString());
    TearDown();
    SetUp();
    mock_factories_->set_video_frame_output_format(c.output_format);
    // Sized for the largest coded size, 10x8, with fixed strides of 10, 5 and 5. The 9x7 case fits
    // in the same planes because its chroma also rounds up to 5x4.
    static uint8_t y_data[10 * 8] = {0};
    static uint8_t u_data[5 * 4] = {0};
    static uint8_t v_data[5 * 4] = {0};
    scoped_refptr<VideoFrame> software_frame = VideoFrame::WrapExternalYuvData(
        PIXEL_FORMAT_I420, c.coded_size, c.visible_rect, c.visible_rect.size(), 10, 5, 5,
        y_data, u_data, v_data, base::TimeDelta());
    ASSERT_TRUE(software_frame);
    scoped_refptr<VideoFrame> frame = Convert(software_frame);
    ASSERT_TRUE(frame);
    if (!c.converted) {
      EXPECT_EQ(software_frame.get(), frame.get());
      continue;
    }
    EXPECT_TRUE(frame->HasTextures());
    EXPECT_EQ(c.buffer_size, frame->coded_size());
    // The crop's offset is not carried over: the copy places the visible area at the buffer's
    // origin, so a source rectangle at (2, 1) comes out at (0, 0) with its unrounded size.
    EXPECT_EQ(gfx::Rect(c.visible_rect.size()), frame->visible_rect());
  }
}

// The target is 1048576 bytes, and the quotient is rounded down to an even number. At width 10,
// 104857 becomes 104856; I420 chroma at 1920 has 960 bytes a row, giving 1092. The NV12 and UYVY
// results match 3840 bytes a row: 273 becomes 272.
TEST(GpuMemoryBufferCopyTest, RowsPerCopy) {
  EXPECT_EQ(104856, internal::RowsPerCopy(0, PIXEL_FORMAT_I420, 10));
  EXPECT_EQ(546, internal::RowsPerCopy(0, PIXEL_FORMAT_I420, 1920));
  EXPECT_EQ(1092, internal::RowsPerCopy(1, PIXEL_FORMAT_I420, 1920));
  EXPECT_EQ(272, internal::RowsPerCopy(0, PIXEL_FORMAT_NV12, 1920));
  EXPECT_EQ(272, internal::RowsPerCopy(0, PIXEL_FORMAT_UYVY, 1920));
  EXPECT_EQ(128, internal::RowsPerCopy(0, PIXEL_FORMAT_NV12, 4096));
  // A row longer than the target still makes bands of one row.
  EXPECT_EQ(1, internal::RowsPerCopy(0, PIXEL_FORMAT_I420, 2 * 1024 * 1024));
}

// The copies are called directly with no runner involved, so the count reaches 3 only if each one
// runs its closure before returning, even with nothing to write.
TEST(GpuMemoryBufferCopyTest, NullDestinationStillRunsDone) {
  const gfx::Size size(8, 8);
  scoped_refptr<VideoFrame> frame =
      VideoFrame::CreateFrame(PIXEL_FORMAT_I420, size, gfx::Rect(size), size, base::TimeDelta());
  int done = 0;
  const base::Closure count = base::Bind([](int* n) { ++*n; }, &done);
  internal::CopyRowsToI420Buffer(0, 8, 8, frame->data(0), frame->stride(0), nullptr, 8, count);
  internal::CopyRowsToNV12Buffer(0, 8, 8, frame, nullptr, 8, nullptr, 8, count);
  internal::CopyRowsToUYVYBuffer(0, 8, 8, frame, nullptr, 16, count);
  EXPECT_EQ(3, done);
}

// A band starting at Y row 2 reads and writes chroma row 1.
TEST(GpuMemoryBufferCopyTest, BandsOffsetChromaByHalfTheRows) {
  const gfx::Size size(4, 8);
  scoped_refptr<VideoFrame> frame =
      VideoFrame::CreateFrame(PIXEL_FORMAT_I420, size, gfx::Rect(size), size, base::TimeDelta());
  ASSERT_TRUE(frame);
  for (int plane = 0; plane < 3; ++plane) {
    for (int row = 0; row < frame->rows(plane); ++row) {
      // Gives each row a value that identifies its plane and row: Y holds 16 to 23, U 32 to 35, V
      // 48 to 51. None is 0, so a zero in a destination means the byte was not written.
      memset(frame->data(plane) + row * frame->stride(plane), (plane + 1) * 16 + row,
             frame->row_bytes(plane));
    }
  }
  int done = 0;
  const base::Closure count = base::Bind([](int* n) { ++*n; }, &done);

  std::vector<uint8_t> y(4 * 8, 0), uv(4 * 4, 0);
  // The destinations point at row 0 of the whole buffer; the function applies the band's offset
  // itself. The rows just before and after the band are checked for zero to catch writes outside
  // it.
  internal::CopyRowsToNV12Buffer(2, 2, 4, frame, y.data(), 4, uv.data(), 4, count);
  EXPECT_EQ(0, y[1 * 4]);
  EXPECT_EQ(16 + 2, y[2 * 4]);
  EXPECT_EQ(16 + 3, y[3 * 4]);
  EXPECT_EQ(0, y[4 * 4]);
  EXPECT_EQ(0, uv[0]);
  EXPECT_EQ(32 + 1, uv[4 + 0]);  // U of chroma row 1
  EXPECT_EQ(48 + 1, uv[4 + 1]);  // V of chroma row 1
  EXPECT_EQ(0, uv[2 * 4]);

  std::vector<uint8_t> uyvy(8 * 8, 0);
  internal::CopyRowsToUYVYBuffer(2, 2, 4, frame, uyvy.data(), 8, count);
  EXPECT_EQ(0, uyvy[1 * 8]);
  EXPECT_EQ(32 + 1, uyvy[2 * 8 + 0]);  // U
  EXPECT_EQ(16 + 2, uyvy[2 * 8 + 1]);  // Y
  EXPECT_EQ(48 + 1, uyvy[2 * 8 + 2]);  // V
  // Y row 3 takes the same chroma as row 2, since 3 / 2 is also 1.
  EXPECT_EQ(32 + 1, uyvy[3 * 8 + 0]);
  EXPECT_EQ(0, uyvy[4 * 8]);

  std::vector<uint8_t> plane(4 * 8, 0);
  // This copy handles one plane and counts rows in that plane, so first_row is not halved as it is
  // for chroma in the converting copies.
  internal::CopyRowsToI420Buffer(2, 2, 4, frame->data(0), frame->stride(0), plane.data(), 4,
                                 count);
  EXPECT_EQ(0, plane[1 * 4]);
  // Checks the last byte of the row, which shows that the full width was copied.
  EXPECT_EQ(16 + 2, plane[2 * 4 + 3]);
  EXPECT_EQ(0, plane[4 * 4]);
  EXPECT_EQ(3, done);
}

}  // namespace media
