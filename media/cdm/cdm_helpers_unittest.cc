/*
 * Checks the frame's stored state, its ownership of the frame buffer and the format translation.
 * TestAllocator hands out the buffers and frames, and gives each buffer a pointer to the test's
 * own counter. That counter is how a test sees a Destroy() call, since the buffer itself is gone
 * afterwards, so it must outlive the buffers.
 */
#include "media/cdm/cdm_helpers.h"

#include <stdint.h>

#include <memory>
#include <vector>

#include "gtest/gtest.h"
#include "media/base/video_frame.h"
#include "media/cdm/cdm_allocator.h"

namespace media {

namespace {

// Heap memory that counts how often it is destroyed.
class CountingBuffer : public cdm::Buffer {
 public:
  CountingBuffer(uint32_t capacity, int* destroyed) : data_(capacity), destroyed_(destroyed) {}

  void Destroy() override {
    // Counted before the delete, since destroyed_ is a member and cannot be read afterwards.
    ++*destroyed_;
    delete this;
  }
  uint32_t Capacity() const override { return data_.size(); }
  uint8_t* Data() override { return data_.data(); }
  void SetSize(uint32_t size) override {
    if (size <= Capacity())
      size_ = size;
  }
  uint32_t Size() const override { return size_; }

 private:
  // Private, so that code outside the class can release a buffer only through Destroy(), where it
  // is counted.
  ~CountingBuffer() override = default;

  std::vector<uint8_t> data_;
  uint32_t size_ = 0;
  int* const destroyed_;
};

class TestFrame : public VideoFrameImpl {
 public:
  scoped_refptr<media::VideoFrame> TransformToVideoFrame(gfx::Size) override {
    // The buffer's owner is now the caller.
    if (cdm::Buffer* buffer = ReleaseFrameBuffer())
      buffer->Destroy();
    return nullptr;
  }
};

class TestAllocator : public CdmAllocator {
 public:
  explicit TestAllocator(int* destroyed) : destroyed_(destroyed) {}

  cdm::Buffer* CreateCdmBuffer(size_t capacity) override {
    // The upper bound keeps the cast below from cutting off high bits: with a 64-bit size_t, 2^32
    // + 1 would become a capacity of 1.
    if (capacity == 0 || capacity > UINT32_MAX)
      return nullptr;
    return new CountingBuffer(static_cast<uint32_t>(capacity), destroyed_);
  }
  std::unique_ptr<VideoFrameImpl> CreateCdmVideoFrame() override {
    return std::unique_ptr<VideoFrameImpl>(new TestFrame());
  }

 private:
  int* const destroyed_;
};

}  // namespace

TEST(CdmHelpersTest, NewFrameHoldsNothing) {
  int destroyed = 0;
  TestAllocator allocator(&destroyed);
  std::unique_ptr<VideoFrameImpl> frame = allocator.CreateCdmVideoFrame();
  EXPECT_EQ(cdm::kUnknownVideoFormat, frame->Format());
  EXPECT_EQ(0, frame->Size().width);
  EXPECT_EQ(0, frame->Size().height);
  EXPECT_EQ(nullptr, frame->FrameBuffer());
  for (cdm::VideoPlane plane : {cdm::kYPlane, cdm::kUPlane, cdm::kVPlane}) {
    EXPECT_EQ(0u, frame->PlaneOffset(plane));
    EXPECT_EQ(0u, frame->Stride(plane));
  }
  EXPECT_EQ(0, frame->Timestamp());
}

TEST(CdmHelpersTest, FrameKeepsWhatItIsGiven) {
  int destroyed = 0;
  TestAllocator allocator(&destroyed);
  std::unique_ptr<VideoFrameImpl> frame = allocator.CreateCdmVideoFrame();
  frame->SetFormat(cdm::kI420);
  cdm::Size size;
  size.width = 16;
  size.height = 9;
  frame->SetSize(size);
  // 144 is 16 * 9, where the U plane starts if a Y plane of that size is packed without padding
  // from offset 0.
  frame->SetPlaneOffset(cdm::kUPlane, 144);
  frame->SetStride(cdm::kVPlane, 8);
  frame->SetTimestamp(-5);
  // Planes past V are ignored.
  frame->SetPlaneOffset(cdm::kMaxPlanes, 1);
  // -1 fits the enum's int32_t underlying type, so the cast keeps it and it reaches the plane
  // check.
  frame->SetStride(static_cast<cdm::VideoPlane>(-1), 1);

  EXPECT_EQ(cdm::kI420, frame->Format());
  EXPECT_EQ(16, frame->Size().width);
  EXPECT_EQ(9, frame->Size().height);
  EXPECT_EQ(144u, frame->PlaneOffset(cdm::kUPlane));
  // Still 0: only the U offset was set, and the write for kMaxPlanes did not land in another
  // plane.
  EXPECT_EQ(0u, frame->PlaneOffset(cdm::kVPlane));
  EXPECT_EQ(8u, frame->Stride(cdm::kVPlane));
  EXPECT_EQ(0u, frame->PlaneOffset(cdm::kMaxPlanes));
  EXPECT_EQ(0u, frame->Stride(static_cast<cdm::VideoPlane>(-1)));
  EXPECT_EQ(-5, frame->Timestamp());
}

TEST(CdmHelpersTest, FrameDestroysAnAttachedBufferOnly) {
  int destroyed = 0;
  TestAllocator allocator(&destroyed);
  EXPECT_EQ(nullptr, allocator.CreateCdmBuffer(0));

  std::unique_ptr<VideoFrameImpl> frame = allocator.CreateCdmVideoFrame();
  frame->SetFrameBuffer(allocator.CreateCdmBuffer(216));
  ASSERT_TRUE(frame->FrameBuffer());
  EXPECT_EQ(216u, frame->FrameBuffer()->Capacity());
  // Nothing took the buffer, so the frame's destructor destroys it and the count goes from 0 to 1.
  frame.reset();
  EXPECT_EQ(1, destroyed);

  // A buffer taken out by the transform is not destroyed again.
  frame = allocator.CreateCdmVideoFrame();
  frame->SetFrameBuffer(allocator.CreateCdmBuffer(216));
  EXPECT_EQ(nullptr, frame->TransformToVideoFrame(gfx::Size(16, 9)));
  EXPECT_EQ(nullptr, frame->FrameBuffer());
  EXPECT_EQ(2, destroyed);
  // The transform raised the count to 2 and left the pointer null, so the destructor finds nothing
  // to destroy.
  frame.reset();
  EXPECT_EQ(2, destroyed);
}

TEST(CdmHelpersTest, ToMediaVideoFormat) {
  EXPECT_EQ(PIXEL_FORMAT_YV12, ToMediaVideoFormat(cdm::kYv12));
  EXPECT_EQ(PIXEL_FORMAT_I420, ToMediaVideoFormat(cdm::kI420));
  EXPECT_EQ(PIXEL_FORMAT_UNKNOWN, ToMediaVideoFormat(cdm::kUnknownVideoFormat));
  // 3 is the first value past the named formats.
  EXPECT_EQ(PIXEL_FORMAT_UNKNOWN, ToMediaVideoFormat(static_cast<cdm::VideoFormat>(3)));
}

}  // namespace media
