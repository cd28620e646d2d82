// Key-ids init data comes from the page, and licence requests are read
// back by applications in the same form.

#include <stddef.h>
#include <stdint.h>

#include <string>
#include <vector>

#include "base/logging.h"
#include "media/cdm/json_web_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  media::KeyIdList key_ids;
  std::string error;
  if (!media::ExtractKeyIdsFromKeyIdsInitData(input, &key_ids, &error)) {
    CHECK(!error.empty());
    CHECK(key_ids.empty());
    return 0;
  }
  for (const std::vector<uint8_t>& key_id : key_ids) {
    CHECK_GE(key_id.size(), media::kMinKeyIdLength);
    CHECK_LE(key_id.size(), media::kMaxKeyIdLength);
  }

  // A licence request for those ids reads back to the same ids.
  std::vector<uint8_t> request;
  media::CreateLicenseRequest(key_ids, media::CdmSessionType::TEMPORARY_SESSION, &request);
  media::KeyIdList reread;
  CHECK(media::ExtractKeyIdsFromKeyIdsInitData(std::string(request.begin(), request.end()),
                                               &reread, &error));
  CHECK(reread == key_ids);
  return 0;
}
