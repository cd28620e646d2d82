// International host names through ICU's UTS #46 implementation.

#include <unicode/uidna.h>
#include <unicode/utypes.h>

#include "base/logging.h"
#include "url/url_canon.h"

namespace url {

namespace {

// Bidi checks on; transitional processing; STD3 rules and context checks
// off.
UIDNA* CreateUIDNA() {
  UErrorCode err = U_ZERO_ERROR;
  UIDNA* uidna = uidna_openUTS46(UIDNA_CHECK_BIDI, &err);
  CHECK(U_SUCCESS(err)) << "failed to open UTS46 data with error: " << err;
  return uidna;
}

// Created once, safely from any thread, and kept for the process's life.
UIDNA* GetUIDNA() {
  static UIDNA* const uidna = CreateUIDNA();
  return uidna;
}

}  // namespace

bool IDNToASCII(const UTF16Char* src, int src_len, CanonOutputW* output) {
  CHECK(output->length() == 0);
  UIDNA* uidna = GetUIDNA();
  CHECK(uidna != NULL);
  while (true) {
    UErrorCode err = U_ZERO_ERROR;
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    int output_length =
        uidna_nameToASCII(uidna, reinterpret_cast<const UChar*>(src), src_len,
                          reinterpret_cast<UChar*>(output->data()),
                          output->capacity(), &info, &err);
    if (U_SUCCESS(err) && info.errors == 0) {
      output->set_length(output_length);
      return true;
    }
    // A buffer that ICU found too small is grown once to what it asked for.
    if (err != U_BUFFER_OVERFLOW_ERROR || info.errors != 0 ||
        output_length <= output->capacity())
      return false;
    output->Resize(output_length);
  }
}

}  // namespace url
