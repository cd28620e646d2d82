#include "base/debug/alias.h"

namespace base {
namespace debug {

// Out of line and opaque, so the caller's variable must really exist.
__attribute__((noinline)) void Alias(const void* var) {
  asm volatile("" : : "r"(var) : "memory");
}

}  // namespace debug
}  // namespace base
