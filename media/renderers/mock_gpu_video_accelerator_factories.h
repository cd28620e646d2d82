/*
 * Stands in for the GPU factories in renderer tests: a test passes in a GL interface, scripts the
 * gmock methods it cares about and hands the object to the code under test. Two setters change the
 * private state, which is the output layout and the allocation-failure flag. Decoder and encoder
 * creation is split, with a scriptable raw-pointer method beside each owning one.
 */
#ifndef MEDIA_RENDERERS_MOCK_GPU_VIDEO_ACCELERATOR_FACTORIES_H_
#define MEDIA_RENDERERS_MOCK_GPU_VIDEO_ACCELERATOR_FACTORIES_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <vector>

#include "base/memory/shared_memory.h"
#include "base/single_thread_task_runner.h"
#include "media/video/gpu_video_accelerator_factories.h"
#include "gmock/gmock.h"

namespace media {

// GPU factories without a GPU: memory buffers are heap memory, the GL
// context is the interface given here, the output layout is settable; the
// rest are gmock methods.
class MockGpuVideoAcceleratorFactories : public GpuVideoAcceleratorFactories {
 public:
  explicit MockGpuVideoAcceleratorFactories(gpu::gles2::GLES2Interface* gles2);
  ~MockGpuVideoAcceleratorFactories() override;

  bool IsGpuVideoAcceleratorEnabled() override;
  MOCK_METHOD0(GetChannelToken, base::UnguessableToken());
  MOCK_METHOD0(GetCommandBufferRouteId, int32_t());
  // Owning results cannot be mocked directly; tests program these instead.
  MOCK_METHOD0(DoCreateVideoDecodeAccelerator, VideoDecodeAccelerator*());
  MOCK_METHOD0(DoCreateVideoEncodeAccelerator, VideoEncodeAccelerator*());
  std::unique_ptr<VideoDecodeAccelerator> CreateVideoDecodeAccelerator() override;
  std::unique_ptr<VideoEncodeAccelerator> CreateVideoEncodeAccelerator() override;

  // By gmock's default for bool an unscripted call returns false, and it leaves both output
  // vectors as they were.
  MOCK_METHOD5(CreateTextures,
               bool(int32_t count,
                    const gfx::Size& size,
                    std::vector<uint32_t>* texture_ids,
                    std::vector<gpu::Mailbox>* texture_mailboxes,
                    uint32_t texture_target));
  MOCK_METHOD1(DeleteTexture, void(uint32_t texture_id));
  MOCK_METHOD0(CreateSyncToken, gpu::SyncToken());
  MOCK_METHOD1(WaitSyncToken, void(const gpu::SyncToken& sync_token));

  std::unique_ptr<gfx::GpuMemoryBuffer> CreateGpuMemoryBuffer(const gfx::Size& size,
                                                              gfx::BufferFormat format,
                                                              gfx::BufferUsage usage) override;
  bool ShouldUseGpuMemoryBuffersForVideoFrames() const override;
  unsigned ImageTextureTarget(gfx::BufferFormat format) override;
  OutputFormat VideoFrameOutputFormat() override { return video_frame_output_format_; }
  std::unique_ptr<ScopedGLContextLock> GetGLContextLock() override;
  std::unique_ptr<base::SharedMemory> CreateSharedMemory(size_t size) override;
  // Unscripted, this yields a null scoped_refptr, gmock's default-constructed value, so a test
  // whose code posts tasks through it has to script it first.
  MOCK_METHOD0(GetTaskRunner, scoped_refptr<base::SingleThreadTaskRunner>());
  MOCK_METHOD0(GetVideoDecodeAcceleratorCapabilities, VideoDecodeAccelerator::Capabilities());
  MOCK_METHOD0(GetVideoEncodeAcceleratorSupportedProfiles,
               VideoEncodeAccelerator::SupportedProfiles());

  void set_video_frame_output_format(OutputFormat format) { video_frame_output_format_ = format; }
  // One call with true is enough for several failures: the unit test then gets null for two
  // buffers in a row.
  void set_fail_to_allocate_gpu_memory_buffer(bool fail) {
    fail_to_allocate_gpu_memory_buffer_ = fail;
  }

 private:
  OutputFormat video_frame_output_format_ = OutputFormat::I420;
  bool fail_to_allocate_gpu_memory_buffer_ = false;
  // Raw pointer, not owned: whoever builds this object keeps the interface alive for as long as
  // the object uses it.
  gpu::gles2::GLES2Interface* gles2_;

  MockGpuVideoAcceleratorFactories(const MockGpuVideoAcceleratorFactories&) = delete;
  MockGpuVideoAcceleratorFactories& operator=(const MockGpuVideoAcceleratorFactories&) = delete;
};

}  // namespace media

#endif  // MEDIA_RENDERERS_MOCK_GPU_VIDEO_ACCELERATOR_FACTORIES_H_
