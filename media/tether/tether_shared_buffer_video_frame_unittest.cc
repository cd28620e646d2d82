/*
 * Checks both ways of making a frame over a shared buffer: the packed default, with its offsets,
 * pointers and done callback, and caller-supplied layouts, where one good layout stands beside
 * several that must be refused. The buffers are really created and mapped, so the mapping step is
 * exercised too.
 */
#include "media/tether/tether_shared_buffer_video_frame.h"

#include "base/bind.h"
#include "gtest/gtest.h"

namespace media {
namespace {

TEST(TetherSharedBufferVideoFrameTest, DefaultI420IsPackedAndReturnsItsBufferWhenDone) {
  const gfx::Size size(9, 5);  // coded as 10 x 6
  scoped_refptr<TetherSharedBufferVideoFrame> frame =
      TetherSharedBufferVideoFrame::CreateDefaultI420(size, base::TimeDelta::FromSeconds(2));
  ASSERT_TRUE(frame);
  EXPECT_EQ(VideoFrame::STORAGE_TETHER_SHARED_BUFFER, frame->storage_type());
  EXPECT_EQ(gfx::Size(10, 6), frame->coded_size());
  // Y takes 10 x 6 = 60 bytes, U and V 5 x 3 = 15 each.
  EXPECT_EQ(90u, frame->MappedSize());
  EXPECT_EQ(0u, frame->PlaneOffset(VideoFrame::kYPlane));
  EXPECT_EQ(60u, frame->PlaneOffset(VideoFrame::kUPlane));
  EXPECT_EQ(75u, frame->PlaneOffset(VideoFrame::kVPlane));
  EXPECT_EQ(10, frame->stride(VideoFrame::kYPlane));
  EXPECT_EQ(5, frame->stride(VideoFrame::kVPlane));
  EXPECT_EQ(frame->data(VideoFrame::kYPlane) + 75, frame->data(VideoFrame::kVPlane));

  int runs = 0;
  size_t returned_size = 0;
  bool handle_valid = false;
  frame->SetTetherSharedBufferDoneCB(base::Bind(
      [](int* runs, size_t* returned_size, bool* handle_valid,
         tether::ScopedSharedBufferHandle handle, size_t size) {
        ++*runs;
        *returned_size = size;
        *handle_valid = handle.is_valid();
      },
      &runs, &returned_size, &handle_valid));
  // Drops the only reference, so the destructor has run the callback before the next line.
  frame = nullptr;
  EXPECT_EQ(1, runs);
  EXPECT_EQ(90u, returned_size);
  EXPECT_TRUE(handle_valid);
}

// Layouts a peer may send for a 4 x 4 I420 frame in a 24-byte buffer.
TEST(TetherSharedBufferVideoFrameTest, PlanesMustFitTheMappingWithoutOverlap) {
  // Y needs 16 bytes and U and V 4 each, which fills the 24 exactly. The offset ~0ull would wrap
  // to 3 if 4 were added to it, so it catches a bounds check done by addition. The 4096-byte case
  // has a layout that fits, so its refusal has to come from Map in Init.
  struct Case {
    const char* what;
    VideoPixelFormat format;
    uint64_t mapped_size;
    uint64_t offsets[3];
    int32_t strides[3];
    bool created;
  } cases[] = {
      {"packed", PIXEL_FORMAT_I420, 24, {0, 16, 20}, {4, 2, 2}, true},
      {"V plane past the end", PIXEL_FORMAT_I420, 24, {0, 16, 21}, {4, 2, 2}, false},
      {"offset far past the end", PIXEL_FORMAT_I420, 24, {0, 16, ~0ull}, {4, 2, 2}, false},
      {"Y overlapping U", PIXEL_FORMAT_I420, 24, {0, 15, 20}, {4, 2, 2}, false},
      {"U and V the same", PIXEL_FORMAT_I420, 24, {0, 16, 16}, {4, 2, 2}, false},
      {"zero stride", PIXEL_FORMAT_I420, 24, {0, 16, 20}, {0, 2, 2}, false},
      {"negative stride", PIXEL_FORMAT_I420, 24, {0, 16, 20}, {4, -2, 2}, false},
      {"stride shorter than a row", PIXEL_FORMAT_I420, 24, {0, 16, 20}, {3, 2, 2}, false},
      {"two-plane format", PIXEL_FORMAT_NV12, 24, {0, 16, 20}, {4, 4, 4}, false},
      {"mapping beyond the buffer", PIXEL_FORMAT_I420, 4096, {0, 16, 20}, {4, 2, 2}, false},
  };
  for (const Case& c : cases) {
    // Each case needs a new buffer, because Create consumes the handle even when it returns null.
    tether::ScopedSharedBufferHandle handle = tether::SharedBufferHandle::Create(24);
    ASSERT_TRUE(handle.is_valid());
    scoped_refptr<TetherSharedBufferVideoFrame> frame = TetherSharedBufferVideoFrame::Create(
        c.format, gfx::Size(4, 4), gfx::Rect(4, 4), gfx::Size(4, 4), std::move(handle),
        c.mapped_size, c.offsets[0], c.offsets[1], c.offsets[2], c.strides[0], c.strides[1],
        c.strides[2], base::TimeDelta());
    EXPECT_EQ(c.created, !!frame) << c.what;
  }
  // The layout is the good packed one, which leaves the empty handle as the reason for refusal.
  EXPECT_FALSE(TetherSharedBufferVideoFrame::Create(
      PIXEL_FORMAT_I420, gfx::Size(4, 4), gfx::Rect(4, 4), gfx::Size(4, 4),
      tether::ScopedSharedBufferHandle(), 24, 0, 16, 20, 4, 2, 2, base::TimeDelta()));
}

}  // namespace
}  // namespace media
