#ifndef BASE_BASE64_H_
#define BASE_BASE64_H_

#include <string>

#include "base/strings/string_piece.h"

namespace base {

// Standard base64 (RFC 4648 section 4), always padded.
void Base64Encode(const StringPiece& input, std::string* output);

// Strict: any character outside the alphabet, white space included, fails.
// On failure |output| is left untouched.
bool Base64Decode(const StringPiece& input, std::string* output);

}  // namespace base

#endif  // BASE_BASE64_H_
