#include "base/base64url.h"

#include <algorithm>

#include "base/base64.h"

namespace base {

namespace {

const char kPaddingChar = '=';

// The characters that differ between the standard and URL-safe alphabets.
const char kBase64Chars[] = "+/";
const char kBase64UrlSafeChars[] = "-_";

}  // namespace

void Base64UrlEncode(const StringPiece& input,
                     Base64UrlEncodePolicy policy,
                     std::string* output) {
  Base64Encode(input, output);

  std::replace(output->begin(), output->end(), kBase64Chars[0], kBase64UrlSafeChars[0]);
  std::replace(output->begin(), output->end(), kBase64Chars[1], kBase64UrlSafeChars[1]);

  if (policy == Base64UrlEncodePolicy::OMIT_PADDING) {
    const size_t last = output->find_last_not_of(kPaddingChar);
    output->resize(last == std::string::npos ? 0 : last + 1);
  }
}

bool Base64UrlDecode(const StringPiece& input,
                     Base64UrlDecodePolicy policy,
                     std::string* output) {
  // The standard alphabet's own characters are not URL-safe base64.
  if (input.find(kBase64Chars[0]) != StringPiece::npos ||
      input.find(kBase64Chars[1]) != StringPiece::npos) {
    return false;
  }

  switch (policy) {
    case Base64UrlDecodePolicy::REQUIRE_PADDING:
      if (input.size() % 4)
        return false;
      break;
    case Base64UrlDecodePolicy::IGNORE_PADDING:
      break;
    case Base64UrlDecodePolicy::DISALLOW_PADDING:
      if (input.find(kPaddingChar) != StringPiece::npos)
        return false;
      break;
  }

  // Already standard base64: decode without a copy.
  if (input.size() % 4 == 0 && input.find(kBase64UrlSafeChars[0]) == StringPiece::npos &&
      input.find(kBase64UrlSafeChars[1]) == StringPiece::npos) {
    return Base64Decode(input, output);
  }

  std::string base64_input = input.as_string();
  std::replace(base64_input.begin(), base64_input.end(), kBase64UrlSafeChars[0],
               kBase64Chars[0]);
  std::replace(base64_input.begin(), base64_input.end(), kBase64UrlSafeChars[1],
               kBase64Chars[1]);
  const size_t remainder = base64_input.size() % 4;
  if (remainder)
    base64_input.append(4 - remainder, kPaddingChar);

  return Base64Decode(base64_input, output);
}

}  // namespace base
