#ifndef BASE_SHA1_INTERNAL_H_
#define BASE_SHA1_INTERNAL_H_

#include <stddef.h>
#include <stdint.h>

// The block compression behind base/sha1.h, one portable and one using the
// processor's SHA instructions. Exposed so tests can hold the two to equal
// results; callers want base/sha1.h.

namespace base {
namespace internal {

// Folds |count| consecutive 64-byte blocks into the five chaining words.
using SHA1CompressFunction = void (*)(uint32_t state[5], const uint8_t* blocks, size_t count);

void SHA1PortableCompress(uint32_t state[5], const uint8_t* blocks, size_t count);

// The instruction-based compression, or null where the processor lacks it.
SHA1CompressFunction SHA1AcceleratedCompress();

// SHA1HashBytes on the portable compression whatever the processor.
void SHA1HashBytesPortable(const unsigned char* data, size_t len, unsigned char* hash);

}  // namespace internal
}  // namespace base

#endif  // BASE_SHA1_INTERNAL_H_
