#ifndef BASE_HASH_H_
#define BASE_HASH_H_

#include <stddef.h>
#include <stdint.h>

namespace base {

// A fast 32-bit hash of |length| bytes, for uses where collisions are
// harmless (never for security). Equal to the published SuperFastHash of the
// same bytes on every platform.
uint32_t SuperFastHash(const char* data, size_t length);

}  // namespace base

// The algorithm itself; 0 for null |data| or a |length| of 0 or less.
uint32_t SuperFastHash(const char* data, int length);

#endif  // BASE_HASH_H_
