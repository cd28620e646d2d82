/*
 * Encrypts and decrypts byte strings with AES through OpenSSL's EVP interface. Init stores the key
 * pointer, mode and IV; Encrypt and Decrypt then choose one of two paths by mode. The CBC path,
 * Crypt, builds a context per call and starts from the stored IV each time, so calls do not affect
 * one another. The CTR path, CryptCTR, needs SetCounter first, keeps its keyed context between
 * calls and moves the counter on after each success, so there the order of calls matters.
 */
#include "crypto/encryptor.h"

#include <limits.h>
#include <string.h>

#include <algorithm>
#include <utility>

#include <openssl/err.h>
#include <openssl/evp.h>

#include "base/location.h"
#include "base/logging.h"
#include "crypto/openssl_util.h"
#include "crypto/symmetric_key.h"

namespace crypto {

namespace {

constexpr size_t kBlockSize = 16;

// Init also relies on the null result to reject key lengths other than 16 and 32, in either mode.
const EVP_CIPHER* GetCBCCipherForKey(const std::string& key) {
  switch (key.length()) {
    case 16:
      return EVP_aes_128_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

// The CTR ciphers, fetched once: an implicit fetch on every call costs more
// than decrypting a small sample.
const EVP_CIPHER* GetCTRCipherForKey(const std::string& key) {
  static EVP_CIPHER* const aes_128_ctr =
      EVP_CIPHER_fetch(nullptr, "AES-128-CTR", nullptr);
  static EVP_CIPHER* const aes_256_ctr =
      EVP_CIPHER_fetch(nullptr, "AES-256-CTR", nullptr);
  switch (key.length()) {
    case 16:
      return aes_128_ctr;
    case 32:
      return aes_256_ctr;
    default:
      return nullptr;
  }
}

// Owns a cipher context; always leaves the thread's error queue empty.
class ScopedCipherCTX {
 public:
  ScopedCipherCTX() : ctx_(EVP_CIPHER_CTX_new()) {}
  ScopedCipherCTX(const ScopedCipherCTX&) = delete;
  ScopedCipherCTX& operator=(const ScopedCipherCTX&) = delete;
  ~ScopedCipherCTX() {
    EVP_CIPHER_CTX_free(ctx_);
    ClearOpenSSLERRStack(FROM_HERE);
  }

  EVP_CIPHER_CTX* get() const { return ctx_; }

 private:
  EVP_CIPHER_CTX* const ctx_;
};

// Runs |ctx| over |length| bytes; EVP takes int lengths, so larger inputs
// go in pieces (a whole number of blocks each, keeping a CTR stream whole).
bool CipherUpdate(EVP_CIPHER_CTX* ctx,
                  uint8_t* out,
                  const uint8_t* in,
                  size_t length,
                  size_t* out_length) {
  // INT_MAX rounded down to whole blocks, 2147483632: a 3 GiB input runs as 2147483632 and then
  // 1073741840 bytes.
  constexpr size_t kMaxChunk = (INT_MAX / kBlockSize) * kBlockSize;
  *out_length = 0;
  while (length) {
    const int chunk = static_cast<int>(std::min(length, kMaxChunk));
    int produced = 0;
    // |produced| can differ from |chunk| in CBC, where a block may be held back for a later call,
    // so output and input advance separately.
    if (!EVP_CipherUpdate(ctx, out + *out_length, &produced, in, chunk))
      return false;
    *out_length += produced;
    in += chunk;
    length -= chunk;
  }
  return true;
}

// Adds |blocks| to a 16-byte big-endian counter, wrapping at 2^128.
void AdvanceCounter(uint8_t* counter, uint64_t blocks) {
  // Works from the last byte up, |carry| holding what is still to be added: 2 added to a counter
  // ending in 00 FF gives 0x101, stores 01, carries 1 and ends as 01 01.
  uint64_t carry = blocks;
  for (int i = kBlockSize - 1; i >= 0 && carry; --i) {
    const uint64_t sum = counter[i] + (carry & 0xff);
    counter[i] = static_cast<uint8_t>(sum);
    carry = (carry >> 8) + (sum >> 8);
  }
}

}  // namespace

void Encryptor::CipherContextDeleter::operator()(evp_cipher_ctx_st* context) const {
  EVP_CIPHER_CTX_free(context);
}

Encryptor::Encryptor() : key_(nullptr), mode_(CBC) {}

Encryptor::~Encryptor() = default;

// Checks everything before writing any member, so a false return leaves an earlier set-up in
// force.
bool Encryptor::Init(const SymmetricKey* key,
                     Mode mode,
                     const base::StringPiece& iv) {
  CHECK(key);
  CHECK(mode == CBC || mode == CTR);

  EnsureOpenSSLInit();
  if (mode == CBC && iv.size() != kBlockSize)
    return false;
  if (!GetCBCCipherForKey(key->key()))
    return false;

  key_ = key;
  mode_ = mode;
  iv_ = iv.as_string();
  // The kept context has the previous key expanded in it; CryptCTR would go on using it if it were
  // not dropped here.
  ctr_context_.reset();
  return true;
}

bool Encryptor::Encrypt(const base::StringPiece& plaintext,
                        std::string* ciphertext) {
  // Empty input is valid for CBC, which turns it into a block of padding; CTR would have nothing
  // to produce.
  CHECK(!plaintext.empty() || mode_ == CBC);
  return mode_ == CTR ? CryptCTR(true, plaintext, ciphertext)
                      : Crypt(true, plaintext, ciphertext);
}

bool Encryptor::Decrypt(const base::StringPiece& ciphertext,
                        std::string* plaintext) {
  CHECK(!ciphertext.empty());
  return mode_ == CTR ? CryptCTR(false, ciphertext, plaintext)
                      : Crypt(false, ciphertext, plaintext);
}

bool Encryptor::SetCounter(const base::StringPiece& counter) {
  if (mode_ != CTR || counter.length() != kBlockSize)
    return false;
  if (!counter_)
    counter_.reset(new uint8_t[kBlockSize]);
  memcpy(counter_.get(), counter.data(), kBlockSize);
  return true;
}

bool Encryptor::Crypt(bool do_encrypt,
                      const base::StringPiece& input,
                      std::string* output) {
  CHECK(key_);
  // Cleared first, so the false returns below leave the output empty.
  output->clear();

  const std::string& key = key_->key();
  const EVP_CIPHER* cipher = GetCBCCipherForKey(key);
  CHECK(cipher);
  CHECK_EQ(EVP_CIPHER_iv_length(cipher), static_cast<int>(iv_.length()));
  CHECK_EQ(EVP_CIPHER_key_length(cipher), static_cast<int>(key.length()));

  ScopedCipherCTX ctx;
  if (!ctx.get() ||
      !EVP_CipherInit_ex(ctx.get(), cipher, nullptr,
                         reinterpret_cast<const uint8_t*>(key.data()),
                         reinterpret_cast<const uint8_t*>(iv_.data()),
                         do_encrypt)) {
    return false;
  }

  // Encryption adds up to a block of padding.
  const size_t output_size = input.size() + (do_encrypt ? iv_.size() : 0);
  // Encrypting 20 bytes reserves 36 and ends up using 32. The second check stops a size that
  // wrapped around.
  CHECK_GT(output_size, 0u);
  CHECK_GT(output_size + 1, input.size());
  std::string result(output_size, '\0');
  uint8_t* out = reinterpret_cast<uint8_t*>(&result[0]);

  size_t out_len = 0;
  if (!CipherUpdate(ctx.get(), out,
                    reinterpret_cast<const uint8_t*>(input.data()),
                    input.size(), &out_len)) {
    return false;
  }
  int tail_len = 0;
  // Writes the padded last block when encrypting; when decrypting, fails on wrong padding or on
  // input that is not whole blocks.
  if (!EVP_CipherFinal_ex(ctx.get(), out + out_len, &tail_len))
    return false;
  out_len += tail_len;
  CHECK_LE(out_len, output_size);

  result.resize(out_len);
  output->swap(result);
  return true;
}

// XOR with the key stream is the same in both directions, so the flag is ignored and the
// encryption set-up serves both.
bool Encryptor::CryptCTR(bool /*do_encrypt*/,
                         const base::StringPiece& input,
                         std::string* output) {
  if (!counter_) {
    LOG(ERROR) << "Counter value not set in CTR mode.";
    return false;
  }

  if (!ctr_context_) {
    const std::string& key = key_->key();
    const EVP_CIPHER* cipher = GetCTRCipherForKey(key);
    if (!cipher)
      return false;
    std::unique_ptr<evp_cipher_ctx_st, CipherContextDeleter> context(EVP_CIPHER_CTX_new());
    const bool expanded =
        context && EVP_EncryptInit_ex(context.get(), cipher, nullptr,
                                      reinterpret_cast<const uint8_t*>(key.data()), nullptr);
    if (!expanded) {
      ClearOpenSSLERRStack(FROM_HERE);
      return false;
    }
    // Stored only once the key is expanded, so a failed attempt is made again on the next call.
    ctr_context_ = std::move(context);
  }

  const size_t out_size = input.size();
  CHECK_GT(out_size, 0u);
  CHECK_GT(out_size + 1, input.size());
  // Holds the caller's previous output after the last swap: resizing it
  // reuses that buffer.
  ctr_output_.resize(out_size);

  size_t out_len = 0;
  // Null cipher and key keep the expanded key; passing the counter alone restarts the stream at a
  // block boundary.
  const bool ok =
      EVP_EncryptInit_ex(ctr_context_.get(), nullptr, nullptr, nullptr, counter_.get()) &&
      CipherUpdate(ctr_context_.get(), reinterpret_cast<uint8_t*>(&ctr_output_[0]),
                   reinterpret_cast<const uint8_t*>(input.data()), input.size(), &out_len) &&
      out_len == out_size;
  // Only a failed call leaves errors behind; looking at the queue after
  // every sample would cost more than the smallest samples' decryption.
  if (!ok) {
    ClearOpenSSLERRStack(FROM_HERE);
    return false;
  }

  // Rounds up: 20 bytes give (20 + 15) / 16 = 2 blocks. A failed call returns before this and
  // leaves the counter where it was.
  AdvanceCounter(counter_.get(), (input.size() + kBlockSize - 1) / kBlockSize);
  output->swap(ctr_output_);
  return true;
}

}  // namespace crypto
