#ifndef CRYPTO_RANDOM_H_
#define CRYPTO_RANDOM_H_

#include <stddef.h>

namespace crypto {

// Fills |output| with |length| cryptographically strong random bytes.
void RandBytes(void* output, size_t length);

}  // namespace crypto

#endif  // CRYPTO_RANDOM_H_
