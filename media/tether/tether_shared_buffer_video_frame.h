#ifndef MEDIA_TETHER_TETHER_SHARED_BUFFER_VIDEO_FRAME_H_
#define MEDIA_TETHER_TETHER_SHARED_BUFFER_VIDEO_FRAME_H_

#include <stddef.h>
#include <stdint.h>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/video_frame.h"
#include "tether/public/cpp/system/buffer.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"

namespace media {

// A video frame whose Y, U and V planes live in one IPC shared buffer, so a
// decoded picture crosses processes without a copy.
class TetherSharedBufferVideoFrame : public VideoFrame {
 public:
  using TetherSharedBufferDoneCB =
      base::Callback<void(tether::ScopedSharedBufferHandle buffer, size_t size)>;

  // An I420 frame packed without gaps into a new shared buffer; null when
  // the config is invalid or the buffer cannot be made.
  static scoped_refptr<TetherSharedBufferVideoFrame> CreateDefaultI420(
      const gfx::Size& dimensions,
      base::TimeDelta timestamp);

  // A frame over |handle|, which it takes. The layout may come from a peer:
  // null unless the format has three planes, the strides cover their rows,
  // and every plane lies inside |mapped_size| without overlapping another.
  static scoped_refptr<TetherSharedBufferVideoFrame> Create(
      VideoPixelFormat format,
      const gfx::Size& coded_size,
      const gfx::Rect& visible_rect,
      const gfx::Size& natural_size,
      tether::ScopedSharedBufferHandle handle,
      uint64_t mapped_size,
      uint64_t y_offset,
      uint64_t u_offset,
      uint64_t v_offset,
      int32_t y_stride,
      int32_t u_stride,
      int32_t v_stride,
      base::TimeDelta timestamp);

  TetherSharedBufferVideoFrame(const TetherSharedBufferVideoFrame&) = delete;
  TetherSharedBufferVideoFrame& operator=(const TetherSharedBufferVideoFrame&) = delete;

  uint64_t PlaneOffset(size_t plane) const;
  const tether::ScopedSharedBufferHandle& Handle() const { return shared_buffer_handle_; }
  uint64_t MappedSize() const { return shared_buffer_size_; }

  // Names the buffer between its sender, which holds the frame until the
  // buffer is returned, and the receiver, whose handle is a duplicate and so
  // cannot name it. 0 for none.
  uint64_t release_token() const { return release_token_; }
  void set_release_token(uint64_t release_token) { release_token_ = release_token; }

  // Runs once, when the frame dies, with the frame's own handle.
  void SetTetherSharedBufferDoneCB(const TetherSharedBufferDoneCB& cb) {
    tether_shared_buffer_done_cb_ = cb;
  }

 private:
  TetherSharedBufferVideoFrame(VideoPixelFormat format,
                               const gfx::Size& coded_size,
                               const gfx::Rect& visible_rect,
                               const gfx::Size& natural_size,
                               tether::ScopedSharedBufferHandle handle,
                               uint64_t mapped_size,
                               base::TimeDelta timestamp);
  ~TetherSharedBufferVideoFrame() override;

  bool Init(const int32_t strides[3], const uint64_t offsets[3]);

  tether::ScopedSharedBufferHandle shared_buffer_handle_;
  tether::ScopedSharedBufferMapping shared_buffer_mapping_;
  uint64_t shared_buffer_size_;
  uint64_t offsets_[kMaxPlanes] = {};
  uint64_t release_token_ = 0;
  TetherSharedBufferDoneCB tether_shared_buffer_done_cb_;
};

}  // namespace media

#endif  // MEDIA_TETHER_TETHER_SHARED_BUFFER_VIDEO_FRAME_H_
