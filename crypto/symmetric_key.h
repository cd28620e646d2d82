#ifndef CRYPTO_SYMMETRIC_KEY_H_
#define CRYPTO_SYMMETRIC_KEY_H_

#include <memory>
#include <string>

namespace crypto {

// A raw symmetric key. Its bytes are zeroed before the memory is released.
class SymmetricKey {
 public:
  enum Algorithm {
    AES,
  };

  SymmetricKey(const SymmetricKey&) = delete;
  SymmetricKey& operator=(const SymmetricKey&) = delete;
  virtual ~SymmetricKey();

  // A key holding a copy of |raw_key|, or null. AES keys must be 16 or 32
  // bytes long (AES-128 or AES-256).
  static std::unique_ptr<SymmetricKey> Import(Algorithm algorithm,
                                              const std::string& raw_key);

  const std::string& key() const { return key_; }

 private:
  explicit SymmetricKey(const std::string& raw_key);

  std::string key_;
};

}  // namespace crypto

#endif  // CRYPTO_SYMMETRIC_KEY_H_
