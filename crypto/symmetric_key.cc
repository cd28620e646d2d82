/*
 * Copies raw key bytes into a string after a length check and wipes that copy on destruction.
 */
#include "crypto/symmetric_key.h"

#include <string.h>

namespace crypto {

SymmetricKey::SymmetricKey(const std::string& raw_key) : key_(raw_key) {}

SymmetricKey::~SymmetricKey() {
  // explicit_bzero is never optimised away.
  if (!key_.empty())
    explicit_bzero(&key_[0], key_.size());
}

// static
std::unique_ptr<SymmetricKey> SymmetricKey::Import(Algorithm algorithm,
                                                   const std::string& raw_key) {
  if (algorithm == AES && raw_key.size() != 16 && raw_key.size() != 32)
    return nullptr;
  // The constructor is private, so std::make_unique could not call it.
  return std::unique_ptr<SymmetricKey>(new SymmetricKey(raw_key));
}

}  // namespace crypto
