/*
 * Checks TetherCdmAllocator with no CDM present: the tests play the library's part and set sizes,
 * strides and offsets themselves. The count of idle buffers and the handle of a buffer show where
 * its memory is: in use, kept for reuse or freed. Buffers go back through Destroy(), frames
 * through the death of the media frame, and both end in the allocator's idle list while it lives.
 */
#include "media/tether/services/tether_cdm_allocator.h"

#include <stdint.h>

#include <limits>
#include <memory>

#include "base/memory/ref_counted.h"
#include "gtest/gtest.h"
#include "media/base/video_frame.h"
#include "media/cdm/cdm_api.h"
#include "media/cdm/cdm_helpers.h"

namespace media {

namespace {

// Mirrors kMaxAvailableBuffers, which is private to the allocator's source file, so the two must
// change together.
constexpr size_t kMaxExpectedFreeBuffers = 3;

// A 16x9 I420 picture packed plane after plane, as a library would lay it out.
struct I420Layout {
  static constexpr int kWidth = 16;
  static constexpr int kHeight = 9;

  // Each plane starts where the last one ends. Y takes 16 * 9 = 144 bytes, so U starts at 144; U
  // has rows of 8 bytes and 9 / 2 rounded up to 5 rows, so V starts at 144 + 40 = 184.
  I420Layout() {
    uint32_t offset = 0;
    for (size_t plane = 0; plane < 3; ++plane) {
      strides[plane] = VideoFrame::RowBytes(plane, PIXEL_FORMAT_I420, kWidth);
      offsets[plane] = offset;
      offset += strides[plane] * VideoFrame::Rows(plane, PIXEL_FORMAT_I420, kHeight);
    }
  }

  uint32_t strides[3];
  uint32_t offsets[3];
};

}  // namespace

class TetherCdmAllocatorTest : public testing::Test {
 protected:
  TetherHandle GetHandle(cdm::Buffer* buffer) { return allocator_.GetHandleForTesting(buffer); }
  size_t GetAvailableBufferCount() { return allocator_.GetAvailableBufferCountForTesting(); }

  // A CDM frame of 16x9 with |layout|, filled into a buffer of |allocator|.
  static std::unique_ptr<VideoFrameImpl> MakeFilledFrame(TetherCdmAllocator* allocator,
                                                         cdm::VideoFormat format,
                                                         const I420Layout& layout) {
    const size_t size = VideoFrame::AllocationSize(
        PIXEL_FORMAT_I420, gfx::Size(I420Layout::kWidth, I420Layout::kHeight));
    std::unique_ptr<VideoFrameImpl> frame = allocator->CreateCdmVideoFrame();
    frame->SetFormat(format);
    frame->SetSize({I420Layout::kWidth, I420Layout::kHeight});
    for (size_t plane = 0; plane < 3; ++plane) {
      frame->SetStride(static_cast<cdm::VideoPlane>(plane), layout.strides[plane]);
      frame->SetPlaneOffset(static_cast<cdm::VideoPlane>(plane), layout.offsets[plane]);
    }
    frame->SetTimestamp(40000);
    cdm::Buffer* buffer = allocator->CreateCdmBuffer(size);
    // A new buffer has size 0, and TransformToVideoFrame() passes the size, not the capacity, as
    // the extent of the data, so it must be set for the planes to fit.
    buffer->SetSize(size);
    // A marker in the first V byte, which a test can look for through the media frame.
    buffer->Data()[layout.offsets[cdm::kVPlane]] = 0x5A;
    frame->SetFrameBuffer(buffer);
    return frame;
  }

  // Outlives the locals of a test body, so what they release at its end still finds the allocator.
  TetherCdmAllocator allocator_;
};

TEST_F(TetherCdmAllocatorTest, CreateCdmBuffer) {
  cdm::Buffer* buffer = allocator_.CreateCdmBuffer(100);
  ASSERT_TRUE(buffer);
  // 100 bytes asked for plus the 512 of slack.
  EXPECT_EQ(612u, buffer->Capacity());
  buffer->SetSize(50);
  EXPECT_EQ(50u, buffer->Size());
  // A size past the capacity, as a faulty library might set, is refused.
  buffer->SetSize(613);
  EXPECT_EQ(50u, buffer->Size());
  buffer->Destroy();
}

TEST_F(TetherCdmAllocatorTest, ReuseCdmBuffer) {
  cdm::Buffer* buffer = allocator_.CreateCdmBuffer(46);
  // Read before Destroy(), which deletes the buffer object.
  const TetherHandle handle = GetHandle(buffer);
  buffer->Destroy();
  buffer = allocator_.CreateCdmBuffer(46);
  // The first request made a buffer of 46 + 512 = 558 bytes, and that idle one is large enough for
  // the second.
  EXPECT_EQ(handle, GetHandle(buffer));
  EXPECT_EQ(0u, GetAvailableBufferCount());
  buffer->Destroy();
}

TEST_F(TetherCdmAllocatorTest, MaxFreeBuffers) {
  // Each size is past the padded capacity of the one before (2000 > 1512), so nothing is reused.
  // From the fourth request on, one idle buffer is freed before the new one is made, and the count
  // stays at 3.
  for (size_t size = 1000; size <= 10000; size += 1000) {
    allocator_.CreateCdmBuffer(size)->Destroy();
    EXPECT_LE(GetAvailableBufferCount(), kMaxExpectedFreeBuffers);
  }
}

TEST_F(TetherCdmAllocatorTest, NewBufferFreesTheSmallestIdleOneAndReuseIsBestFit) {
  // All three are taken before one is returned, so none reuses another. Their capacities are 812,
  // 612 and 712, and they come back out of size order.
  cdm::Buffer* buffers[] = {allocator_.CreateCdmBuffer(300), allocator_.CreateCdmBuffer(100),
                            allocator_.CreateCdmBuffer(200)};
  const TetherHandle handle_of_200 = GetHandle(buffers[2]);
  for (cdm::Buffer* buffer : buffers)
    buffer->Destroy();
  ASSERT_EQ(3u, GetAvailableBufferCount());

  // Larger than every idle buffer: the 612-byte one goes first.
  cdm::Buffer* large = allocator_.CreateCdmBuffer(1000);
  EXPECT_EQ(2u, GetAvailableBufferCount());
  // The smallest that fits is now the 712-byte one.
  cdm::Buffer* reused = allocator_.CreateCdmBuffer(600);
  EXPECT_EQ(handle_of_200, GetHandle(reused));
  // A reused buffer reports its whole capacity, not the 600 bytes asked for.
  EXPECT_EQ(712u, reused->Capacity());
  large->Destroy();
  reused->Destroy();
}

TEST_F(TetherCdmAllocatorTest, RefusedRequestsLeaveTheFreeListAlone) {
  // Leaves one idle buffer of 522 bytes. A request of 0 would match it if the allocator did not
  // turn zero away before its search.
  allocator_.CreateCdmBuffer(10)->Destroy();
  // A request of nothing, and ones whose padded size does not fit a 32-bit
  // capacity.
  for (size_t capacity : {size_t{0}, std::numeric_limits<size_t>::max(),
                          size_t{std::numeric_limits<uint32_t>::max() - 511}}) {
    // The last value is the smallest one refused: 4294967295 - 511 + 512 is 4294967296, one more
    // than 32 bits hold.
    SCOPED_TRACE(capacity);
    EXPECT_FALSE(allocator_.CreateCdmBuffer(capacity));
    EXPECT_EQ(1u, GetAvailableBufferCount());
  }
}

TEST_F(TetherCdmAllocatorTest, CreateCdmVideoFrame) {
  std::unique_ptr<VideoFrameImpl> empty = allocator_.CreateCdmVideoFrame();
  EXPECT_FALSE(empty->FrameBuffer());

  const I420Layout layout;
  std::unique_ptr<VideoFrameImpl> cdm_frame =
      MakeFilledFrame(&allocator_, cdm::kI420, layout);
  EXPECT_TRUE(cdm_frame->FrameBuffer());
  EXPECT_EQ(0u, GetAvailableBufferCount());

  scoped_refptr<VideoFrame> frame = cdm_frame->TransformToVideoFrame(gfx::Size(32, 18));
  ASSERT_TRUE(frame);
  EXPECT_FALSE(cdm_frame->FrameBuffer());
  // The transform moved the memory out of the cdm::Buffer before destroying it, so nothing was
  // returned.
  EXPECT_EQ(0u, GetAvailableBufferCount());
  EXPECT_EQ(PIXEL_FORMAT_I420, frame->format());
  EXPECT_EQ(gfx::Size(16, 9), frame->coded_size());
  EXPECT_EQ(gfx::Size(32, 18), frame->natural_size());
  EXPECT_EQ(base::TimeDelta::FromMilliseconds(40), frame->timestamp());
  // The frame is over the library's own memory, not a copy.
  EXPECT_EQ(0x5A, frame->data(VideoFrame::kVPlane)[0]);

  cdm_frame.reset();
  EXPECT_EQ(0u, GetAvailableBufferCount());
  // The memory comes back only once the media frame is gone.
  frame = nullptr;
  EXPECT_EQ(1u, GetAvailableBufferCount());
}

TEST_F(TetherCdmAllocatorTest, FrameTheLibraryLeftUnusableGivesNothingAndFreesItsMemory) {
  // Rows of width 9 in a 16 wide picture, and every plane at offset 0.
  I420Layout narrow_strides;
  I420Layout overlapping;
  for (size_t plane = 0; plane < 3; ++plane) {
    // Gives strides of 9, 5 and 5, where a width of 16 needs 16, 8 and 8.
    narrow_strides.strides[plane] = VideoFrame::RowBytes(plane, PIXEL_FORMAT_I420, 9);
    overlapping.offsets[plane] = 0;
  }
  I420Layout huge_stride;
  // Past the int32 range, so StrideOf() turns it into -1.
  huge_stride.strides[cdm::kUPlane] = std::numeric_limits<uint32_t>::max();
  struct Case {
    cdm::VideoFormat format;
    I420Layout layout;
  } cases[] = {{cdm::kI420, narrow_strides},
               {cdm::kI420, overlapping},
               {cdm::kI420, huge_stride},
               {cdm::kUnknownVideoFormat, I420Layout()}};
  for (const Case& c : cases) {
    std::unique_ptr<VideoFrameImpl> cdm_frame = MakeFilledFrame(&allocator_, c.format, c.layout);
    EXPECT_FALSE(cdm_frame->TransformToVideoFrame(gfx::Size(16, 9)));
    EXPECT_FALSE(cdm_frame->FrameBuffer());
    // The return callback is set only on a frame that was created. Here the handle just goes out
    // of scope, so the memory is freed and does not become idle.
    EXPECT_EQ(0u, GetAvailableBufferCount());
  }

  std::unique_ptr<VideoFrameImpl> no_buffer = allocator_.CreateCdmVideoFrame();
  EXPECT_FALSE(no_buffer->TransformToVideoFrame(gfx::Size(16, 9)));
}

TEST_F(TetherCdmAllocatorTest, BuffersAndFramesMayOutliveTheAllocator) {
  auto allocator = std::make_unique<TetherCdmAllocator>();
  cdm::Buffer* buffer = allocator->CreateCdmBuffer(64);
  // The CDM frame is a temporary that dies with this statement; the media frame alone then holds
  // the memory.
  scoped_refptr<VideoFrame> frame =
      MakeFilledFrame(allocator.get(), cdm::kI420, I420Layout())->TransformToVideoFrame(
          gfx::Size(16, 9));
  ASSERT_TRUE(frame);
  // Invalidates the weak pointer bound into both return callbacks, so running them later does
  // nothing but drop the handle they are given.
  allocator.reset();
  // Their memory is freed rather than returned.
  buffer->Destroy();
  frame = nullptr;
}

}  // namespace media
