#ifndef MEDIA_BASE_MEDIA_UTIL_H_
#define MEDIA_BASE_MEDIA_UTIL_H_

#include <stdint.h>

#include <vector>

#include "media/base/encryption_scheme.h"

namespace media {

// The extra data of a config that has none.
std::vector<uint8_t> EmptyExtraData();

// The two common schemes: clear, and AES-CTR without a pattern.
EncryptionScheme Unencrypted();
EncryptionScheme AesCtrEncryptionScheme();

}  // namespace media

#endif  // MEDIA_BASE_MEDIA_UTIL_H_
