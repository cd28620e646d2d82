#ifndef TETHER_PUBLIC_CPP_BINDINGS_LIB_WIRE_LAYOUT_H_
#define TETHER_PUBLIC_CPP_BINDINGS_LIB_WIRE_LAYOUT_H_

#include <stdint.h>

namespace tether {
namespace internal {

// Where the generator placed one field of a wire struct; kept so that the
// placement can be checked against the documented layouts.
struct WireFieldLayout {
  const char* name;
  uint32_t offset;
  int32_t bit;  // -1 unless the field is a bool
  uint32_t width;
};

struct WireStructLayout {
  const char* name;
  uint32_t size;
  WireFieldLayout fields[16];
};

}  // namespace internal
}  // namespace tether

#endif  // TETHER_PUBLIC_CPP_BINDINGS_LIB_WIRE_LAYOUT_H_
