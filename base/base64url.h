#ifndef BASE_BASE64URL_H_
#define BASE_BASE64URL_H_

#include <string>

#include "base/strings/string_piece.h"

namespace base {

// URL-safe base64 (RFC 4648 section 5): '-' and '_' in place of '+' and '/'.

enum class Base64UrlEncodePolicy {
  INCLUDE_PADDING = 0,
  OMIT_PADDING = 1,
};

void Base64UrlEncode(const StringPiece& input,
                     Base64UrlEncodePolicy policy,
                     std::string* output);

enum class Base64UrlDecodePolicy {
  REQUIRE_PADDING = 0,  // length must be a multiple of 4
  IGNORE_PADDING = 1,   // padded or not
  DISALLOW_PADDING = 2,  // any '=' fails
};

// Input holding '+' or '/' always fails. On failure |output| is untouched.
bool Base64UrlDecode(const StringPiece& input,
                     Base64UrlDecodePolicy policy,
                     std::string* output);

}  // namespace base

#endif  // BASE_BASE64URL_H_
