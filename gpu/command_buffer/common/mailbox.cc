/*
 * Fills, clears and tests the 16 raw bytes of a mailbox name, which start out as zero.
 */
#include "gpu/command_buffer/common/mailbox.h"

#include "base/rand_util.h"

namespace gpu {

Mailbox::Mailbox() {
  SetZero();
}

bool Mailbox::IsZero() const {
  for (int8_t byte : name) {
    if (byte)
      return false;
  }
  return true;
}

void Mailbox::SetZero() {
  memset(name, 0, sizeof(name));
}

// Reads 16 bytes from |n|, whatever they hold; there is no terminator.
void Mailbox::SetName(const int8_t* n) {
  memcpy(name, n, sizeof(name));
}

// static
Mailbox Mailbox::Generate() {
  Mailbox result;
  base::RandBytes(result.name, sizeof(result.name));
  return result;
}

}  // namespace gpu
