#ifndef BASE_MD5_H_
#define BASE_MD5_H_

#include <stddef.h>
#include <stdint.h>

#include <string>

#include "base/strings/string_piece.h"

namespace base {

// MD5 (RFC 1321). Not for security: used for test hashes of media data and
// for metric-name hashing.
//
// One-shot:  MD5String("abc") or MD5Sum(data, len, &digest).
// Streaming: MD5Context ctx; MD5Init(&ctx); MD5Update(&ctx, ...) as often as
//            needed; MD5Final(&digest, &ctx).

// The digest in RFC 1321 byte order.
struct MD5Digest {
  unsigned char a[16];
};

// Opaque to callers, who allocate it themselves (88 bytes). MD5Final clears
// it; it must be initialised again before reuse.
struct MD5Context {
  uint32_t buf[4];   // chaining words
  uint32_t bits[2];  // message length in bits: low word, then high word
  uint8_t in[64];    // partial input block
};

void MD5Init(MD5Context* context);
void MD5Update(MD5Context* context, const StringPiece& data);
void MD5Final(MD5Digest* digest, MD5Context* context);

// 32 lower-case hexadecimal digits.
std::string MD5DigestToBase16(const MD5Digest& digest);

void MD5Sum(const void* data, size_t length, MD5Digest* digest);
std::string MD5String(const StringPiece& str);

}  // namespace base

#endif  // BASE_MD5_H_
