/*
 * Queues each request as a closure instead of answering it during the call.
 */
#include "media/renderers/mock_gpu_memory_buffer_video_frame_pool.h"

#include "base/bind.h"
#include "media/base/video_frame.h"

namespace media {

void MockGpuMemoryBufferVideoFramePool::MaybeCreateHardwareFrame(
    const scoped_refptr<VideoFrame>& video_frame,
    const FrameReadyCB& frame_ready_cb) {
  // The bound reference keeps the frame alive until the closure is destroyed.
  frame_ready_cbs_->push_back(base::Bind(frame_ready_cb, video_frame));
}

}  // namespace media
