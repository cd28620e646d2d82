// GPU-side enumerations and handles. There is no GPU here: contexts and
// texture-backed images are raster stand-ins (see GrContext.h).

#ifndef SKIA_INCLUDE_GPU_GRTYPES_H_
#define SKIA_INCLUDE_GPU_GRTYPES_H_

#include <stdint.h>

enum GrBackend { kOpenGL_GrBackend, kVulkan_GrBackend };
typedef intptr_t GrBackendContext;
// Points at a backend texture description such as GrGLTextureInfo.
typedef intptr_t GrBackendObject;

enum GrSurfaceOrigin { kTopLeft_GrSurfaceOrigin, kBottomLeft_GrSurfaceOrigin };

enum GrPixelConfig {
  kUnknown_GrPixelConfig,
  kAlpha_8_GrPixelConfig,
  kRGBA_8888_GrPixelConfig,
  kBGRA_8888_GrPixelConfig,
};

enum GrBackendTextureFlags {
  kNone_GrBackendTextureFlag = 0,
  kRenderTarget_GrBackendTextureFlag = 1,
};

struct GrBackendTextureDesc {
  GrBackendTextureFlags fFlags = kNone_GrBackendTextureFlag;
  GrSurfaceOrigin fOrigin = kTopLeft_GrSurfaceOrigin;
  int fWidth = 0;
  int fHeight = 0;
  GrPixelConfig fConfig = kUnknown_GrPixelConfig;
  int fSampleCnt = 0;
  GrBackendObject fTextureHandle = 0;
};

#endif  // SKIA_INCLUDE_GPU_GRTYPES_H_
