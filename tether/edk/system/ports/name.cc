/*
 * Prints names for logs and computes the unkeyed hash behind the std::hash specialisations.
 */
#include "tether/edk/system/ports/name.h"

namespace tether {
namespace edk {
namespace ports {

std::ostream& operator<<(std::ostream& stream, const Name& name) {
  // Hex and uppercase stick to a stream; unrestored, the caller's later numbers would print in
  // hex.
  std::ios::fmtflags flags(stream.flags());
  stream << std::hex << std::uppercase << name.v1;
  if (name.v2 != 0)
    stream << '.' << name.v2;
  stream.flags(flags);
  return stream;
}

size_t HashName(const Name& name) {
  uint64_t a = name.v1 & 0xFFFFFFFFu;
  uint64_t b = name.v1 >> 32;
  uint64_t c = name.v2 & 0xFFFFFFFFu;
  uint64_t d = name.v2 >> 32;
  // The unsigned 64-bit sum may wrap harmlessly; name (0, 0) hashes to 0.
  return static_cast<size_t>(a * 842304669u + b * 619063811u + c * 937041849u +
                             d * 3309708029u);
}

}  // namespace ports
}  // namespace edk
}  // namespace tether
