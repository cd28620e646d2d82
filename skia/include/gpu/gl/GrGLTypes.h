/*
 * Integer types for GL names, and a texture's target and ID together.
 */
#ifndef SKIA_INCLUDE_GPU_GL_GRGLTYPES_H_
#define SKIA_INCLUDE_GPU_GL_GRGLTYPES_H_

#include <stdint.h>

typedef unsigned int GrGLenum;
typedef unsigned int GrGLuint;

struct GrGLTextureInfo {
  GrGLenum fTarget;
  GrGLuint fID;
};

#endif  // SKIA_INCLUDE_GPU_GL_GRGLTYPES_H_
