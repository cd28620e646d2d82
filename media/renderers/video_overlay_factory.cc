/*
 * Answers each request with a frame the caller can paint, backed by a texture where possible.
 * CreateFrame() builds a single Texture at the first non-empty size and wraps its mailbox and sync
 * token in frames of whatever size is asked for, so later calls need no more GL work. If the
 * texture is unusable or the size can't be wrapped, a small black frame takes its place. Texture
 * does its GL work under the factories' context lock and keeps the result for as long as the
 * factory lives.
 */
#include "media/renderers/video_overlay_factory.h"

#include "base/logging.h"
#include "base/single_thread_task_runner.h"
#include "base/time/time.h"
#include "gpu/command_buffer/client/gles2_interface.h"
#include "gpu/command_buffer/common/mailbox.h"
#include "gpu/command_buffer/common/mailbox_holder.h"
#include "gpu/command_buffer/common/sync_token.h"
#include "media/base/video_frame.h"
#include "media/video/gpu_video_accelerator_factories.h"
#include "ui/gfx/geometry/rect.h"
#include "ui/gfx/geometry/size.h"
#include "ui/gfx/gpu_memory_buffer.h"

namespace media {

namespace {

const GLenum kGLTexture2D = 0x0DE1;
const GLenum kGLRGBA = 0x1908;

}  // namespace

class VideoOverlayFactory::Texture {
 public:
  // Leaves image_id_ at 0 when the context lock, the buffer or the image can't be had. IsValid()
  // tests just that, so the early returns need no other error state.
  explicit Texture(GpuVideoAcceleratorFactories* gpu_factories)
      : gpu_factories_(gpu_factories), image_id_(0), texture_id_(0) {
    CHECK(gpu_factories_);
    CHECK(gpu_factories_->GetTaskRunner()->BelongsToCurrentThread());

    std::unique_ptr<GpuVideoAcceleratorFactories::ScopedGLContextLock> lock(
        gpu_factories_->GetGLContextLock());
    if (!lock)
      return;
    gpu::gles2::GLES2Interface* gl = lock->ContextGL();

    gpu_memory_buffer_ = gpu_factories_->CreateGpuMemoryBuffer(
        gfx::Size(1, 1), gfx::BufferFormat::PACKED_32_2, gfx::BufferUsage::SCANOUT);
    if (gpu_memory_buffer_)
      image_id_ = gl->CreateImageORBELLE(gpu_memory_buffer_->AsClientBuffer(), 1, 1, kGLRGBA);
    if (!image_id_)
      return;

    gl->GenTextures(1, &texture_id_);
    gl->BindTexture(kGLTexture2D, texture_id_);
    gl->BindTexImage2DORBELLE(kGLTexture2D, image_id_);
    gl->GenMailboxORBELLE(mailbox_.name);
    gl->ProduceTextureDirectORBELLE(texture_id_, kGLTexture2D, mailbox_.name);
    // The fence comes after the mailbox is produced, and the flush before the token is generated
    // from it. A consumer in another context that waits on the token then finds the texture behind
    // the mailbox.
    const GLuint64 fence_sync = gl->InsertFenceSyncORBELLE();
    gl->ShallowFlushORBELLE();
    gl->GenSyncTokenORBELLE(fence_sync, sync_token_.GetData());
  }

  ~Texture() {
    CHECK(gpu_factories_->GetTaskRunner()->BelongsToCurrentThread());
    if (image_id_) {
      std::unique_ptr<GpuVideoAcceleratorFactories::ScopedGLContextLock> lock(
          gpu_factories_->GetGLContextLock());
      if (lock) {
        gpu::gles2::GLES2Interface* gl = lock->ContextGL();
        gl->BindTexture(kGLTexture2D, texture_id_);
        // The image is detached from the bound texture before either is deleted. The buffer
        // beneath it goes last, as a member freed after this body has run.
        gl->ReleaseTexImage2DORBELLE(kGLTexture2D, image_id_);
        gl->DeleteTextures(1, &texture_id_);
        gl->DestroyImageORBELLE(image_id_);
      }
    }
  }

  bool IsValid() const { return image_id_ != 0; }
  const gpu::Mailbox& mailbox() const { return mailbox_; }
  const gpu::SyncToken& sync_token() const { return sync_token_; }

 private:
  GpuVideoAcceleratorFactories* gpu_factories_;
  std::unique_ptr<gfx::GpuMemoryBuffer> gpu_memory_buffer_;
  GLuint image_id_;
  GLuint texture_id_;
  gpu::Mailbox mailbox_;
  gpu::SyncToken sync_token_;

  DISALLOW_COPY_AND_ASSIGN(Texture);
};

VideoOverlayFactory::VideoOverlayFactory(GpuVideoAcceleratorFactories* gpu_factories)
    : gpu_factories_(gpu_factories) {}

// Defined here because the header only declares Texture, and unique_ptr needs the full type to
// delete it.
VideoOverlayFactory::~VideoOverlayFactory() {}

scoped_refptr<VideoFrame> VideoOverlayFactory::CreateFrame(const gfx::Size& size) {
  Texture* texture = nullptr;
  // Texture CHECKs its factories pointer, so null has to be caught before one is built.
  if (!size.IsEmpty() && gpu_factories_) {
    if (!texture_)
      texture_.reset(new Texture(gpu_factories_));
    if (texture_->IsValid())
      texture = texture_.get();
  }

  // The size may come from a remote peer: one beyond the frame limits can't
  // be wrapped, and the caller needs a frame either way.
  // Dimensions first, so the area can't overflow.
  const bool size_in_limits = size.width() <= VideoFrame::kMaxDimension &&
                              size.height() <= VideoFrame::kMaxDimension &&
                              size.GetArea() <= VideoFrame::kMaxCanvas;
  scoped_refptr<VideoFrame> frame;
  if (texture && size_in_limits) {
    DVLOG(2) << "Create video overlay frame: " << size.ToString();
    // XRGB has one plane, so just the first holder is filled and the others stay default. The
    // release callback is null because the texture stays with the factory and serves later frames
    // too.
    gpu::MailboxHolder holders[VideoFrame::kMaxPlanes] = {
        gpu::MailboxHolder(texture->mailbox(), texture->sync_token(), kGLTexture2D)};
    frame = VideoFrame::WrapNativeTextures(PIXEL_FORMAT_XRGB, holders,
                                           VideoFrame::ReleaseMailboxCB(), size, gfx::Rect(size),
                                           size, base::TimeDelta());
  }
  if (!frame) {
    DVLOG(1) << "Create black frame " << size.width() << "x" << size.height();
    // Always 1x1, whatever size was asked for, and without the overlay metadata set below.
    return VideoFrame::CreateBlackFrame(gfx::Size(1, 1));
  }

  frame->metadata()->SetBoolean(VideoFrameMetadata::OVERLAY_CANDIDATE, true);
  frame->metadata()->SetBoolean(VideoFrameMetadata::OVERLAY_PLACEHOLDER, true);
  return frame;
}

}  // namespace media
