#include "base/base64.h"

#include "base/modp_b64.h"

namespace base {

void Base64Encode(const StringPiece& input, std::string* output) {
  std::string temp;
  temp.resize(modp_b64_encode_len(input.size()));  // makes room for the zero
  const size_t output_size = modp_b64_encode(&temp[0], input.data(), input.size());
  temp.resize(output_size);
  output->swap(temp);
}

bool Base64Decode(const StringPiece& input, std::string* output) {
  std::string temp;
  temp.resize(modp_b64_decode_len(input.size()));
  const size_t output_size = modp_b64_decode(&temp[0], input.data(), input.size());
  if (output_size == MODP_B64_ERROR)
    return false;
  temp.resize(output_size);
  output->swap(temp);
  return true;
}

}  // namespace base
