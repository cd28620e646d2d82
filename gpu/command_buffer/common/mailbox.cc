#include "gpu/command_buffer/common/mailbox.h"

#include <errno.h>
#include <sys/random.h>

#include "base/logging.h"

namespace gpu {

namespace {

// TODO: use base::RandBytes once it lands.
void FillRandomBytes(void* output, size_t length) {
  char* out = static_cast<char*>(output);
  while (length) {
    ssize_t n = getrandom(out, length, 0);
    if (n < 0 && errno == EINTR)
      continue;
    PCHECK(n > 0);
    out += n;
    length -= static_cast<size_t>(n);
  }
}

}  // namespace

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

void Mailbox::SetName(const int8_t* n) {
  memcpy(name, n, sizeof(name));
}

// static
Mailbox Mailbox::Generate() {
  Mailbox result;
  FillRandomBytes(result.name, sizeof(result.name));
  return result;
}

}  // namespace gpu
