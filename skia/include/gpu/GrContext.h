// A GPU context. Without a GPU, a context is a raster stand-in: images and
// surfaces "on" it are kept in memory and flagged texture-backed, and once
// the context is abandoned nothing more can be made on it.

#ifndef SKIA_INCLUDE_GPU_GRCONTEXT_H_
#define SKIA_INCLUDE_GPU_GRCONTEXT_H_

#include "skia/include/core/SkRefCnt.h"
#include "skia/include/gpu/GrTypes.h"

class GrContext : public SkRefCnt {
 public:
  // A new context (one reference, owned by the caller); null when
  // |backend_context| is null.
  static GrContext* Create(GrBackend backend, GrBackendContext backend_context);

  // Treats the device as lost: later image and surface creation fails.
  void abandonContext() { abandoned_ = true; }
  bool abandoned() const { return abandoned_; }
  void flush() {}

 private:
  GrContext() = default;

  bool abandoned_ = false;
};

#endif  // SKIA_INCLUDE_GPU_GRCONTEXT_H_
