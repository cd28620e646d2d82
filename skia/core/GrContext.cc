/*
 * Makes bare GPU context and GL interface objects; a context needs a non-null backend context.
 */
#include "skia/include/gpu/GrContext.h"

#include "skia/include/gpu/gl/GrGLInterface.h"

GrContext* GrContext::Create(GrBackend, GrBackendContext backend_context) {
  if (!backend_context)
    return nullptr;
  return new GrContext();
}

const GrGLInterface* GrGLCreateNullInterface() {
  return new GrGLInterface();
}
