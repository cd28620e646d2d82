// Encrypted media samples decrypt outside ciphertext with outside IVs.
// Layout of an input: one byte choosing mode and key size, the key, a 16-byte
// IV or counter, then the ciphertext.

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "base/logging.h"
#include "crypto/encryptor.h"
#include "crypto/symmetric_key.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1)
    return 0;
  const bool ctr = data[0] & 1;
  const size_t key_size = (data[0] & 2) ? 32 : 16;
  ++data;
  --size;
  if (size < key_size + 16)
    return 0;
  std::unique_ptr<crypto::SymmetricKey> key = crypto::SymmetricKey::Import(
      crypto::SymmetricKey::AES,
      std::string(reinterpret_cast<const char*>(data), key_size));
  CHECK(key);
  const std::string iv(reinterpret_cast<const char*>(data + key_size), 16);
  const std::string ciphertext(
      reinterpret_cast<const char*>(data + key_size + 16),
      size - key_size - 16);
  if (ciphertext.empty())
    return 0;

  crypto::Encryptor encryptor;
  CHECK(encryptor.Init(key.get(), ctr ? crypto::Encryptor::CTR
                                      : crypto::Encryptor::CBC,
                       ctr ? "" : iv));
  if (ctr)
    CHECK(encryptor.SetCounter(iv));

  std::string plaintext;
  if (!encryptor.Decrypt(ciphertext, &plaintext)) {
    CHECK(!ctr);
    CHECK(plaintext.empty());
    return 0;
  }
  // Encrypting the plaintext gives the ciphertext back: CTR is its own
  // inverse, and correctly padded CBC input is what encryption produces.
  if (ctr)
    CHECK(encryptor.SetCounter(iv));
  std::string again;
  CHECK(encryptor.Encrypt(plaintext, &again));
  CHECK_EQ(ciphertext, again);
  return 0;
}
