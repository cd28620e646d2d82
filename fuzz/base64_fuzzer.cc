// Key sets and licence messages carry base64url text from outside.

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/base64.h"
#include "base/base64url.h"
#include "base/logging.h"

// Checks that whatever the standard decoder accepts survives encoding and decoding again, then
// runs the URL-safe decoder on the same input under three padding policies, ignoring the results.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  base::StringPiece input(reinterpret_cast<const char*>(data), size);

  std::string decoded;
  if (base::Base64Decode(input, &decoded)) {
    std::string encoded;
    base::Base64Encode(decoded, &encoded);
    std::string again;
    // The decoded bytes are compared, not the text, so the encoder may spell them differently from
    // the input.
    CHECK(base::Base64Decode(encoded, &again));
    CHECK_EQ(decoded, again);
  }

  for (auto policy : {base::Base64UrlDecodePolicy::REQUIRE_PADDING,
                      base::Base64UrlDecodePolicy::IGNORE_PADDING,
                      base::Base64UrlDecodePolicy::DISALLOW_PADDING}) {
    std::string url_decoded;
    base::Base64UrlDecode(input, policy, &url_decoded);
  }
  return 0;
}
