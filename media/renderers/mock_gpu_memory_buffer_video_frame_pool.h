#ifndef MEDIA_RENDERERS_MOCK_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_
#define MEDIA_RENDERERS_MOCK_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_

#include <vector>

#include "base/callback.h"
#include "media/video/gpu_memory_buffer_video_frame_pool.h"

namespace media {

// A pool that converts nothing: each request is kept as a closure in the
// test's list, which hands back the input frame when the test runs it.
class MockGpuMemoryBufferVideoFramePool : public GpuMemoryBufferVideoFramePool {
 public:
  explicit MockGpuMemoryBufferVideoFramePool(std::vector<base::Closure>* frame_ready_cbs)
      : frame_ready_cbs_(frame_ready_cbs) {}

  void MaybeCreateHardwareFrame(const scoped_refptr<VideoFrame>& video_frame,
                                const FrameReadyCB& frame_ready_cb) override;

 private:
  std::vector<base::Closure>* const frame_ready_cbs_;
};

}  // namespace media

#endif  // MEDIA_RENDERERS_MOCK_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_
