#ifndef BASE_UNGUESSABLE_TOKEN_H_
#define BASE_UNGUESSABLE_TOKEN_H_

#include <stdint.h>

#include <iosfwd>

#include "base/logging.h"

namespace base {

// A 128-bit identifier drawn from a cryptographically strong source, for
// naming things across processes where a guessable id would be a hole.
// The empty token (both halves zero, the default) names nothing; every real
// token has a non-zero half.
class UnguessableToken {
 public:
  // A new random token; never empty.
  static UnguessableToken Create();

  // Rebuilds a token from its halves, as carried over IPC; both halves zero
  // is a programming error (the IPC reader refuses it first).
  static UnguessableToken Deserialize(uint64_t high, uint64_t low);

  // The empty token.
  UnguessableToken() : high_(0), low_(0) {}

  // The halves, for serialization; calling them on the empty token is a
  // programming error.
  uint64_t GetHighForSerialization() const {
    DCHECK(!is_empty());
    return high_;
  }
  uint64_t GetLowForSerialization() const {
    DCHECK(!is_empty());
    return low_;
  }

  bool is_empty() const { return high_ == 0 && low_ == 0; }

  bool operator<(const UnguessableToken& other) const {
    return high_ != other.high_ ? high_ < other.high_ : low_ < other.low_;
  }
  bool operator==(const UnguessableToken& other) const {
    return high_ == other.high_ && low_ == other.low_;
  }
  bool operator!=(const UnguessableToken& other) const { return !(*this == other); }

 private:
  friend std::ostream& operator<<(std::ostream& out, const UnguessableToken& token);

  UnguessableToken(uint64_t high, uint64_t low) : high_(high), low_(low) {}

  uint64_t high_;
  uint64_t low_;
};

// "(" then each half as upper-case hexadecimal of at least 8 digits, ")".
std::ostream& operator<<(std::ostream& out, const UnguessableToken& token);

}  // namespace base

#endif  // BASE_UNGUESSABLE_TOKEN_H_
