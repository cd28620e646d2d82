#include "media/base/mac/video_frame_mac.h"

#include <stdlib.h>

#include "base/logging.h"
#include "media/base/video_frame.h"

namespace media {

namespace {

// The most planes a pixel buffer over a frame has.
const size_t kMaxPlanes = 3;

// Size of the block CoreVideo keeps as the buffer's data pointer.
const size_t kDescriptorSize = 24;

void CvPixelBufferReleaseCallback(void* frame_ref,
                                  const void* data,
                                  size_t /* size */,
                                  size_t /* num_planes */,
                                  const void* /* planes */[]) {
  free(const_cast<void*>(data));
  reinterpret_cast<const VideoFrame*>(frame_ref)->Release();
}

}  // namespace

base::ScopedCFTypeRef<CVPixelBufferRef> WrapVideoFrameInCVPixelBuffer(const VideoFrame& frame) {
  base::ScopedCFTypeRef<CVPixelBufferRef> pixel_buffer;

  // A frame over a pixel buffer already has one to give.
  if (frame.cv_pixel_buffer()) {
    pixel_buffer.reset(frame.cv_pixel_buffer(), base::scoped_policy::RETAIN);
    return pixel_buffer;
  }

  const VideoPixelFormat video_frame_format = frame.format();
  OSType cv_format;
  if (video_frame_format == PIXEL_FORMAT_I420) {
    cv_format = kCVPixelFormatType_420YpCbCr8Planar;
  } else if (video_frame_format == PIXEL_FORMAT_NV12) {
    cv_format = kCVPixelFormatType_420YpCbCr8BiPlanarVideoRange;
  } else {
    LOG(ERROR) << __func__ << " unsupported frame format: " << video_frame_format;
    return pixel_buffer;
  }
  // The buffer points at the frame's planes.
  if (!frame.IsMappable()) {
    LOG(ERROR) << __func__ << " frame has no planes in memory";
    return pixel_buffer;
  }

  const size_t num_planes = VideoFrame::NumPlanes(video_frame_format);
  CHECK_LE(num_planes, kMaxPlanes);
  const gfx::Rect& visible_rect = frame.visible_rect();

  void* plane_ptrs[kMaxPlanes];
  size_t plane_widths[kMaxPlanes];
  size_t plane_heights[kMaxPlanes];
  size_t plane_bytes_per_row[kMaxPlanes];
  for (size_t plane_i = 0; plane_i < num_planes; ++plane_i) {
    plane_ptrs[plane_i] = const_cast<uint8_t*>(frame.visible_data(plane_i));
    const gfx::Size plane_size =
        VideoFrame::PlaneSize(video_frame_format, plane_i, visible_rect.size());
    plane_widths[plane_i] = plane_size.width();
    plane_heights[plane_i] = plane_size.height();
    plane_bytes_per_row[plane_i] = frame.stride(plane_i);
  }

  // CoreVideo hands this block back to the release callback.
  void* descriptor = calloc(1, kDescriptorSize);

  const CVReturn cv_return = CVPixelBufferCreateWithPlanarBytes(
      kCFAllocatorDefault, visible_rect.width(), visible_rect.height(), cv_format, descriptor, 0,
      num_planes, plane_ptrs, plane_widths, plane_heights, plane_bytes_per_row,
      &CvPixelBufferReleaseCallback, const_cast<VideoFrame*>(&frame), nullptr,
      pixel_buffer.InitializeInto());
  if (cv_return != kCVReturnSuccess) {
    // The release callback never runs for a buffer that was not made.
    free(descriptor);
    LOG(ERROR) << __func__ << " CVPixelBufferCreateWithPlanarBytes failed: " << cv_return;
    return base::ScopedCFTypeRef<CVPixelBufferRef>();
  }

  // The buffer holds the frame until CoreVideo releases it.
  frame.AddRef();

  CVBufferSetAttachment(pixel_buffer, kCVImageBufferColorPrimariesKey,
                        kCVImageBufferColorPrimaries_ITU_R_709_2,
                        kCVAttachmentMode_ShouldPropagate);
  CVBufferSetAttachment(pixel_buffer, kCVImageBufferTransferFunctionKey,
                        kCVImageBufferTransferFunction_ITU_R_709_2,
                        kCVAttachmentMode_ShouldPropagate);
  CVBufferSetAttachment(pixel_buffer, kCVImageBufferYCbCrMatrixKey,
                        kCVImageBufferYCbCrMatrix_ITU_R_709_2,
                        kCVAttachmentMode_ShouldPropagate);
  return pixel_buffer;
}

}  // namespace media
