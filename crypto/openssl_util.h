#ifndef CRYPTO_OPENSSL_UTIL_H_
#define CRYPTO_OPENSSL_UTIL_H_

#include "base/location.h"

namespace crypto {

// Prepares the OpenSSL library for use; cheap after the first call.
void EnsureOpenSSLInit();

// Empties this thread's OpenSSL error queue. With verbose logging at level 1
// for this file, the queued errors are logged first, headed by |location|.
void ClearOpenSSLERRStack(const tracked_objects::Location& location);

}  // namespace crypto

#endif  // CRYPTO_OPENSSL_UTIL_H_
