#ifndef TETHER_EDK_EMBEDDER_PLATFORM_HANDLE_H_
#define TETHER_EDK_EMBEDDER_PLATFORM_HANDLE_H_

#include <stdint.h>

namespace tether {
namespace edk {

// A plain value naming one OS object. Copying it does not duplicate the
// object and it never closes anything by itself.
struct PlatformHandle {
  enum class Type : int32_t {
    POSIX = 0,
    // A Mach port right owned by this process.
    MACH = 1,
    // A Mach port name valid in another task; never deallocated here.
    MACH_NAME = 2,
  };

  PlatformHandle() = default;
  explicit PlatformHandle(int fd) : handle(fd) {}

  bool is_valid() const {
    if (type == Type::MACH || type == Type::MACH_NAME)
      return port != 0;
    return handle != -1;
  }

  // Closes and invalidates what the handle names.
  void CloseIfNecessary();

  Type type = Type::POSIX;
  int32_t handle = -1;
  // The descriptor is a listening socket: a channel over it first accepts
  // one connection.
  bool needs_connection = false;
  uint32_t port = 0;
};

}  // namespace edk
}  // namespace tether

#endif  // TETHER_EDK_EMBEDDER_PLATFORM_HANDLE_H_
