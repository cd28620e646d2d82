#ifndef BASE_MODP_B64_H_
#define BASE_MODP_B64_H_

#include <stddef.h>

// The base64 codec (RFC 4648, standard alphabet, "=" padding) over caller
// buffers. base/base64.h wraps it for std::string.

// Destination sizes the caller must provide.
#define modp_b64_encode_len(A) ((((A) + 2) / 3) * 4 + 1)
#define modp_b64_decode_len(A) ((A) / 4 * 3 + 2)

// Returned by modp_b64_decode for malformed input.
#define MODP_B64_ERROR (static_cast<size_t>(-1))

// Writes the encoding of |len| bytes and a terminating zero byte to |dest|;
// returns the number of characters written, without the zero.
size_t modp_b64_encode(char* dest, const char* src, size_t len);

// Decodes |len| characters into |dest|; returns the number of bytes written
// or MODP_B64_ERROR. Nothing is skipped: white space is an error.
size_t modp_b64_decode(char* dest, const char* src, size_t len);

#endif  // BASE_MODP_B64_H_
