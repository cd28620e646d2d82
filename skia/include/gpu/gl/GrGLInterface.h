#ifndef SKIA_INCLUDE_GPU_GL_GRGLINTERFACE_H_
#define SKIA_INCLUDE_GPU_GL_GRGLINTERFACE_H_

#include "skia/include/core/SkRefCnt.h"
#include "skia/include/gpu/gl/GrGLTypes.h"

// A GL binding. Only the do-nothing interface exists here.
class GrGLInterface : public SkRefCnt {};

// A new interface (one reference, owned by the caller) whose calls do
// nothing; enough to create a GrContext.
const GrGLInterface* GrGLCreateNullInterface();

#endif  // SKIA_INCLUDE_GPU_GL_GRGLINTERFACE_H_
