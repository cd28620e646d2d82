#ifndef MEDIA_BASE_ENCRYPTION_SCHEME_H_
#define MEDIA_BASE_ENCRYPTION_SCHEME_H_

#include <stdint.h>

namespace media {

// How a whole stream is encrypted: the cipher mode and, for pattern
// encryption, how many 16-byte blocks are encrypted and then skipped in turn.
class EncryptionScheme {
 public:
  // The values travel over IPC: never renumber them.
  enum CipherMode : int32_t {
    CIPHER_MODE_UNENCRYPTED = 0,
    CIPHER_MODE_AES_CTR = 1,
    CIPHER_MODE_AES_CBC = 2,
    CIPHER_MODE_MAX = CIPHER_MODE_AES_CBC,
  };

  // (0, 0) means no pattern: every block is encrypted.
  class Pattern {
   public:
    Pattern();
    Pattern(uint32_t encrypt_blocks, uint32_t skip_blocks);

    bool Matches(const Pattern& other) const;

    uint32_t encrypt_blocks() const { return encrypt_blocks_; }
    uint32_t skip_blocks() const { return skip_blocks_; }

   private:
    uint32_t encrypt_blocks_;
    uint32_t skip_blocks_;
  };

  // Unencrypted.
  EncryptionScheme();
  EncryptionScheme(CipherMode mode, const Pattern& pattern);

  bool Matches(const EncryptionScheme& other) const;

  bool is_encrypted() const { return mode_ != CIPHER_MODE_UNENCRYPTED; }
  CipherMode mode() const { return mode_; }
  const Pattern& pattern() const { return pattern_; }

 private:
  CipherMode mode_;
  Pattern pattern_;
};

}  // namespace media

#endif  // MEDIA_BASE_ENCRYPTION_SCHEME_H_
