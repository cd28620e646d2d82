#ifndef MEDIA_RENDERERS_VIDEO_OVERLAY_FACTORY_H_
#define MEDIA_RENDERERS_VIDEO_OVERLAY_FACTORY_H_

#include <memory>

#include "base/macros.h"
#include "base/memory/ref_counted.h"

namespace gfx {
class Size;
}

namespace media {

class GpuVideoAcceleratorFactories;
class VideoFrame;

// Makes frames that stand for video drawn elsewhere: each wraps one shared
// 1x1 texture and carries the overlay metadata. Not thread-safe; the texture
// is made and destroyed on the GPU factories' task runner.
class VideoOverlayFactory {
 public:
  // |gpu_factories| may be null; frames are then black.
  explicit VideoOverlayFactory(GpuVideoAcceleratorFactories* gpu_factories);
  ~VideoOverlayFactory();

  // Never null: a 1x1 black frame when no overlay frame can be made.
  scoped_refptr<VideoFrame> CreateFrame(const gfx::Size& size);

 private:
  class Texture;

  GpuVideoAcceleratorFactories* gpu_factories_;
  // Made once, on first use; an invalid one is never retried.
  std::unique_ptr<Texture> texture_;

  DISALLOW_COPY_AND_ASSIGN(VideoOverlayFactory);
};

}  // namespace media

#endif  // MEDIA_RENDERERS_VIDEO_OVERLAY_FACTORY_H_
