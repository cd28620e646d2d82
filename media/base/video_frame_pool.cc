/*
 * Keeps released frames in a locked list and hands them out again behind short-lived wrappers.
 * Each request searches the list from its oldest entry, allocates only when the list runs empty,
 * and returns a new wrapper whose destruction observer brings the inner frame back through
 * FrameReleased. That observer also holds a reference to PoolImpl, which therefore lives until the
 * last wrapper is gone. The VideoFramePool destructor calls Shutdown, after which returning frames
 * are let go.
 */
#include "media/base/video_frame_pool.h"

#include <list>

#include "base/bind.h"
#include "base/logging.h"
#include "base/synchronization/lock.h"

namespace media {

// Outlives the VideoFramePool while frames are out, so that their release
// always has somewhere to go.
class VideoFramePool::PoolImpl : public base::RefCountedThreadSafe<VideoFramePool::PoolImpl> {
 public:
  PoolImpl();

  scoped_refptr<VideoFrame> CreateFrame(VideoPixelFormat format,
                                        const gfx::Size& coded_size,
                                        const gfx::Rect& visible_rect,
                                        const gfx::Size& natural_size,
                                        base::TimeDelta timestamp,
                                        const VideoFrame::Padding& padding);

  // Frames released after this are freed instead of kept.
  void Shutdown();

  // Reads the list without |lock_|, so no other thread may create or release frames meanwhile.
  size_t GetPoolSizeForTesting() const { return free_frames_.size(); }

 private:
  friend class base::RefCountedThreadSafe<VideoFramePool::PoolImpl>;
  ~PoolImpl();

  // A frame waiting for reuse and the padding it was made with.
  struct FreeFrame {
    scoped_refptr<VideoFrame> frame;
    VideoFrame::Padding padding;
  };

  // Runs when the wrapper handed out for |frame| is destroyed.
  void FrameReleased(const scoped_refptr<VideoFrame>& frame,
                     const VideoFrame::Padding& padding);

  base::Lock lock_;
  bool is_shutdown_;
  // Guarded by |lock_|, oldest release first. A new frame is made only when this list is empty, so
  // its length never exceeds the peak number of frames out at once.
  std::list<FreeFrame> free_frames_;

  DISALLOW_COPY_AND_ASSIGN(PoolImpl);
};

VideoFramePool::PoolImpl::PoolImpl() : is_shutdown_(false) {}

VideoFramePool::PoolImpl::~PoolImpl() {
  // Holds because VideoFramePool calls Shutdown before it drops its own reference.
  CHECK(is_shutdown_);
}

scoped_refptr<VideoFrame> VideoFramePool::PoolImpl::CreateFrame(
    VideoPixelFormat format,
    const gfx::Size& coded_size,
    const gfx::Rect& visible_rect,
    const gfx::Size& natural_size,
    base::TimeDelta timestamp,
    const VideoFrame::Padding& padding) {
  base::AutoLock auto_lock(lock_);
  CHECK(!is_shutdown_);

  scoped_refptr<VideoFrame> frame;
  // Free frames older than the first match are of a geometry nobody asks for
  // any more: drop them.
  while (!frame && !free_frames_.empty()) {
    // Taken out of the entry before pop_front destroys it. A frame that does not match is let go
    // at the end of this pass, under |lock_|; the observer sits on the wrapper and not on this
    // inner frame, so FrameReleased is not re-entered.
    scoped_refptr<VideoFrame> pool_frame = std::move(free_frames_.front().frame);
    const VideoFrame::Padding pool_padding = free_frames_.front().padding;
    free_frames_.pop_front();

    if (pool_frame->format() == format && pool_frame->coded_size() == coded_size &&
        pool_frame->visible_rect() == visible_rect &&
        pool_frame->natural_size() == natural_size && pool_padding == padding) {
      frame = std::move(pool_frame);
      // Done before the wrapping below, because the wrapper starts with a copy of this frame's
      // timestamp and metadata.
      frame->set_timestamp(timestamp);
      frame->metadata()->Clear();
    }
  }

  if (!frame) {
    // An alignment of zero selects the unpadded layout, whatever the other padding fields say.
    frame = !padding.alignment
                ? VideoFrame::CreateZeroInitializedFrame(format, coded_size, visible_rect,
                                                         natural_size, timestamp)
                : VideoFrame::CreateZeroInitializedPaddedFrame(
                      format, coded_size, visible_rect, natural_size, timestamp, padding);
    if (!frame) {
      LOG(ERROR) << "Failed to create a video frame";
      return nullptr;
    }
  }

  scoped_refptr<VideoFrame> wrapped_frame = VideoFrame::WrapVideoFrame(
      frame, frame->format(), frame->visible_rect(), frame->natural_size());
  // The bound |frame| keeps the pixels alive while the wrapper is in use; |padding| travels with
  // it so that FrameReleased can store both for later matching.
  wrapped_frame->AddDestructionObserver(
      base::Bind(&VideoFramePool::PoolImpl::FrameReleased, this, frame, padding));
  return wrapped_frame;
}

void VideoFramePool::PoolImpl::Shutdown() {
  base::AutoLock auto_lock(lock_);
  // Set under the same lock as the clearing, so a release on another thread either lands in the
  // list before it is cleared or sees the flag.
  is_shutdown_ = true;
  free_frames_.clear();
}

void VideoFramePool::PoolImpl::FrameReleased(const scoped_refptr<VideoFrame>& frame,
                                             const VideoFrame::Padding& padding) {
  base::AutoLock auto_lock(lock_);
  if (is_shutdown_)
    return;
  free_frames_.push_back({frame, padding});
}

VideoFramePool::VideoFramePool() : pool_(new PoolImpl()) {}

VideoFramePool::~VideoFramePool() {
  pool_->Shutdown();
}

scoped_refptr<VideoFrame> VideoFramePool::CreateFrame(VideoPixelFormat format,
                                                      const gfx::Size& coded_size,
                                                      const gfx::Rect& visible_rect,
                                                      const gfx::Size& natural_size,
                                                      base::TimeDelta timestamp) {
  return pool_->CreateFrame(format, coded_size, visible_rect, natural_size, timestamp,
                            VideoFrame::Padding());
}

scoped_refptr<VideoFrame> VideoFramePool::CreateFrame(VideoPixelFormat format,
                                                      const gfx::Size& coded_size,
                                                      const gfx::Rect& visible_rect,
                                                      const gfx::Size& natural_size,
                                                      base::TimeDelta timestamp,
                                                      const VideoFrame::Padding& padding) {
  return pool_->CreateFrame(format, coded_size, visible_rect, natural_size, timestamp,
                            padding);
}

size_t VideoFramePool::GetPoolSizeForTesting() const {
  return pool_->GetPoolSizeForTesting();
}

}  // namespace media
