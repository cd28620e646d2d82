#ifndef MEDIA_CDM_CDM_HELPERS_H_
#define MEDIA_CDM_CDM_HELPERS_H_

#include <stdint.h>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "media/base/video_types.h"
#include "media/cdm/cdm_api.h"
#include "ui/gfx/geometry/size.h"

namespace media {

class VideoFrame;

// The host's cdm::VideoFrame: it holds what the library sets, and owns the
// frame buffer attached to it until TransformToVideoFrame() takes it.
class VideoFrameImpl : public cdm::VideoFrame {
 public:
  VideoFrameImpl();
  // Destroys a frame buffer still attached.
  ~VideoFrameImpl() override;

  void SetFormat(cdm::VideoFormat format) override;
  cdm::VideoFormat Format() const override;
  void SetSize(cdm::Size size) override;
  cdm::Size Size() const override;
  void SetFrameBuffer(cdm::Buffer* frame_buffer) override;
  cdm::Buffer* FrameBuffer() override;
  void SetPlaneOffset(cdm::VideoPlane plane, uint32_t offset) override;
  uint32_t PlaneOffset(cdm::VideoPlane plane) override;
  void SetStride(cdm::VideoPlane plane, uint32_t stride) override;
  uint32_t Stride(cdm::VideoPlane plane) override;
  void SetTimestamp(int64_t timestamp) override;
  int64_t Timestamp() const override;

  // The picture as a media frame shown at |natural_size|, or null when the
  // frame cannot be made; each allocator makes frames over its own memory.
  virtual scoped_refptr<media::VideoFrame> TransformToVideoFrame(gfx::Size natural_size) = 0;

 protected:
  // Hands the frame buffer over to the caller.
  cdm::Buffer* ReleaseFrameBuffer();

 private:
  static bool IsValidPlane(cdm::VideoPlane plane);

  cdm::VideoFormat format_;
  cdm::Size size_;
  cdm::Buffer* frame_buffer_;
  uint32_t plane_offsets_[cdm::kMaxPlanes];
  uint32_t strides_[cdm::kMaxPlanes];
  int64_t timestamp_;

  DISALLOW_COPY_AND_ASSIGN(VideoFrameImpl);
};

// The media pixel format of a CDM video format: YV12 or I420, otherwise
// PIXEL_FORMAT_UNKNOWN.
VideoPixelFormat ToMediaVideoFormat(cdm::VideoFormat format);

}  // namespace media

#endif  // MEDIA_CDM_CDM_HELPERS_H_
