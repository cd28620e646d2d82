#ifndef MEDIA_BASE_VIDEO_FRAME_POOL_H_
#define MEDIA_BASE_VIDEO_FRAME_POOL_H_

#include <stddef.h>

#include "base/macros.h"
#include "base/memory/ref_counted.h"
#include "base/time/time.h"
#include "media/base/video_frame.h"

namespace media {

// Hands out software frames and recycles their memory: when a frame's last
// reference goes, its memory returns to the pool and serves the next request
// of the same format and geometry. Safe on any thread; frames may outlive
// the pool.
class VideoFramePool {
 public:
  VideoFramePool();
  ~VideoFramePool();

  // A frame with the given format, sizes and timestamp. A recycled frame
  // keeps the pixels its last user left; a new one is zeroed. Null when no
  // frame could be made.
  scoped_refptr<VideoFrame> CreateFrame(VideoPixelFormat format,
                                        const gfx::Size& coded_size,
                                        const gfx::Rect& visible_rect,
                                        const gfx::Size& natural_size,
                                        base::TimeDelta timestamp);

  // As above, laid out with |padding| (VideoFrame::Padding); a frame is
  // reused only for a request of the same padding.
  scoped_refptr<VideoFrame> CreateFrame(VideoPixelFormat format,
                                        const gfx::Size& coded_size,
                                        const gfx::Rect& visible_rect,
                                        const gfx::Size& natural_size,
                                        base::TimeDelta timestamp,
                                        const VideoFrame::Padding& padding);

 protected:
  friend class VideoFramePoolTest;

  // The number of frames waiting for reuse. Takes no lock.
  size_t GetPoolSizeForTesting() const;

 private:
  class PoolImpl;
  scoped_refptr<PoolImpl> pool_;

  DISALLOW_COPY_AND_ASSIGN(VideoFramePool);
};

}  // namespace media

#endif  // MEDIA_BASE_VIDEO_FRAME_POOL_H_
