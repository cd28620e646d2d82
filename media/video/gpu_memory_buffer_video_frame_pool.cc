/*
 * Copies I420 and YV12 frames from CPU memory into pooled GPU memory buffers and hands back a
 * frame that wraps their textures. A request starts on the media runner, which finds or makes a
 * set of buffers. Worker tasks then map the set and fill it in bands, and the last to finish posts
 * back to the media runner, where images are bound and mailboxes wrapped. The set stays marked in
 * use until the new frame's mailboxes are released. When conversion is not possible the callback
 * gets the source frame itself, so callers must handle both kinds.
 */
#include "media/video/gpu_memory_buffer_video_frame_pool.h"

#include <stdlib.h>

#include <algorithm>
#include <list>
#include <memory>
#include <utility>

#include "base/barrier_closure.h"
#include "base/bind.h"
#include "base/location.h"
#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/strings/stringprintf.h"
#include "base/task_runner.h"
#include "base/trace_event/memory_allocator_dump.h"
#include "base/trace_event/memory_dump_manager.h"
#include "base/trace_event/memory_dump_provider.h"
#include "base/trace_event/process_memory_dump.h"
#include "base/trace_event/trace_event.h"
#include "gpu/command_buffer/client/gles2_interface.h"
#include "gpu/command_buffer/common/mailbox_holder.h"
#include "libyuv.h"
#include "media/base/bind_to_current_loop.h"
#include "media/base/video_frame.h"
#include "media/video/gpu_video_accelerator_factories.h"
#include "ui/gfx/buffer_format_util.h"
#include "ui/gfx/gpu_memory_buffer.h"

namespace media {

namespace {

// GL values of the calls below (OpenGL ES numbering).
const unsigned kGLTexture0 = 0x84C0;
const unsigned kGLTextureMinFilter = 0x2801;
const unsigned kGLTextureMagFilter = 0x2800;
const unsigned kGLTextureWrapS = 0x2802;
const unsigned kGLTextureWrapT = 0x2803;
const int kGLLinear = 0x2601;
const int kGLClampToEdge = 0x812F;
const unsigned kGLRedExt = 0x1903;
const unsigned kGLRgExt = 0x8227;
// Image formats of the single-buffer layouts, known to the GPU service.
const unsigned kImageFormatUYVY = 0x78FB;
const unsigned kImageFormatNV12 = 0x78FC;

// Buffers are written by the CPU and read by the GPU.
const gfx::BufferUsage kBufferUsage = gfx::BufferUsage::GPU_READ_CPU_READ_WRITE;

// Output bytes one copy task aims at.
const size_t kBytesPerCopyTarget = 1024 * 1024;

using OutputFormat = GpuVideoAcceleratorFactories::OutputFormat;

// The layout of the bytes the copies write, used for plane sizes, row counts and bands. It differs
// from FramePixelFormat for NV12_SINGLE_BUFFER, whose bytes are NV12 although the finished frame
// is declared XRGB.
VideoPixelFormat CopyPixelFormat(OutputFormat format) {
  switch (format) {
    case OutputFormat::I420:
      return PIXEL_FORMAT_I420;
    case OutputFormat::UYVY:
      return PIXEL_FORMAT_UYVY;
    case OutputFormat::NV12_SINGLE_BUFFER:
    case OutputFormat::NV12_DUAL_BUFFER:
      return PIXEL_FORMAT_NV12;
    case OutputFormat::UNKNOWN:
      break;
  }
  NOTREACHED();
  return PIXEL_FORMAT_UNKNOWN;
}

// The format the finished frame is declared with, which has one plane per texture. A single NV12
// buffer is bound to one texture, so it needs a one-plane format here.
VideoPixelFormat FramePixelFormat(OutputFormat format) {
  switch (format) {
    case OutputFormat::I420:
      return PIXEL_FORMAT_I420;
    case OutputFormat::UYVY:
      return PIXEL_FORMAT_UYVY;
    case OutputFormat::NV12_SINGLE_BUFFER:
      return PIXEL_FORMAT_XRGB;
    case OutputFormat::NV12_DUAL_BUFFER:
      return PIXEL_FORMAT_NV12;
    case OutputFormat::UNKNOWN:
      break;
  }
  NOTREACHED();
  return PIXEL_FORMAT_UNKNOWN;
}

// The number of buffers, textures and mailboxes in a set: 3 for I420, 2 for NV12_DUAL_BUFFER, 1
// for UYVY and NV12_SINGLE_BUFFER. Counting the planes of CopyPixelFormat instead would give 2 for
// the last and reach for a buffer that is not there.
size_t BufferCount(OutputFormat format) {
  return format == OutputFormat::UNKNOWN ? 0 : VideoFrame::NumPlanes(FramePixelFormat(format));
}

// The step of the loops over planes. I420 planes are copied one by one, while an NV12 task writes
// luma and chroma together, so for NV12 the loops visit plane 0 alone.
size_t PlanesPerCopy(OutputFormat format) {
  switch (format) {
    case OutputFormat::I420:
    case OutputFormat::UYVY:
      return 1;
    case OutputFormat::NV12_SINGLE_BUFFER:
    case OutputFormat::NV12_DUAL_BUFFER:
      return 2;
    case OutputFormat::UNKNOWN:
      break;
  }
  NOTREACHED();
  return 0;
}

// The result also picks the texture target, both when a texture is created and each time it is
// bound, so a plane must keep the same answer for the life of its set.
gfx::BufferFormat GpuMemoryBufferFormat(OutputFormat format, size_t plane) {
  switch (format) {
    case OutputFormat::I420:
      DCHECK_LE(plane, 2u);
      return gfx::BufferFormat::R_8;
    case OutputFormat::UYVY:
      DCHECK_EQ(0u, plane);
      return gfx::BufferFormat::UYVY_422;
    case OutputFormat::NV12_SINGLE_BUFFER:
      DCHECK_LE(plane, 1u);
      return gfx::BufferFormat::YUV_420_BIPLANAR;
    case OutputFormat::NV12_DUAL_BUFFER:
      DCHECK_LE(plane, 1u);
      return plane == 0 ? gfx::BufferFormat::R_8 : gfx::BufferFormat::RG_88;
    case OutputFormat::UNKNOWN:
      break;
  }
  NOTREACHED();
  return gfx::BufferFormat::PACKED_32_4;
}

// Has to describe the same channels as GpuMemoryBufferFormat does for the plane, since the image
// is laid over that buffer: one channel for R_8, two for RG_88.
unsigned ImageInternalFormat(OutputFormat format, size_t plane) {
  switch (format) {
    case OutputFormat::I420:
      DCHECK_LE(plane, 2u);
      return kGLRedExt;
    case OutputFormat::UYVY:
      DCHECK_EQ(0u, plane);
      return kImageFormatUYVY;
    case OutputFormat::NV12_SINGLE_BUFFER:
      DCHECK_LE(plane, 1u);
      return kImageFormatNV12;
    case OutputFormat::NV12_DUAL_BUFFER:
      DCHECK_LE(plane, 1u);
      return plane == 0 ? kGLRedExt : kGLRgExt;
    case OutputFormat::UNKNOWN:
      break;
  }
  NOTREACHED();
  return 0;
}

// The visible area rounded up to the layout's subsampling. Its rows and
// columns are copied from the first visible pixel, so the area must fit in
// the coded size when moved to the origin. Crops come from the stream, so a
// frame that breaks these rules is reported (false) and not converted.
bool CodedSize(const VideoFrame* video_frame, OutputFormat output_format, gfx::Size* size) {
  const gfx::Rect& visible = video_frame->visible_rect();
  const gfx::Rect coded(video_frame->coded_size());
  // An odd x would split a chroma sample. With x = 3 the chroma column 1 covers luma columns 2 and
  // 3, while the output pairs its first luma column with the one after it.
  if (!coded.Contains(visible) || visible.x() % 2 != 0)
    return false;
  // Rounds up to even: 9 becomes 10 and 10 stays 10.
  int width = (visible.width() + 1) & ~1;
  int height = visible.height();
  switch (output_format) {
    case OutputFormat::I420:
    case OutputFormat::NV12_SINGLE_BUFFER:
    case OutputFormat::NV12_DUAL_BUFFER:
      if (visible.y() % 2 != 0)
        return false;
      height = (height + 1) & ~1;
      break;
    case OutputFormat::UYVY:
      // UYVY shares chroma between two columns but not between rows, so the height needs no
      // rounding.
      break;
    case OutputFormat::UNKNOWN:
      NOTREACHED();
      return false;
  }
  // Rounding can push the area past the coded edge. A 9-wide crop at x = 4 in a 16-wide frame
  // reads columns 4 to 13 and passes; at x = 6 in a 15-wide frame it would need column 15, which
  // does not exist.
  const gfx::Size output(width, height);
  // The copies read the rounded-up area from the visible origin.
  if (!coded.Contains(gfx::Rect(visible.origin(), output)))
    return false;
  *size = output;
  return true;
}

}  // namespace

namespace internal {

// Gives the height of a band. An I420 luma row of 1920 bytes goes into 1048576 bytes 546 times,
// which is already even. UYVY at that width has 3840 bytes a row, giving 273 and then 272. The
// result is at least 1, since callers divide by it and step their loops by it.
int RowsPerCopy(size_t plane, VideoPixelFormat format, int width) {
  size_t bytes_per_row = VideoFrame::RowBytes(plane, format, width);
  // One NV12 task writes both planes, so the chroma row is counted as well. It is added for every
  // luma row although there are half as many chroma rows, so a band comes out under the target:
  // 272 rows at width 1920 write 783360 bytes.
  if (format == PIXEL_FORMAT_NV12) {
    DCHECK_EQ(0u, plane);
    bytes_per_row += VideoFrame::RowBytes(1, format, width);
  }
  // Even, so that every band starts on a chroma row.
  const size_t rows = (kBytesPerCopyTarget / bytes_per_row) & ~static_cast<size_t>(1);
  return rows == 0 ? 1 : static_cast<int>(rows);
}

// Copies one band of a single plane. Rows are counted in that plane, so U and V bands use chroma
// rows. The source is a raw pointer, and the caller has to keep the frame alive until done has
// run.
void CopyRowsToI420Buffer(int first_row,
                          int rows,
                          int bytes_per_row,
                          const uint8_t* source,
                          int source_stride,
                          uint8_t* output,
                          int dest_stride,
                          const base::Closure& done) {
  TRACE_EVENT2("media", "CopyRowsToI420Buffer", "bytes_per_row", bytes_per_row, "rows", rows);
  // Without an output the copy is skipped but done still runs. The barrier waits for an exact
  // number of calls, and a missing one would leave the frame undelivered.
  if (output) {
    DCHECK_NE(dest_stride, 0);
    DCHECK_LE(bytes_per_row, std::abs(dest_stride));
    DCHECK_LE(bytes_per_row, source_stride);
    libyuv::CopyPlane(source + source_stride * first_row, source_stride,
                      output + dest_stride * first_row, dest_stride, bytes_per_row, rows);
  }
  done.Run();
}

// Interleaves U and V into one plane while copying luma. It takes the width in pixels as
// bytes_per_row, which fits both outputs: a luma row has one byte a pixel, and a chroma row has
// two bytes for every two pixels.
void CopyRowsToNV12Buffer(int first_row,
                          int rows,
                          int bytes_per_row,
                          const scoped_refptr<VideoFrame>& source_frame,
                          uint8_t* dest_y,
                          int dest_stride_y,
                          uint8_t* dest_uv,
                          int dest_stride_uv,
                          const base::Closure& done) {
  TRACE_EVENT2("media", "CopyRowsToNV12Buffer", "bytes_per_row", bytes_per_row, "rows", rows);
  if (dest_y && dest_uv) {
    DCHECK_NE(dest_stride_y, 0);
    DCHECK_NE(dest_stride_uv, 0);
    DCHECK_LE(bytes_per_row, std::abs(dest_stride_y));
    DCHECK_LE(bytes_per_row, std::abs(dest_stride_uv));
    DCHECK_EQ(0, first_row % 2);
    // Two luma rows share one chroma row, so a band that starts at luma row 272 starts at chroma
    // row 136 in source and destination alike.
    const int chroma_row = first_row / 2;
    const VideoFrame* frame = source_frame.get();
    libyuv::I420ToNV12(
        frame->visible_data(VideoFrame::kYPlane) + frame->stride(VideoFrame::kYPlane) * first_row,
        frame->stride(VideoFrame::kYPlane),
        frame->visible_data(VideoFrame::kUPlane) + frame->stride(VideoFrame::kUPlane) * chroma_row,
        frame->stride(VideoFrame::kUPlane),
        frame->visible_data(VideoFrame::kVPlane) + frame->stride(VideoFrame::kVPlane) * chroma_row,
        frame->stride(VideoFrame::kVPlane), dest_y + first_row * dest_stride_y, dest_stride_y,
        dest_uv + chroma_row * dest_stride_uv, dest_stride_uv, bytes_per_row, rows);
  }
  done.Run();
}

void CopyRowsToUYVYBuffer(int first_row,
                          int rows,
                          int width,
                          const scoped_refptr<VideoFrame>& source_frame,
                          uint8_t* output,
                          int dest_stride,
                          const base::Closure& done) {
  TRACE_EVENT2("media", "CopyRowsToUYVYBuffer", "bytes_per_row", width * 2, "rows", rows);
  if (output) {
    DCHECK_NE(dest_stride, 0);
    // A pixel takes two bytes, so the stride is halved before it is compared with a width in
    // pixels: width 1920 needs a stride of at least 3840.
    DCHECK_LE(width, std::abs(dest_stride / 2));
    DCHECK_EQ(0, first_row % 2);
    // Only the source chroma offset is halved. Each output row carries its own chroma, so the
    // destination advances by first_row.
    const int chroma_row = first_row / 2;
    const VideoFrame* frame = source_frame.get();
    libyuv::I420ToUYVY(
        frame->visible_data(VideoFrame::kYPlane) + frame->stride(VideoFrame::kYPlane) * first_row,
        frame->stride(VideoFrame::kYPlane),
        frame->visible_data(VideoFrame::kUPlane) + frame->stride(VideoFrame::kUPlane) * chroma_row,
        frame->stride(VideoFrame::kUPlane),
        frame->visible_data(VideoFrame::kVPlane) + frame->stride(VideoFrame::kVPlane) * chroma_row,
        frame->stride(VideoFrame::kVPlane), output + first_row * dest_stride, dest_stride, width,
        rows);
  }
  done.Run();
}

}  // namespace internal

// The list of sets and the GL calls belong to the media runner, and workers touch just the buffers
// of a set that is in use, so there is no lock. The destructor may run elsewhere, but by then no
// one else holds a reference. Pending tasks and the release callbacks of finished frames do hold
// one, so this object can outlive the pool that made it.
class GpuMemoryBufferVideoFramePool::PoolImpl
    : public base::RefCountedThreadSafe<GpuMemoryBufferVideoFramePool::PoolImpl>,
      public base::trace_event::MemoryDumpProvider {
 public:
  PoolImpl(const scoped_refptr<base::SingleThreadTaskRunner>& media_task_runner,
           const scoped_refptr<base::TaskRunner>& worker_task_runner,
           GpuVideoAcceleratorFactories* gpu_factories)
      : media_task_runner_(media_task_runner),
        worker_task_runner_(worker_task_runner),
        factories_(gpu_factories) {
    CHECK(media_task_runner_);
    CHECK(worker_task_runner_);
  }

  void CreateHardwareFrame(const scoped_refptr<VideoFrame>& video_frame,
                           const FrameReadyCB& frame_ready_cb);

  // Reports every buffer; on the media runner.
  bool OnMemoryDump(const base::trace_event::MemoryDumpArgs& args,
                    base::trace_event::ProcessMemoryDump* pmd) override;

 private:
  friend class base::RefCountedThreadSafe<PoolImpl>;

  // One buffer with its GL names. Texture and mailbox are made together with the set, while
  // image_id stays 0 until the buffer is first bound.
  struct PlaneResource {
    gfx::Size size;
    std::unique_ptr<gfx::GpuMemoryBuffer> gpu_memory_buffer;
    unsigned texture_id = 0u;
    unsigned image_id = 0u;
    gpu::Mailbox mailbox;
  };

  // The buffers, textures, images and mailboxes of one frame size.
  struct FrameResources {
    explicit FrameResources(const gfx::Size& size) : size(size) {}
    const gfx::Size size;
    PlaneResource plane_resources[VideoFrame::kMaxPlanes];
    // New sets start in use, and MailboxHoldersReleased is what clears the flag. The search in
    // GetOrCreateFrameResources neither reuses nor deletes a set in use, which keeps the raw
    // pointers held by pending tasks and release callbacks valid.
    bool in_use = true;
  };

  ~PoolImpl() override;

  FrameResources* GetOrCreateFrameResources(const gfx::Size& size, OutputFormat format);
  void CopyVideoFrameToGpuMemoryBuffers(const scoped_refptr<VideoFrame>& video_frame,
                                        FrameResources* frame_resources,
                                        const FrameReadyCB& frame_ready_cb);
  void OnCopiesDone(const scoped_refptr<VideoFrame>& video_frame,
                    FrameResources* frame_resources,
                    const FrameReadyCB& frame_ready_cb);
  void OnCopyFailed(const scoped_refptr<VideoFrame>& video_frame,
                    FrameResources* frame_resources,
                    const FrameReadyCB& frame_ready_cb);
  void BindAndCreateMailboxesHardwareFrameResources(const scoped_refptr<VideoFrame>& video_frame,
                                                    FrameResources* frame_resources,
                                                    const FrameReadyCB& frame_ready_cb);
  void MailboxHoldersReleased(FrameResources* frame_resources,
                              const gpu::SyncToken& release_sync_token);
  // Static so that the destructor can post it: binding this there would take a reference to an
  // object that is already going away.
  static void DeleteFrameResources(GpuVideoAcceleratorFactories* gpu_factories,
                                   FrameResources* frame_resources);

  const scoped_refptr<base::SingleThreadTaskRunner> media_task_runner_;
  const scoped_refptr<base::TaskRunner> worker_task_runner_;
  // Not owned. It must outlive this object and also the deletion tasks that the destructor posts,
  // which carry the raw pointer.
  GpuVideoAcceleratorFactories* const factories_;
  // Sets in use and free sets; a released set moves to the back.
  std::list<FrameResources*> resources_pool_;
  // Latched from the factories' first answer other than UNKNOWN.
  OutputFormat output_format_ = OutputFormat::UNKNOWN;

  PoolImpl(const PoolImpl&) = delete;
  PoolImpl& operator=(const PoolImpl&) = delete;
};

void GpuMemoryBufferVideoFramePool::PoolImpl::CreateHardwareFrame(
    const scoped_refptr<VideoFrame>& video_frame,
    const FrameReadyCB& frame_ready_cb) {
  CHECK(media_task_runner_->BelongsToCurrentThread());
  // Asks again on each request while the answer is UNKNOWN, then keeps the first real one. Pooled
  // sets are matched by size alone, so a later change of format would hand out buffers with the
  // wrong layout.
  if (output_format_ == OutputFormat::UNKNOWN)
    output_format_ = factories_->VideoFrameOutputFormat();
  if (output_format_ == OutputFormat::UNKNOWN) {
    frame_ready_cb.Run(video_frame);
    return;
  }
  if (video_frame->format() != PIXEL_FORMAT_I420 && video_frame->format() != PIXEL_FORMAT_YV12) {
    frame_ready_cb.Run(video_frame);
    return;
  }
  gfx::Size coded_size;
  if (!CodedSize(video_frame.get(), output_format_, &coded_size)) {
    DLOG(ERROR) << "Cannot copy a frame cropped at "
                << video_frame->visible_rect().ToString() << " in "
                << video_frame->coded_size().ToString();
    frame_ready_cb.Run(video_frame);
    return;
  }
  // From here on the set is reserved for this frame. Null means that no GL context was to be had.
  FrameResources* frame_resources = GetOrCreateFrameResources(coded_size, output_format_);
  if (!frame_resources) {
    frame_ready_cb.Run(video_frame);
    return;
  }
  worker_task_runner_->PostTask(
      FROM_HERE_WITH_EXPLICIT_FUNCTION("CreateHardwareFrame"),
      base::Bind(&PoolImpl::CopyVideoFrameToGpuMemoryBuffers, this, video_frame, frame_resources,
                 frame_ready_cb));
}

// Returns the first free set of the right size, and on the way deletes the free sets of other
// sizes it passes. After a change from 1280 x 720 to 640 x 360, the larger sets go as they are
// released and later requests come across them. If nothing fits, a new set is added to the list,
// so the pool grows with the number of frames held at once.
GpuMemoryBufferVideoFramePool::PoolImpl::FrameResources*
GpuMemoryBufferVideoFramePool::PoolImpl::GetOrCreateFrameResources(const gfx::Size& size,
                                                                   OutputFormat format) {
  auto it = resources_pool_.begin();
  while (it != resources_pool_.end()) {
    FrameResources* frame_resources = *it;
    if (frame_resources->in_use) {
      ++it;
      continue;
    }
    if (frame_resources->size == size) {
      frame_resources->in_use = true;
      return frame_resources;
    }
    // A free set of another size: the stream changed size, drop it.
    it = resources_pool_.erase(it);
    // Takes the context lock for itself, which is why this loop finishes before the lock below is
    // taken.
    DeleteFrameResources(factories_, frame_resources);
    delete frame_resources;
  }

  std::unique_ptr<GpuVideoAcceleratorFactories::ScopedGLContextLock> lock(
      factories_->GetGLContextLock());
  if (!lock)
    return nullptr;
  gpu::gles2::GLES2Interface* gles2 = lock->ContextGL();
  gles2->ActiveTexture(kGLTexture0);

  FrameResources* frame_resources = new FrameResources(size);
  resources_pool_.push_back(frame_resources);
  const VideoPixelFormat copy_format = CopyPixelFormat(format);
  for (size_t i = 0; i < BufferCount(format); ++i) {
    PlaneResource& plane_resource = frame_resources->plane_resources[i];
    // Chroma planes are smaller: for I420 at 1280 x 720 the Y buffer has that size and the U and V
    // buffers are 640 x 360.
    plane_resource.size =
        gfx::Size(static_cast<int>(VideoFrame::Columns(i, copy_format, size.width())),
                  static_cast<int>(VideoFrame::Rows(i, copy_format, size.height())));
    const gfx::BufferFormat buffer_format = GpuMemoryBufferFormat(format, i);
    // A null buffer is not handled here. The set is listed all the same, and the mapping step
    // finds the null and sends the set to OnCopyFailed, which removes it.
    plane_resource.gpu_memory_buffer =
        factories_->CreateGpuMemoryBuffer(plane_resource.size, buffer_format, kBufferUsage);

    const unsigned texture_target = factories_->ImageTextureTarget(buffer_format);
    gles2->GenTextures(1, &plane_resource.texture_id);
    gles2->BindTexture(texture_target, plane_resource.texture_id);
    gles2->TexParameteri(texture_target, kGLTextureMinFilter, kGLLinear);
    gles2->TexParameteri(texture_target, kGLTextureMagFilter, kGLLinear);
    // Clamping keeps linear filtering at one edge of the picture from blending in pixels of the
    // opposite edge.
    gles2->TexParameteri(texture_target, kGLTextureWrapS, kGLClampToEdge);
    gles2->TexParameteri(texture_target, kGLTextureWrapT, kGLClampToEdge);
    // The mailbox is named once and kept with the texture, so successive frames made from this set
    // carry the same mailbox. The texture gets its image later, after the buffer has been filled.
    gles2->GenMailboxORBELLE(plane_resource.mailbox.name);
    gles2->ProduceTextureORBELLE(texture_target, plane_resource.mailbox.name);
  }
  return frame_resources;
}

// Runs on a worker: maps the buffers, counts the bands, makes the barrier and then posts one task
// per band. An I420 frame of 1920 x 1080 takes 4 tasks: Y in bands of 546 and 534 rows, and U and
// V in one band of 540 each.
void GpuMemoryBufferVideoFramePool::PoolImpl::CopyVideoFrameToGpuMemoryBuffers(
    const scoped_refptr<VideoFrame>& video_frame,
    FrameResources* frame_resources,
    const FrameReadyCB& frame_ready_cb) {
  // Reading output_format_ on a worker needs no lock, because it was latched before this task was
  // posted and does not change afterwards.
  const VideoPixelFormat copy_format = CopyPixelFormat(output_format_);
  const size_t num_planes = VideoFrame::NumPlanes(copy_format);
  const size_t planes_per_copy = PlanesPerCopy(output_format_);
  const gfx::Size coded_size = frame_resources->size;
  const size_t buffer_count = BufferCount(output_format_);

  // Map everything first, so that a barrier with nothing to wait for never
  // unmaps before the buffers are mapped.
  for (size_t i = 0; i < buffer_count; ++i) {
    gfx::GpuMemoryBuffer* buffer = frame_resources->plane_resources[i].gpu_memory_buffer.get();
    if (!buffer || !buffer->Map()) {
      // Buffer i itself is not mapped, so the cleanup stops short of it and unmaps just the ones
      // before.
      LOG(ERROR) << "Could not get or Map() buffer";
      for (size_t j = 0; j < i; ++j)
        frame_resources->plane_resources[j].gpu_memory_buffer->Unmap();
      // Hand the frame back unconverted rather than leaving the caller
      // waiting for a frame that will never come.
      media_task_runner_->PostTask(FROM_HERE_WITH_EXPLICIT_FUNCTION("CopyVideoFrameToGpuMemoryBuffers"),
                                   base::Bind(&PoolImpl::OnCopyFailed, this, video_frame,
                                              frame_resources, frame_ready_cb));
      return;
    }
  }

  // This count must match the number of tasks the second loop posts, so both use the same rows,
  // band and step. With a higher count the barrier would never fire; with a lower one the buffers
  // would be unmapped while copies still write to them.
  int copies = 0;
  for (size_t i = 0; i < num_planes; i += planes_per_copy) {
    const int rows = static_cast<int>(VideoFrame::Rows(i, copy_format, coded_size.height()));
    const int band = internal::RowsPerCopy(i, copy_format, coded_size.width());
    copies += rows / band + (rows % band ? 1 : 0);
  }
  // Made with the full count before the first task is posted, since tasks may finish while the
  // loop is still posting. The bound arguments also hold the source frame, which keeps the raw
  // plane pointers given to the I420 tasks valid until the last copy is done.
  const base::Closure barrier =
      base::BarrierClosure(copies, base::Bind(&PoolImpl::OnCopiesDone, this, video_frame,
                                              frame_resources, frame_ready_cb));

  const tracked_objects::Location posted_from =
      FROM_HERE_WITH_EXPLICIT_FUNCTION("CopyVideoFrameToGpuMemoryBuffers");
  for (size_t i = 0; i < num_planes; i += planes_per_copy) {
    const int rows = static_cast<int>(VideoFrame::Rows(i, copy_format, coded_size.height()));
    const int band = internal::RowsPerCopy(i, copy_format, coded_size.width());
    gfx::GpuMemoryBuffer* buffer = frame_resources->plane_resources[i].gpu_memory_buffer.get();
    for (int row = 0; row < rows; row += band) {
      // The last band may be short: 1080 rows in bands of 272 leave 264 for the fourth.
      const int rows_to_copy = std::min(band, rows - row);
      switch (output_format_) {
        case OutputFormat::I420: {
          const int bytes_per_row =
              static_cast<int>(VideoFrame::RowBytes(i, PIXEL_FORMAT_I420, coded_size.width()));
          worker_task_runner_->PostTask(
              posted_from,
              base::Bind(&internal::CopyRowsToI420Buffer, row, rows_to_copy, bytes_per_row,
                         video_frame->visible_data(i), video_frame->stride(i),
                         static_cast<uint8_t*>(buffer->memory(0)), buffer->stride(0), barrier));
          break;
        }
        case OutputFormat::UYVY:
          worker_task_runner_->PostTask(
              posted_from,
              base::Bind(&internal::CopyRowsToUYVYBuffer, row, rows_to_copy, coded_size.width(),
                         video_frame, static_cast<uint8_t*>(buffer->memory(0)),
                         buffer->stride(0), barrier));
          break;
        // Both planes sit in one buffer, luma at memory(0) and chroma at memory(1). The dual
        // layout below uses memory(0) of two separate buffers instead.
        case OutputFormat::NV12_SINGLE_BUFFER:
          worker_task_runner_->PostTask(
              posted_from,
              base::Bind(&internal::CopyRowsToNV12Buffer, row, rows_to_copy, coded_size.width(),
                         video_frame, static_cast<uint8_t*>(buffer->memory(0)),
                         buffer->stride(0), static_cast<uint8_t*>(buffer->memory(1)),
                         buffer->stride(1), barrier));
          break;
        case OutputFormat::NV12_DUAL_BUFFER: {
          gfx::GpuMemoryBuffer* uv_buffer =
              frame_resources->plane_resources[1].gpu_memory_buffer.get();
          worker_task_runner_->PostTask(
              posted_from,
              base::Bind(&internal::CopyRowsToNV12Buffer, row, rows_to_copy, coded_size.width(),
                         video_frame, static_cast<uint8_t*>(buffer->memory(0)),
                         buffer->stride(0), static_cast<uint8_t*>(uv_buffer->memory(0)),
                         uv_buffer->stride(0), barrier));
          break;
        }
        case OutputFormat::UNKNOWN:
          NOTREACHED();
          break;
      }
    }
  }
}

// Runs inside whichever copy task finishes last, hence on a worker, and so makes no GL calls.
// Unmapping comes before the post, so that CPU access has ended by the time the media runner binds
// the buffers for the GPU.
void GpuMemoryBufferVideoFramePool::PoolImpl::OnCopiesDone(
    const scoped_refptr<VideoFrame>& video_frame,
    FrameResources* frame_resources,
    const FrameReadyCB& frame_ready_cb) {
  // Walks every slot of the array; those past BufferCount have no buffer and are skipped.
  for (PlaneResource& plane_resource : frame_resources->plane_resources) {
    if (plane_resource.gpu_memory_buffer) {
      plane_resource.gpu_memory_buffer->Unmap();
      plane_resource.gpu_memory_buffer->SetColorSpaceForScanout(video_frame->ColorSpace());
    }
  }
  media_task_runner_->PostTask(
      FROM_HERE_WITH_EXPLICIT_FUNCTION("OnCopiesDone"),
      base::Bind(&PoolImpl::BindAndCreateMailboxesHardwareFrameResources, this, video_frame,
                 frame_resources, frame_ready_cb));
}

void GpuMemoryBufferVideoFramePool::PoolImpl::OnCopyFailed(
    const scoped_refptr<VideoFrame>& video_frame,
    FrameResources* frame_resources,
    const FrameReadyCB& frame_ready_cb) {
  DCHECK(media_task_runner_->BelongsToCurrentThread());
  // The set cannot hold a frame; drop it so the next request tries anew.
  auto it = std::find(resources_pool_.begin(), resources_pool_.end(), frame_resources);
  CHECK(it != resources_pool_.end());
  resources_pool_.erase(it);
  DeleteFrameResources(factories_, frame_resources);
  delete frame_resources;
  // Called after the set has left the list, so a callback that asks for another frame at once
  // cannot come across the deleted set.
  frame_ready_cb.Run(video_frame);
}

// Last step of a conversion, back on the media runner. It attaches each filled buffer to its
// texture, puts one sync token on all the mailboxes and wraps them in a frame whose release
// callback returns the set to the pool.
void GpuMemoryBufferVideoFramePool::PoolImpl::BindAndCreateMailboxesHardwareFrameResources(
    const scoped_refptr<VideoFrame>& video_frame,
    FrameResources* frame_resources,
    const FrameReadyCB& frame_ready_cb) {
  std::unique_ptr<GpuVideoAcceleratorFactories::ScopedGLContextLock> lock(
      factories_->GetGLContextLock());
  if (!lock) {
    frame_ready_cb.Run(video_frame);
    return;
  }
  gpu::gles2::GLES2Interface* gles2 = lock->ContextGL();

  const gfx::Size coded_size = frame_resources->size;
  const VideoPixelFormat copy_format = CopyPixelFormat(output_format_);
  gpu::MailboxHolder mailbox_holders[VideoFrame::kMaxPlanes];
  const size_t buffer_count = BufferCount(output_format_);
  for (size_t i = 0; i < buffer_count; ++i) {
    PlaneResource& plane_resource = frame_resources->plane_resources[i];
    const unsigned texture_target =
        factories_->ImageTextureTarget(GpuMemoryBufferFormat(output_format_, i));
    gles2->BindTexture(texture_target, plane_resource.texture_id);
    // The first use of a set creates the image over the buffer. Later uses keep that image but
    // release it from the texture and bind it again, now that the buffer holds a new picture.
    if (plane_resource.gpu_memory_buffer && !plane_resource.image_id) {
      plane_resource.image_id = gles2->CreateImageORBELLE(
          plane_resource.gpu_memory_buffer->AsClientBuffer(),
          static_cast<int>(VideoFrame::Columns(i, copy_format, coded_size.width())),
          static_cast<int>(VideoFrame::Rows(i, copy_format, coded_size.height())),
          ImageInternalFormat(output_format_, i));
    } else if (plane_resource.image_id) {
      gles2->ReleaseTexImage2DORBELLE(texture_target, plane_resource.image_id);
    }
    if (plane_resource.image_id)
      gles2->BindTexImage2DORBELLE(texture_target, plane_resource.image_id);
    mailbox_holders[i] =
        gpu::MailboxHolder(plane_resource.mailbox, gpu::SyncToken(), texture_target);
  }

  // One fence serves every texture of the frame.
  const uint64_t fence_sync = gles2->InsertFenceSyncORBELLE();
  gles2->OrderingBarrierORBELLE();
  gpu::SyncToken sync_token;
  // The token is made from the fence, so the fence and the barrier have to come first, and both
  // follow the bindings they are meant to cover. The holders were filled with empty tokens above
  // and receive the real one here.
  gles2->GenUnverifiedSyncTokenORBELLE(fence_sync, sync_token.GetData());
  for (size_t i = 0; i < buffer_count; ++i)
    mailbox_holders[i].sync_token = sync_token;

  // The release may be signalled on another thread, so the callback is wrapped to post back to
  // this one, where the list may be changed. It binds this as well, so the pool's internals live
  // as long as any frame it has handed out.
  const VideoFrame::ReleaseMailboxCB release_mailbox_callback = BindToCurrentLoop(
      base::Bind(&PoolImpl::MailboxHoldersReleased, this, frame_resources));

  // The copies began at the first visible pixel, so the visible area now starts at the origin. A 9
  // x 5 crop at (4, 2) becomes coded size 10 x 6 with visible area 9 x 5 at (0, 0).
  scoped_refptr<VideoFrame> frame = VideoFrame::WrapNativeTextures(
      FramePixelFormat(output_format_), mailbox_holders, release_mailbox_callback, coded_size,
      gfx::Rect(video_frame->visible_rect().size()), video_frame->natural_size(),
      video_frame->timestamp());
  if (!frame) {
    // No frame exists that could release the set, so it is released by hand and the caller gets
    // the source frame.
    release_mailbox_callback.Run(gpu::SyncToken());
    frame_ready_cb.Run(video_frame);
    return;
  }

  frame->set_color_space(video_frame->ColorSpace());
  VideoFrameMetadata* metadata = frame->metadata();
  // Whether the frame may go to an overlay depends on the layout: I420 passes on what the source
  // says, the single-buffer layouts set it, and the two-buffer one clears it.
  switch (output_format_) {
    case OutputFormat::I420:
      metadata->SetBoolean(
          VideoFrameMetadata::OVERLAY_CANDIDATE,
          video_frame->metadata()->IsTrue(VideoFrameMetadata::OVERLAY_CANDIDATE));
      break;
    case OutputFormat::UYVY:
    case OutputFormat::NV12_SINGLE_BUFFER:
      metadata->SetBoolean(VideoFrameMetadata::OVERLAY_CANDIDATE, true);
      break;
    case OutputFormat::NV12_DUAL_BUFFER:
      metadata->SetBoolean(VideoFrameMetadata::OVERLAY_CANDIDATE, false);
      break;
    case OutputFormat::UNKNOWN:
      NOTREACHED();
      break;
  }
  // Source metadata is not copied as a whole. An entry that consumers of the new frame need has to
  // be carried over by name, as is done here when the source has the value.
  base::TimeTicks render_time;
  if (video_frame->metadata()->GetTimeTicks(VideoFrameMetadata::FRAME_TICKS, &render_time))
    metadata->SetTimeTicks(VideoFrameMetadata::FRAME_TICKS, render_time);
  metadata->SetBoolean(VideoFrameMetadata::READ_LOCK_FENCES_ENABLED, true);

  frame_ready_cb.Run(frame);
}

void GpuMemoryBufferVideoFramePool::PoolImpl::MailboxHoldersReleased(
    FrameResources* frame_resources,
    const gpu::SyncToken& /*release_sync_token*/) {
  CHECK(media_task_runner_->BelongsToCurrentThread());
  auto it = std::find(resources_pool_.begin(), resources_pool_.end(), frame_resources);
  // Must hold: a set leaves the list either while free, or in OnCopyFailed before any frame wraps
  // it. The destructor cannot have emptied the list, because this callback holds a reference.
  CHECK(it != resources_pool_.end());
  // Released sets go to the back, behind the ones released before them.
  std::swap(*it, resources_pool_.back());
  // From here on the next search may hand the set out again, or delete it if the size has changed.
  frame_resources->in_use = false;
}

bool GpuMemoryBufferVideoFramePool::PoolImpl::OnMemoryDump(
    const base::trace_event::MemoryDumpArgs& /*args*/,
    base::trace_event::ProcessMemoryDump* pmd) {
  const uint64_t tracing_process_id =
      base::trace_event::MemoryDumpManager::GetInstance()->GetTracingProcessId();
  for (const FrameResources* frame_resources : resources_pool_) {
    for (const PlaneResource& plane_resource : frame_resources->plane_resources) {
      if (!plane_resource.gpu_memory_buffer)
        continue;
      const gfx::GpuMemoryBufferId buffer_id = plane_resource.gpu_memory_buffer->GetId();
      base::trace_event::MemoryAllocatorDump* dump = pmd->CreateAllocatorDump(
          base::StringPrintf("media/video_frame_memory/buffer_%d", buffer_id.id));
      const size_t buffer_size = gfx::BufferSizeForBufferFormat(
          plane_resource.size, plane_resource.gpu_memory_buffer->GetFormat());
      dump->AddScalar(base::trace_event::MemoryAllocatorDump::kNameSize,
                      base::trace_event::MemoryAllocatorDump::kUnitsBytes, buffer_size);
      // A free set still occupies its memory, so its buffers report their whole size both as size
      // and as free. A buffer in use reports 0 free.
      dump->AddScalar("free_size", base::trace_event::MemoryAllocatorDump::kUnitsBytes,
                      frame_resources->in_use ? 0 : buffer_size);
      // The GUID is derived from the process and buffer ids, so another process that dumps the
      // same buffer can refer to the same memory instead of having it counted twice.
      const base::trace_event::MemoryAllocatorDumpGuid shared_buffer_guid =
          gfx::GetGpuMemoryBufferGUIDForTracing(tracing_process_id, buffer_id);
      pmd->CreateSharedGlobalAllocatorDump(shared_buffer_guid);
      pmd->AddOwnershipEdge(dump->guid(), shared_buffer_guid, 2);
    }
  }
  return true;
}

// static
void GpuMemoryBufferVideoFramePool::PoolImpl::DeleteFrameResources(
    GpuVideoAcceleratorFactories* gpu_factories,
    FrameResources* frame_resources) {
  std::unique_ptr<GpuVideoAcceleratorFactories::ScopedGLContextLock> lock(
      gpu_factories->GetGLContextLock());
  if (!lock)
    return;
  gpu::gles2::GLES2Interface* gles2 = lock->ContextGL();
  // Frees the GL objects and leaves the struct with its buffers to the caller. An id of 0 marks
  // something never made, such as the image of a set whose first copy failed or the unused slots
  // of the array.
  for (PlaneResource& plane_resource : frame_resources->plane_resources) {
    if (plane_resource.image_id)
      gles2->DestroyImageORBELLE(plane_resource.image_id);
    if (plane_resource.texture_id)
      gles2->DeleteTextures(1, &plane_resource.texture_id);
  }
}

GpuMemoryBufferVideoFramePool::PoolImpl::~PoolImpl() {
  // The last reference may drop on a worker thread: GL work goes to the
  // media runner, and each set is freed with its task.
  while (!resources_pool_.empty()) {
    FrameResources* frame_resources = resources_pool_.front();
    resources_pool_.pop_front();
    // base::Owned ties the set to the callback, so it is deleted along with the task, whether or
    // not the task gets to run.
    media_task_runner_->PostTask(
        FROM_HERE_WITH_EXPLICIT_FUNCTION("~PoolImpl"),
        base::Bind(&PoolImpl::DeleteFrameResources, factories_, base::Owned(frame_resources)));
  }
}

GpuMemoryBufferVideoFramePool::GpuMemoryBufferVideoFramePool() {}

GpuMemoryBufferVideoFramePool::GpuMemoryBufferVideoFramePool(
    const scoped_refptr<base::SingleThreadTaskRunner>& media_task_runner,
    const scoped_refptr<base::TaskRunner>& worker_task_runner,
    GpuVideoAcceleratorFactories* gpu_factories)
    : impl_(new PoolImpl(media_task_runner, worker_task_runner, gpu_factories)) {
  // Passing the media runner makes the dump manager call OnMemoryDump there, where the list can be
  // read without a lock.
  base::trace_event::MemoryDumpManager::GetInstance()->RegisterDumpProvider(
      impl_.get(), "GpuMemoryBufferVideoFramePool", media_task_runner);
}

GpuMemoryBufferVideoFramePool::~GpuMemoryBufferVideoFramePool() {
  // Done here and not in the destructor of PoolImpl, which may come much later, and on another
  // thread, if frames or tasks still hold references.
  base::trace_event::MemoryDumpManager::GetInstance()->UnregisterDumpProvider(impl_.get());
}

void GpuMemoryBufferVideoFramePool::MaybeCreateHardwareFrame(
    const scoped_refptr<VideoFrame>& video_frame,
    const FrameReadyCB& frame_ready_cb) {
  CHECK(video_frame);
  // The default constructor creates no PoolImpl, so a request on an object made that way ends the
  // process here.
  CHECK(impl_);
  impl_->CreateHardwareFrame(video_frame, frame_ready_cb);
}

}  // namespace media
