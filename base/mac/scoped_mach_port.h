/*
 * Wraps a Mach send right so that one holder gives its reference back: moves empty the source,
 * copies are deleted, and destruction goes through reset().
 */
#ifndef BASE_MAC_SCOPED_MACH_PORT_H_
#define BASE_MAC_SCOPED_MACH_PORT_H_

#include "platform/mach/mach_memory.h"

namespace base {
namespace mac {

// Owns one user reference to a send right and drops it when destroyed.
class ScopedMachSendRight {
 public:
  explicit ScopedMachSendRight(mach_port_t port = MACH_PORT_NULL) : port_(port) {}
  ScopedMachSendRight(ScopedMachSendRight&& other) noexcept : port_(other.release()) {}
  ScopedMachSendRight& operator=(ScopedMachSendRight&& other) noexcept {
    // release() empties the other holder first, so moving onto itself ends with the same port.
    reset(other.release());
    return *this;
  }
  ScopedMachSendRight(const ScopedMachSendRight&) = delete;
  ScopedMachSendRight& operator=(const ScopedMachSendRight&) = delete;
  ~ScopedMachSendRight() { reset(); }

  void reset(mach_port_t port = MACH_PORT_NULL);
  // The caller now owes the deallocation.
  mach_port_t release() {
    mach_port_t port = port_;
    port_ = MACH_PORT_NULL;
    return port;
  }
  mach_port_t get() const { return port_; }
  bool is_valid() const { return port_ != MACH_PORT_NULL; }

 private:
  mach_port_t port_;
};

}  // namespace mac
}  // namespace base

#endif  // BASE_MAC_SCOPED_MACH_PORT_H_
