#ifndef MEDIA_RENDERERS_SKCANVAS_VIDEO_RENDERER_H_
#define MEDIA_RENDERERS_SKCANVAS_VIDEO_RENDERER_H_

#include <stddef.h>

#include "base/memory/ref_counted.h"
#include "base/threading/thread_checker.h"
#include "base/time/time.h"
#include "base/timer/timer.h"
#include "media/base/context_3d.h"
#include "media/base/video_rotation.h"
#include "skia/include/core/SkImage.h"
#include "skia/include/core/SkRect.h"
#include "skia/include/core/SkRefCnt.h"
#include "skia/include/core/SkSize.h"
#include "ui/gfx/geometry/rect_f.h"

class SkCanvas;
class SkPaint;

namespace gpu {
namespace gles2 {
class GLES2Interface;
}  // namespace gles2
}  // namespace gpu

namespace media {

class VideoFrame;

// Paints video frames onto Skia canvases. Each frame (by timestamp) is turned
// into an image once; the image is kept while frames of that timestamp are
// painted and dropped 3 seconds after its last use. Bound to the thread that
// made it, which must run a message loop for the release to happen.
class SkCanvasVideoRenderer {
 public:
  SkCanvasVideoRenderer();
  ~SkCanvasVideoRenderer();

  // Paints |video_frame| scaled into |dest_rect| and rotated, with |paint|'s
  // alpha, blend mode and filter quality. A null frame, or one that cannot be
  // drawn, paints a black rectangle instead.
  void Paint(const scoped_refptr<VideoFrame>& video_frame,
             SkCanvas* canvas,
             const gfx::RectF& dest_rect,
             SkPaint& paint,
             VideoRotation video_rotation,
             const Context3D& context_3d);

  // Replaces the canvas pixels under the frame's visible rectangle with it.
  void Copy(const scoped_refptr<VideoFrame>& video_frame,
            SkCanvas* canvas,
            const Context3D& context_3d);

  // Converts the visible area of a CPU frame (planar YUV of 8 to 12 bits, or
  // Y16) into native 32-bit pixels. Returns false, writing nothing, for any
  // other frame.
  static bool ConvertVideoFrameToRGBPixels(const VideoFrame* video_frame,
                                           void* rgb_pixels,
                                           size_t row_bytes);

  // Copies the single texture of a texture-backed frame into |texture|, a 2D
  // texture of at least the natural size.
  static void CopyVideoFrameSingleTextureToGLTexture(gpu::gles2::GLES2Interface* gl,
                                                     VideoFrame* video_frame,
                                                     unsigned int texture,
                                                     bool premultiply_alpha,
                                                     bool flip_y);

  // Upload a Y16 frame as float RGBA or RED data. Every other frame or
  // format/type pair is declined (false) without any GL call.
  static bool TexImage2D(unsigned target,
                         gpu::gles2::GLES2Interface* gl,
                         VideoFrame* frame,
                         int level,
                         int internalformat,
                         unsigned format,
                         unsigned type,
                         bool flip_y,
                         bool premultiply_alpha);
  static bool TexSubImage2D(unsigned target,
                            gpu::gles2::GLES2Interface* gl,
                            VideoFrame* frame,
                            int level,
                            unsigned format,
                            unsigned type,
                            int xoffset,
                            int yoffset,
                            bool flip_y,
                            bool premultiply_alpha);

  // Drops the cached image.
  void ResetCache();

  SkISize LastImageDimensionsForTesting() const { return last_image_dimensions_; }

 private:
  // Makes sure |last_image_| holds the image of |video_frame|.
  bool UpdateLastImage(const scoped_refptr<VideoFrame>& video_frame,
                       const Context3D& context_3d);
  void CorrectLastImageDimensions(const SkIRect& visible_rect);

  sk_sp<SkImage> last_image_;
  base::TimeDelta last_frame_timestamp_;
  base::DelayTimer image_release_timer_;
  base::ThreadChecker thread_checker_;
  SkISize last_image_dimensions_;

  SkCanvasVideoRenderer(const SkCanvasVideoRenderer&) = delete;
  SkCanvasVideoRenderer& operator=(const SkCanvasVideoRenderer&) = delete;
};

}  // namespace media

#endif  // MEDIA_RENDERERS_SKCANVAS_VIDEO_RENDERER_H_
