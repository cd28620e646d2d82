#ifndef BASE_SHA1_H_
#define BASE_SHA1_H_

#include <stddef.h>

#include <string>

namespace base {

// SHA-1 (FIPS 180-1). Not for new security uses; it names memory dumps and
// serves tests.

const size_t kSHA1Length = 20;  // digest length in bytes

// The 20 digest bytes as a string.
std::string SHA1HashString(const std::string& str);

// Writes the kSHA1Length-byte digest of |data| to |hash|.
void SHA1HashBytes(const unsigned char* data, size_t len, unsigned char* hash);

}  // namespace base

#endif  // BASE_SHA1_H_
