/*
 * Fills a buffer by passing the request to base::RandBytes unchanged.
 */
#include "crypto/random.h"

#include "base/rand_util.h"

namespace crypto {

void RandBytes(void* output, size_t length) {
  base::RandBytes(output, length);
}

}  // namespace crypto
