#ifndef CRYPTO_ENCRYPTOR_H_
#define CRYPTO_ENCRYPTOR_H_

#include <stddef.h>
#include <stdint.h>

#include <memory>
#include <string>

#include "base/strings/string_piece.h"

struct evp_cipher_ctx_st;

namespace crypto {

class SymmetricKey;

// AES in CBC mode (with PKCS#7 padding) or CTR mode over a SymmetricKey of 16
// or 32 bytes.
//
// In CTR mode every call starts a fresh key stream at the current counter
// and leaves the counter advanced once per 16-byte block begun: the unused
// key stream of a final partial block is dropped, so consecutive calls
// continue the counter sequence at whole-block boundaries.
class Encryptor {
 public:
  enum Mode {
    CBC,
    CTR,
  };

  Encryptor();
  Encryptor(const Encryptor&) = delete;
  Encryptor& operator=(const Encryptor&) = delete;
  ~Encryptor();

  // |key| is not owned and must outlive the encryptor. In CBC mode |iv| must
  // be 16 bytes; in CTR mode it is not used (see SetCounter).
  bool Init(const SymmetricKey* key, Mode mode, const base::StringPiece& iv);

  // CBC: pads and encrypts. CTR: XORs with the key stream.
  bool Encrypt(const base::StringPiece& plaintext, std::string* ciphertext);

  // CBC: decrypts and strips the padding; false (and an empty output) when
  // the padding is wrong. CTR: XORs with the key stream. |ciphertext| must
  // not be empty.
  bool Decrypt(const base::StringPiece& ciphertext, std::string* plaintext);

  // Sets the 16-byte counter block of CTR mode; false, changing nothing, in
  // CBC mode or for another size.
  bool SetCounter(const base::StringPiece& counter);

 private:
  bool Crypt(bool do_encrypt,
             const base::StringPiece& input,
             std::string* output);
  bool CryptCTR(bool do_encrypt,
                const base::StringPiece& input,
                std::string* output);

  struct CipherContextDeleter {
    void operator()(evp_cipher_ctx_st* context) const;
  };

  const SymmetricKey* key_;
  Mode mode_;
  std::unique_ptr<uint8_t[]> counter_;
  std::string iv_;

  // CTR mode expands the key once, on first use, and restarts the key stream
  // per call; the result is built in |ctr_output_| and swapped out, so a
  // caller reusing its output string costs no allocation per call.
  std::unique_ptr<evp_cipher_ctx_st, CipherContextDeleter> ctr_context_;
  std::string ctr_output_;
};

}  // namespace crypto

#endif  // CRYPTO_ENCRYPTOR_H_
