/*
 * Starts a ContentEncoding with every field unread and copies in its key ID.
 */
#include "media/formats/webm/webm_content_encodings.h"

#include "base/logging.h"

namespace media {

ContentEncoding::ContentEncoding()
    : order_(-1),
      scope_(kScopeInvalid),
      type_(kTypeInvalid),
      encryption_algo_(kEncAlgoInvalid),
      cipher_mode_(kCipherModeInvalid) {}

ContentEncoding::~ContentEncoding() = default;

void ContentEncoding::SetEncryptionKeyId(const uint8_t* encryption_key_id, int size) {
  DCHECK(encryption_key_id);
  DCHECK_GT(size, 0);
  // The explicit size keeps zero bytes inside the binary ID.
  encryption_key_id_.assign(reinterpret_cast<const char*>(encryption_key_id), size);
}

}  // namespace media
