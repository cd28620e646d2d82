#ifndef MEDIA_VIDEO_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_
#define MEDIA_VIDEO_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_

#include <stddef.h>
#include <stdint.h>

#include "base/callback.h"
#include "base/memory/ref_counted.h"
#include "media/base/video_types.h"

namespace base {
class SingleThreadTaskRunner;
class TaskRunner;
}  // namespace base

namespace media {

class GpuVideoAcceleratorFactories;
class VideoFrame;

// Copies software I420/YV12 frames into GPU memory buffers and hands back
// frames backed by textures bound to those buffers. The copy runs on the
// worker runner; GL work and the frame-ready callbacks run on the media
// runner. Buffers and textures are kept per frame size and reused once the
// texture frame made from them is released.
class GpuMemoryBufferVideoFramePool {
 public:
  typedef base::Callback<void(const scoped_refptr<VideoFrame>&)> FrameReadyCB;

  // For subclasses that convert nothing (test doubles).
  GpuMemoryBufferVideoFramePool();
  GpuMemoryBufferVideoFramePool(
      const scoped_refptr<base::SingleThreadTaskRunner>& media_task_runner,
      const scoped_refptr<base::TaskRunner>& worker_task_runner,
      GpuVideoAcceleratorFactories* gpu_factories);
  virtual ~GpuMemoryBufferVideoFramePool();

  // Runs |frame_ready_cb| on the media runner exactly once, with a new
  // texture-backed frame or with |video_frame| itself when it is not
  // converted (an unsupported format, no output layout, no GL context, a
  // buffer that cannot be mapped). Call on the media runner.
  virtual void MaybeCreateHardwareFrame(const scoped_refptr<VideoFrame>& video_frame,
                                        const FrameReadyCB& frame_ready_cb);

 private:
  class PoolImpl;
  scoped_refptr<PoolImpl> impl_;

  GpuMemoryBufferVideoFramePool(const GpuMemoryBufferVideoFramePool&) = delete;
  GpuMemoryBufferVideoFramePool& operator=(const GpuMemoryBufferVideoFramePool&) = delete;
};

// The band copies the pool runs on its worker runner, exposed for tests. A
// band is |rows| rows starting at |first_row| (in Y rows for the converting
// copies). A null destination copies nothing; |done| always runs once.
namespace internal {

// Rows per band so that one band writes about 1 MiB; even, at least 1.
int RowsPerCopy(size_t plane, VideoPixelFormat format, int width);

void CopyRowsToI420Buffer(int first_row,
                          int rows,
                          int bytes_per_row,
                          const uint8_t* source,
                          int source_stride,
                          uint8_t* output,
                          int dest_stride,
                          const base::Closure& done);

void CopyRowsToNV12Buffer(int first_row,
                          int rows,
                          int bytes_per_row,
                          const scoped_refptr<VideoFrame>& source_frame,
                          uint8_t* dest_y,
                          int dest_stride_y,
                          uint8_t* dest_uv,
                          int dest_stride_uv,
                          const base::Closure& done);

void CopyRowsToUYVYBuffer(int first_row,
                          int rows,
                          int width,
                          const scoped_refptr<VideoFrame>& source_frame,
                          uint8_t* output,
                          int dest_stride,
                          const base::Closure& done);

}  // namespace internal

}  // namespace media

#endif  // MEDIA_VIDEO_GPU_MEMORY_BUFFER_VIDEO_FRAME_POOL_H_
