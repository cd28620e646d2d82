#include "gpu/command_buffer/client/gles2_interface_stub.h"

namespace gpu {
namespace gles2 {

namespace {

// Zero of any return type; for void, "return T();" is a plain return.
template <typename T>
T Zero() {
  return T();
}

}  // namespace

GLES2InterfaceStub::GLES2InterfaceStub() = default;

GLES2InterfaceStub::~GLES2InterfaceStub() = default;

// The parameters are named in the table but unused here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-parameter"
#define GLES2_ENTRY_POINT(ReturnType, Function, Parameters) \
  ReturnType GLES2InterfaceStub::Function Parameters {      \
    return Zero<ReturnType>();                              \
  }
#include "gpu/command_buffer/client/gles2_entry_points.inc"
#pragma GCC diagnostic pop

}  // namespace gles2
}  // namespace gpu
