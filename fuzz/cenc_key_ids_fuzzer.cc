// Common-encryption init data ('pssh' boxes) comes from media files and
// pages: the Clear Key CDM takes its key ids from it.

#include <stddef.h>
#include <stdint.h>

#include <vector>

#include "base/logging.h"
#include "media/cdm/cenc_utils.h"

namespace {

// Each refused box logs its failed check; millions of lines say nothing.
const bool kQuietLogs = (logging::SetMinLogLevel(logging::LOG_FATAL), true);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  (void)kQuietLogs;
  // An exactly sized copy, so that a sanitizer sees any read past the end.
  const std::vector<uint8_t> input(data, data + size);
  media::KeyIdList key_ids;
  if (!media::GetKeyIdsForCommonSystemId(input, &key_ids)) {
    CHECK(key_ids.empty());
    return 0;
  }
  // Every id is one 16-byte entry of a box, so they fit in the input.
  CHECK_LE(key_ids.size() * 16, size);
  for (const std::vector<uint8_t>& key_id : key_ids)
    CHECK_EQ(16u, key_id.size());
  return 0;
}
