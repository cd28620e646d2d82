#ifndef MEDIA_VIDEO_GPU_VIDEO_ACCELERATOR_FACTORIES_H_
#define MEDIA_VIDEO_GPU_VIDEO_ACCELERATOR_FACTORIES_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/memory/ref_counted.h"
#include "base/unguessable_token.h"
#include "gpu/command_buffer/common/mailbox.h"
#include "gpu/command_buffer/common/sync_token.h"
#include "media/video/video_decode_accelerator.h"
#include "media/video/video_encode_accelerator.h"
#include "ui/gfx/buffer_types.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/gpu_memory_buffer.h"

namespace base {
class SharedMemory;
class SingleThreadTaskRunner;
}  // namespace base

namespace gpu {
namespace gles2 {
class GLES2Interface;
}  // namespace gles2
}  // namespace gpu

namespace media {

// How video code reaches the GPU: memory buffers, a locked GL context and the
// layout in which frames are handed to the compositor. The implementation
// must outlive every task of the objects it is given to.
class GpuVideoAcceleratorFactories {
 public:
  // Exclusive use of the GL interface while the lock object lives.
  class ScopedGLContextLock {
   public:
    ScopedGLContextLock() {}
    virtual gpu::gles2::GLES2Interface* ContextGL() = 0;
    virtual ~ScopedGLContextLock() {}

   private:
    ScopedGLContextLock(const ScopedGLContextLock&) = delete;
    ScopedGLContextLock& operator=(const ScopedGLContextLock&) = delete;
  };

  // The layout software frames are copied into.
  enum class OutputFormat : int32_t {
    UNKNOWN = 0,             // None chosen: frames pass through unchanged.
    I420 = 1,                // Three R_8 buffers: Y, U, V.
    UYVY = 2,                // One UYVY_422 buffer.
    NV12_SINGLE_BUFFER = 3,  // One YUV_420_BIPLANAR buffer.
    NV12_DUAL_BUFFER = 4,    // Y in R_8, interleaved UV in RG_88.
  };

  virtual bool IsGpuVideoAcceleratorEnabled() = 0;
  virtual base::UnguessableToken GetChannelToken() = 0;
  virtual int32_t GetCommandBufferRouteId() = 0;
  virtual std::unique_ptr<VideoDecodeAccelerator> CreateVideoDecodeAccelerator() = 0;
  virtual std::unique_ptr<VideoEncodeAccelerator> CreateVideoEncodeAccelerator() = 0;

  virtual bool CreateTextures(int32_t count,
                              const gfx::Size& size,
                              std::vector<uint32_t>* texture_ids,
                              std::vector<gpu::Mailbox>* texture_mailboxes,
                              uint32_t texture_target) = 0;
  virtual void DeleteTexture(uint32_t texture_id) = 0;
  virtual gpu::SyncToken CreateSyncToken() = 0;
  virtual void WaitSyncToken(const gpu::SyncToken& sync_token) = 0;

  // A CPU-mappable buffer, or null on failure.
  virtual std::unique_ptr<gfx::GpuMemoryBuffer> CreateGpuMemoryBuffer(
      const gfx::Size& size,
      gfx::BufferFormat format,
      gfx::BufferUsage usage) = 0;
  virtual bool ShouldUseGpuMemoryBuffersForVideoFrames() const = 0;
  // The GL target textures bound to buffers of |format| use.
  virtual unsigned ImageTextureTarget(gfx::BufferFormat format) = 0;
  virtual OutputFormat VideoFrameOutputFormat() = 0;
  // Null when no GL context is available.
  virtual std::unique_ptr<ScopedGLContextLock> GetGLContextLock() = 0;

  virtual std::unique_ptr<base::SharedMemory> CreateSharedMemory(size_t size) = 0;
  virtual scoped_refptr<base::SingleThreadTaskRunner> GetTaskRunner() = 0;
  virtual VideoDecodeAccelerator::Capabilities GetVideoDecodeAcceleratorCapabilities() = 0;
  virtual VideoEncodeAccelerator::SupportedProfiles
  GetVideoEncodeAcceleratorSupportedProfiles() = 0;

  virtual ~GpuVideoAcceleratorFactories() {}
};

}  // namespace media

#endif  // MEDIA_VIDEO_GPU_VIDEO_ACCELERATOR_FACTORIES_H_
