#include "base/unguessable_token.h"

#include <ostream>

#include "base/rand_util.h"
#include "base/strings/stringprintf.h"

namespace base {

// static
UnguessableToken UnguessableToken::Create() {
  UnguessableToken token;
  // The chance of drawing two zero halves is 2^-128; draw again regardless.
  while (token.is_empty()) {
    token.high_ = RandUint64();
    token.low_ = RandUint64();
  }
  return token;
}

// static
UnguessableToken UnguessableToken::Deserialize(uint64_t high, uint64_t low) {
  DCHECK(!(high == 0 && low == 0));
  return UnguessableToken(high, low);
}

std::ostream& operator<<(std::ostream& out, const UnguessableToken& token) {
  return out << StringPrintf("(%08llX%08llX)", static_cast<unsigned long long>(token.high_),
                             static_cast<unsigned long long>(token.low_));
}

}  // namespace base
