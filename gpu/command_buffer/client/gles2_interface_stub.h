#ifndef GPU_COMMAND_BUFFER_CLIENT_GLES2_INTERFACE_STUB_H_
#define GPU_COMMAND_BUFFER_CLIENT_GLES2_INTERFACE_STUB_H_

#include "gpu/command_buffer/client/gles2_interface.h"

namespace gpu {
namespace gles2 {

// A GLES2Interface with no GL behind it: every entry point does nothing and
// returns zero (0, false or null) where it returns a value. Tests derive
// from it and override the few calls they watch.
class GLES2InterfaceStub : public GLES2Interface {
 public:
  GLES2InterfaceStub();
  ~GLES2InterfaceStub() override;

#define GLES2_ENTRY_POINT(ReturnType, Function, Parameters) \
  ReturnType Function Parameters override;
#include "gpu/command_buffer/client/gles2_entry_points.inc"
};

}  // namespace gles2
}  // namespace gpu

#endif  // GPU_COMMAND_BUFFER_CLIENT_GLES2_INTERFACE_STUB_H_
