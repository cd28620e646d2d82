/*
 * Checks the mock factories and the mock frame pool on their own, with a stub GL interface as the
 * context. The first test maps buffers in four formats and writes through their planes; the second
 * covers the default answers and the allocation-failure switch. The third shows that the pool
 * delivers a frame when the test runs the closure the pool has stored, and not before.
 */
#include "media/renderers/mock_gpu_video_accelerator_factories.h"

#include <memory>
#include <vector>

#include "base/bind.h"
#include "gpu/command_buffer/client/gles2_interface_stub.h"
#include "gtest/gtest.h"
#include "media/base/video_frame.h"
#include "media/renderers/mock_gpu_memory_buffer_video_frame_pool.h"

namespace media {

TEST(MockGpuVideoAcceleratorFactoriesTest, BuffersAreHeapMemoryOfTheFormatsLayout) {
  gpu::gles2::GLES2InterfaceStub gles2;
  MockGpuVideoAcceleratorFactories factories(&gles2);
  // Single-plane rows are rounded up to a multiple of four bytes: 5 one-byte pixels take 8, and 5
  // two-byte pixels need 10 and so take 12. UYVY needs 10 * 2 = 20. A biplanar chroma row holds 5
  // pairs, again 10 bytes.
  const struct {
    gfx::Size size;
    gfx::BufferFormat format;
    size_t planes;
    int strides[2];
  } kCases[] = {
      {gfx::Size(10, 10), gfx::BufferFormat::YUV_420_BIPLANAR, 2, {10, 10}},
      {gfx::Size(10, 10), gfx::BufferFormat::UYVY_422, 1, {20, 0}},
      {gfx::Size(5, 5), gfx::BufferFormat::R_8, 1, {8, 0}},
      {gfx::Size(5, 5), gfx::BufferFormat::RG_88, 1, {12, 0}},
  };
  int last_id = 0;
  for (const auto& c : kCases) {
    SCOPED_TRACE(static_cast<int>(c.format));
    std::unique_ptr<gfx::GpuMemoryBuffer> buffer =
        factories.CreateGpuMemoryBuffer(c.size, c.format, gfx::BufferUsage::GPU_READ);
    ASSERT_TRUE(buffer);
    EXPECT_EQ(c.size, buffer->GetSize());
    EXPECT_EQ(c.format, buffer->GetFormat());
    // Zero marks the first pass, which has no earlier id to compare with; after it each buffer's
    // id must be one higher.
    if (last_id) {
      EXPECT_EQ(last_id + 1, buffer->GetId().id);
    }
    last_id = buffer->GetId().id;
    ASSERT_TRUE(buffer->Map());
    for (size_t plane = 0; plane < c.planes; ++plane) {
      EXPECT_EQ(c.strides[plane], buffer->stride(plane));
      // Every row of every plane can be written.
      const int rows = c.size.height() / (plane == 1 ? 2 : 1);
      // The 10x10 biplanar case writes 100 bytes to plane 0 and, at half height, 50 to plane 1.
      memset(buffer->memory(plane), 0xAB, c.strides[plane] * rows);
    }
    buffer->Unmap();
    EXPECT_EQ(reinterpret_cast<ClientBuffer>(buffer.get()), buffer->AsClientBuffer());
  }
}

TEST(MockGpuVideoAcceleratorFactoriesTest, FailFlagAndFixedAnswers) {
  gpu::gles2::GLES2InterfaceStub gles2;
  MockGpuVideoAcceleratorFactories factories(&gles2);
  EXPECT_EQ(GpuVideoAcceleratorFactories::OutputFormat::I420,
            factories.VideoFrameOutputFormat());
  EXPECT_EQ(0x0DE1u, factories.ImageTextureTarget(gfx::BufferFormat::UYVY_422));
  EXPECT_EQ(0x0DE1u, factories.ImageTextureTarget(gfx::BufferFormat::R_8));
  EXPECT_EQ(&gles2, factories.GetGLContextLock()->ContextGL());
  EXPECT_FALSE(factories.ShouldUseGpuMemoryBuffersForVideoFrames());
  std::unique_ptr<base::SharedMemory> shared_memory = factories.CreateSharedMemory(64);
  ASSERT_TRUE(shared_memory);

  factories.set_fail_to_allocate_gpu_memory_buffer(true);
  for (gfx::BufferFormat format : {gfx::BufferFormat::R_8, gfx::BufferFormat::UYVY_422}) {
    EXPECT_FALSE(factories.CreateGpuMemoryBuffer(gfx::Size(4, 4), format,
                                                 gfx::BufferUsage::GPU_READ));
  }
}

TEST(MockGpuMemoryBufferVideoFramePoolTest, StoredClosureDeliversTheInputFrame) {
  std::vector<base::Closure> frame_ready_cbs;
  MockGpuMemoryBufferVideoFramePool pool(&frame_ready_cbs);
  scoped_refptr<VideoFrame> input = VideoFrame::CreateBlackFrame(gfx::Size(4, 4));
  scoped_refptr<VideoFrame> output;
  // The bound lambda writes through a raw pointer to output, so output must still exist when the
  // closure runs.
  pool.MaybeCreateHardwareFrame(
      input, base::Bind([](scoped_refptr<VideoFrame>* out,
                           const scoped_refptr<VideoFrame>& frame) { *out = frame; },
                        &output));
  EXPECT_FALSE(output);
  ASSERT_EQ(1u, frame_ready_cbs.size());
  frame_ready_cbs[0].Run();
  EXPECT_EQ(input.get(), output.get());
}

}  // namespace media
