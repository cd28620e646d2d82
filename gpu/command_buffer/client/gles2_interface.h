#ifndef GPU_COMMAND_BUFFER_CLIENT_GLES2_INTERFACE_H_
#define GPU_COMMAND_BUFFER_CLIENT_GLES2_INTERFACE_H_

#include "gpu/command_buffer/common/gles2_types.h"

namespace gpu {
namespace gles2 {

// The OpenGL ES 2.0/3.0 command interface through which media code drives a
// GPU context, with the command buffer's own extensions (the ORBELLE
// functions: mailboxes, sync tokens, images, ordering). The entry points are
// listed once, in gles2_entry_points.inc.
class GLES2Interface {
 public:
  GLES2Interface() = default;
  GLES2Interface(const GLES2Interface&) = delete;
  GLES2Interface& operator=(const GLES2Interface&) = delete;
  virtual ~GLES2Interface() = default;

  virtual void FreeSharedMemory(void*) {}

#define GLES2_ENTRY_POINT(ReturnType, Function, Parameters) \
  virtual ReturnType Function Parameters = 0;
#include "gpu/command_buffer/client/gles2_entry_points.inc"
};

}  // namespace gles2
}  // namespace gpu

#endif  // GPU_COMMAND_BUFFER_CLIENT_GLES2_INTERFACE_H_
