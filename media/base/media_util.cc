/*
 * Builds the small fixed values that decoder configs take for absent extra data and for their
 * encryption scheme.
 */
#include "media/base/media_util.h"

namespace media {

std::vector<uint8_t> EmptyExtraData() {
  return std::vector<uint8_t>();
}

EncryptionScheme Unencrypted() {
  return EncryptionScheme();
}

EncryptionScheme AesCtrEncryptionScheme() {
  return EncryptionScheme(EncryptionScheme::CIPHER_MODE_AES_CTR, EncryptionScheme::Pattern());
}

}  // namespace media
