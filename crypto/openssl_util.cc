/*
 * Initialises OpenSSL and empties its per-thread error queue, logging the entries first when
 * verbose.
 */
#include "crypto/openssl_util.h"

#include <string>

#include <openssl/crypto.h>
#include <openssl/err.h>

#include "base/logging.h"
#include "base/strings/string_piece.h"

namespace crypto {

namespace {

// A result of 0 or less would stop ERR_print_errors_cb early and leave errors queued.
int OpenSSLErrorCallback(const char* str, size_t len, void* /*context*/) {
  VLOG(1) << "\t" << base::StringPiece(str, len);
  return 1;
}

}  // namespace

void EnsureOpenSSLInit() {
  OPENSSL_init_crypto(0, nullptr);
}

void ClearOpenSSLERRStack(const tracked_objects::Location& location) {
  if (!VLOG_IS_ON(1)) {
    ERR_clear_error();
    return;
  }
  // Peeking leaves the error queued for the printing below.
  if (ERR_peek_error()) {
    std::string message;
    location.Write(true, true, &message);
    VLOG(1) << "OpenSSL ERR_get_error stack from " << message;
    ERR_print_errors_cb(&OpenSSLErrorCallback, nullptr);
  }
}

}  // namespace crypto
