// URLs come from pages, licence servers and media files.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/logging.h"
#include "url/origin.h"
#include "url/vurl.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  VURL url(input);
  if (url.is_valid()) {
    // Every accessor must stay inside the canonical spec.
    CHECK_LE(url.host().size(), url.spec().size());
    CHECK_LE(url.path().size(), url.spec().size());
    url.EffectiveIntPort();
    VURL again(url.spec());
    CHECK(again.is_valid());
  }
  url::Origin origin(url);
  origin.Serialize();
  return 0;
}
