#ifndef MEDIA_CDM_CENC_UTILS_H_
#define MEDIA_CDM_CENC_UTILS_H_

#include <stdint.h>

#include <vector>

#include "media/cdm/json_web_key.h"

namespace media {

// Common-encryption init data: 'pssh' boxes back to back, as an MP4 file's
// 'moov' and 'moof' carry them.

// The key ids of the 'pssh' boxes of the common system id (version 1 boxes
// list them), in box order. False, with |key_ids| untouched, when |input|
// is not valid 'pssh' init data.
bool GetKeyIdsForCommonSystemId(const std::vector<uint8_t>& input, KeyIdList* key_ids);

}  // namespace media

#endif  // MEDIA_CDM_CENC_UTILS_H_
