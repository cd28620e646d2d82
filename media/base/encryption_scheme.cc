/*
 * Stores a cipher mode with its block pattern and compares both by plain field equality.
 */
#include "media/base/encryption_scheme.h"

namespace media {

EncryptionScheme::Pattern::Pattern() : encrypt_blocks_(0), skip_blocks_(0) {}

EncryptionScheme::Pattern::Pattern(uint32_t encrypt_blocks, uint32_t skip_blocks)
    : encrypt_blocks_(encrypt_blocks), skip_blocks_(skip_blocks) {}

// Counts are compared as given, not as a ratio: (1, 9) does not match (2, 18).
bool EncryptionScheme::Pattern::Matches(const Pattern& other) const {
  return encrypt_blocks_ == other.encrypt_blocks_ && skip_blocks_ == other.skip_blocks_;
}

// The pattern defaults to (0, 0), so this matches only a clear scheme without a pattern.
EncryptionScheme::EncryptionScheme() : mode_(CIPHER_MODE_UNENCRYPTED) {}

EncryptionScheme::EncryptionScheme(CipherMode mode, const Pattern& pattern)
    : mode_(mode), pattern_(pattern) {}

// The pattern takes part even for a clear stream.
bool EncryptionScheme::Matches(const EncryptionScheme& other) const {
  return mode_ == other.mode_ && pattern_.Matches(other.pattern_);
}

}  // namespace media
