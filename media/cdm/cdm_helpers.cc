/*
 * Stores what the library sets on a frame and gives it back unchanged, with planes checked before
 * they index the per-plane arrays. The frame buffer is a raw pointer with one owner at a time: the
 * frame from SetFrameBuffer() on, then whoever calls ReleaseFrameBuffer(). Formats are translated
 * separately, by ToMediaVideoFormat().
 */
#include "media/cdm/cdm_helpers.h"

#include "media/base/video_frame.h"

namespace media {

VideoFrameImpl::VideoFrameImpl()
    : format_(cdm::kUnknownVideoFormat),
      frame_buffer_(nullptr),
      plane_offsets_{0, 0, 0},
      strides_{0, 0, 0},
      timestamp_(0) {}

VideoFrameImpl::~VideoFrameImpl() {
  // Null when no buffer was attached or ReleaseFrameBuffer() has handed it over.
  if (frame_buffer_)
    frame_buffer_->Destroy();
}

void VideoFrameImpl::SetFormat(cdm::VideoFormat format) {
  format_ = format;
}

cdm::VideoFormat VideoFrameImpl::Format() const {
  return format_;
}

void VideoFrameImpl::SetSize(cdm::Size size) {
  size_ = size;
}

cdm::Size VideoFrameImpl::Size() const {
  return size_;
}

void VideoFrameImpl::SetFrameBuffer(cdm::Buffer* frame_buffer) {
  frame_buffer_ = frame_buffer;
}

cdm::Buffer* VideoFrameImpl::FrameBuffer() {
  return frame_buffer_;
}

void VideoFrameImpl::SetPlaneOffset(cdm::VideoPlane plane, uint32_t offset) {
  if (IsValidPlane(plane))
    plane_offsets_[plane] = offset;
}

uint32_t VideoFrameImpl::PlaneOffset(cdm::VideoPlane plane) {
  return IsValidPlane(plane) ? plane_offsets_[plane] : 0;
}

void VideoFrameImpl::SetStride(cdm::VideoPlane plane, uint32_t stride) {
  if (IsValidPlane(plane))
    strides_[plane] = stride;
}

uint32_t VideoFrameImpl::Stride(cdm::VideoPlane plane) {
  return IsValidPlane(plane) ? strides_[plane] : 0;
}

void VideoFrameImpl::SetTimestamp(int64_t timestamp) {
  timestamp_ = timestamp;
}

int64_t VideoFrameImpl::Timestamp() const {
  return timestamp_;
}

cdm::Buffer* VideoFrameImpl::ReleaseFrameBuffer() {
  cdm::Buffer* frame_buffer = frame_buffer_;
  // Cleared so that the destructor does not destroy a buffer the caller now owns.
  frame_buffer_ = nullptr;
  return frame_buffer;
}

// static
bool VideoFrameImpl::IsValidPlane(cdm::VideoPlane plane) {
  // The plane comes from the library: never index with it unchecked.
  return plane == cdm::kYPlane || plane == cdm::kUPlane || plane == cdm::kVPlane;
}

VideoPixelFormat ToMediaVideoFormat(cdm::VideoFormat format) {
  // There is no default case: a value outside the enum, such as 3, matches nothing and reaches the
  // return below, as kUnknownVideoFormat does.
  switch (format) {
    case cdm::kYv12:
      return PIXEL_FORMAT_YV12;
    case cdm::kI420:
      return PIXEL_FORMAT_I420;
    case cdm::kUnknownVideoFormat:
      break;
  }
  return PIXEL_FORMAT_UNKNOWN;
}

}  // namespace media
