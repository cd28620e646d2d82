/*
 * Checks the passage between video frames and CoreVideo pixel buffers in both directions. One
 * direction wraps a frame's planes in a buffer, where equal addresses and strides show that
 * nothing was copied; the other builds a frame over an existing buffer and expects that buffer
 * back. Further tests follow who keeps whom alive, which formats are refused, and how a visible
 * rectangle inside a larger frame shifts the planes.
 */
#include "media/base/mac/video_frame_mac.h"

#include <stddef.h>
#include <stdint.h>

#include "base/bind.h"
#include "gtest/gtest.h"
#include "media/base/video_frame.h"

namespace media {

namespace {

const base::TimeDelta kTimestamp = base::TimeDelta::FromMicroseconds(1337);

// One row of a format table. CheckFormats goes from the frame's format to the buffer's type,
// CheckWrapperFrame the other way.
struct FormatPair {
  VideoPixelFormat vantrel;
  OSType corevideo;  // 0 when no pixel buffer is expected.
};

// Bound as a destruction observer in CheckLifetime, so the counter tells how often the observed
// frame has died.
void Increment(int* i) {
  ++(*i);
}

// The natural size equals the visible size, so no scaling is implied. The coded size may be
// larger, which leaves padding around the visible part.
scoped_refptr<VideoFrame> CreateI420Frame(const gfx::Size& coded_size,
                                          const gfx::Rect& visible_rect) {
  return VideoFrame::CreateFrame(PIXEL_FORMAT_I420, coded_size, visible_rect,
                                 visible_rect.size(), kTimestamp);
}

}  // namespace

TEST(VideoFrameMac, CheckBasicAttributes) {
  const gfx::Size size(64, 48);
  scoped_refptr<VideoFrame> frame = CreateI420Frame(size, gfx::Rect(size));
  ASSERT_TRUE(frame.get());

  base::ScopedCFTypeRef<CVPixelBufferRef> pb = WrapVideoFrameInCVPixelBuffer(*frame);
  ASSERT_TRUE(pb.get());

  // The visible rectangle covers the whole coded size here, so the coded size can stand for the
  // buffer's size. With padding the buffer has the visible size instead, as
  // CorrectlyWrapsFramesWithPadding shows.
  const gfx::Size coded_size = frame->coded_size();
  const VideoPixelFormat format = frame->format();

  EXPECT_EQ(coded_size.width(), static_cast<int>(CVPixelBufferGetWidth(pb)));
  EXPECT_EQ(coded_size.height(), static_cast<int>(CVPixelBufferGetHeight(pb)));
  EXPECT_EQ(VideoFrame::NumPlanes(format), CVPixelBufferGetPlaneCount(pb));

  // CoreVideo requires the lock before the CPU uses plane addresses, and an unlock with the same
  // flags afterwards.
  CVPixelBufferLockBaseAddress(pb, 0);
  for (size_t i = 0; i < CVPixelBufferGetPlaneCount(pb); ++i) {
    // For 64x48 in I420 this gives 64x48 for the Y plane and 32x24 for U and V.
    const gfx::Size plane_size = VideoFrame::PlaneSize(format, i, coded_size);
    EXPECT_EQ(plane_size.width(), static_cast<int>(CVPixelBufferGetWidthOfPlane(pb, i)));
    EXPECT_EQ(plane_size.height(), static_cast<int>(CVPixelBufferGetHeightOfPlane(pb, i)));
    // The same address, not just equal contents: the buffer must point into the frame's own
    // memory.
    EXPECT_EQ(frame->data(i), CVPixelBufferGetBaseAddressOfPlane(pb, i));
  }
  CVPixelBufferUnlockBaseAddress(pb, 0);

  // The colour description travels with the buffer.
  CVAttachmentMode mode = kCVAttachmentMode_ShouldNotPropagate;
  EXPECT_EQ(kCVImageBufferYCbCrMatrix_ITU_R_709_2,
            CVBufferGetAttachment(pb, kCVImageBufferYCbCrMatrixKey, &mode));
  // The mode started out as ShouldNotPropagate, so this passes only if the attachment was found
  // and its mode written.
  EXPECT_EQ(kCVAttachmentMode_ShouldPropagate, mode);
}

TEST(VideoFrameMac, CheckFormats) {
  const gfx::Size size(64, 48);
  // A format needs an entry in the wrapper's own choice of CoreVideo types. YV12 is refused
  // although it is 4:2:0 like I420; the wrapper accepts just I420 and NV12 from frames that hold
  // no pixel buffer.
  const FormatPair format_pairs[] = {
      {PIXEL_FORMAT_I420, kCVPixelFormatType_420YpCbCr8Planar},
      {PIXEL_FORMAT_NV12, kCVPixelFormatType_420YpCbCr8BiPlanarVideoRange},
      {PIXEL_FORMAT_YV12, 0},
      {PIXEL_FORMAT_YV16, 0},
      {PIXEL_FORMAT_YV12A, 0},
      {PIXEL_FORMAT_YV24, 0},
  };

  for (const auto& format_pair : format_pairs) {
    SCOPED_TRACE(VideoPixelFormatToString(format_pair.vantrel));
    scoped_refptr<VideoFrame> frame = VideoFrame::CreateFrame(
        format_pair.vantrel, size, gfx::Rect(size), size, kTimestamp);
    ASSERT_TRUE(frame.get());
    base::ScopedCFTypeRef<CVPixelBufferRef> pb = WrapVideoFrameInCVPixelBuffer(*frame);
    if (format_pair.corevideo)
      EXPECT_EQ(format_pair.corevideo, CVPixelBufferGetPixelFormatType(pb));
    else
      EXPECT_EQ(nullptr, pb.get());
  }
}

TEST(VideoFrameMac, CheckLifetime) {
  const gfx::Size size(64, 48);
  scoped_refptr<VideoFrame> frame = CreateI420Frame(size, gfx::Rect(size));
  ASSERT_TRUE(frame.get());

  // The counter watches the wrapping frame, not the inner one: the test keeps its reference to the
  // inner frame throughout, so that one cannot show when the buffer lets go.
  int instances_destroyed = 0;
  scoped_refptr<VideoFrame> wrapper_frame = VideoFrame::WrapVideoFrame(
      frame, frame->format(), frame->visible_rect(), frame->natural_size());
  ASSERT_TRUE(wrapper_frame.get());
  wrapper_frame->AddDestructionObserver(base::Bind(&Increment, &instances_destroyed));

  base::ScopedCFTypeRef<CVPixelBufferRef> pb = WrapVideoFrameInCVPixelBuffer(*wrapper_frame);
  ASSERT_TRUE(pb.get());

  // Drops the test's own reference. The count stays 0 because the pixel buffer took a reference
  // when it was made.
  wrapper_frame = nullptr;
  EXPECT_EQ(0, instances_destroyed);
  // Releasing the last reference to the buffer runs the release callback, which gives up the
  // frame's last reference and so destroys it.
  pb.reset();
  EXPECT_EQ(1, instances_destroyed);
}

TEST(VideoFrameMac, CheckWrapperFrame) {
  const FormatPair format_pairs[] = {
      {PIXEL_FORMAT_I420, kCVPixelFormatType_420YpCbCr8Planar},
      {PIXEL_FORMAT_NV12, kCVPixelFormatType_420YpCbCr8BiPlanarVideoRange},
  };

  for (const auto& format_pair : format_pairs) {
    SCOPED_TRACE(VideoPixelFormatToString(format_pair.vantrel));
    base::ScopedCFTypeRef<CVPixelBufferRef> pb;
    CVPixelBufferCreate(nullptr, 64, 48, format_pair.corevideo, nullptr, pb.InitializeInto());
    ASSERT_TRUE(pb.get());

    scoped_refptr<VideoFrame> frame = VideoFrame::WrapCVPixelBuffer(pb.get(), kTimestamp);
    ASSERT_TRUE(frame.get());
    EXPECT_EQ(pb.get(), frame->cv_pixel_buffer());
    EXPECT_EQ(format_pair.vantrel, frame->format());

    // Wrapping back gives the same buffer.
    base::ScopedCFTypeRef<CVPixelBufferRef> again = WrapVideoFrameInCVPixelBuffer(*frame);
    EXPECT_EQ(pb.get(), again.get());
    // This reference must go before the count below, or it would be counted too.
    again.reset();

    frame = nullptr;
    // With the frame gone as well, only pb's own reference is left. A reference leaked in either
    // direction would make this 2 or more.
    EXPECT_EQ(1, CFGetRetainCount(pb));
  }
}

// The frame's planes are the buffer's, mapped for the frame's lifetime, so
// reading them never touches unmapped memory.
TEST(VideoFrameMac, WrappedPixelBufferPlanesAreReadable) {
  base::ScopedCFTypeRef<CVPixelBufferRef> pb;
  CVPixelBufferCreate(nullptr, 64, 48, kCVPixelFormatType_420YpCbCr8Planar, nullptr,
                      pb.InitializeInto());
  ASSERT_TRUE(pb.get());
  // Flags of 0 lock for reading and writing; the next line writes, so a read-only lock would not
  // do.
  CVPixelBufferLockBaseAddress(pb, 0);
  // Plane 2 is V, 32x24 samples here. Byte 5 lies in the first row, so the index needs no stride.
  static_cast<uint8_t*>(CVPixelBufferGetBaseAddressOfPlane(pb, 2))[5] = 77;
  const size_t v_stride = CVPixelBufferGetBytesPerRowOfPlane(pb, 2);
  CVPixelBufferUnlockBaseAddress(pb, 0);

  scoped_refptr<VideoFrame> frame = VideoFrame::WrapCVPixelBuffer(pb.get(), kTimestamp);
  ASSERT_TRUE(frame.get());
  ASSERT_TRUE(frame->IsMappable());
  // The stride is taken from the buffer because CoreVideo may pad rows beyond the 32 bytes that
  // the plane's width needs.
  EXPECT_EQ(static_cast<int>(v_stride), frame->stride(VideoFrame::kVPlane));
  EXPECT_EQ(77, frame->data(VideoFrame::kVPlane)[5]);

  // A packed 4:4:4 buffer has no planes of the frame's layout to offer.
  base::ScopedCFTypeRef<CVPixelBufferRef> packed;
  CVPixelBufferCreate(nullptr, 64, 48, kCVPixelFormatType_444YpCbCr8, nullptr,
                      packed.InitializeInto());
  ASSERT_TRUE(packed.get());
  frame = VideoFrame::WrapCVPixelBuffer(packed.get(), kTimestamp);
  ASSERT_TRUE(frame.get());
  EXPECT_EQ(PIXEL_FORMAT_YV24, frame->format());
  // A frame is still returned, with a format but without readable planes, so callers must ask
  // IsMappable() before they touch the data.
  EXPECT_FALSE(frame->IsMappable());

  base::ScopedCFTypeRef<CVPixelBufferRef> bgra;
  CVPixelBufferCreate(nullptr, 64, 48, kCVPixelFormatType_32BGRA, nullptr,
                      bgra.InitializeInto());
  // Unlike the packed 4:4:4 case, a BGRA buffer yields no frame at all, so the result must be
  // tested for null.
  EXPECT_FALSE(VideoFrame::WrapCVPixelBuffer(bgra.get(), kTimestamp));
}

TEST(VideoFrameMac, CorrectlyWrapsFramesWithPadding) {
  const gfx::Size coded_size(64, 48);
  const gfx::Rect visible_rect(8, 8, 48, 32);

  scoped_refptr<VideoFrame> frame = CreateI420Frame(coded_size, visible_rect);
  ASSERT_TRUE(frame.get());

  // Fills the whole coded area, padding included, with a value that depends on the position. A
  // wrapper that started at the coded origin would then deliver wrong samples.
  for (size_t i = 0; i < VideoFrame::NumPlanes(frame->format()); ++i) {
    const gfx::Size plane_size = VideoFrame::PlaneSize(frame->format(), i, frame->coded_size());
    for (int h = 0; h < plane_size.height(); ++h) {
      for (int w = 0; w < plane_size.width(); ++w)
        frame->data(i)[w + h * frame->stride(i)] = (w ^ h) & 0xff;
    }
  }

  base::ScopedCFTypeRef<CVPixelBufferRef> pb = WrapVideoFrameInCVPixelBuffer(*frame);
  ASSERT_TRUE(pb.get());
  EXPECT_EQ(kCVPixelFormatType_420YpCbCr8Planar, CVPixelBufferGetPixelFormatType(pb));
  // The buffer is 48x32, the visible size, and not the coded 64x48.
  EXPECT_EQ(visible_rect.width(), static_cast<int>(CVPixelBufferGetWidth(pb)));
  EXPECT_EQ(visible_rect.height(), static_cast<int>(CVPixelBufferGetHeight(pb)));

  CVPixelBufferLockBaseAddress(pb, 0);
  for (size_t i = 0; i < VideoFrame::NumPlanes(frame->format()); ++i) {
    const gfx::Size plane_size =
        VideoFrame::PlaneSize(frame->format(), i, visible_rect.size());
    EXPECT_EQ(plane_size.width(), static_cast<int>(CVPixelBufferGetWidthOfPlane(pb, i)));
    EXPECT_EQ(plane_size.height(), static_cast<int>(CVPixelBufferGetHeightOfPlane(pb, i)));

    const uint8_t* plane_ptr = static_cast<uint8_t*>(CVPixelBufferGetBaseAddressOfPlane(pb, i));
    EXPECT_EQ(frame->visible_data(i), plane_ptr);
    const int stride = static_cast<int>(CVPixelBufferGetBytesPerRowOfPlane(pb, i));
    // The stride stays that of the coded frame, since rows still lie that far apart in memory;
    // only the start address and the size shrink.
    EXPECT_EQ(frame->stride(i), stride);
    // The visible origin (8, 8) falls on sample (4, 4) of the chroma planes, which have half the
    // resolution. For w = 8, h = 0 the Y plane must hold 16 ^ 8 = 24, where an unshifted plane
    // would give 8 ^ 0 = 8.
    const int offset = i == VideoFrame::kYPlane ? 8 : 4;
    for (int h = 0; h < plane_size.height(); ++h) {
      for (int w = 0; w < plane_size.width(); ++w)
        ASSERT_EQ(((w + offset) ^ (h + offset)) & 0xff, plane_ptr[w + h * stride]);
    }
  }
  CVPixelBufferUnlockBaseAddress(pb, 0);
}

}  // namespace media
