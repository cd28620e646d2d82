/*
 * Stands in for GPU-backed factories using plain process memory. Buffers requested here are heap
 * vectors that follow a strict Map, memory, Unmap cycle, enforced with CHECKs, and the context
 * lock merely hands back the GL interface given to the constructor. Accelerators come from the
 * DoCreate methods, whose raw results are wrapped so that the caller owns them.
 */
#include "media/renderers/mock_gpu_video_accelerator_factories.h"

#include <atomic>

#include "base/logging.h"
#include "base/memory/ptr_util.h"
#include "ui/gfx/buffer_format_util.h"
#include "ui/gfx/gpu_memory_buffer.h"

namespace media {

namespace {

const unsigned kGLTexture2D = 0x0DE1;

// Buffer ids are unique across every mock in the process.
std::atomic<int> g_next_buffer_id(1);

// A mappable buffer over heap memory.
class GpuMemoryBufferImpl : public gfx::GpuMemoryBuffer {
 public:
  GpuMemoryBufferImpl(const gfx::Size& size, gfx::BufferFormat format)
      : format_(format),
        size_(size),
        num_planes_(gfx::NumberOfPlanesForBufferFormat(format)),
        id_(g_next_buffer_id.fetch_add(1)) {
    // An unlisted format crashes here, before any plane is sized.
    CHECK(format_ == gfx::BufferFormat::R_8 || format_ == gfx::BufferFormat::RG_88 ||
          format_ == gfx::BufferFormat::YUV_420_BIPLANAR ||
          format_ == gfx::BufferFormat::UYVY_422 || format_ == gfx::BufferFormat::PACKED_32_2);
    CHECK_LE(num_planes_, kMaxPlanes);
    for (size_t i = 0; i < num_planes_; ++i) {
      // Chroma planes have fewer rows, so the height is divided by the plane's subsampling factor.
      // A 4x4 YUV_420_BIPLANAR buffer gets 4 * 4 / 1 = 16 bytes for plane 0 and 4 * 4 / 2 = 8 for
      // plane 1.
      bytes_[i].resize(gfx::RowSizeForBufferFormat(size_.width(), format_, i) * size_.height() /
                       gfx::SubsamplingFactorForBufferFormat(format_, i));
    }
  }

  bool Map() override {
    // Mappings don't nest: a second Map without an Unmap between them crashes.
    CHECK(!mapped_);
    mapped_ = true;
    return true;
  }
  void* memory(size_t plane) override {
    CHECK(mapped_);
    CHECK_LT(plane, num_planes_);
    return bytes_[plane].data();
  }
  void Unmap() override {
    CHECK(mapped_);
    // Only the flag changes; the bytes stay allocated, so their contents survive until the next
    // Map.
    mapped_ = false;
  }
  gfx::Size GetSize() const override { return size_; }
  gfx::BufferFormat GetFormat() const override { return format_; }
  // Bytes per row, with no padding, matching the row size used to allocate the plane. Unlike
  // memory(), it works while unmapped.
  int stride(size_t plane) const override {
    CHECK_LT(plane, num_planes_);
    return static_cast<int>(gfx::RowSizeForBufferFormat(size_.width(), format_, plane));
  }
  gfx::GpuMemoryBufferId GetId() const override { return id_; }
  gfx::GpuMemoryBufferHandle GetHandle() const override {
    NOTREACHED() << "heap buffers have no handle";
    return gfx::GpuMemoryBufferHandle();
  }
  // The result is this object's own address in disguise, so it is valid only while the buffer
  // lives.
  ClientBuffer AsClientBuffer() override { return reinterpret_cast<ClientBuffer>(this); }

 private:
  static constexpr size_t kMaxPlanes = 3;

  bool mapped_ = false;
  const gfx::BufferFormat format_;
  const gfx::Size size_;
  const size_t num_planes_;
  std::vector<uint8_t> bytes_[kMaxPlanes];
  const gfx::GpuMemoryBufferId id_;
};

// Takes no real lock; it carries a pointer it doesn't own, which must outlive it.
class ScopedGLContextLockImpl : public GpuVideoAcceleratorFactories::ScopedGLContextLock {
 public:
  explicit ScopedGLContextLockImpl(gpu::gles2::GLES2Interface* gles2) : gles2_(gles2) {}
  gpu::gles2::GLES2Interface* ContextGL() override { return gles2_; }

 private:
  gpu::gles2::GLES2Interface* const gles2_;
};

}  // namespace

MockGpuVideoAcceleratorFactories::MockGpuVideoAcceleratorFactories(
    gpu::gles2::GLES2Interface* gles2)
    : gles2_(gles2) {}

MockGpuVideoAcceleratorFactories::~MockGpuVideoAcceleratorFactories() {}

bool MockGpuVideoAcceleratorFactories::IsGpuVideoAcceleratorEnabled() {
  return true;
}

std::unique_ptr<VideoDecodeAccelerator>
MockGpuVideoAcceleratorFactories::CreateVideoDecodeAccelerator() {
  // Ownership passes to the caller, so DoCreateVideoDecodeAccelerator() must yield a distinct heap
  // object each time, or null.
  return std::unique_ptr<VideoDecodeAccelerator>(DoCreateVideoDecodeAccelerator());
}

std::unique_ptr<VideoEncodeAccelerator>
MockGpuVideoAcceleratorFactories::CreateVideoEncodeAccelerator() {
  return std::unique_ptr<VideoEncodeAccelerator>(DoCreateVideoEncodeAccelerator());
}

std::unique_ptr<gfx::GpuMemoryBuffer> MockGpuVideoAcceleratorFactories::CreateGpuMemoryBuffer(
    const gfx::Size& size,
    gfx::BufferFormat format,
    gfx::BufferUsage /*usage*/) {
  // Lets a test exercise the caller's allocation failure path; the size and format are then never
  // checked.
  if (fail_to_allocate_gpu_memory_buffer_)
    return nullptr;
  return std::unique_ptr<gfx::GpuMemoryBuffer>(new GpuMemoryBufferImpl(size, format));
}

bool MockGpuVideoAcceleratorFactories::ShouldUseGpuMemoryBuffersForVideoFrames() const {
  return false;
}

unsigned MockGpuVideoAcceleratorFactories::ImageTextureTarget(gfx::BufferFormat /*format*/) {
  return kGLTexture2D;
}

std::unique_ptr<GpuVideoAcceleratorFactories::ScopedGLContextLock>
MockGpuVideoAcceleratorFactories::GetGLContextLock() {
  // A null interface is accepted by the constructor and is fatal only once a context is requested.
  CHECK(gles2_);
  return std::unique_ptr<ScopedGLContextLock>(new ScopedGLContextLockImpl(gles2_));
}

std::unique_ptr<base::SharedMemory> MockGpuVideoAcceleratorFactories::CreateSharedMemory(
    size_t size) {
  std::unique_ptr<base::SharedMemory> shared_memory(new base::SharedMemory);
  // On failure the unmapped object is destroyed and the caller gets null, so a non-null result is
  // always mapped.
  if (shared_memory->CreateAndMapAnonymous(size))
    return shared_memory;
  return nullptr;
}

}  // namespace media
