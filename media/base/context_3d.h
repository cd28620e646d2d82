#ifndef MEDIA_BASE_CONTEXT_3D_H_
#define MEDIA_BASE_CONTEXT_3D_H_

class GrContext;

namespace gpu {
namespace gles2 {
class GLES2Interface;
}  // namespace gles2
}  // namespace gpu

namespace media {

// The GL interface and Skia GPU context that texture-backed painting needs.
// Neither is owned.
struct Context3D {
  Context3D() {}
  Context3D(gpu::gles2::GLES2Interface* gl_, GrContext* gr_context_)
      : gl(gl_), gr_context(gr_context_) {}

  gpu::gles2::GLES2Interface* gl = nullptr;
  GrContext* gr_context = nullptr;
};

}  // namespace media

#endif  // MEDIA_BASE_CONTEXT_3D_H_
