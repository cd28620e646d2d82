// Bindings messages arrive from other processes: the header check and the
// payload checks of a request (structs, arrays, unions, handles, pointers)
// must reject anything malformed without reading outside the message.
// Seeds are sample requests written by tether::test::BuildSampleRequest.

#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "tether/public/cpp/bindings/lib/validation_errors.h"
#include "tether/public/cpp/bindings/message_header_validator.h"
#include "tether/public/cpp/bindings/tests/sample_message.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static tether::internal::ScopedSuppressValidationErrorLoggingForTests* quiet =
      new tether::internal::ScopedSuppressValidationErrorLoggingForTests;
  (void)quiet;

  if (size > (1 << 20))
    return 0;
  // Messages start 8-byte aligned.
  std::vector<uint64_t> words((size + 7) / 8);
  if (size)
    memcpy(words.data(), data, size);
  const uint32_t num_bytes = static_cast<uint32_t>(size);

  if (!tether::internal::ValidateMessageHeader(words.data(), num_bytes, nullptr,
                                               "MessageHeaderValidator")) {
    return 0;
  }
  tether::test::ValidateSampleRequest(words.data(), num_bytes, tether::test::kSampleNumHandles,
                                      nullptr);
  return 0;
}
