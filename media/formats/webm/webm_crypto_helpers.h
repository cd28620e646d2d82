#ifndef MEDIA_FORMATS_WEBM_WEBM_CRYPTO_HELPERS_H_
#define MEDIA_FORMATS_WEBM_WEBM_CRYPTO_HELPERS_H_

#include <stdint.h>

#include <memory>

#include "media/base/decoder_buffer.h"

namespace media {

// Reads the header of a block of an encrypted WebM track: the signal byte,
// the 8-byte IV of an encrypted block and the partition table of a
// partitioned one. On success |decrypt_config| describes the block (with no
// IV when it is clear) and |data_offset| is where its frame data starts.
// False, with nothing written, for an empty block or a malformed header.
bool WebMCreateDecryptConfig(const uint8_t* data,
                             int data_size,
                             const uint8_t* key_id,
                             int key_id_size,
                             std::unique_ptr<DecryptConfig>* decrypt_config,
                             int* data_offset);

}  // namespace media

#endif  // MEDIA_FORMATS_WEBM_WEBM_CRYPTO_HELPERS_H_
